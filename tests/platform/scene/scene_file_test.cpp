// Scene files, templates and references: what loads, and the exact message when something is wrong.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/scene/scene_loader.h"
#include "support/probe.h"
#include "support/test_world.h"

namespace tp::test {
// Loads scene files and templates into a test world and checks the objects that result, or the
// exact message when a file is malformed. Settings carries fields of many kinds, and its
// describe() ties their JSON keys to members, so one component exercises much of the reading code.
// The success tests follow a value from template to instance override and references across
// objects. The table of broken files runs each one through both loadSceneFile and runSceneCheck
// and expects the same complaint from both, with the earlier scene left untouched. Types must be
// registered before a load, so each test does that first.
enum class Mode { Slow, Fast };
}

template <>
struct tp::EnumNames<tp::test::Mode> {
  // Maps the names used in files to values. The order counts: the refusal of "Warp" lists them as
  // "Slow, Fast".
  static const std::vector<std::pair<std::string, tp::test::Mode>>& entries() {
    using tp::test::Mode;
    static const std::vector<std::pair<std::string, Mode>> e = {{"Slow", Mode::Slow}, {"Fast", Mode::Fast}};
    return e;
  }
};

namespace tp::test {
namespace {

// A plain value nested inside a component, not a component itself, so it is described through
// Fields rather than Schema.
struct Limits {
  int low = 0, high = 0;
  static void describe(Fields<Limits>& f) { f.field("low", &Limits::low).field("high", &Limits::high); }
};

struct Settings : Component {
  int count = 0;
  float ratio = 0;
  std::string label;
  Mode mode = Mode::Slow;
  Vec3 offset{0};
  Color tint;
  Curve speedOverTime;
  std::vector<int> levels;
  // Written in a file as "@id" or, for a child, "@id/Child"; a reference to a component adds
  // ":Type", as in "@Tuned/Lid:Probe".
  Ref<SceneObject> partner;
  Ref<Probe> probe;
  TemplateRef spawn;
  LayerMask mask;
  Limits limits;

