// tidepool: plays the game in a window, runs it headless, or runs one of its tools.
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>

#include "app/app_session.h"
#include "app/headless_runner.h"
#include "app/option_modes.h"
#include "app/save_transfer.h"
#include "app/sim.h"
#include "app/sim_runs.h"
#include "app/tools.h"
#include "app/window_runner.h"

namespace {

// A whole number from 0 to `max`, said plainly when it is not (the stock checks print the range of
// a double). `what` names the value: "a number of frames".
template <class T>
CLI::Validator wholeNumber(std::string what, T max = std::numeric_limits<T>::max()) {
  // CLI11 reads an empty string from the check as acceptance and any other text as the error to
  // show.
  return CLI::Validator(
      [what, max](std::string& text) -> std::string {
        T v{};
        const char* end = text.data() + text.size();
        auto [p, ec] = std::from_chars(text.data(), end, v);
        // The minus sign is tested by hand because a signed T would parse "-1" without an error. p
        // == end turns away trailing text such as "12x", and a number too large for T comes back
        // with ec set.
        if (!text.empty() && text[0] != '-' && ec == std::errc() && p == end && v <= max) return {};
        return fmt::format("expected {}: a whole number from 0 to {}, got \"{}\"", what, max, text);
      },
      "N");
}

// Seconds per frame: above 0 and no longer than the world's frame-time cap, since a longer frame
// would count only the cap of game time and a run of N frames would not last N * dt.
CLI::Validator frameSeconds() {
  // Taken from a default WorldConfig, so the check and its message follow the world's own limit
  // when that changes.
  const float cap = tp::WorldConfig{}.maxDelta;
  return CLI::Validator(
      [cap](std::string& text) -> std::string {
        char* end = nullptr;
        const float v = std::strtof(text.c_str(), &end);
        // Empty text needs its own test, since strtof then stops at the terminator just as it does
        // after a complete number. The two comparisons also turn away "nan", which fails both, and
        // "inf", which exceeds the cap.
        if (!text.empty() && *end == '\0' && v > 0 && v <= cap) return {};
        return fmt::format(
            "expected seconds per frame above 0 and at most {:.4g} (a longer frame counts only "
            "{:.4g} s of game time), got \"{}\"",
            cap, cap, text);
      },
      "SECONDS");
}

bool setLogLevel(const std::string& name) {
  const auto level = spdlog::level::from_str(name);
  // from_str answers off for a name it doesn't know, so off counts as a real choice only when that
  // very word was typed.
  if (level == spdlog::level::off && name != "off") return false;
  spdlog::set_level(level);
  return true;
}

}  // namespace

