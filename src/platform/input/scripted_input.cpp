/*
 * Turns a JSON list of timed actions into pointer, key and stick events and hands each one out
 * once the clock reaches its time. fromFile loads the document and passes it to fromJson, which
 * checks it entry by entry and gives up at the first bad one, so a script is accepted whole or not
 * at all. The constructor sorts the accepted actions by time. poll then walks that list with
 * next_, which moves only forward, so an action is delivered once and a replay needs a new source.
 */
#include "platform/input/scripted_input.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/scene/assets.h"
#include "platform/scene/load_context.h"

namespace tp {

ScriptedInputSource::ScriptedInputSource(std::vector<Action> actions) : actions_(std::move(actions)) {
  // Stable, so actions with the same time keep their written order: a down and an up both at t = 1
  // arrive as written. poll depends on the sort, since it stops at the first action that is not
  // yet due.
  std::stable_sort(actions_.begin(), actions_.end(),
                   [](const Action& a, const Action& b) { return a.t < b.t; });
}

std::unique_ptr<ScriptedInputSource> ScriptedInputSource::fromFile(const std::filesystem::path& file,
                                                                   std::string* error) {
  auto doc = Assets::readJsonFile(file, error);
  if (!doc) return nullptr;
  return fromJson(*doc, file.string(), error);
}

static bool readPoint(const nlohmann::json& j, Vec2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>()};
  // Tested after the narrowing to float, so a number like 1e39, finite as a double but too large
  // for a float, is refused as well.
  return std::isfinite(out.x) && std::isfinite(out.y);
}

std::unique_ptr<ScriptedInputSource> ScriptedInputSource::fromJson(const nlohmann::json& doc,
                                                                   const std::string& label,
                                                                   std::string* error) {
  // The nullptr it returns converts to an empty unique_ptr, so a check can report and leave in one
  // statement. A null error just drops the message.
  auto fail = [&](const std::string& msg) {
    if (error) *error = printable(msg, 2000);
    return nullptr;
  };
  if (!doc.is_array())
    return fail(
        fmt::format("{}: /: expected a list of actions like {{\"t\": 0.5, \"down\": [x, y]}}", label));
  std::vector<Action> actions;
  for (size_t i = 0; i < doc.size(); ++i) {
    const auto& a = doc[i];
    if (!a.is_object()) return fail(fmt::format("{}: /{}: expected an action object", label, i));
    if (!a.contains("t") || !a["t"].is_number() || !std::isfinite(a["t"].get<double>()) ||
        a["t"].get<double>() < 0)
      return fail(fmt::format("{}: /{}/t: expected a time in seconds (a number >= 0)", label, i));
    Action act;
    act.t = a["t"].get<double>();
    if (a.contains("key")) {  // {"t": 1, "key": "w", "down": true}: a key pressed or released
      const auto& k = a["key"];
      // Key::Count stands for no key here, which lets a value that is not a string share the error
      // for an unknown name.
      const Key key = k.is_string() ? keyFromName(k.get_ref<const std::string&>().c_str()) : Key::Count;
      if (key == Key::Count)
        return fail(
            fmt::format("{}: /{}/key: expected a key name: w, a, s, d, up, down, left, right, enter, "
                        "escape or p",
                        label, i));
      if (!a.contains("down") || !a["down"].is_boolean())
        return fail(
            fmt::format("{}: /{}/down: expected true (pressed) or false (released) for a key", label, i));
      // t, key and down are known to be present by now, so a size of 3 proves there is nothing
      // else; an added "move" would make it 4.
      if (a.size() != 3)
        return fail(fmt::format("{}: /{}: a key action has only \"t\", \"key\" and \"down\"", label, i));
      act.event = {
          a["down"].get<bool>() ? PointerEvent::Kind::KeyDown : PointerEvent::Kind::KeyUp, {}, 0, key};
      actions.push_back(act);
      continue;
    }
    // Counts the event members, because each one overwrites act.event.kind and a second would
    // silently replace the first. {"t": 1} ends with 0 and {"t": 1, "down": [5, 5], "up": true}
    // with 2; both are refused after the loop.
    int kinds = 0;
    for (auto it = a.begin(); it != a.end(); ++it) {
      const std::string& k = it.key();
      if (k == "t") continue;
      if (k == "down" || k == "move") {
        if (!readPoint(it.value(), act.event.position))
          return fail(fmt::format("{}: /{}/{}: expected a point [x, y] in pixels", label, i, k));
        act.event.kind = k == "down" ? PointerEvent::Kind::Down : PointerEvent::Kind::Move;
        ++kinds;
      } else if (k == "stick") {  // a controller's left stick, -1 to 1 on each axis
        if (!readPoint(it.value(), act.event.position) || std::fabs(act.event.position.x) > 1 ||
            std::fabs(act.event.position.y) > 1)
          return fail(fmt::format("{}: /{}/stick: expected [x, y], each from -1 to 1", label, i));
        act.event.kind = PointerEvent::Kind::Stick;
        ++kinds;
      } else if (k == "up") {
        if (!it.value().is_boolean() || !it.value().get<bool>())
          return fail(fmt::format("{}: /{}/up: expected true", label, i));
        act.event.kind = PointerEvent::Kind::Up;
        ++kinds;
      } else {
        return fail(
            fmt::format("{}: /{}/{}: unknown key; an action has \"t\" and one of \"down\", \"move\", \"up\", "
                        "\"stick\", \"key\"",
                        label, i, printable(k, 100)));
      }
    }
    if (kinds != 1)
      return fail(
          fmt::format("{}: /{}: expected exactly one of \"down\", \"move\", \"up\", \"stick\"", label, i));
    actions.push_back(act);
  }
  return std::make_unique<ScriptedInputSource>(std::move(actions));
}

void ScriptedInputSource::poll(double realtime, std::vector<PointerEvent>& out) {
  // Delivers everything overdue in one call, so a long frame skips no action. The 1e-9 absorbs
  // rounding in a summed clock: ten steps of 0.1 add up to just under 1, yet still release an
  // action at t = 1.
  while (next_ < actions_.size() && actions_[next_].t <= realtime + 1e-9)
    out.push_back(actions_[next_++].event);
}

}  // namespace tp