  // These strings are the keys a file must use and the names its error messages show. A member
  // left out here could not be set from a file: its key would be refused as an unknown field.
  static void describe(Schema<Settings>& s) {
    s.field("count", &Settings::count)
        .field("ratio", &Settings::ratio)
        .field("label", &Settings::label)
        .field("mode", &Settings::mode)
        .field("offset", &Settings::offset)
        .field("tint", &Settings::tint)
        .field("speedOverTime", &Settings::speedOverTime)
        .field("levels", &Settings::levels)
        .field("partner", &Settings::partner)
        .field("probe", &Settings::probe)
        .field("spawn", &Settings::spawn)
        .field("mask", &Settings::mask)
        .field("limits", &Settings::limits);
  }
};

/// A variant of Settings, as a tutorial form is of its plain component.
struct TunedSettings : Settings {
  int tuned = 0;
  // base<Settings>() takes over the plain component's fields, so values written for Settings in a
  // template or override can land on this type too.
  static void describe(Schema<TunedSettings>& s) { s.base<Settings>().field("tuned", &TunedSettings::tuned); }
};

namespace {

// Called at the start of many tests in one process, so registering the same name again has to be
// accepted.
void registerTypes() {
  registerProbes();
  TypeRegistry::global().add<Settings>("Settings");
  TypeRegistry::global().add<TunedSettings>("TunedSettings");
}

TEST(SceneFiles, LoadsFieldsTemplatesOverridesAndReferences) {
  registerTypes();
  TestWorld w;
  ASSERT_TRUE(w->loadSceneFile(TP_FIXTURES_DIR "/scenes/04_refs.json"));
  EXPECT_EQ(w->scene().number, 4);
  EXPECT_EQ(w->scene().settings["nav"]["cellSize"], 0.25);

  SceneObject* shelf = w->findByGuid("0f7c2a9e-5b1d-4c3e-9a8f-2d6e1b7c4a50");
  ASSERT_NE(shelf, nullptr);
  EXPECT_EQ(shelf->tag(), "Ground");
  EXPECT_EQ(shelf->layer(), w->assets().layer("Ground"));
  auto* s = shelf->getComponent<Settings>();
  EXPECT_EQ(s->count, 3);
  EXPECT_EQ(s->mode, Mode::Fast);
  EXPECT_EQ(s->offset, Vec3(1, 2, 3));
  // An alpha of 128 out of 255 is about 0.502 as a float, hence the tolerance.
  EXPECT_NEAR(s->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_NEAR(s->speedOverTime.evaluate(0.5f), 5, 1e-4);
  EXPECT_EQ(s->levels, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(s->limits.high, 9);
  EXPECT_TRUE(s->mask.contains(w->assets().layer("Water")));
  // Layer 0 must be absent, otherwise a mask that lets everything through would pass the check
  // above.
  EXPECT_FALSE(s->mask.contains(0));
  ASSERT_TRUE(s->spawn);

  // the template instance: base template, derived override, then the scene's overrides
  SceneObject* box = w->findObject("BigCrate");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->tag(), "Item");
  EXPECT_EQ(box->localScale(), Vec3(2));
  EXPECT_NEAR(box->position().x, 5, 1e-5);
  auto* bs = box->getComponent<Settings>();
  EXPECT_EQ(bs->count, 5);
  EXPECT_EQ(bs->label, "box");
  EXPECT_EQ(bs->partner.get(), shelf);  // a forward reference across the file
  SceneObject* lid = box->find("Lid");
  // The reference points into a template instance: the shelf's partner is the crate's child, not
  // the crate itself.
  EXPECT_EQ(s->partner.get(), lid);
  EXPECT_EQ(s->probe.get(), lid->getComponent<Probe>());
  EXPECT_EQ(lid->getComponent<Probe>()->label, "box-lid");

  SceneObject* off = nullptr;
  // The world's list also holds inactive objects, and the one sought here is inactive.
  for (auto& o : w->objects())
    if (o->name() == "Off") off = o.get();
  ASSERT_NE(off, nullptr);
  EXPECT_FALSE(off->activeSelf());
  EXPECT_TRUE(off->survivesSceneLoad());
  EXPECT_FALSE(off->getComponent<Probe>()->enabled());
}

TEST(SceneFiles, InstantiatedTemplateResolvesItsOwnReferences) {
  registerTypes();
  TestWorld w;
  // Two instances of one template stand side by side, so a reference that wrongly led to the first
  // instance's Lid would show up on the second.
  SceneObject* a = w->instantiate("Crate", nullptr, {1, 0, 0}, Quat(1, 0, 0, 0));
  SceneObject* b = w->instantiate("Crate");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->getComponent<Settings>()->partner.get(), a->find("Lid"));
  EXPECT_EQ(b->getComponent<Settings>()->partner.get(), b->find("Lid"));
  EXPECT_EQ(w->instantiate("Loop"), nullptr);  // contains itself: refused, nothing left behind
  EXPECT_EQ(w->instantiate("Missing"), nullptr);
  EXPECT_EQ(w->roots().size(), 2u);
}

// An instance may make a component of its template as a variant type: the template's settings of
// it and the instance's overrides (by either type name) land on the variant, and references to the
// plain type find it. Other instances of the template keep the plain type.
TEST(SceneFiles, AnInstanceMakesATemplateComponentAsItsVariant) {
  registerTypes();
  TestWorld w;
  const auto file = std::filesystem::temp_directory_path() / "tp_variants.json";
  // In "variants" and "set", a bare "Settings" means the component on the template's root, while
  // "Lid:Probe" means the Probe on its child Lid. The overrides name the same component once by
  // its variant type and once by its plain type, and both must reach it. The stream closes at the
  // end of the statement, before the load reads the file.
  std::ofstream(file) << R"({ "objects": [
    { "id": "Tuned", "template": "Crate",
      "variants": { "Settings": "TunedSettings", "Lid:Probe": "EarlyProbe" },
      "set": { "TunedSettings": { "tuned": 3 }, "Settings": { "ratio": 0.5 } } },
    { "id": "Plain", "template": "Crate" },
    { "id": "Reader", "components": [ { "type": "Settings", "partner": "@Tuned/Lid", "probe": "@Tuned/Lid:Probe" } ] } ] })";
  std::string error;
  ASSERT_TRUE(w->loadSceneFile(file, &error)) << error;
  std::filesystem::remove(file);
  // The search by base type also finds the variant. The indexes below rely on the order of the
  // file: 0 is Tuned, 1 is Plain, 2 is Reader. The Lids add none, as the expected count is one for
  // each entry.
  std::vector<Settings*> all = w->findComponents<Settings>();
  ASSERT_EQ(all.size(), 3u);
  auto* tuned = dynamic_cast<TunedSettings*>(all[0]);
  ASSERT_NE(tuned, nullptr) << all[0]->typeName();
  EXPECT_EQ(tuned->object().components().size(), 1u) << "made as the variant, not added beside it";
  // count and label come from the template, ratio 0.5 from the override under the plain name, and
  // tuned 3 from the one under the variant name. A variant made without the template's settings
  // would show count 0 and an empty label.
  EXPECT_EQ(tuned->count, 1);
  EXPECT_EQ(tuned->label, "crate");
  EXPECT_EQ(tuned->ratio, 0.5f);
  EXPECT_EQ(tuned->tuned, 3);
  SceneObject* lid = tuned->object().find("Lid");
  EXPECT_EQ(tuned->partner.get(), lid);
  ASSERT_NE(dynamic_cast<EarlyProbe*>(lid->getComponent<Probe>()), nullptr);
  EXPECT_EQ(lid->getComponent<Probe>()->label, "lid");
  EXPECT_EQ(dynamic_cast<TunedSettings*>(all[1]), nullptr) << "the other instance keeps the plain type";
  EXPECT_EQ(dynamic_cast<EarlyProbe*>(all[1]->object().find("Lid")->getComponent<Probe>()), nullptr);
  // Reader asked for "Lid:Probe" by the plain type name and must get the EarlyProbe that took its
  // place.
  EXPECT_EQ(all[2]->probe.get(), lid->getComponent<Probe>());
}

