// A required field must be given to every component a scene builds: in its own description, in the
// template it comes from, or in an override of the instance. A template checked on its own may
// leave it for its instances.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/scene/assets.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/type_registry.h"
#include "support/test_world.h"

namespace tp::test {
namespace {

namespace fs = std::filesystem;

// Builds small scenes around one component type with a required field, and checks that a build is
// refused just when no source gives that field. The table-driven test writes each case to a
// temporary file and sends it through both loadSceneFile and runSceneCheck, so the two have to
// agree on the outcome. The two plain tests drive SceneBuilder directly, once with a template
// alone and once with two instances of it. Each test registers Needy before use, so it can run
// alone or in any order.
struct Needy : Component {
  int target = 0;
  int spare = 0;

  static void describe(Schema<Needy>& s) {
    // required() marks the field named just before it, so target must be given while spare may
    // stay at its default.
    s.field("target", &Needy::target).required().field("spare", &Needy::spare);
  }
};

struct RequiredCase {
  // Becomes both the test's name and part of the temporary file's name, so it must be unique and
  // keep to letters, digits and underscores.
  const char* name;
  Json templateSpec;    // the template "Pad"
  Json object;          // the scene's one object
  // Looked for as a substring of the message, so a case may give the whole path or just the
  // complaint.
  const char* refusal;  // null: the scene loads
};

class RequiredFields : public ::testing::TestWithParam<RequiredCase> {};

// Sets spare on purpose: giving a different field must not count as giving target.
const Json kRequiredPadWithout = {{"components", Json::array({{{"type", "Needy"}, {"spare", 1}}})}};
const Json kRequiredPadWith = {{"components", Json::array({{{"type", "Needy"}, {"target", 4}}})}};

TEST_P(RequiredFields, AreRefusedWithFileAndPathOnlyWhenNeverGiven) {
  TypeRegistry::global().add<Needy>("Needy");
  const fs::path file = fs::temp_directory_path() / (std::string("tp_required_") + GetParam().name + ".json");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the loader opens it.
  std::ofstream(file, std::ios::binary) << Json{{"objects", Json::array({GetParam().object})}}.dump();
  TestWorld w;
  w->assets().addTemplate("Pad", GetParam().templateSpec);
  std::string error;
  const bool loaded = w->loadSceneFile(file, &error);
  std::ostringstream out, err;
  const int checked = runSceneCheck(w.world(), {file}, out, err);
  if (!GetParam().refusal) {
    EXPECT_TRUE(loaded) << error;
    EXPECT_EQ(checked, 0) << err.str();
  } else {
    EXPECT_FALSE(loaded);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().refusal), std::string::npos) << error;
    EXPECT_EQ(checked, 2);
    EXPECT_NE(err.str().find(GetParam().refusal), std::string::npos) << err.str();
    // Read after both the load and the check, so neither may leave a half-built object in the
    // world.
    EXPECT_TRUE(w->objects().empty());
  }
  fs::remove(file);
}

// The first two cases have an object that never names "Pad", so target 4 in the registered
// template must not help it. In overrideGivesAnotherField the template gives spare 1 and the
// override spare 3; two sources have spoken, yet target is still missing.
INSTANTIATE_TEST_SUITE_P(
    Table, RequiredFields,
    ::testing::Values(RequiredCase{"missingInTheDescription",
                                   kRequiredPadWith,
                                   {{"components", Json::array({{{"type", "Needy"}, {"spare", 2}}})}},
                                   "/objects/0/components/0: missing required field \"target\""},
                      RequiredCase{"givenInTheDescription",
                                   kRequiredPadWith,
                                   {{"components", Json::array({{{"type", "Needy"}, {"target", 2}}})}},
                                   nullptr},
                      RequiredCase{"givenInTheTemplate", kRequiredPadWith, {{"template", "Pad"}}, nullptr},
                      RequiredCase{"givenByAnOverride",
                                   kRequiredPadWithout,
                                   {{"template", "Pad"}, {"set", {{"Needy", {{"target", 3}}}}}},
                                   nullptr},
                      RequiredCase{"overrideGivesAnotherField",
                                   kRequiredPadWithout,
                                   {{"template", "Pad"}, {"set", {{"Needy", {{"spare", 3}}}}}},
                                   "missing required field \"target\""},
                      RequiredCase{"neverGivenToTheInstance",
                                   kRequiredPadWithout,
                                   {{"template", "Pad"}},
                                   "missing required field \"target\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RequiredFields, ATemplateCheckedOnItsOwnMayLeaveThemToItsInstances) {
  TypeRegistry::global().add<Needy>("Needy");
  TestWorld w;
  SceneBuilder b(w.world(), "Pad.json");
  EXPECT_NO_THROW(b.checkTemplate(kRequiredPadWithout));
}

TEST(RequiredFields, ARequiredFieldOfATemplateInstanceIsRefusedInTheInstancesScene) {
  TypeRegistry::global().add<Needy>("Needy");
  TestWorld w;
  w->assets().addTemplate("Pad", kRequiredPadWithout);
  SceneInfo info;
  SceneBuilder b(w.world(), "bay.json");
  // Both instances share one template without target. "ok" gets 1 from its override and "bare"
  // gets nothing, so the refusal has to point at index 1.
  const Json doc = {
      {"objects", Json::array({{{"name", "ok"}, {"template", "Pad"}, {"set", {{"Needy", {{"target", 1}}}}}},
                               {{"name", "bare"}, {"template", "Pad"}}})}};
  try {
    b.buildScene(doc, info);
    ADD_FAILURE() << "loaded";
  } catch (const LoadError& e) {
    const std::string m = e.what();
    // The component is written in the template, so the message must also name the instance that
    // left the field out.
    EXPECT_NE(m.find("the template instance at bay.json: /objects/1/template"), std::string::npos) << m;
    EXPECT_NE(m.find("missing required field \"target\""), std::string::npos) << m;
  }
}

}  // namespace
}  // namespace tp::test
