#include "app/window_runner.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui/backends/imgui_impl_opengl3.h>
#include <imgui/backends/imgui_impl_sdl.h>
#include <spdlog/spdlog.h>
#include <stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "app/ad_overlay.h"
#include "app/app_session.h"
#include "app/autopilot.h"
#include "app/frame_governor.h"
#include "app/frame_stats_overlay.h"
#include "app/key_feed.h"
#include "app/pause_menu.h"
#include "app/pause_state.h"
#include "app/window_memory.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/render_system.h"
#include "platform/ui/fonts.h"
#include "ui/number_format.h"

namespace tp {
namespace {

// The same atlas layout the UI module makes (platform/ui/fonts.h), so every module finds its faces:
// [0] ImGui's own small font (debug panels), [1] DejaVu Sans, [2] DejaVu Sans Bold, baked large.
void loadFonts() {
  ui::loadFonts();
}

// Writes the back buffer of the frame just drawn (before the swap), top row first.
bool writeScreenshot(const std::filesystem::path& file, int w, int h) {
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4), flipped(pixels.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y) std::copy_n(pixels.data() + row * (h - 1 - y), row, flipped.data() + row * y);
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;  // the window is opaque
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  return stbi_write_png(file.string().c_str(), w, h, 4, flipped.data(), static_cast<int>(row)) != 0;
}

// The start of a drawn frame: the screen size for the UI, ImGui's new frame, and a clean sky when
// the build has no 3-D module. Returns the drawable size in pixels.
std::pair<int, int> beginFrame(SDL_Window* window, bool has3d) {
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  Input::setScreenSize({static_cast<float>(dw), static_cast<float>(dh)});
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  if (!has3d) {
    glViewport(0, 0, dw, dh);
    glClearColor(0.53f, 0.81f, 0.92f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  return {dw, dh};
}

// The end of a drawn frame: ImGui's commands on top of the 3-D the world drew.
void endFrame(int dw, int dh) {
  ImGui::Render();
  glViewport(0, 0, dw, dh);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// An event of the person at the window (not the window's own news): ends an idle spell.
bool isPlayerInput(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      return true;
    default:
      return false;
  }
}

class Window {
 public:
  ~Window() {
    if (imguiGl_) ImGui_ImplOpenGL3_Shutdown();
    if (imguiSdl_) ImGui_ImplSDL2_Shutdown();
    if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool open(int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      spdlog::error("window: cannot start the video system ({}); is there a display? Try xvfb-run -a",
                    SDL_GetError());
      return false;
    }
    video_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    window_ = SDL_CreateWindow("Tidepool", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window_) {
      spdlog::error("window: cannot open a {}x{} OpenGL window: {}", width, height, SDL_GetError());
      return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      spdlog::error("window: no OpenGL 3.3 core context: {}", SDL_GetError());
      return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(1);
    spdlog::info("window: {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                 reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini next to the player's files
    ImGui::StyleColorsLight();
    loadFonts();
    imguiSdl_ = ImGui_ImplSDL2_InitForOpenGL(window_, context_);
    imguiGl_ = ImGui_ImplOpenGL3_Init("#version 330 core");
    return imguiSdl_ && imguiGl_;
  }

  SDL_Window* sdl() const { return window_; }
  bool fullscreen() const { return SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP; }
  /// Fullscreen on the window's display, or back to the size it had before. The window is first
  /// sized to the display itself: without a window manager to obey the fullscreen request (a bare X
  /// server) SDL would report the display's size while the window kept its old one.
  void setFullscreen(bool full) {
    if (full == fullscreen()) return;
    if (full) {
      SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
      SDL_Rect bounds;
      if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) == 0) {
        SDL_SetWindowPosition(window_, bounds.x, bounds.y);
        SDL_SetWindowSize(window_, bounds.w, bounds.h);
      }
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      SDL_SetWindowFullscreen(window_, 0);
      if (windowedW_ > 0) {
        SDL_SetWindowSize(window_, windowedW_, windowedH_);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
      }
    }
  }
  void toggleFullscreen() { setFullscreen(!fullscreen()); }
  /// The size the window has when not fullscreen (pixels of the window, not the drawable).
  void windowedSize(int* w, int* h) const {
    if (fullscreen() && windowedW_ > 0) {
      *w = windowedW_;
      *h = windowedH_;
    } else {
      SDL_GetWindowSize(window_, w, h);
    }
  }

 private:
  bool video_ = false, imguiSdl_ = false, imguiGl_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  int windowedW_ = 0, windowedH_ = 0;  // the size before fullscreen
};

// Mouse and touch to pointer events in drawable pixels, origin bottom-left.
class PointerFeed {
 public:
  explicit PointerFeed(std::shared_ptr<QueuedInputSource> q) : queue_(std::move(q)) {}

  /// While blocked (an advert covers the screen) no event reaches the game; a finger that was
  /// down when the block began is lifted, so the game never sees a press that never ends.
  void setBlocked(bool blocked) {
    if (blocked && !blocked_) {
      if (held_) queue_->up();
      for (int i = 1; i < 10; ++i)
        if (fingers_[i] != kNoFinger) queue_->push({PointerEvent::Kind::Up, Vec2(0), i});
      held_ = false;
      std::fill(std::begin(fingers_), std::end(fingers_), kNoFinger);
    }
    blocked_ = blocked;
  }

  void handle(const SDL_Event& e, SDL_Window* window) {
    if (blocked_) return;
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    auto fromWindow = [&](float x, float y) {
      const float sx = static_cast<float>(dw) / static_cast<float>(std::max(ww, 1));
      const float sy = static_cast<float>(dh) / static_cast<float>(std::max(wh, 1));
      return Vec2(x * sx, static_cast<float>(dh) - y * sy);
    };
    switch (e.type) {
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
          queue_->down(fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
          held_ = true;
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          queue_->move(fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
          queue_->up();
          held_ = false;
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // the first finger down is finger 0 (the pointer) until it lifts; others follow in order
        const int finger = fingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (finger < 0) break;
        const Vec2 p(e.tfinger.x * static_cast<float>(dw), (1 - e.tfinger.y) * static_cast<float>(dh));
        const auto kind = e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                          : e.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                                   : PointerEvent::Kind::Move;
        queue_->push({kind, p, finger});
        if (finger == 0) held_ = e.type != SDL_FINGERUP;
        if (e.type == SDL_FINGERUP) fingers_[finger] = kNoFinger;
        break;
      }
      default:
        break;
    }
  }

 private:
  static constexpr SDL_FingerID kNoFinger = -1;
  int fingerIndex(SDL_FingerID id, bool starting) {
    for (int i = 0; i < 10; ++i)
      if (fingers_[i] == id) return i;
    if (!starting) return -1;
    for (int i = 0; i < 10; ++i)
      if (fingers_[i] == kNoFinger) {
        fingers_[i] = id;
        return i;
      }
    return -1;
  }
  std::shared_ptr<QueuedInputSource> queue_;
  bool blocked_ = false, held_ = false;
  SDL_FingerID fingers_[10] = {kNoFinger, kNoFinger, kNoFinger, kNoFinger, kNoFinger,
                               kNoFinger, kNoFinger, kNoFinger, kNoFinger, kNoFinger};
};

}  // namespace

int runWindow(AppSession& session, const RunOptions& options) {
  Window window;
  // the size and fullscreen the player left the window in, unless --window names one
  const WindowMemory remembered = WindowMemory::load({options.windowWidth, options.windowHeight});
  const WindowMemory start =
      options.windowGiven ? WindowMemory{options.windowWidth, options.windowHeight, false} : remembered;
  if (!window.open(std::max(64, start.width), std::max(64, start.height))) {
    session.quit();
    return 2;
  }
  if (start.fullscreen) window.setFullscreen(true);
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    spdlog::warn("window: no game controllers ({}); keyboard and mouse still play", SDL_GetError());

  RenderSystem* render = session.world().system<RenderSystem>();
  if (render) {
    auto gl = GlRenderer::create();
    if (!gl) {
      spdlog::error("window: the 3-D renderer could not start; see the shader messages above");
      session.quit();
      return 1;
    }
    render->attach(std::move(gl));
  }

  std::shared_ptr<QueuedInputSource> queue;
  AdOverlay adverts;  // a person answers adverts; the autopilot and input scripts keep the --ads outcome
  Autopilot* pilot = session.autopilot();
  if (pilot && !pilot->hasPerson()) {
    // a demo: the autopilot plays, and the person's mouse or finger takes over while it touches
    queue = std::make_shared<QueuedInputSource>();
    pilot->setPerson(queue);
    spdlog::info("window: the autopilot plays; touch or click to take over");
  } else if (session.world().inputSource()) {
    spdlog::info("window: scripted input drives the pointer; the mouse only reaches ImGui");
  } else {
    queue = std::make_shared<QueuedInputSource>();
    session.world().setInputSource(queue);
    adverts.attach();
  }
  PointerFeed pointer(queue ? queue : std::make_shared<QueuedInputSource>());
  KeyFeed keys(queue ? queue : std::make_shared<QueuedInputSource>());
  keys.openControllers();
  PauseState pause;
  PauseMenu pauseMenu;
  FramePacer pacer;
  int frameRate = FrameGovernor::settingFps(Prefs::getInt(FrameGovernor::FrameRateKey, options.targetFps));
  bool focused = true;
  double lastInput = 0;  // seconds of the performance counter
  long capFrames[4] = {};
  double capSeconds[4] = {};

  const Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  // The game may ask for its own rate (Device::setTargetFrameRate); as on a phone, a rate above
  // the display's refresh holds the refresh (or the option's rate when the display does not say).
  // The player's frame-rate setting leads; then the battery care of frame_governor.h.
  auto frameCap = [&](double now) {
    int fps = frameRate;
    if (const int asked = Device::targetFrameRate(); asked > 0 && fps > 0) {
      SDL_DisplayMode mode;
      const int display = SDL_GetWindowDisplayIndex(window.sdl());
      const int refresh =
          display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
      fps = std::min({fps, asked, refresh > 0 ? refresh : fps});
    }
    const bool shown = !(SDL_GetWindowFlags(window.sdl()) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
    return FrameGovernor::frameCap({shown, focused, now - lastInput}, fps);
  };
  auto seconds = [freq](Uint64 t) { return static_cast<double>(t) / static_cast<double>(freq); };
  lastInput = seconds(last);
  auto runPause = [&](PauseAction a) {
    switch (a) {
      case PauseAction::Quit:
        return false;
      case PauseAction::CycleFrameRate:
        frameRate = frameRate == 60 ? 30 : frameRate == 30 ? 0 : 60;
        Prefs::setInt(FrameGovernor::FrameRateKey, frameRate);
        break;
      case PauseAction::ToggleDigits:
        NumberFormat::setFullDigits(!NumberFormat::fullDigits());
        break;
      case PauseAction::ToggleFullscreen:
        window.toggleFullscreen();
        break;
      default:
        break;
    }
    return true;
  };
  bool minimised = false, running = true, showStats = false;
  FrameStats* stats = session.stats();
  int frames = 0;
  while (running) {
    // 1. window events
    pointer.setBlocked(adverts.covering() || pause.paused());
    keys.setBlocked(adverts.covering() || pause.paused());
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      ImGui_ImplSDL2_ProcessEvent(&e);
      if (isPlayerInput(e)) lastInput = seconds(SDL_GetPerformanceCounter());
      pointer.handle(e, window.sdl());
      // while paused the keys drive the menu and never reach the game (the Esc that resumes
      // must not pause again on the next frame)
      bool down = false;
      const Key key = KeyFeed::keyOf(e, &down);
      const bool forMenu = pause.paused() && down && key != Key::Count;
      if (forMenu && key == Key::P)
        pause.resume();
      else if (forMenu && !runPause(pauseMenu.key(key, pause)))
        running = false;
      keys.setBlocked(adverts.covering() || pause.paused());
      pointer.setBlocked(adverts.covering() || pause.paused());
      if (!forMenu) keys.handle(e);
      if (e.type == SDL_QUIT) running = false;
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) window.toggleFullscreen();
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3 && !e.key.repeat) showStats = !showStats;
      if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            running = false;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused = true;
            session.focus(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            focused = false;
            pause.focusLost();  // the player comes back to the pause menu
            session.focus(false);
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            if (!minimised) session.pause(true);
            minimised = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            if (minimised) session.pause(false);
            minimised = false;
            break;
          default:
            break;
        }
      }
    }
    if (!running || session.quitRequested()) break;
    const Uint64 now = SDL_GetPerformanceCounter();
    const float realDt = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(freq));
    last = now;
    if (minimised) {  // a paused app: no frames until it comes back (an event ends the wait)
      SDL_WaitEventTimeout(nullptr, 100);
      continue;
    }
    const int cap = frameCap(seconds(now));
    pacer.frameStarted(seconds(now), cap);
    // frames and seconds spent under each cap, for the log at quit (how much the battery was spared)
    const int capped = cap == 0                               ? 0
                       : cap <= FrameGovernor::kBackgroundFps ? 1
                       : cap <= FrameGovernor::kIdleFps       ? 2
                                                              : 3;
    ++capFrames[capped];
    capSeconds[capped] += realDt;