// A GUID template: two instances that do not give their own GUIDs would share its one.
constexpr const char* kGuidA = "0f7c2a9e-5b1d-4c3e-9a8f-2d6e1b7c4a51";
constexpr const char* kGuidB = "0f7c2a9e-5b1d-4c3e-9a8f-2d6e1b7c4a52";
// Must run in each new world before a scene names "Marked", since templates are added to that
// world's own assets.
void addGuidTemplate(World& w) {
  w.assets().addTemplate("Marked", {{"guid", kGuidA}});
}

TEST(SceneFiles, SceneNumberComesFromTheFileNameAndGuidsMayRepeatOnlyAcrossLoads) {
  registerTypes();
  struct Named {
    const char* file;
    // Only the opening of the document; the shared object list and the closing brace are appended
    // when the file is written.
    const char* json;
    int number;
  };
  // The first Marked instance gives its own GUID, kGuidB, and the second keeps the template's
  // kGuidA, so the two do not clash within one load.
  const std::string objects =
      std::string(R"("objects": [ { "template": "Marked", "guid": ")") + kGuidB +
      R"(" }, { "template": "Marked" }, { "template": "Crate" }, { "template": "Crate" } ])";
  // The number may come from the file name (05_ gives 5), from the "scene" key (8), or from both
  // when they agree (6). With neither it is -1.
  for (const Named& n :
       {Named{"05_named.json", "{ ", 5}, Named{"06_named.json", R"({ "scene": 6, )", 6},
        Named{"tp_free_name.json", R"({ "scene": 8, )", 8}, Named{"tp_no_number.json", "{ ", -1}}) {
    SCOPED_TRACE(n.file);
    const auto file = std::filesystem::temp_directory_path() / n.file;
    std::ofstream(file) << n.json << objects << " }";
    TestWorld w;
    addGuidTemplate(w.world());
    std::string error;
    ASSERT_TRUE(w->loadSceneFile(file, &error)) << error;
    EXPECT_EQ(w->sceneNumber(), n.number);
    // the instance entry's GUID replaces the template's; instances without any are fine
    ASSERT_NE(w->findByGuid(kGuidA), nullptr);
    EXPECT_NE(w->findByGuid(kGuidB), w->findByGuid(kGuidA));
    // The objects of the first load still hold these GUIDs when the second begins, so duplicates
    // must be judged within one load and not against the scene being replaced.
    ASSERT_TRUE(w->loadSceneFile(file, &error)) << "a reload is a new load: " << error;
    std::filesystem::remove(file);
  }
}

TEST(SceneFiles, LoadSceneFileAskedInsideAFrameWaitsForItsEnd) {
  registerProbes();
  struct Loader : Component {
    bool asked = false, accepted = false;
    std::vector<std::string> seenAfter;
    void tick() override {
      // Inside a frame the result says only that the request was accepted; the load itself comes
      // later. The asked flag keeps a later tick from requesting it again.
      if (!asked) accepted = World::current()->loadSceneFile(TP_FIXTURES_DIR "/scenes/03_next.json");
      asked = true;
    }
    void lateTick() override {
      // Runs later in the same frame than tick(), so it would see the new scene's objects if the
      // load had happened at once.
      for (auto& o : World::current()->objects()) seenAfter.push_back(o->name());
    }
  };
  TestWorld w;
  auto* loader = w->createObject("loader")->addComponent<Loader>();
  // Without this the load would destroy the component, and the checks below would read it through
  // a dangling pointer.
  loader->object().setSurvivesSceneLoad(true);
  w.step(1);
  EXPECT_TRUE(loader->accepted);
  EXPECT_EQ(loader->seenAfter, std::vector<std::string>{"loader"})
      << "the rest of the frame runs in the old scene";
  EXPECT_EQ(w->sceneNumber(), 3);
}

