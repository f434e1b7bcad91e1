// Bools, int arrays and date-times as the game stores them in prefs.
#include <climits>

#include <gtest/gtest.h>

#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/pref_codecs.h"
#include "prefs_test_support.h"

namespace tp {
namespace {

// The stored form is Base64 of a marker byte 01 followed by four bytes per int, lowest byte first.
// {2, 14} becomes 01 02 00 00 00 0E 00 00 00, nine bytes and so twelve characters without padding.
TEST(IntArrayCodec, MatchesTheStoredFormat) {
  const std::vector<int> kinds = {2, 14};
  EXPECT_EQ(encodeIntArray(kinds), "AQIAAAAOAAAA");
  EXPECT_EQ(decodeIntArray("AQIAAAAOAAAA"), kinds);
  // Byte order and sign: -2 is FE FF FF FF, INT_MIN is 00 00 00 80.
  EXPECT_EQ(encodeIntArray(std::vector<int>{-2}), "Af7///8=");
  EXPECT_EQ(encodeIntArray(std::vector<int>{INT_MIN, 1}), "AQAAAIABAAAA");
}

TEST(IntArrayCodec, RoundTripsEveryLengthAndValue) {
  std::vector<int> values;
  // The array is checked before the next value is added, so n is its length. The encoded bytes
  // number 1 + 4n: 1, 5 and 9 bytes leave 1, 2 and 0 over a multiple of three, and the pattern
  // then repeats.
  for (int n = 0; n < 8; ++n) {  // lengths 0..7 cover every Base64 padding case
    SCOPED_TRACE(n);
    EXPECT_EQ(decodeIntArray(encodeIntArray(values)), values);
    // Alternates between values near INT_MAX and near INT_MIN, so the high byte and the sign are
    // exercised in the same array.
    values.push_back(n % 2 ? INT_MAX - n : INT_MIN + n * 977);
  }
  EXPECT_EQ(encodeIntArray({}), "AQ==") << "the marker alone, like every saved array";
  EXPECT_TRUE(decodeIntArray("AQ==").empty()) << "marker with no values";
}

TEST(IntArrayCodec, EmptyIsWrittenAsTheMarkerAndReadFromAnyEmptyForm) {
  MemoryPrefStore store;
  setIntArray(store, "Owned", std::vector<int>{});
  EXPECT_EQ(store.getString("Owned"), "AQ==");
  store.setString("Blank", "");  // written by earlier builds
  // Three forms must read alike: the marker alone, an empty text, and a key that was never
  // written.
  for (const char* key : {"Owned", "Blank", "Absent"}) EXPECT_TRUE(getIntArray(store, key).empty()) << key;
}

TEST(IntArrayCodec, UnreadableTextDecodesEmpty) {
  // Each text must be refused as a whole, without returning the ints decoded before the fault. The
  // eight bytes of "AQIAAAAOAAA=", for example, hold one full int and three spare bytes, and still
  // give nothing.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"not Base64 at all", "hello world!"},
      {"length not a multiple of 4", "AQIAAAAOAAA"},
      {"character outside the alphabet", "AQIAAA-OAAAA"},
      {"URL-safe alphabet", "Af7___8="},
      {"padding in the middle", "AQ==AQIAAAAO"},
      {"three padding characters", "A==="},
      {"non-zero bits under one '='", "AQIAAAB="},      // "AQIAAAA=" would be {2}
      {"non-zero bits under two '='", "AQIAAAAOAR=="},  // "AQIAAAAOAQ==" is 9 bytes, also bad length
      {"wrong marker byte", "AgIAAAAOAAAA"},
      {"zero marker byte", "AAIAAAAOAAAA"},
      {"length not 1 + 4n", "AQIAAAAOAAA="},
      {"no marker at all", ""},
      {"whitespace", "AQIA AAOAAAA"},
  };
  for (const auto& [what, text] : cases) {
    EXPECT_TRUE(decodeIntArray(text).empty()) << what << ": " << text;
  }
}

TEST(DateTimeText, RoundTripsAndRejectsWhatIsNotADate) {
  const LocalDateTime leap{2024, 2, 29, 23, 59, 58};
  // The text has a fixed width with leading zeros, so year 7 is written as 0007 further down and
  // parse() can expect each field at a set place.
  EXPECT_EQ(leap.toText(), "2024-02-29 23:59:58");
  EXPECT_EQ(LocalDateTime::parse(leap.toText()), leap);
  EXPECT_EQ(LocalDateTime::parse("2024-02-29T23:59:58"), leap) << "the command-line form";
  EXPECT_EQ(LocalDateTime::parse("2000-02-29 00:00:00"), (LocalDateTime{2000, 2, 29, 0, 0, 0}))
      << "every 400th year is a leap year";
  EXPECT_EQ((LocalDateTime{7, 3, 4, 5, 6, 7}).toText(), "0007-03-04 05:06:07");

  // The first entries have the right shape but name no real date or time; the later ones break the
  // shape. "+023-01-01 12:00:00" and "2023-01-01 -1:00:00" have the correct length, so parse()
  // must insist on digits: a number reader that accepts signs would let them through.
  for (const char* bad : {"2023-13-01 00:00:00",
                          "2023-00-10 00:00:00",
                          "2023-02-29 12:00:00",
                          "2100-02-29 12:00:00",
                          "2023-02-30 12:00:00",
                          "2023-04-31 12:00:00",
                          "2023-01-00 12:00:00",
                          "2023-01-01 24:00:00",
                          "2023-01-01 12:60:00",
                          "2023-01-01 12:00:60",
                          "2023-1-01 12:00:00",
                          "2023/01/01 12:00:00",
                          "2023-01-01_12:00:00",
                          "2023-01-01 12:00:00 ",
                          " 2023-01-01 12:00:00",
                          "2023-01-01 12:00",
                          "+023-01-01 12:00:00",
                          "2023-01-01 -1:00:00",
                          "garbage",
                          ""}) {
    EXPECT_EQ(LocalDateTime::parse(bad), std::nullopt) << bad;
  }
}

TEST(PrefCodecs, HelpersStoreThroughTheStoreAndTreatUnreadableAsAbsent) {
  MemoryPrefStore store;
  setBool(store, "music", true);
  setBool(store, "sound", false);
  EXPECT_EQ(store.getInt("music"), 1);
  EXPECT_EQ(store.getInt("sound"), 0);
  EXPECT_TRUE(getBool(store, "music"));
  // The default is true here, so false can only come from the stored 0.
  EXPECT_FALSE(getBool(store, "sound", true));
  EXPECT_TRUE(getBool(store, "absent", true));
  store.setInt("legacy", 5);
  EXPECT_TRUE(getBool(store, "legacy")) << "any non-zero int reads as true";

  const std::vector<int> fish = {3, 1, 4, 1, 5};
  setIntArray(store, "fish", fish);
  // Arrays have no type of their own in the store; they are kept as encoded text, as date-times
  // are.
  EXPECT_EQ(store.typeOf("fish"), PrefType::String);
  EXPECT_EQ(getIntArray(store, "fish"), fish);
  EXPECT_TRUE(getIntArray(store, "absent").empty());

  const LocalDateTime quit{2025, 12, 31, 23, 59, 59};
  setDateTime(store, "last_quit", quit);
  EXPECT_EQ(store.getString("last_quit"), "2025-12-31 23:59:59");
  EXPECT_EQ(getDateTime(store, "last_quit"), quit);
  EXPECT_EQ(getDateTime(store, "absent"), std::nullopt);

  // Capturing starts after the valid and absent reads, so only the damaged values below are
  // counted.
  test::LogCapture log;
  store.setString("fish", "%%%");
  store.setString("last_quit", "yesterday");
  // An int under a key that is read as text counts as absent, unlike text that is there but can't
  // be decoded.
  store.setInt("wrong_type", 3);
  EXPECT_TRUE(getIntArray(store, "fish").empty());
  EXPECT_EQ(getDateTime(store, "last_quit"), std::nullopt);
  EXPECT_EQ(getDateTime(store, "wrong_type"), std::nullopt);
  EXPECT_TRUE(getIntArray(store, "wrong_type").empty());
  // Four failed reads give two warnings: one for each undecodable text, none for the key of the
  // wrong type. The two checks below make sure the warnings name the keys.
  EXPECT_EQ(log.count("warning"), 2) << log.text();
  EXPECT_NE(log.text().find("'fish'"), std::string::npos);
  EXPECT_NE(log.text().find("'last_quit'"), std::string::npos);
}

}  // namespace
}  // namespace tp
