/*
 * Drives the loaders with arbitrary input: scene and template documents, scripted pointer input
 * and encoded values. Scene and input bytes pass through the same JSON reader first, and refused
 * bytes end the call there. Scene documents share one World, made on first use and kept until it
 * is ended, while the other loaders do not touch it. Refusing input is normal; a failed round trip
 * of a decoded value traps.
 */
#include "fuzz_loaders.h"

#include <spdlog/spdlog.h>

#include <memory>
#include <string>

#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/prefs/pref_codecs.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/time/date_time.h"

namespace tp::fuzz {
namespace {

// A component with a field of every kind a file can set.
struct Everything : Component {
  struct Pair {
    int a = 0;
    float b = 0;
    static void describe(Fields<Pair>& f) { f.field("a", &Pair::a).field("b", &Pair::b); }
  };
  bool flag = false;
  int count = 0;
  unsigned char small = 0;
  float ratio = 0;
  std::string text;
  Vec2 v2{0};
  Vec3 v3{0};
  Vec4 v4{0};
  Quat q{1, 0, 0, 0};
  Color color;
  Curve curve;
  std::vector<int> ints;
  std::vector<std::vector<float>> nested;
  Ref<SceneObject> object;
  // Refers to its own type, so components in a file can point at one another.
  Ref<Everything> other;
  TemplateRef spawn;
  AssetRef data;
  LayerMask mask;
  Pair pair;
  std::vector<Pair> pairs;

  static void describe(Schema<Everything>& s) {
    s.field("flag", &Everything::flag)
        .field("count", &Everything::count)
        .field("small", &Everything::small)
        .field("ratio", &Everything::ratio)
        .field("text", &Everything::text)
        .field("v2", &Everything::v2)
        .field("v3", &Everything::v3)
        .field("v4", &Everything::v4)
        .field("q", &Everything::q)
        .field("color", &Everything::color)
        .field("curve", &Everything::curve)
        .field("ints", &Everything::ints)
        .field("nested", &Everything::nested)
        .field("object", &Everything::object)
        .field("other", &Everything::other)
        .field("spawn", &Everything::spawn)
        .field("data", &Everything::data)
        .field("mask", &Everything::mask)
        .field("pair", &Everything::pair)
        .field("pairs", &Everything::pairs);
  }
  void tick() override {
    // Each tick feeds the last result back in as the next input, starting from the loaded ratio;
    // an empty curve is not evaluated.
    if (!curve.empty()) ratio = curve.evaluate(ratio);
  }
};

std::unique_ptr<World>& worldSlot() {
  static std::unique_ptr<World> w;
  return w;
}

World& world() {
  // The static initialiser runs once per process, so ending the World and making another does not
  // register the type again.
  static const bool registered = [] {
    spdlog::set_level(spdlog::level::off);
    TypeRegistry::global().add<Everything>("Everything");
    return true;
  }();
  (void)registered;
  std::unique_ptr<World>& w = worldSlot();
  if (!w) w = std::make_unique<World>(WorldConfig{.assetsDir = TP_FUZZ_ASSETS_DIR});
  return *w;
}

}  // namespace

std::optional<Json> parseSceneBytes(const uint8_t* data, size_t size) {
  return Assets::parseJson(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", nullptr);
}

void endSceneWorld() {
  worldSlot().reset();
}

void loadSceneBytes(const uint8_t* data, size_t size) {
  if (auto doc = parseSceneBytes(data, size)) loadSceneDoc(*doc);
}

void loadSceneDoc(const Json& doc) {
  World& w = world();
  try {
    SceneInfo info;
    SceneBuilder scene(w, "fuzz.json");
    auto roots = scene.buildScene(doc, info);
    // a scene that loads must also run: wake it, play a frame, then unload it
    w.wake(roots);
    w.frame(1.0f / 60);
    for (auto* r : roots) r->destroy();
    // A second frame after the destroy calls lets work left to the frame loop happen within this
    // input, not the next.
    w.frame(1.0f / 60);
  } catch (const LoadError&) {
  }
  try {
    // A separate try block, so a document refused as a scene is still checked as a template.
    SceneBuilder t(w, "fuzz.json");
    t.checkTemplate(doc);
  } catch (const LoadError&) {
  }
  (void)Assets::checkData("layers", doc);
}

void loadInputBytes(const uint8_t* data, size_t size) {
  auto doc = parseSceneBytes(data, size);
  if (!doc) return;
  std::string error;
  auto source = ScriptedInputSource::fromJson(*doc, "fuzz.json", &error);
  if (!source) return;
  std::vector<PointerEvent> events;
  // At most 40 polls, from 0 to 9.75, so a script that goes on longer cannot hold up the run.
  // Clearing the events each time keeps them from piling up.
  for (double t = 0; t < 10 && !source->finished(); t += 0.25) {
    events.clear();
    source->poll(t, events);
  }
}

void decodeValueBytes(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The check below compares values, not text, so the encoder may write a different form from the
  // input. An empty result is passed over.
  const std::vector<int> values = decodeIntArray(text);
  // what decodes must encode back to a text that decodes to the same values
  if (!values.empty() && decodeIntArray(encodeIntArray(values)) != values) __builtin_trap();
  if (auto dt = LocalDateTime::parse(text)) {
    // Both sides are optionals, so text that no longer parses compares unequal and traps too. The
    // next check makes the same round trip through seconds.
    if (LocalDateTime::parse(dt->toText()) != dt) __builtin_trap();
    if (LocalDateTime::fromSeconds(dt->toSeconds()) != *dt) __builtin_trap();
  }
}

}  // namespace tp::fuzz
