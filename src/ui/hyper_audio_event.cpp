/*
 * Reads sound events from JSON and checks the shared table, with readEvent as the common parser.
 * Named looks a name up in the current world's table, JsonRead takes a name or an inline object,
 * and checkTable walks a whole document. They differ in how they fail: Named logs and returns an
 * empty event, JsonRead lets the error reach its caller, and checkTable returns the first one as
 * text.
 */
#include "ui/hyper_audio_event.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "platform/scene/assets.h"
#include "platform/scene/world.h"
#include "ui/hyper_audio_manager.h"

namespace tp {

namespace {

constexpr std::string_view kTable = "sound_events";
constexpr std::string_view kPrefix = "sound:";

// Reads one event object; throws through ctx on a malformed one.
void readEvent(const Json& j, HyperAudioEvent& out, LoadContext& ctx) {
  if (!j.is_object()) ctx.expected("a sound event {\"clip\", \"clipType\", \"volume\"} or \"sound:Name\"", j);
  // Absent keys leave their fields untouched, so callers pass a fresh event: {"clip": "coin"}
  // alone gives an effect at volume 1.
  for (auto it = j.begin(); it != j.end(); ++it) {
    // Adds the key to the error path for this pass of the loop only, so a message points at the
    // exact field.
    PathGuard g(ctx, it.key());
    if (it.key() == "clip")
      readJson(it.value(), out.clip, ctx);
    else if (it.key() == "clipType")
      readJson(it.value(), out.clipType, ctx);
    else if (it.key() == "volume") {
      readJson(it.value(), out.volume, ctx);
      if (out.volume < 0 || out.volume > 1) ctx.expected("a volume from 0 to 1", it.value());
    } else
      ctx.fail("unknown field \"" + it.key() + "\"; a sound event has clip, clipType and volume");
  }
}

}  // namespace

const std::vector<std::pair<std::string, ClipType>>& EnumNames<ClipType>::entries() {
  static const std::vector<std::pair<std::string, ClipType>> e = {{"music", ClipType::music},
                                                                  {"sfx", ClipType::sfx}};
  return e;
}

void HyperAudioEvent::PlayClip() const {
  if (clip.empty()) return;
  if (HyperAudioManager* m = HyperAudioManager::Instance()) m->PlayClip(clip, clipType, volume);
}

HyperAudioEvent HyperAudioEvent::Named(std::string_view name) {
  HyperAudioEvent e;
  World* w = World::current();
  const DataAsset* table = w ? w->assets().findData(kTable) : nullptr;
  // The table is const, and indexing a const JSON object with a missing key is undefined, so each
  // level is tested with contains first.
  if (!table || !table->json.contains("events") || !table->json["events"].contains(std::string(name))) {
    spdlog::warn("sound events: no \"{}\" in assets/data/sound_events.json; add it under \"events\"", name);
    return e;
  }
  LoadContext ctx(w, table->file);
  try {
    readEvent(table->json["events"][std::string(name)], e, ctx);
  } catch (const LoadError& err) {
    spdlog::warn("{}", err.what());
    // A new event, not e: parsing may have filled in the clip before failing on the volume, and a
    // half-read event would still play.
    return {};
  }
  return e;
}

std::string HyperAudioEvent::checkTable(const Json& doc) {
  if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_object())
    return "/events: expected an object of sound events by name";
  LoadContext ctx(nullptr, "");
  for (auto it = doc["events"].begin(); it != doc["events"].end(); ++it) {
    HyperAudioEvent e;
    try {
      PathGuard g1(ctx, "events");
      PathGuard g2(ctx, it.key());
      readEvent(it.value(), e, ctx);
      // Only the table check insists on a clip; elsewhere an empty one is valid and means silence.
      if (e.clip.empty()) ctx.fail("missing \"clip\" (a clip name of sounds.json)");
    } catch (const LoadError& err) {
      return err.what();
    }
  }
  return "";
}

void JsonRead<HyperAudioEvent>::read(const Json& j, HyperAudioEvent& out, LoadContext& ctx) {
  // Reset first, so null yields a silent event and nothing from the previous value survives.
  out = {};
  if (j.is_null()) return;
  if (!j.is_string()) {
    readEvent(j, out, ctx);
    return;
  }
  const std::string& text = j.get_ref<const std::string&>();
  if (text.rfind(kPrefix, 0) != 0) ctx.expected("\"sound:Name\" or a sound event object", j);
  const std::string name = text.substr(kPrefix.size());
  std::string error;
  const DataAsset* table = ctx.assets() ? ctx.assets()->findData(kTable, &error) : nullptr;
  if (!table) ctx.fail(error.empty() ? "no assets/data/sound_events.json" : error);
  if (!table->json.contains("events") || !table->json["events"].contains(name))
    ctx.fail(fmt::format("no sound event \"{}\" in {}; add it under \"events\"", name, table->file));
  // The fault would lie in the table, so a second context reports that file and path instead of
  // those of the field holding the reference.
  LoadContext inner(ctx.world(), table->file);
  PathGuard g1(inner, "events");
  PathGuard g2(inner, name);
  readEvent(table->json["events"][name], out, inner);
}

}  // namespace tp
