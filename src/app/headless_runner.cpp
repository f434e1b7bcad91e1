#include "app/headless_runner.h"

#include <fmt/format.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <string>

#include "app/app_session.h"
#include "app/autopilot.h"
#include "app/window_runner.h"
#include "platform/prefs/prefs_store.h"
#include "platform/time/time.h"

namespace tp {

int runHeadless(AppSession& session) {
  const RunOptions& o = session.options();
  const float dt = o.dt > 0 ? o.dt : 1.0f / 60;
  double nextReport = 1.0;
  bool shotFailed = false;
  for (long frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
    // the last frame of a counted run may be kept as a picture, drawn offscreen
    if (!o.screenshot.empty() && frame + 1 == o.frames) {
      std::string error;
      if (!drawFrameOffscreen(session, dt, o.windowWidth, o.windowHeight, o.screenshot, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        shotFailed = true;
      }
    } else {
      session.frame(dt);
    }
    if (o.progress && Time::realtime + 1e-9 >= nextReport) {
      nextReport += 1.0;
      World& w = session.world();
      std::string line =
          fmt::format("[{:7.1f} s] frame {:6}  scene {} \"{}\"  objects {}  ticking {}", Time::realtime,
                      frame + 1, w.sceneNumber(), w.scene().name, w.objects().size(), w.tickingCount());
      if (const Autopilot* pilot = session.autopilot()) line += "  autopilot: " + pilot->doing();
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
    }
    // A crash at a chosen frame: nothing after this frame runs, no quit hook and no save. Saves
    // commit on the store's writer thread; the kill lands once the last one handed over is on disk,
    // so what a killed run leaves is exactly the game at its last save, every time.
    if (o.killAfterFrames >= 0 && frame + 1 >= o.killAfterFrames) {
      Prefs::waitForSaves();
      std::fflush(nullptr);
      ::raise(SIGKILL);
    }
    if (session.quitRequested()) break;
  }
  // A run whose progress did not reach the disk failed, whatever else went well.
  if (!session.quit()) {
    std::fprintf(stderr, "the run ended but its final save failed; exit code 1\n");
    return 1;
  }
  return shotFailed ? 1 : 0;
}

}  // namespace tp