struct Broken {
  // Serves as the test's name, so it must be unique and keep to letters, digits and underscores;
  // it also goes into the default file name.
  const char* name;
  const char* json;
  const char* message;         // the part after "file: "; "{file}" stands for the file's path
  // Needed where the name itself takes part in the error, as with a number in front that
  // contradicts the "scene" key. Otherwise the file is called tp_bad_ plus the case's name.
  const char* file = nullptr;  // the file's name when it matters
};

// gtest prints the case by its name (not its bytes) in the test list and in failures
inline void PrintTo(const Broken& c, std::ostream* os) {
  *os << c.name;
}
class MalformedScenes : public ::testing::TestWithParam<Broken> {};

TEST_P(MalformedScenes, FailWithFilePathAndExpectation) {
  registerTypes();
  const std::string name =
      GetParam().file ? GetParam().file : std::string("tp_bad_") + GetParam().name + ".json";
  const auto file = std::filesystem::temp_directory_path() / name;
  std::ofstream(file) << GetParam().json;
  std::string message = GetParam().message;
  // Each pass replaces one placeholder of 6 characters and searches again from the start, as a
  // message can hold two of them. It ends because the path put in does not itself contain
  // "{file}".
  for (size_t at; (at = message.find("{file}")) != std::string::npos;) message.replace(at, 6, file.string());
  TestWorld w;
  addGuidTemplate(w.world());
  // Gives the world a scene to lose: a refused load has to keep this very object, so the build
  // must not clear the old scene before the new file has proved good.
  SceneObject* before = w->createObject("before");
  std::string error;
  EXPECT_FALSE(w->loadSceneFile(file, &error));
  EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  EXPECT_NE(error.find(message), std::string::npos) << error;
  // nothing of the broken file is left, and the scene that was there stays
  EXPECT_EQ(w->objects().size(), 1u);
  EXPECT_EQ(w->objects()[0].get(), before);
  // `tidepool scene check` says the same and exits 2
  std::ostringstream out, err;
  // Runs in the same world after the failed load, so it also shows that the failure left nothing
  // behind that changes the verdict.
  EXPECT_EQ(runSceneCheck(w.world(), {file}, out, err), 2);
  EXPECT_NE(err.str().find(message), std::string::npos) << err.str();
  // Complaints belong on the error stream alone; a refused file prints nothing on the normal one.
  EXPECT_EQ(out.str(), "");
  std::filesystem::remove(file);
}

