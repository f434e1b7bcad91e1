/*
 * Decides whether an option may be used in a run mode by looking it up in one table. Each row
 * holds a bit set of the modes where the option works, and reasons for the window, headless and
 * balance modes where it does not. refusedOption walks the rows and, at the first refusal, has
 * whyNot choose the text; modalOptions takes its names from the same rows, so the two cannot drift
 * apart.
 */
#include "app/option_modes.h"

#include <algorithm>

namespace tp {

namespace {

// Window gives 1, Headless 2 and Sim 4, so kGame is 3 and kPlay is 7.
constexpr unsigned bit(RunMode m) {
  return 1u << static_cast<unsigned>(m);
}
constexpr unsigned kGame = bit(RunMode::Window) | bit(RunMode::Headless);
constexpr unsigned kPlay = kGame | bit(RunMode::Sim);

// A reason is null where the option works; whyNot turns null into an empty text, so a row that
// leaves out one of these three modes needs its reason filled in.
struct Rule {
  const char* option;
  unsigned works;  // the modes it takes effect in
  // why not, in the modes it does not
  const char* headless;
  const char* window;
  const char* sim;
};

constexpr const char* kTool = "a tool does not start the game; put the game's options on a game run";

const Rule kRules[] = {
    {"--screenshot", kGame, nullptr, nullptr, "the balance run draws nothing; use --plot for its picture"},
    {"--frames", kGame, nullptr, nullptr, "the balance run lasts --minutes"},
    {"--dt", bit(RunMode::Headless) | bit(RunMode::Sim), nullptr,
     "the window runs on the real clock; --dt sets the frame time of headless runs (add --headless)",
     nullptr},
    {"--window", bit(RunMode::Window),
     "a headless run has no window to size (only the picture of --screenshot)", nullptr,
     "the balance run has no window to size"},
    {"--progress", bit(RunMode::Headless), nullptr,
     "progress lines are printed by headless runs (add --headless)",
     "the balance run prints its own line every simulated minute"},
    {"--input", kGame, nullptr, nullptr,
     "the autopilot plays the balance run; scripted input would fight it"},
    {"--headless", kPlay, nullptr, nullptr, nullptr},
    {"--autoplay", kPlay, nullptr, nullptr, nullptr},
    {"--clock", kPlay, nullptr, nullptr, nullptr},
    {"--seed", kPlay, nullptr, nullptr, nullptr},
    {"--scene", kPlay, nullptr, nullptr, nullptr},
    {"--remote-config", kPlay, nullptr, nullptr, nullptr},
    {"--ads", kPlay, nullptr, nullptr, nullptr},
    {"--data-dir", kPlay, nullptr, nullptr, nullptr},
    {"--assets", kPlay | bit(RunMode::SceneCheck), nullptr, nullptr, nullptr},
};

std::string whyNot(const Rule& r, RunMode mode, bool noDisplay) {
  switch (mode) {
    case RunMode::Headless:
      return noDisplay && r.works & bit(RunMode::Window)
                 ? std::string("there is no display, so the run went headless: ") +
                       (r.headless ? r.headless : "")
             : r.headless ? r.headless
                          : "";
    case RunMode::Window:
      return r.window ? r.window : "";
    case RunMode::Sim:
      return r.sim ? r.sim : "";
    case RunMode::Prefs:
      return std::string(r.option) == "--data-dir" ? "give the tool's --data-dir after \"prefs <command>\""
                                                   : kTool;
    case RunMode::SceneCheck:
      return kTool;
  }
  return {};
}

}  // namespace

const std::vector<std::string>& modalOptions() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Rule& r : kRules) out.emplace_back(r.option);
    return out;
  }();
  return names;
}

std::optional<OptionRefusal> refusedOption(RunMode mode, const std::vector<std::string>& given,
                                           bool noDisplay) {
  auto has = [&](const char* option) { return std::find(given.begin(), given.end(), option) != given.end(); };
  const bool game = mode == RunMode::Window || mode == RunMode::Headless;
  // The table passes --screenshot in both game modes, so its need for --frames is checked here
  // first.
  if (game && has("--screenshot") && !has("--frames"))
    return OptionRefusal{.option = "--screenshot",
                         .why = "the last frame of a counted run is the one written; add --frames N"};
  // The table sets the order, not the command line: a balance run given --progress and then
  // --frames is refused for --frames. A name without a row is passed over.
  for (const Rule& r : kRules) {
    // With a screenshot the size still applies to the picture, so the row must not refuse it.
    if (mode == RunMode::Headless && has("--screenshot") && std::string(r.option) == "--window") continue;
    // For example --dt has works 6; in a window the bit is 1, 6 & 1 is 0, and the option is
    // refused if it was given.
    if (r.works & bit(mode) || std::find(given.begin(), given.end(), r.option) == given.end()) continue;
    return OptionRefusal{.option = r.option, .why = whyNot(r, mode, noDisplay)};
  }
  return std::nullopt;
}

}  // namespace tp