    // 2. one frame: the world's draw step renders 3-D, then the UI adds its ImGui commands
    const auto [dw, dh] = beginFrame(window.sdl(), render != nullptr);
    session.frame(realDt);
    // Esc or P (the person's, or a script's) pause the game from the next frame on
    if (!pause.paused() && !adverts.covering() &&
        (Input::keyPressed(Key::Escape) || Input::keyPressed(Key::P)))
      pause.pause();
    const Uint64 drawBegan = SDL_GetPerformanceCounter();
    adverts.draw({static_cast<float>(dw), static_cast<float>(dh)});
    if (!runPause(pauseMenu.draw({static_cast<float>(dw), static_cast<float>(dh)}, pause,
                                 {frameRate, NumberFormat::fullDigits(), window.fullscreen()})))
      running = false;
    if (showStats && stats) drawFrameStats(*stats);
    endFrame(dw, dh);
    ++frames;
    const Uint64 drawEnded = SDL_GetPerformanceCounter();

    // 3. the last frame of a counted run may be kept as a picture
    const bool lastFrame = options.frames >= 0 && frames >= options.frames;
    if (lastFrame && !options.screenshot.empty()) {
      if (writeScreenshot(options.screenshot, dw, dh))
        spdlog::info("window: screenshot {} ({}x{})", options.screenshot.string(), dw, dh);
      else
        spdlog::error("window: cannot write the screenshot {}", options.screenshot.string());
    }
    SDL_GL_SwapWindow(window.sdl());
    if (stats) {
      const auto seconds = [freq](Uint64 from, Uint64 to) {
        return static_cast<double>(to - from) / static_cast<double>(freq);
      };
      stats->addWindowDraw(seconds(drawBegan, drawEnded));
      stats->frameDone(seconds(drawEnded, SDL_GetPerformanceCounter()));
    }
    if (lastFrame) break;