// Runs in stages: parse the command line, settle the log level and window size, choose the mode,
// refuse options that mode can't honour, then hand over to a tool, a balance run or a game
// session. Bad input and a session that fails to start exit with 2, an escaped exception with 1;
// otherwise the code is that of whatever ran.
int main(int argc, char** argv) {
  // logs go to stderr so that tools can print JSON on stdout
  spdlog::set_default_logger(spdlog::stderr_color_mt("tidepool"));
  spdlog::set_pattern("[%l] %v");

  tp::RunOptions o;
  std::string logLevel = "info";
  // Kept as text during parsing; it is split into width and height only once parsing has
  // succeeded.
  std::string window;

  CLI::App app{"Tidepool: run a seaside aquarium business.", "tidepool"};
  app.set_version_flag("--version", TP_VERSION);
  app.add_flag("--headless", o.headless, "Run without a window (fixed frame time, manual clock)");
  // runHeadless takes a negative count as no limit, so that value can't be typed; a typed 0 plays
  // no frames.
  app.add_option("--frames", o.frames, "Quit after N frames through the normal quit path")
      ->check(wholeNumber<int>("a number of frames"));
  app.add_option(
         "--kill-after", o.killAfterFrames,
         "Headless: SIGKILL the game itself right after frame N (no quit path, no save), as a crash would")
      ->check(wholeNumber<int>("a number of frames"));
  app.add_option("--dt", o.dt, "Seconds per frame in headless runs (at most 1/3)")->check(frameSeconds());
  app.add_option("--seed", o.seed, "Seed of the random stream")->check(wholeNumber<uint64_t>("a seed"));
  app.add_option("--scene", o.scene, "First scene to load (by number)")
      ->check(wholeNumber<int>("a scene number"));
  app.add_option("--data-dir", o.dataDir, "Folder of the saved game (default $XDG_DATA_HOME/tidepool)");
  app.add_option("--assets", o.assetsDir, "Folder of the game's assets");
  app.add_option("--input", o.inputFile, "Scripted pointer input (JSON)")->check(CLI::ExistingFile);
  app.add_option("--clock", o.clock, "Start of the headless wall clock, YYYY-MM-DDTHH:MM:SS");
  app.add_option("--log-level", logLevel, "trace, debug, info, warn, error or off");
  app.add_option("--screenshot", o.screenshot, "Write the last frame as a PNG (window runs with --frames)");
  app.add_option("--window", window, "Window size WxH (default 540x960)");
  app.add_flag("--autoplay", o.autoplay, "Let the autopilot play");
  app.add_flag("--progress", o.progress, "Print a progress line every simulated second (headless)");
  app.add_option("--remote-config", o.remoteConfig, "Remote balance values: a JSON object of key -> integer");
  app.add_option("--stats", o.statsFile,
                 "Write the run's frame-time histogram and per-system times (JSON) at quit");
  app.add_option("--ads", o.ads, "Simulated adverts: watch, close or none")
      ->check(CLI::IsMember({"watch", "close", "none"}));

  // Several subcommands write into these same variables. That works because each group requires
  // exactly one child, so dump, set and delete never fill them together.
  std::filesystem::path toolDataDir;
  std::string key, type, value;
  std::vector<std::filesystem::path> files;
  auto* prefs = app.add_subcommand("prefs", "Read or change the saved preferences");
  // Makes a bare "prefs" a parse error; without it the command would parse and then match none of
  // the tool branches below.
  prefs->require_subcommand(1);
  auto* dump = prefs->add_subcommand("dump", "Print every key as JSON");
  dump->add_option("--data-dir", toolDataDir, "Folder of the saved game");
  auto* set = prefs->add_subcommand("set", "Set one key: prefs set KEY int|float|string VALUE");
  set->add_option("key", key)->required();
  set->add_option("type", type)->required()->check(CLI::IsMember({"int", "float", "string"}));
  // Stays text whatever the type says; prefsSet receives both strings.
  set->add_option("value", value)->required();
  set->add_option("--data-dir", toolDataDir, "Folder of the saved game");
  auto* del = prefs->add_subcommand("delete", "Delete one key");
  del->add_option("key", key)->required();
  del->add_option("--data-dir", toolDataDir, "Folder of the saved game");
  std::filesystem::path saveFile;
  auto* save = app.add_subcommand("save", "Carry a saved game to another machine");
  save->require_subcommand(1);
  auto* saveExport = save->add_subcommand("export", "Write every saved key and table to FILE.json");
  saveExport->add_option("file", saveFile)->required();
  saveExport->add_option("--data-dir", toolDataDir, "Folder of the saved game");
  auto* saveImport =
      save->add_subcommand("import", "Replace the saved game by FILE.json (the old one is kept beside it)");
  saveImport->add_option("file", saveFile)->required();
  saveImport->add_option("--data-dir", toolDataDir, "Folder of the saved game");
  auto* notifications = app.add_subcommand("notifications", "The local notifications of the saved game");
  notifications->require_subcommand(1);
  auto* notificationList = notifications->add_subcommand(
      "list", "Print every scheduled notification with its time, and the channels");
  notificationList->add_option("--data-dir", toolDataDir, "Folder of the saved game");
  auto* scene = app.add_subcommand("scene", "Scene file tools");
  scene->require_subcommand(1);
  auto* check = scene->add_subcommand("check", "Validate scene, template and data files");
  check->add_option("files", files)->required();
  check->add_option("--assets", o.assetsDir, "Folder of the game's assets (for templates)");

  tp::SimOptions simOptions;
  auto* sim = app.add_subcommand(
      "sim", "Balance run: the autopilot plays headless; progress lines, a report and a plot");
  sim->add_option("--minutes", simOptions.minutes, "Simulated minutes to play")
      ->required()
      ->check(CLI::PositiveNumber);
  // Bound to the same field as the app's own --seed, so the seed ends up in o whether it stands
  // before or after "sim". The same goes for --dt, --scene, --data-dir and --assets.
  sim->add_option("--seed", o.seed, "Seed of the random stream")->check(wholeNumber<uint64_t>("a seed"));
  sim->add_option("--dt", o.dt, "Seconds per frame (default 1/60, at most 1/3)")->check(frameSeconds());
  sim->add_option("--scene", o.scene, "First scene to load (by number)")
      ->check(wholeNumber<int>("a scene number"));
  sim->add_option("--data-dir", o.dataDir,
                  "Folder of the saved game; a run there carries on (default: a fresh temporary one)");
  sim->add_option("--assets", o.assetsDir, "Folder of the game's assets");
  sim->add_option("--report", simOptions.report, "Write the report as JSON here");
  sim->add_option("--plot", simOptions.plot, "Draw cash and level over time as SVG here");
  sim->add_option("--max-gap", simOptions.maxGap,
                  "Fail (exit 3) when nothing is bought for this many simulated minutes")
      ->check(CLI::PositiveNumber);
  sim->add_option("--runs", simOptions.runs,
                  "Play N runs with seeds S...S+N-1 side by side; report medians and spreads")
      ->check(CLI::Range(1, 1000));
  // As sim has no --ads of its own, one typed after "sim" lands on the app's option, where the
  // count() that decides the balance run's default can see it.
  sim->fallthrough();  // the game's own options (--log-level, --ads, --remote-config …) work after "sim" too

  // The help and version requests are themselves kinds of ParseError, so they must be caught
  // first. For them app.exit() prints the text and returns success; for a real error it prints the
  // message, and its own code is dropped in favour of 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return 2;
  }
  if (!setLogLevel(logLevel)) {
    std::cerr << "--log-level: expected trace, debug, info, warn, error or off, got \"" << logLevel << "\"\n";
    return 2;
  }
  if (!window.empty()) {
    int w = 0, h = 0;
    char x = 0;
    // "540x960" fills all three values with 540, 'x' and 960, while "540x" fills only two and
    // "540*960" fails on the separator. Each side must lie from 64 to 8192.
    if (std::sscanf(window.c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w < 64 || h < 64 || w > 8192 ||
        h > 8192) {
      std::cerr << "--window: expected WxH such as 540x960, got \"" << window << "\"\n";
      return 2;
    }
    o.windowWidth = w;
    o.windowHeight = h;
    // Remembers that a size was typed, which the numbers alone can't show when they equal the
    // default.
    o.windowGiven = true;
  }

  // The way this run goes, and whether every option given can take effect in it.
  bool noDisplay = false;
  tp::RunMode mode = tp::RunMode::Headless;
  // A subcommand converts to true once it has been parsed. The save and notifications tools share
  // the Prefs mode, so the same option rules apply to all three.
  if (*prefs || *save || *notifications) {
    mode = tp::RunMode::Prefs;
  } else if (*scene) {
    mode = tp::RunMode::SceneCheck;
  } else if (*sim) {
    mode = tp::RunMode::Sim;
  } else {
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    // True only when the run falls back to headless without being asked. It has to be worked out
    // before o.headless is overwritten below, after which a fallback and a typed --headless look
    // the same.
    noDisplay = !o.headless && !display;
    if (noDisplay) spdlog::info("no display: running headless");
    if (display && !o.headless) mode = tp::RunMode::Window;
    // The final dispatch looks at o.headless and not at the mode, so the fallback must be written
    // back or a machine without a display would go on to runWindow.
    o.headless = mode == tp::RunMode::Headless;
  }
  std::vector<std::string> given;
  // get_option throws for a name the app hasn't registered, and this loop stands outside both try
  // blocks, so every name in modalOptions() needs a matching option above. count() tells a typed
  // option from one resting at its default.
  for (const std::string& name : tp::modalOptions())
    if (app.get_option(name)->count() > 0) given.push_back(name);
  if (const auto refused = tp::refusedOption(mode, given, noDisplay)) {
    std::cerr << refused->option << ": " << refused->why << "\n";
    return 2;
  }
  // The picture is taken when frame + 1 equals the count, which never happens if the loop runs
  // zero times.
  if (!o.screenshot.empty() && o.frames == 0) {
    std::cerr << "--screenshot: --frames 0 plays no frame to write; give at least 1\n";
    return 2;
  }

  // The tools and balance runs return before the AppSession below is built, so none of them starts
  // this session.
  try {
    if (*dump) return tp::prefsDump(toolDataDir);
    if (*set) return tp::prefsSet(toolDataDir, key, type, value);
    if (*del) return tp::prefsDelete(toolDataDir, key);
    if (*saveExport) return tp::saveExport(toolDataDir, saveFile);
    if (*saveImport) return tp::saveImport(toolDataDir, saveFile);
    if (*notificationList) return tp::notificationsList(toolDataDir);
    if (*check) return tp::sceneCheck(files, o.assetsDir);
    // A balance run plays as a player who never watches adverts unless told otherwise.
    if (*sim && app.get_option("--ads")->count() == 0) o.ads = "none";
    // A single run goes to runSim even when --runs 1 is typed; only two or more make a batch.
    if (*sim) return simOptions.runs > 1 ? tp::runSimBatch(o, simOptions) : tp::runSim(o, simOptions);

    tp::AppSession session(o);
    std::string error;
    if (!session.start(&error)) {
      std::cerr << error << "\n";
      return 2;
    }
    // Only a plain game run gets this far, with o.headless already settled together with the mode.
    if (!o.headless) return tp::runWindow(session, session.options());
    return tp::runHeadless(session);
  } catch (const std::exception& e) {
    std::cerr << "internal failure: " << e.what() << "\n";
    return 1;
  }
}
