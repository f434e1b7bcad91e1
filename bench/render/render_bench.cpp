// One busy frame: 2,000 meshes (instanced by kind), 1,000 particles and a 60-widget HUD at 540x960.
// BM_BuildFrame is the CPU gathering alone (no GL); BM_WindowFrame draws it all in a real window
// (run under xvfb-run -a for the software rasteriser) and reports, beside the whole frame's wall
// time, the CPU time of building and submitting the 3-D frame and of laying out, painting and
// submitting the HUD. The HUD is the engine's own widgets (Canvas, RectTransform, Image, Text,
// Button) drawn by the UI system through ImGui, as in the game.
//
// The rasteriser's threads follow LP_NUM_THREADS as the user set it (default: one per core).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui/backends/imgui_impl_opengl3.h>

#include <chrono>
#include <memory>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_module.h"
#include "platform/render/render_system.h"
#include "platform/render/water_surface.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/time/random.h"
#include "platform/ui/fonts.h"
#include "platform/ui/ui_module.h"
#include "ui/bench_hud.h"

namespace tp {
namespace {

std::unique_ptr<World> busyWorld(int meshes = 2000, int particles = 1000, int widgets = 0) {
  registerRenderTypes(TypeRegistry::global());
  registerUiTypes(TypeRegistry::global());
  auto w = std::make_unique<World>(WorldConfig{.assetsDir = TP_ASSETS_DIR});
  installRender(*w);
  installUi(*w);
  Random::seed(3);
  Input::setScreenSize({540, 960});
  SceneObject* cam = w->createObject("Cam");
  cam->setPosition({0, 30, -26});
  cam->setEulerAngles({50, 0, 0});
  cam->addComponent<Camera>();
  w->createObject("Sun")->addComponent<Light>()->object().setEulerAngles({50, -30, 0});
  auto* sea = w->createObject("Sea")->addComponent<WaterSurface>();
  sea->object().setPosition({0, -0.1f, 30});
  // 2,000 meshes on a 50 x 40 grid, the kinds a busy bay has: fish, tanks, people, props
  const MeshKind kinds[] = {MeshKind::FishBody, MeshKind::Box,  MeshKind::Capsule, MeshKind::Sphere,
                            MeshKind::Cylinder, MeshKind::Cone, MeshKind::Ring,    MeshKind::FishBody};
  for (int i = 0; i < meshes; ++i) {
    auto* mr = w->createObject("M")->addComponent<MeshRenderer>();
    mr->object().setPosition({(i % 50) * 0.6f - 15, 0.4f, (i / 50) * 0.7f - 10});
    mr->mesh = kinds[i % 8];
    mr->size = Vec3(0.45f);
    mr->castShadow = i % 4 == 0;
    mr->material.color = {Random::value(), Random::value(), Random::value(), 1};
  }
  // 1,000 live particles: five systems kept full
  for (int s = 0; s < particles / 200; ++s) {
    auto* ps = w->createObject("Fx")->addComponent<ParticleSystem>();
    ps->object().setPosition({s * 5.0f - 10, 0.5f, 4});
    ps->maxParticles = 200;
    ps->startLifetime = 1000;
    ps->burstCount = 200;
    ps->startSpeed = 0.4f;
    ps->play();
  }
  if (widgets > 0) bench::HudBuilder(*w, widgets).build();
  for (int i = 0; i < 3; ++i) w->frame(1.0f / 60);
  return w;
}

void BM_BuildFrame(benchmark::State& state) {
  auto w = busyWorld();
  RenderFrame frame;
  const Camera& cam = *Camera::main();
  for (auto _ : state) {
    buildFrame(cam, FrameSettings{}, 1, frame);
    benchmark::DoNotOptimize(frame.meshes[0].data());
  }
  state.counters["meshes"] = static_cast<double>(frame.meshCount());
  state.counters["particles"] = static_cast<double>(frame.particles.size());
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMillisecond);

// Times the UI system's draw (laying out and painting the HUD into ImGui's lists) from just
// before it to just after it: the UI system draws at priority 200.
class HudTimer : public WorldSystem {
 public:
  HudTimer(int priority, double& mark) : priority_(priority), mark_(mark) {}
  int priority() const override { return priority_; }
  void draw() override { mark_ = seconds(); }
  static double seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }

 private:
  int priority_;
  double& mark_;
};

struct FrameTimes {
  double build = 0, submit = 0, hud = 0, hudSubmit = 0;  ///< milliseconds
  FrameTimes& operator+=(const FrameTimes& o) {
    build += o.build;
    submit += o.submit;
    hud += o.hud;
    hudSubmit += o.hudSubmit;
    return *this;
  }
};

// One whole frame in the window, as the window runner does it.
FrameTimes drawFrame(World& w, SDL_Window* win, const double& hudStart, const double& hudEnd) {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::GetIO().DeltaTime = 1.0f / 60;
  ImGui::NewFrame();
  w.frame(1.0f / 60);  // ticks the particles, the render system draws, then the UI paints
  const double t0 = HudTimer::seconds();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  const double t1 = HudTimer::seconds();
  SDL_GL_SwapWindow(win);
  glFinish();  // the software rasteriser's work belongs to the frame
  const auto* rs = w.system<RenderSystem>();
  return {rs->lastBuildMs(), rs->lastSubmitMs(), (hudEnd - hudStart) * 1e3, (t1 - t0) * 1e3};
}

// A steady frame: out of line so that a profiler can single these out from the warm-up frames
// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*steadyFrame*').
[[gnu::noinline]] FrameTimes steadyFrame(World& w, SDL_Window* win, const double& hudStart,
                                         const double& hudEnd) {
  return drawFrame(w, win, hudStart, hudEnd);
}

void BM_WindowFrame(benchmark::State& state) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no display (run under xvfb-run -a)");
    return;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* win = SDL_CreateWindow("bench", 0, 0, 540, 960, SDL_WINDOW_OPENGL);
  SDL_GLContext ctx = win ? SDL_GL_CreateContext(win) : nullptr;
  if (!ctx) {
    state.SkipWithError("no OpenGL 3.3 context");
    if (win) SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
  SDL_GL_SetSwapInterval(0);
  ImGui::CreateContext();
  ImGui::GetIO().DisplaySize = ImVec2(540, 960);
  ImGui::GetIO().IniFilename = nullptr;
  ui::loadFonts();
  ImGui_ImplOpenGL3_Init("#version 330 core");
  {
    auto w = busyWorld(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                       static_cast<int>(state.range(2)));
    auto* rs = w->system<RenderSystem>();
    rs->attach(GlRenderer::create());
    double hudStart = 0, hudEnd = 0;
    w->addSystem<HudTimer>(199, hudStart);
    w->addSystem<HudTimer>(201, hudEnd);
    FrameTimes sum;
    // The first frames compile the driver's shader variants: not part of a steady frame.
    for (int i = 0; i < 3; ++i) drawFrame(*w, win, hudStart, hudEnd);
    for (auto _ : state) sum += steadyFrame(*w, win, hudStart, hudEnd);
    const double build = sum.build, submit = sum.submit, hud = sum.hud, hudSubmit = sum.hudSubmit;
    const double n = static_cast<double>(state.iterations());
    state.counters["build_ms"] = build / n;
    state.counters["submit_ms"] = submit / n;
    state.counters["hud_paint_ms"] = hud / n;
    state.counters["hud_submit_ms"] = hudSubmit / n;
    state.counters["cpu_ms"] = (build + submit + hud + hudSubmit) / n;
    state.counters["meshes"] = static_cast<double>(rs->lastFrame().meshCount());
    size_t far = 0, tiny = 0;
    for (const auto& list : rs->lastFrame().farMeshes) far += list.size();
    for (const auto& list : rs->lastFrame().tinyMeshes) tiny += list.size();
    state.counters["far_meshes"] = static_cast<double>(far);
    state.counters["tiny_meshes"] = static_cast<double>(tiny);
    state.counters["particles"] = static_cast<double>(rs->lastFrame().particles.size());
    if (const ImDrawData* dd = ImGui::GetDrawData()) state.counters["hud_vertices"] = dd->TotalVtxCount;
    rs->detach();
  }
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext();
  SDL_GL_DeleteContext(ctx);
  SDL_DestroyWindow(win);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
// {meshes, particles, HUD widgets}: the target frame first, then each part of it alone, then the
// sea and the sky with nothing else
BENCHMARK(BM_WindowFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ArgNames({"meshes", "particles", "widgets"})
    ->Args({2000, 1000, 60})
    ->Args({2000, 0, 0})
    ->Args({0, 1000, 0})
    ->Args({0, 0, 60})
    ->Args({0, 0, 0});

}  // namespace
}  // namespace tp
