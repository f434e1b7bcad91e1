// One busy frame: 2,000 meshes (instanced by kind), 1,000 particles and a 60-widget HUD at 540x960.
// BM_BuildFrame is the CPU gathering alone (no GL); BM_WindowFrame draws it all in a real window
// (run under xvfb-run -a for the software rasteriser) and reports the CPU time of building and
// submitting the frame as counters beside the whole frame's wall time.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui/backends/imgui_impl_opengl3.h>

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

namespace tp {
namespace {

std::unique_ptr<World> busyWorld(int meshes = 2000, int particles = 1000) {
  registerRenderTypes(TypeRegistry::global());
  auto w = std::make_unique<World>(WorldConfig{.assetsDir = TP_ASSETS_DIR});
  installRender(*w);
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
  const MeshKind kinds[] = {MeshKind::FishBody, MeshKind::Box, MeshKind::Capsule, MeshKind::Sphere,
                            MeshKind::Cylinder, MeshKind::Cone, MeshKind::Ring, MeshKind::FishBody};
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

void hud() {
  // 60 widgets as the HUD draws them: a rounded panel and a text each
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  char text[32];
  for (int i = 0; i < 60; ++i) {
    const float x = 10.0f + (i % 4) * 130.0f, y = 10.0f + (i / 4) * 62.0f;
    dl->AddRectFilled(ImVec2(x, y), ImVec2(x + 120, y + 52), IM_COL32(255, 255, 255, 200), 12);
    std::snprintf(text, sizeof text, "Coins %d", i * 125);
    dl->AddText(ImVec2(x + 10, y + 16), IM_COL32(30, 40, 60, 255), text);
  }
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
  ImGui_ImplOpenGL3_Init("#version 330 core");
  {
    auto w = busyWorld(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    auto* rs = w->system<RenderSystem>();
    rs->attach(GlRenderer::create());
    double build = 0, submit = 0;
    for (auto _ : state) {
      ImGui_ImplOpenGL3_NewFrame();
      ImGui::GetIO().DeltaTime = 1.0f / 60;
      ImGui::NewFrame();
      w->frame(1.0f / 60);  // ticks the particles, then the render system builds and submits
      hud();
      ImGui::Render();
      ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
      SDL_GL_SwapWindow(win);
      glFinish();  // the software rasteriser's work belongs to the frame
      build += rs->lastBuildMs();
      submit += rs->lastSubmitMs();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["build_ms"] = build / n;
    state.counters["submit_ms"] = submit / n;
    state.counters["meshes"] = static_cast<double>(rs->lastFrame().meshCount());
    state.counters["particles"] = static_cast<double>(rs->lastFrame().particles.size());
    rs->detach();
  }
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext();
  SDL_GL_DeleteContext(ctx);
  SDL_DestroyWindow(win);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
// {meshes, particles}: the target frame first, then each half of it alone
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Args({2000, 1000})->Args({2000, 0})->Args({0, 1000});

}  // namespace
}  // namespace tp

BENCHMARK_MAIN();
