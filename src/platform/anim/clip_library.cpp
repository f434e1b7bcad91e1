/*
 * Reads the clips document into the ClipLibrary, samples tracks and delivers clip events to
 * components. ClipLibrary::load passes each entry to readClip, which reads the length first
 * because key and event times are checked against it. The checks made while reading are what
 * sampling and playback count on: keys are present and strictly increasing, events are sorted, and
 * a looping clip has a length above 0. A LoadError drops the whole clip, whereas an unknown
 * property drops just its track.
 */
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "platform/anim/anim_parse.h"
#include "platform/anim/clip.h"

namespace tp {

// Needs at least one key, with times strictly increasing; readTrack ensures both.
Vec4 ClipTrack::sample(float t) const {
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // Finds the first key later than t. The two early returns put t after the first key and before
  // the last, so both hi and hi - 1 exist. A t exactly on an inner key makes that key `a`, so Step
  // switches to a value at its own key time.
  const auto hi =
      std::upper_bound(keys.begin(), keys.end(), t, [](float x, const ClipKey& k) { return x < k.time; });
  const ClipKey& b = *hi;
  const ClipKey& a = *(hi - 1);
  if (interp == Interp::Step) return a.value;
  // With keys 0 at 0s and 10 at 2s, t = 0.5 gives s = 0.25 and a linear result of 2.5. Smooth
  // turns s into 0.0625 * 2.5 = 0.15625, giving about 1.56.
  float s = (t - a.time) / (b.time - a.time);  // b.time > a.time: t lies strictly between them
  if (interp == Interp::Smooth) s = s * s * (3 - 2 * s);
  return a.value + (b.value - a.value) * s;
}

bool callClipEvent(const ClipEvent& e, SceneObject& object) {
  bool any = false;
  // By index: a handler may add components to the object.
  const auto& list = object.components();
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i].get();
    // Tested just before each call, so a component that an earlier handler disabled is passed
    // over.
    if (!c->isActiveAndEnabled() || !c->type()) continue;
    const MethodInfo* m = c->type()->method(e.method);
    if (!m) continue;
    any = true;
    // Converted separately for each receiver, since components may declare the same method name
    // with different argument kinds.
    m->call(*c, convertArg(e.arg, m->arg));
  }
  return any;
}

