// Reading sounds.json: the game's own file, note names, and the messages bad content gets.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include "audio_test_support.h"

#include "platform/audio/audio_module.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace tp {
namespace {

TEST(SoundsFile, HoldsEveryClipTheGameCallsAndPassesTheCheck) {
  const auto doc = test::soundsFile();
  std::string error;
  auto defs = parseSounds(doc, "sounds.json", &error);
  ASSERT_TRUE(defs) << error;
  // The check goes one way: a name missing from the file fails, while extra clips in the file are
  // accepted.
  for (const char* name :
       {"coin", "cash_stack", "pop", "splash", "catch", "swim", "dive", "step", "unlock", "level_up",
        "button", "error", "whoosh", "purchase", "reward", "music_beach", "music_overworld"})
    EXPECT_TRUE(std::any_of(defs->begin(), defs->end(), [&](const SoundClipDef& d) {
      return d.name == name;
    })) << name;

  // The types are registered before the data check is called, so that the check for "sounds" is in
  // place.
  registerAudioTypes(TypeRegistry::global());
  EXPECT_EQ(Assets::checkData("sounds", doc), "");
}

TEST(SoundsFile, SceneCheckValidatesSoundsFiles) {
  registerAudioTypes(TypeRegistry::global());
  // The data folder sits in a folder of its own, and the clean-up at the end removes that parent,
  // taking both levels away.
  const auto dir = std::filesystem::temp_directory_path() / "tp_sounds_check" / "data";
  std::filesystem::create_directories(dir);
  const auto bad = dir / "sounds.json";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // checker reads it. A freq of 5 lies below the accepted 20..20000.
  std::ofstream(bad) << R"({"clips": {"coin": {"duration": 0.2, "layers": [{"wave": "sine", "freq": 5}]}}})";
  World w(WorldConfig{.assetsDir = TP_ASSETS_DIR});
  // One sound file and one bad one go in together; a single problem shows that the first adds
  // none.
  const auto problems = checkFiles(w, {std::string(TP_ASSETS_DIR) + "/data/sounds.json", bad});
  ASSERT_EQ(problems.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so the message must begin
  // with the file and the path.
  EXPECT_EQ(problems[0].rfind(bad.string() + ": /clips/coin/layers/0/freq: ", 0), 0u) << problems[0];
  std::filesystem::remove_all(dir.parent_path());
}

// Each case changes one valid clip and expects a message with both the place and a telling phrase.
// The clip goes through the parser and the scene checker, which must agree on the path.
TEST(SoundsFile, RejectsBadContentNamingThePlaceAndTheFix) {
  const nlohmann::json good = {{"duration", 0.5}, {"layers", {{{"wave", "sine"}, {"freq", 440}}}}};
  struct Case {
    const char* what;
    nlohmann::json clip;  // replaces good's keys
    const char* path;
    const char* says;
  };
  // Layers here are measured against the 0.5 s duration of the good clip. A start of 0.2 plus a
  // length of 0.4 ends at 0.6 s, and six notes of 0.1 s also last 0.6 s, so both are refused.
  const Case cases[] = {
      {"unknown wave",
       {{"layers", {{{"wave", "sawtooth"}, {"freq", 440}}}}},
       "/clips/c/layers/0/wave",
       "sine"},
      {"misspelt field",
       {{"layers", {{{"wave", "sine"}, {"freq", 440}, {"volme", 1}}}}},
       "/clips/c/layers/0/volme",
       "unknown field \"volme\""},
      {"text for a number", {{"duration", "long"}}, "/clips/c/duration", "a number"},
      {"no pitch", {{"layers", {{{"wave", "square"}}}}}, "/clips/c/layers/0/freq", "20..20000"},
      {"bad note",
       {{"layers", {{{"wave", "saw"}, {"notes", "C4 H4"}, {"step", 0.1}}}}},
       "/clips/c/layers/0/notes",
       "token 2 \"H4\""},
      {"notes without step",
       {{"layers", {{{"wave", "saw"}, {"notes", "C4"}}}}},
       "/clips/c/layers/0/step",
       "> 0"},
      {"layer past the end",
       {{"layers", {{{"wave", "sine"}, {"freq", 440}, {"start", 0.2}, {"length", 0.4}}}}},
       "/clips/c/layers/0",
       "ends at 0.600 s"},
      {"notes past the end",
       {{"layers", {{{"wave", "sine"}, {"notes", "C4 D4 E4 F4 G4 A4"}, {"step", 0.1}}}}},
       "/clips/c/layers/0",
       "after the clip's duration"},
      {"loud layer",
       {{"layers", {{{"wave", "sine"}, {"freq", 440}, {"volume", 1.5}}}}},
       "/clips/c/layers/0/volume",
       "0..1"},
      {"no duration", {{"duration", nullptr}}, "/clips/c", "\"duration\""},
      {"no layers", {{"layers", nlohmann::json::array()}}, "/clips/c/layers", "at least one"},
      {"filter glide alone",
       {{"layers", {{{"wave", "white"}, {"lowpassTo", 500}}}}},
       "/clips/c/layers/0/lowpassTo",
       "needs a \"lowpass\""},
  };
  for (const auto& c : cases) {
    nlohmann::json clip = good;
    // Keys are replaced whole, so a case that gives layers drops the good ones entirely. A null
    // erases its key, which makes "no duration" a test of a missing field and not of a null value.
    for (auto it = c.clip.begin(); it != c.clip.end(); ++it)
      if (it.value().is_null())
        clip.erase(it.key());
      else
        clip[it.key()] = it.value();
    std::string error;
    EXPECT_FALSE(parseSounds({{"clips", {{"c", clip}}}}, "sounds.json", &error)) << c.what;
    EXPECT_NE(error.find(std::string("sounds.json: ") + c.path + ":"), std::string::npos)
        << c.what << ": " << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    // The scene checker adds the file itself.
    EXPECT_EQ(checkSounds({{"clips", {{"c", clip}}}}).rfind(std::string(c.path) + ":", 0), 0u) << c.what;
  }
  std::string error;
  EXPECT_FALSE(parseSounds({{"clip", nlohmann::json::object()}}, "sounds.json", &error));
  EXPECT_NE(error.find("unknown key \"clip\""), std::string::npos) << error;
}

// Pitches count in semitones from A4: C#5 is four above, 440 * 2^(4/12) = 554.365 Hz. The
// tolerance is relative, about 0.044 Hz at A4, far less than a semitone.
TEST(NoteNames, GiveEqualTemperedPitches) {
  const std::pair<const char*, float> notes[] = {{"A4", 440.0f},    {"C4", 261.626f}, {"C#5", 554.365f},
                                                 {"Bb2", 116.541f}, {"A0", 27.5f},    {"C8", 4186.01f}};
  for (auto [name, hz] : notes) {
    auto f = noteFrequency(name);
    ASSERT_TRUE(f) << name;
    EXPECT_NEAR(*f, hz, hz * 1e-4f) << name;
  }
  // These cover a wrong letter, a lower-case letter, a missing octave, an octave out of range, two
  // accidentals, an extra digit, a lone rest and no text at all.
  for (const char* bad : {"H4", "c4", "A", "A9", "A#b4", "A44", "-", ""})
    EXPECT_FALSE(noteFrequency(bad)) << bad;
}

TEST(NoteNames, RestsAndBarLinesKeepTheBeat) {
  SoundLayer l;
  // Noise has no pitch of its own, so "x" is accepted as a hit, and a note name may stand beside
  // it.
  l.wave = Waveform::WhiteNoise;
  l.step = 0.25f;
  l.notes = " x - | C4  x ";
  auto notes = readNotes(l, nullptr);
  ASSERT_TRUE(notes);
  // Five tokens give three notes: the rest and the bar line produce none. Extra spaces do not
  // count as tokens.
  ASSERT_EQ(notes->size(), 3u);
  EXPECT_FLOAT_EQ((*notes)[0].onset, 0.0f);
  EXPECT_FLOAT_EQ((*notes)[1].onset, 0.5f);  // the rest takes a step, the bar line none
  EXPECT_FLOAT_EQ((*notes)[2].onset, 0.75f);
  // The same text now fails at its first token; tokens are numbered from 1.
  l.wave = Waveform::Sine;  // a tone has no "hit"
  std::string error;
  EXPECT_FALSE(readNotes(l, &error));
  EXPECT_NE(error.find("token 1 \"x\""), std::string::npos) << error;
}

}  // namespace
}  // namespace tp