    // 4. wait for the next frame under the cap; any event (a key, the mouse) ends the wait at once
    if (const double wait = pacer.waitSeconds(seconds(SDL_GetPerformanceCounter())); wait > 0.0005)
      SDL_WaitEventTimeout(nullptr, static_cast<int>(wait * 1000));
  }

  pause.resume();  // the final save sees the game's own time scale
  WindowMemory memory;
  window.windowedSize(&memory.width, &memory.height);
  memory.fullscreen = window.fullscreen();
  memory.store();
  static constexpr const char* kCapNames[] = {"uncapped", "unseen (10/s)", "idle or 30/s", "60/s"};
  for (int i = 0; i < 4; ++i)
    if (capFrames[i] > 0)
      spdlog::info("window: {} frames drawn in {:.1f} s {} ({:.1f} a second)", capFrames[i], capSeconds[i],
                   kCapNames[i], capSeconds[i] > 0 ? capFrames[i] / capSeconds[i] : 0.0);
  const bool saved = session.quit();
  adverts.detach();
  if (render) render->detach();  // GL objects go while the context still exists
  if (queue && pilot)
    pilot->setPerson(nullptr);
  else if (queue)
    session.world().setInputSource(nullptr);
  if (!saved) spdlog::error("window: the game closed but its final save failed; exit code 1");
  return saved ? 0 : 1;
}