namespace {

// Packs each kind into a Vec4 with unused parts at 0, so sample() can blend all tracks with the
// same arithmetic.
Vec4 readValue(const Json& j, AnimValueKind kind, LoadContext& ctx) {
  switch (kind) {
    case AnimValueKind::Float: {
      float f = 0;
      readJson(j, f, ctx);
      return Vec4(f, 0, 0, 0);
    }
    case AnimValueKind::Vec3: {
      Vec3 v;
      readJson(j, v, ctx);
      return Vec4(v, 0);
    }
    case AnimValueKind::Color: {
      Color c;
      readJson(j, c, ctx);
      return Vec4(c.r, c.g, c.b, c.a);
    }
  }
  return Vec4(0);
}

// Appends to clip.tracks only at the very end, so each stored track has a binding and checked
// keys. clip.length must already be set.
void readTrack(const Json& j, Clip& clip, LoadContext& ctx, std::vector<std::string>& problems) {
  requireObject(j, ctx, {"path", "property", "keys", "interp"});
  ClipTrack track;
  if (j.contains("path")) {
    PathGuard g(ctx, "path");
    readJson(j["path"], track.path, ctx);
  }
  std::string property;
  {
    PathGuard g(ctx, "property");
    if (!j.contains("property"))
      ctx.fail("missing \"property\" (\"position\", \"scale\", \"rotation\" or \"Type.property\")");
    readJson(j["property"], property, ctx);
  }
  if (j.contains("interp")) {
    PathGuard g(ctx, "interp");
    std::string s;
    readJson(j["interp"], s, ctx);
    if (s == "linear")
      track.interp = Interp::Linear;
    else if (s == "smooth")
      track.interp = Interp::Smooth;
    else if (s == "step")
      track.interp = Interp::Step;
    else
      ctx.fail(fmt::format("unknown interp \"{}\"; expected \"linear\", \"smooth\" or \"step\"", s));
  }
  track.binding = AnimProperties::find(property);
  // The keys are checked even for an unknown property, by the shape of their first value.
  AnimValueKind kind = AnimValueKind::Float;
  if (track.binding) {
    kind = track.binding->kind;
  }
  {
    PathGuard g(ctx, "keys");
    if (!j.contains("keys")) ctx.fail("missing \"keys\", a list of [time, value]");
    const Json& keys = j["keys"];
    if (!keys.is_array() || keys.empty()) ctx.expected("a list of [time, value] keys", keys);
    if (!track.binding) {
      // A first key such as [0, [1, 2, 3]] selects Vec3 and [0, 5] selects Float; anything else is
      // read as a colour. A malformed first key gives a null value here, but the loop below
      // refuses that key before `kind` is used.
      const Json& first = keys[0].is_array() && keys[0].size() == 2 ? keys[0][1] : Json();
      kind = first.is_number()                       ? AnimValueKind::Float
             : first.is_array() && first.size() == 3 ? AnimValueKind::Vec3
                                                     : AnimValueKind::Color;
    }
    for (size_t i = 0; i < keys.size(); ++i) {
      PathGuard gi(ctx, i);
      const Json& k = keys[i];
      if (!k.is_array() || k.size() != 2) ctx.expected("a key [time, value]", k);
      ClipKey key;
      {
        PathGuard g0(ctx, size_t{0});
        readJson(k[0], key.time, ctx);
        // Both ends are allowed: in a clip of length 2, keys at 0 and at 2 are accepted.
        if (key.time < 0 || key.time > clip.length)
          ctx.fail(fmt::format("key time {} lies outside the clip (0 to length {})", key.time, clip.length));
        // Equal times are refused as well as backward ones. sample() divides by the gap between
        // neighbouring keys and searches them as a sorted list.
        if (!track.keys.empty() && key.time <= track.keys.back().time)
          ctx.fail(fmt::format("key time {} does not come after the previous key ({})", key.time,
                               track.keys.back().time));
      }
      PathGuard g1(ctx, size_t{1});
      key.value = readValue(k[1], kind, ctx);
      track.keys.push_back(key);
    }
  }
  // Checked after the keys, so mistakes in them are still reported. This adds a problem instead of
  // throwing, which lets the clip keep its other tracks.
  if (!track.binding) {
    PathGuard g(ctx, "property");
    problems.push_back(
        fmt::format("{}: {}: clip \"{}\": unknown property \"{}\" (known: {}); the track is skipped",
                    ctx.file(), ctx.where(), clip.name, property, AnimProperties::names()));
    return;
  }
  clip.tracks.push_back(std::move(track));
}

void readEvent(const Json& j, Clip& clip, LoadContext& ctx) {
  requireObject(j, ctx, {"time", "method", "arg"});
  ClipEvent e;
  {
    PathGuard g(ctx, "time");
    if (!j.contains("time")) ctx.fail("missing \"time\" (seconds)");
    readJson(j["time"], e.time, ctx);
    // An event exactly at the clip's length is accepted, and fires on the frame the clip ends.
    if (e.time < 0 || e.time > clip.length)
      ctx.fail(fmt::format("event time {} lies outside the clip (0 to length {})", e.time, clip.length));
  }
  {
    PathGuard g(ctx, "method");
    if (!j.contains("method")) ctx.fail("missing \"method\" (a registered method name)");
    readJson(j["method"], e.method, ctx);
    if (e.method.empty()) ctx.fail("expected a method name, got \"\"");
  }
  if (j.contains("arg")) {
    PathGuard g(ctx, "arg");
    e.arg = readArg(j["arg"], ctx);
  }
  clip.events.push_back(std::move(e));
}

Clip readClip(const std::string& name, const Json& j, LoadContext& ctx, std::vector<std::string>& problems) {
  requireObject(j, ctx, {"length", "loop", "tracks", "events"});
  Clip clip;
  clip.name = name;
  {
    PathGuard g(ctx, "length");
    if (!j.contains("length")) ctx.fail("missing \"length\" (seconds)");
    readJson(j["length"], clip.length, ctx);
    // The negated comparison also catches NaN, and isfinite refuses infinity. A length of 0 is
    // allowed for a clip that does not loop; its keys and events can then lie only at time 0.
    if (!(clip.length >= 0) || !std::isfinite(clip.length))
      ctx.expected("a length of 0 seconds or more", j["length"]);
  }
  if (j.contains("loop")) {
    PathGuard g(ctx, "loop");
    readJson(j["loop"], clip.loop, ctx);
    // Looping divides by the length, in Clip::localTime and Clip::eventsIn, so 0 is refused here.
    if (clip.loop && clip.length <= 0) ctx.fail("a looping clip needs a length above 0");
  }
  if (j.contains("tracks")) {
    PathGuard g(ctx, "tracks");
    const Json& tracks = j["tracks"];
    if (!tracks.is_array()) ctx.expected("a list of tracks", tracks);
    for (size_t i = 0; i < tracks.size(); ++i) {
      PathGuard gi(ctx, i);
      readTrack(tracks[i], clip, ctx, problems);
    }
  }
  if (j.contains("events")) {
    PathGuard g(ctx, "events");
    const Json& events = j["events"];
    if (!events.is_array()) ctx.expected("a list of events", events);
    for (size_t i = 0; i < events.size(); ++i) {
      PathGuard gi(ctx, i);
      readEvent(events[i], clip, ctx);
    }
    // eventsIn walks the list in order and relies on this sort. It must be stable to keep authored
    // order among equal times: A at 0.5, B at 0.2, C at 0.5 becomes B, A, C.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  }
  return clip;
}

}  // namespace

void ClipLibrary::load(const Json& doc, const std::string& file, std::vector<std::string>& problems) {
  LoadContext ctx(nullptr, file);
  try {
    requireObject(doc, ctx, {"clips"});
    if (!doc.contains("clips")) ctx.fail("missing \"clips\", an object of clips by name");
  } catch (const LoadError& e) {
    problems.push_back(e.what());
    return;
  }
  PathGuard g(ctx, "clips");
  const Json& clips = doc["clips"];
  // Reported directly because this stands outside the try block, where a thrown LoadError would
  // escape to the caller.
  if (!clips.is_object()) {
    problems.push_back(
        fmt::format("{}: /clips: expected an object of clips by name, got {}", file, describeJson(clips)));
    return;
  }
  for (auto it = clips.begin(); it != clips.end(); ++it) {
    PathGuard gc(ctx, it.key());
    try {
      // readClip finishes before the map is touched, so a clip that throws adds no entry, and one
      // loaded earlier under that name stays.
      clips_[it.key()] = readClip(it.key(), it.value(), ctx, problems);
    } catch (const LoadError& e) {
      problems.push_back(std::string(e.what()) + "; the clip is left out");
    }
  }
}

// Callers such as StateDef::clip and ClipPlayer keep this pointer. Adding other clips does not
// move it, but the library has to outlive them.
const Clip* ClipLibrary::find(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : &it->second;
}

}  // namespace tp