// Paths lead through the JSON with indexes from 0: /objects/1/children/0/guid is the GUID of the
// first child of the second object. A syntax error has no such path, because no document was
// parsed, so that case looks for the line number ":1:" instead. When the faulty value is written
// in a template, the message gives the place in the template and also the instance that used it,
// as in duplicateGuidFromTemplate, where both instances inherit the same GUID. Faults in "set" and
// "variants" are reported at the instance's entry, not in the template.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedScenes,
    ::testing::Values(
        Broken{"syntax", "{ \"objects\": [ { \"id\": \"A\", } ] }", ":1:"},
        Broken{"objectsNotList", "{ \"objects\": 3 }", "/objects: expected a list of objects, got 3"},
        Broken{"unknownKey", "{ \"objects\": [ { \"id\": \"A\", \"colour\": 1 } ] }",
               "/objects/0/colour: unknown key \"colour\""},
        Broken{"unknownType", "{ \"objects\": [ { \"components\": [ { \"type\": \"Nope\" } ] } ] }",
               "/objects/0/components/0/type: unknown component type \"Nope\""},
        Broken{"unknownField",
               "{ \"objects\": [ { \"components\": [ { \"type\": \"Settings\", \"cont\": 1 } ] } ] }",
               "/objects/0/components/0/cont: unknown field \"cont\" of Settings"},
        Broken{"wrongType",
               "{ \"objects\": [ { \"components\": [ { \"type\": \"Settings\", \"count\": \"ten\" } ] } ] }",
               "/objects/0/components/0/count: expected an integer, got \"ten\""},
        Broken{"badEnum",
               "{ \"objects\": [ { \"components\": [ { \"type\": \"Settings\", \"mode\": \"Warp\" } ] } ] }",
               "unknown name \"Warp\"; expected one of Slow, Fast"},
        Broken{"badVector",
               "{ \"objects\": [ { \"components\": [ { \"type\": \"Settings\", \"offset\": [1, 2] } ] } ] }",
               "/objects/0/components/0/offset: expected [x, y, z], got a list of 2"},
        Broken{"badVectorElement", "{ \"objects\": [ { \"position\": [0, \"up\", 0] } ] }",
               "/objects/0/position/1: expected a number, got \"up\""},
        Broken{"sceneNumberAgainstFileName", "{ \"scene\": 6, \"objects\": [] }",
               "/scene: expected 5 (the number of the file name \"05_numbered.json\"), got 6",
               "05_numbered.json"},
        Broken{"duplicateGuid",
               "{ \"objects\": [ { \"guid\": \"0f7c2a9e-5b1d-4c3e-9a8f-2d6e1b7c4a52\" }, { \"children\": [ "
               "{ \"guid\": \"0f7c2a9e-5b1d-4c3e-9a8f-2d6e1b7c4a52\" } ] } ] }",
               "{file}: /objects/1/children/0/guid: GUID \"0f7c2a9e-5b1d-4c3e-9a8f-2d6e1b7c4a52\" is used "
               "twice; "
               "first at {file}: /objects/0/guid"},
        Broken{
            "duplicateGuidFromTemplate",
            "{ \"objects\": [ { \"template\": \"Marked\" }, { \"template\": \"Marked\" } ] }",
            "<template Marked>: /guid (the template instance at {file}: /objects/1/template): GUID "
            "\"0f7c2a9e-5b1d-4c3e-9a8f-2d6e1b7c4a51\" is used twice; first at <template Marked>: /guid (the "
            "template instance at {file}: /objects/0/template)"},
        Broken{"danglingRef",
               "{ \"objects\": [ { \"components\": [ { \"type\": \"Settings\", \"partner\": \"@Ghost\" } ] } "
               "] }",
               "no object with id \"Ghost\""},
        Broken{"duplicateId", "{ \"objects\": [ { \"id\": \"A\" }, { \"id\": \"A\" } ] }",
               "/objects/1/id: id \"A\" is used twice"},
        Broken{"badGuid", "{ \"objects\": [ { \"guid\": \"1234\" } ] }", "/objects/0/guid: expected a GUID"},
        Broken{"unknownLayer", "{ \"objects\": [ { \"layer\": \"Lava\" } ] }",
               "/objects/0/layer: expected a layer"},
        Broken{"missingTemplate", "{ \"objects\": [ { \"template\": \"Nothing\" } ] }",
               "unknown template \"Nothing\""},
        Broken{"badOverride",
               "{ \"objects\": [ { \"template\": \"Crate\", \"set\": { \"Lid:Settings\": {} } } ] }",
               "/objects/0/set/Lid:Settings: object \"Lid\" has no component \"Settings\""},
        Broken{"unknownVariant",
               "{ \"objects\": [ { \"template\": \"Crate\", \"variants\": { \"Settings\": \"Nope\" } } ] }",
               "{file}: /objects/0/variants/Settings: unknown variant type \"Nope\""},
        Broken{"notAVariant",
               "{ \"objects\": [ { \"template\": \"Crate\", \"variants\": { \"Settings\": \"Probe\" } } ] }",
               "/objects/0/variants/Settings: \"Probe\" is not a variant of \"Settings\""},
        Broken{
            "variantOfAMissingComponent",
            "{ \"objects\": [ { \"template\": \"Crate\", \"variants\": { \"Lid:Settings\": \"TunedSettings\" "
            "} "
            "} ] }",
            "/objects/0/variants/Lid:Settings: template \"Crate\" has no component \"Settings\" on \"Lid\""},
        Broken{"variantOfAMissingChild",
               "{ \"objects\": [ { \"template\": \"Crate\", \"variants\": { \"Box:Settings\": "
               "\"TunedSettings\" } "
               "} ] }",
               "/objects/0/variants/Box:Settings: template \"Crate\" has no child \"Box\""},
        Broken{"variantsWithoutTemplate",
               "{ \"objects\": [ { \"variants\": { \"Settings\": \"TunedSettings\" } } ] }",
               "/objects/0/variants: \"variants\" changes the components of a template instance"},
        Broken{
            "badFieldInOverride",
            "{ \"objects\": [ { \"template\": \"Crate\", \"set\": { \"Settings\": { \"count\": 1.5 } } } ] }",
            "/objects/0/set/Settings/count: expected an integer, got 1.5"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace
}  // namespace tp::test