bool drawFrameOffscreen(AppSession& session, float dt, int width, int height,
                        const std::filesystem::path& file, std::string* error) {
  // the driver is chosen when the video system starts; a window of the offscreen driver has a
  // pixel buffer of its own and an EGL context on Mesa's software renderer
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  Window window;
  const bool opened = window.open(std::max(64, width), std::max(64, height));
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
  if (!opened) {
    if (error)
      *error =
          "--screenshot: no offscreen OpenGL 3.3 context (SDL's offscreen driver on EGL); see the messages "
          "above";
    session.frame(dt);  // the run still plays its last frame
    return false;
  }
  RenderSystem* render = session.world().system<RenderSystem>();
  if (render) {
    auto gl = GlRenderer::create();
    if (!gl) {
      if (error)
        *error = "--screenshot: the 3-D renderer could not start offscreen; see the shader messages above";
      session.frame(dt);
      return false;
    }
    render->attach(std::move(gl));
  }
  const auto [dw, dh] = beginFrame(window.sdl(), render != nullptr);
  session.frame(dt);
  endFrame(dw, dh);
  glFinish();
  const bool written = writeScreenshot(file, dw, dh);
  if (render) render->detach();  // GL objects go while the context still exists
  if (!written && error)
    *error = "--screenshot: cannot write " + file.string() + "; check the folder is writable";
  if (written) spdlog::info("headless: screenshot {} ({}x{}, drawn offscreen)", file.string(), dw, dh);
  return written;
}

}  // namespace tp
