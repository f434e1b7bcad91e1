/*
 * Breaks sound clip and animator documents one place at a time and checks that each fault is
 * reported with the JSON path where it lies. Each table test first proves its base document free
 * of problems, then patches a fresh copy per case and compares the message with the expected path
 * and text. Clips go through Assets::checkData, which returns one message, while animators are
 * loaded into a library that appends to a list of problems. One more test loads a document with
 * faulty clips to show what a library keeps and what it drops.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "anim_test_support.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/clip.h"
#include "platform/scene/assets.h"

namespace tp::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The place changed and the place reported are separate because they can differ: emptying a
// transition's conditions is reported on the transition itself, and replacing a whole clip is
// reported on its loop member.
struct Patch {
  const char* pointer;  ///< where the sound document is changed
  const char* value;    ///< JSON, or null to remove the member
  const char* path;     ///< the JSON path the message must name
  const char* text;     ///< what the message must say
};

// The document is taken by value, so the caller's sound one stays intact for the next case.
// Writing through a pointer to an absent member creates it, which is how the cases add fields such
// as ease or weight. Removal erases by key and so works on object members only, not on list
// elements.
Json patched(Json doc, const Patch& p) {
  const Json::json_pointer ptr(p.pointer);
  if (p.value)
    doc[ptr] = Json::parse(p.value);
  else
    doc[ptr.parent_pointer()].erase(ptr.back());
  return doc;
}

class AnimParseTest : public AnimWorld {};

// The event at time 1 sits exactly on the clip's length, which is allowed. The cases build on that
// limit.
const char* kClips = R"({"clips": {"A": {"length": 1,
  "tracks": [{"property": "position", "keys": [[0, [0, 0, 0]], [1, [1, 1, 1]]]}],
  "events": [{"time": 1, "method": "Done"}]}}})";

TEST_F(AnimParseTest, MalformedClipsNameTheJsonPath) {
  const Json sound = Json::parse(kClips);
  // The unpatched document has to pass first, otherwise a failure below could not be blamed on the
  // patch.
  ASSERT_EQ(Assets::checkData("clips", sound), "");
  // Key times must rise strictly, so a second key at 0 after a first at 0 is refused. Both keys
  // and events must stay within the length of 1: a key at 2 and an event at 1.5 are outside. A
  // length of 0 is refused here because the clip loops.
  const Patch cases[] = {
      {"/clips", "[]", "/clips", "expected an object of clips by name"},
      {"/clips/A/length", nullptr, "/clips/A/length", "missing \"length\""},
      {"/clips/A/length", "\"long\"", "/clips/A/length", "expected a number"},
      {"/clips/A", R"({"length": 0, "loop": true})", "/clips/A/loop", "needs a length above 0"},
      {"/clips/A/tracks/0/property", nullptr, "/clips/A/tracks/0/property", "missing \"property\""},
      {"/clips/A/tracks/0/ease", "\"in\"", "/clips/A/tracks/0/ease", "unknown field \"ease\""},
      {"/clips/A/tracks/0/property", "\"Sprite.glow\"", "/clips/A/tracks/0/property",
       "unknown property \"Sprite.glow\""},
      {"/clips/A/tracks/0/interp", "\"cubic\"", "/clips/A/tracks/0/interp", "unknown interp \"cubic\""},
      {"/clips/A/tracks/0/keys", "3", "/clips/A/tracks/0/keys", "expected a list of [time, value] keys"},
      {"/clips/A/tracks/0/keys/1", "[1]", "/clips/A/tracks/0/keys/1", "expected a key [time, value]"},
      {"/clips/A/tracks/0/keys/1/0", "0", "/clips/A/tracks/0/keys/1/0",
       "does not come after the previous key"},
      {"/clips/A/tracks/0/keys/1/0", "2", "/clips/A/tracks/0/keys/1/0", "outside the clip"},
      {"/clips/A/tracks/0/keys/0/1", "5", "/clips/A/tracks/0/keys/0/1", "expected [x, y, z]"},
      {"/clips/A/events/0/method", nullptr, "/clips/A/events/0/method", "missing \"method\""},
      {"/clips/A/events/0/arg", "{}", "/clips/A/events/0/arg", "expected an int, a float, a bool or a text"},
      {"/clips/A/events/0/time", "1.5", "/clips/A/events/0/time", "outside the clip"},
  };
  for (const Patch& c : cases) {
    SCOPED_TRACE(c.pointer);
    const std::string msg = Assets::checkData("clips", patched(sound, c));
    // The colon right after the path pins it in full: a message that named only a parent, or went
    // on to a deeper member, would not match.
    EXPECT_THAT(msg, StartsWith(std::string(c.path) + ": "));
    EXPECT_THAT(msg, HasSubstr(c.text));
  }
}

TEST_F(AnimParseTest, ABrokenClipIsLeftOutAndTheOthersLoad) {
  Json doc = Json::parse(kClips);
  // A negative length spoils the whole clip, while C below has one bad track beside a good one and
  // stays usable.
  doc["clips"]["B"] = Json::parse(R"({"length": -1})");
  doc["clips"]["C"] = Json::parse(R"({"length": 1, "tracks": [{"property": "Glow", "keys": [[0, 1]]},
                                                               {"property": "scale", "keys": [[0, [2, 2, 2]]]}]})");
  ClipLibrary lib;
  std::vector<std::string> problems;
  lib.load(doc, "clips.json", problems);
  ASSERT_EQ(problems.size(), 2u);
  // Problems come in the order B, C. The first is located by its JSON path and the second by the
  // clip's name.
  EXPECT_THAT(problems[0], StartsWith("clips.json: /clips/B/length: "));
  EXPECT_THAT(problems[1], HasSubstr("clip \"C\": unknown property \"Glow\""));
  ASSERT_NE(lib.find("A"), nullptr);
  EXPECT_EQ(lib.find("B"), nullptr);
  ASSERT_NE(lib.find("C"), nullptr);
  EXPECT_EQ(lib.find("C")->tracks.size(), 1u) << "the unknown track is skipped";
}

// The state Run names the clip Ramp, which is not defined here, so the load needs the clip library
// of the fixture world. No default state or layer weight is given; patches add them.
const char* kAnimators = R"({"animators": {"M": {
  "parameters": [{"name": "On", "type": "bool"}, {"name": "Speed", "type": "float"}],
  "layers": [{"name": "Base",
    "states": [{"name": "Idle", "behaviours": [{"type": "EventCall", "Duration": 1, "Method": "Go"}]},
               {"name": "Run", "clip": "Ramp"}],
    "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"param": "On", "op": "if"}]}]}]}}})";

TEST_F(AnimParseTest, MalformedAnimatorsNameTheJsonPath) {
  const Json sound = Json::parse(kAnimators);
  std::vector<std::string> problems;
  ControllerLibrary probeLib;
  probeLib.load(sound, "animators.json", &w.system<AnimSystem>()->clips(), problems);
  // The first problem is read only when the check fails, so an empty list is never accessed.
  ASSERT_TRUE(problems.empty()) << problems.front();

  // Several cases depend on the parameter's type: On is a bool, so "greater" does not apply to it,
  // and Speed is a float, so it cannot be tested with "equals". A transition with an empty
  // condition list fails because it has no exit time either.
  const Patch cases[] = {
      {"/animators/M/parameters/0/type", "\"string\"", "/animators/M/parameters/0/type",
       "unknown parameter type"},
      {"/animators/M/layers/0/weight", "2", "/animators/M/layers/0/weight", "a weight from 0 to 1"},
      {"/animators/M/layers/0/default", "\"Sleep\"", "/animators/M/layers/0/default", "no state \"Sleep\""},
      {"/animators/M/layers/0/transitions/0/to", "\"Fly\"", "/animators/M/layers/0/transitions/0/to",
       "no state \"Fly\""},
      {"/animators/M/layers/0/transitions/0/conditions", "[]", "/animators/M/layers/0/transitions/0",
       "needs conditions or an exit time"},
      {"/animators/M/layers/0/transitions/0/conditions/0/param", "\"Off\"",
       "/animators/M/layers/0/transitions/0/conditions/0/param", "unknown parameter \"Off\""},
      {"/animators/M/layers/0/transitions/0/conditions/0/op", "\"greater\"",
       "/animators/M/layers/0/transitions/0/conditions/0/op", "does not apply"},
      {"/animators/M/layers/0/transitions/0/conditions/0",
       R"({"param": "Speed", "op": "equals", "value": 1})",
       "/animators/M/layers/0/transitions/0/conditions/0/op", "cannot be compared for equality"},
      {"/animators/M/layers/0/states/0/behaviours/0/type", "\"Wobble\"",
       "/animators/M/layers/0/states/0/behaviours/0/type", "unknown state behaviour \"Wobble\""},
      {"/animators/M/layers/0/states/0/behaviours/0/Duration", "\"soon\"",
       "/animators/M/layers/0/states/0/behaviours/0/Duration", "expected a number"},
      {"/animators/M/layers/0/states/1/clip", "\"Nope\"", "/animators/M/layers/0/states/1/clip",
       "unknown clip \"Nope\""},
  };
  for (const Patch& c : cases) {
    SCOPED_TRACE(c.pointer);
    // Each case loads into a new library so that no animator from an earlier case is present. The
    // problem list is shared between cases and therefore has to be cleared.
    ControllerLibrary lib;
    problems.clear();
    lib.load(patched(sound, c), "animators.json", &w.system<AnimSystem>()->clips(), problems);
    // One fault must give exactly one problem, with no follow-up errors from the same spot.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_THAT(problems[0], StartsWith("animators.json: " + std::string(c.path) + ": "));
    EXPECT_THAT(problems[0], HasSubstr(c.text));
  }
}

// The game's own files parse; the only problems allowed are properties that render and ui bind.
// The shipped clips and animators name the game's own behaviours and properties; the game's
// binary checks them with every type registered (tests/app: ShippedAssetsAreSound).

}  // namespace
}  // namespace tp::test
