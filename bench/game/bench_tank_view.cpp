// Sunny Bay's promenade at full trade drawn in a real window at 540x960, the camera over the four
// full glass tanks as the game's camera shows them to a player standing there: the real scene,
// templates, HUD and renderer (run under xvfb-run -a for the software rasteriser; without a
// display it skips). The fixture is the promenade benchmark's (40 fish in four tanks, 30 buyers,
// 80 notes) after the player's first tap, the camera's target moved from the player to the middle
// of the tanks.
//
// Reported: the wall time of a whole frame up to glFinish (the software rasteriser's pixel work
// included), and p50/p99 in milliseconds of the parts `--stats` writes: `game` (the world's frame
// minus its drawing), `draw` (the render system's gathering and submission plus the HUD's
// painting and submission) and `finish` (the swap and what is left of the pixel work after the
// draw calls return: the rasteriser's threads working through the frame's triangles).
//
// The rasteriser's threads follow LP_NUM_THREADS as the user set it (default: one per core).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui/backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include <stb_image_write.h>

#include "fish/aquarium.h"
#include "platform/input/input.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/render_system.h"
#include "platform/scene/frame_stats.h"
#include "platform/ui/fonts.h"
#include "promenade_fixture.h"
#include "support/shared_fixture.h"
#include "ui/camera_controller.h"

namespace tp {
namespace {

double nowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A 540x960 window with an OpenGL 3.3 core context and ImGui on it, as the game opens it.
class BenchWindow {
 public:
  bool open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    video_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    window_ = SDL_CreateWindow("bench", 0, 0, 540, 960, SDL_WINDOW_OPENGL);
    context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
    if (!context_) return false;
    SDL_GL_SetSwapInterval(0);
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::GetIO().DisplaySize = ImVec2(540, 960);
    ui::loadFonts();
    imgui_ = ImGui_ImplOpenGL3_Init("#version 330 core");
    return imgui_;
  }
  ~BenchWindow() {
    if (imgui_) ImGui_ImplOpenGL3_Shutdown();
    if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  SDL_Window* sdl() const { return window_; }

 private:
  bool video_ = false, imgui_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

// One frame as the window runner draws it: the world's frame (the 3-D drawn by its render
// system, the HUD painted into ImGui's lists), then ImGui's lists submitted, then the swap and
// the wait for the rasteriser. Returns the milliseconds of that wait.
[[gnu::noinline]] double tankViewFrame(World& w, FrameStats& stats, SDL_Window* win) {
  Input::setScreenSize({540, 960});
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::GetIO().DeltaTime = 1.0f / 60;
  ImGui::NewFrame();
  w.frame(1.0f / 60);
  const double t0 = nowSeconds();
  ImGui::Render();
  glViewport(0, 0, 540, 960);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  const double t1 = nowSeconds();
  SDL_GL_SwapWindow(win);
  glFinish();
  const double t2 = nowSeconds();
  stats.addWindowDraw(t1 - t0);
  stats.frameDone(t2 - t1);
  return (t2 - t1) * 1e3;
}

// With TP_BENCH_SHOT=FILE.png the last frame is kept as a picture, to compare the look of two
// builds whose times are compared.
void keepPicture(const char* file) {
  std::vector<unsigned char> rgba(540 * 960 * 4), flipped(rgba.size());
  glReadPixels(0, 0, 540, 960, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  const size_t row = 540 * 4;
  for (size_t y = 0; y < 960; ++y) std::copy_n(rgba.data() + (959 - y) * row, row, flipped.data() + y * row);
  stbi_write_png(file, 540, 960, 4, flipped.data(), static_cast<int>(row));
}

// The promenade after the player's first tap (the start menu gone, the HUD up, the intro's camera
// swoop over), warmed up; a fixture of its own, so the promenade benchmarks keep their untouched one.
struct TankView : bench::Promenade {
  std::shared_ptr<QueuedInputSource> input = std::make_shared<QueuedInputSource>();
  TankView() {
    w->setInputSource(input);
    input->down({270, 480});
    w->frame(1.0f / 60);
    input->up();
    for (int i = 0; i < 300; ++i) w->frame(1.0f / 60);
    warmUp();
    fillTanks();
  }
  ~TankView() { w->setInputSource(nullptr); }
};

void BM_TankViewWindow(benchmark::State& state) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {  // no display: skip before the fixture's minute of play
    state.SkipWithError("no display (run under xvfb-run -a)");
    return;
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // the world first and the window after it, as the game opens them
  World& w = *bench::sharedFixture<TankView>().w;
  BenchWindow window;
  if (!window.open()) {
    state.SkipWithError("no display with OpenGL 3.3 (run under xvfb-run -a)");
    return;
  }
  auto* render = w.system<RenderSystem>();
  auto gl = GlRenderer::create();
  if (!render || !gl) {
    state.SkipWithError("the renderer did not start");
    return;
  }
  render->attach(std::move(gl));
  // the camera over the middle of the tanks, at the offset it keeps from the player
  CameraController* cam = CameraController::Instance();
  SceneObject* player = cam->Target.get();
  Vec3 middle(0);
  int tanks = 0;
  for (Aquarium* a : w.findComponents<Aquarium>()) {
    middle += a->object().position();
    ++tanks;
  }
  SceneObject* aim = w.createObject("BenchTankViewAim");
  aim->setPosition(middle / static_cast<float>(std::max(1, tanks)));
  cam->SetTarget(aim, false, {});
  cam->Snap();

  FrameStats warmUp, stats;
  w.setStats(&warmUp);
  for (int i = 0; i < 30; ++i) tankViewFrame(w, warmUp, window.sdl());  // the driver's shader variants
  w.setStats(&stats);
  for (auto _ : state) tankViewFrame(w, stats, window.sdl());
  if (const char* shot = std::getenv("TP_BENCH_SHOT")) keepPicture(shot);
  w.setStats(nullptr);
  const auto& game = stats.part(FrameStats::Game);
  const auto& draw = stats.part(FrameStats::Draw);
  const auto& finish = stats.part(FrameStats::Swap);
  state.counters["game_p50_ms"] = game.percentileMs(0.5);
  state.counters["game_p99_ms"] = game.percentileMs(0.99);
  state.counters["draw_p50_ms"] = draw.percentileMs(0.5);
  state.counters["draw_p99_ms"] = draw.percentileMs(0.99);
  state.counters["finish_p50_ms"] = finish.percentileMs(0.5);
  int fish = 0;
  for (Aquarium* a : w.findComponents<Aquarium>()) fish += a->FishCount();
  state.counters["tank_fish"] = fish;
  const RenderFrame& f = render->lastFrame();
  state.counters["meshes"] = static_cast<double>(f.meshCount());
  state.counters["see_through"] = static_cast<double>(f.seeThrough.size());

  cam->SetTarget(player, false, {});
  cam->Snap();
  w.destroy(aim);
  render->detach();  // GL objects go while the context still exists
}
BENCHMARK(BM_TankViewWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace
}  // namespace tp
