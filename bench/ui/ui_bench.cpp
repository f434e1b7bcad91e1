// The HUD's cost per frame without a window: 200 widgets laid out and the pointer routed over
// them (a finger sliding across the buttons, pressing and releasing), the painter turning them
// into ImGui geometry against a headless ImGui context, and building the icon atlas at start.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <memory>
#include <vector>

#include "platform/input/input.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_atlas.h"
#include "platform/ui/ui_module.h"
#include "platform/ui/ui_system.h"
#include "support/alloc_counter.h"
#include "ui/bench_hud.h"

namespace tp {
namespace {

constexpr int kWidgets = 200;

struct HudWorld {
  HudWorld() {
    registerUiTypes(TypeRegistry::global());
    Input::reset();
    Input::setScreenSize({540, 960});
    world = std::make_unique<World>(WorldConfig{.assetsDir = TP_ASSETS_DIR});
    installUi(*world);
    ui = world->system<UiSystem>();
    world->setInputSource(input);
    bench::HudBuilder(*world, kWidgets).build();
    world->frame(1.0f / 60);
    for (const Button* b : world->findComponents<Button>())
      targets.push_back(b->object().getComponent<RectTransform>()->screenRect().center());
  }
  ~HudWorld() {
    world.reset();
    Input::reset();
  }
  /// One frame of a finger: down on a button, slide to the next, up on a third, then hover.
  void pointerStep(int i) {
    const Vec2 p = targets[static_cast<size_t>(i) % targets.size()];
    switch (i % 4) {
      case 0:
        input->down(p);
        break;
      case 1:
      case 3:
        input->move(p);
        break;
      case 2:
        input->up();
        break;
    }
  }
  std::shared_ptr<QueuedInputSource> input = std::make_shared<QueuedInputSource>();
  std::unique_ptr<World> world;
  UiSystem* ui = nullptr;
  std::vector<Vec2> targets;
};

void countWidgets(benchmark::State& state, const UiSystem& ui, uint64_t allocsBefore) {
  state.counters["items"] = static_cast<double>(ui.items().size());
  state.counters["allocs/frame"] =
      static_cast<double>(bench::allocationCount() - allocsBefore) / static_cast<double>(state.iterations());
}

// A whole headless frame of the HUD: layout (the walk, layout groups) and pointer routing.
void BM_HudFrame200Widgets(benchmark::State& state) {
  HudWorld h;
  for (int i = 0; i < 8; ++i) {  // warm: every vector has grown to its size
    h.pointerStep(i);
    h.world->frame(1.0f / 60);
  }
  int step = 0;
  const uint64_t before = bench::allocationCount();
  for (auto _ : state) {
    h.pointerStep(step++);
    h.world->frame(1.0f / 60);
  }
  countWidgets(state, *h.ui, before);
  state.counters["buttons"] = static_cast<double>(h.targets.size());
}
BENCHMARK(BM_HudFrame200Widgets)->Unit(benchmark::kMicrosecond);

// The layout walk alone, as the UI system runs it after input and again before drawing.
void BM_HudLayout200Widgets(benchmark::State& state) {
  HudWorld h;
  h.ui->layout();
  const uint64_t before = bench::allocationCount();
  for (auto _ : state) {
    h.ui->layout();
    benchmark::DoNotOptimize(h.ui->items().data());
  }
  countWidgets(state, *h.ui, before);
}
BENCHMARK(BM_HudLayout200Widgets)->Unit(benchmark::kMicrosecond);

// A hit test (what a press or a drag does), topmost first; raycast() lays out first, as the
// system does before routing, so this is layout plus the test.
void BM_HudHitTest200Widgets(benchmark::State& state) {
  HudWorld h;
  h.ui->layout();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(h.ui->raycast(h.targets[i++ % h.targets.size()]));
  }
  state.counters["items"] = static_cast<double>(h.ui->items().size());
}
BENCHMARK(BM_HudHitTest200Widgets)->Unit(benchmark::kMicrosecond);

// Layout plus drawing into ImGui's lists, as in the window but with no GL behind ImGui (icons are
// skipped there: they need the atlas texture). Measures the painter's CPU side.
void BM_HudPaint200Widgets(benchmark::State& state) {
  HudWorld h;
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.DisplaySize = ImVec2(540, 960);
  io.DeltaTime = 1.0f / 60;
  ui::loadFonts();
  unsigned char* pixels = nullptr;
  int w = 0, hgt = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &hgt);  // builds the atlas, as a backend would
  auto frame = [&] {
    ImGui::NewFrame();
    h.world->frame(1.0f / 60);
    ImGui::Render();
  };
  for (int i = 0; i < 3; ++i) frame();
  const uint64_t before = bench::allocationCount();
  for (auto _ : state) frame();
  const ImDrawData* dd = ImGui::GetDrawData();
  state.counters["vertices"] = dd ? static_cast<double>(dd->TotalVtxCount) : 0;
  countWidgets(state, *h.ui, before);
  h.world.reset();
  ImGui::DestroyContext();
}
BENCHMARK(BM_HudPaint200Widgets)->Unit(benchmark::kMicrosecond);

// Rasterising every icon of assets/data/icons.json into the atlas (once, at start).
void BM_IconAtlasBuild(benchmark::State& state) {
  const auto file = std::filesystem::path(TP_ASSETS_DIR) / "data" / "icons.json";
  IconAtlas atlas;
  for (auto _ : state) {
    if (!atlas.buildFromFile(file)) {
      state.SkipWithError("icons.json did not load");
      return;
    }
  }
  state.counters["icons"] = static_cast<double>(atlas.icons().size());
  state.counters["atlas_px"] = static_cast<double>(atlas.width()) * atlas.height();
}
BENCHMARK(BM_IconAtlasBuild)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tp
