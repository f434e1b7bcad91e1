// The rules every PrefStore backend must follow, run against the memory store, the SQLite
// store while it still buffers, and the SQLite store after save() and a fresh open().
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "prefs_test_support.h"

namespace tp {
namespace {

using test::TempDir;

// One way to run the contract. The suite at the end of the file lists three of these, two of which
// share makeSqlite and differ only in whether reload() goes through the file.
struct Backend {
  std::string name;
  std::function<std::unique_ptr<PrefStore>(const std::filesystem::path&)> make;
  bool reopenOnReload;  // reload() saves and opens the file again, as the next game start would
};

// Names the case in test output instead of dumping the struct's bytes.
void PrintTo(const Backend& b, std::ostream* os) {
  *os << b.name;
}

// A memory store has no file, so the folder is ignored; the parameter is there to fit
// Backend::make.
std::unique_ptr<PrefStore> makeMemory(const std::filesystem::path&) {
  return std::make_unique<MemoryPrefStore>();
}
std::unique_ptr<PrefStore> makeSqlite(const std::filesystem::path& dir) {
  return SqlitePrefStore::open(dir);
}

// Tests write through store_, call reload() and then read. The same body thus checks the live
// store for two backends and the saved file for the third.
class PrefStoreContract : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override { store_ = GetParam().make(dir_.path()); }

  void reload() {
    if (!GetParam().reopenOnReload) return;
    // A failed ASSERT leaves only this function, not the test that called it. The test then goes
    // on with the old store, but is already marked as failed.
    ASSERT_TRUE(store_->save());
    // Closes the old store before the next line opens the file. Assigning directly would build the
    // new store while the old one still had the file open.
    store_.reset();
    store_ = GetParam().make(dir_.path());
  }

  std::vector<std::string> keys() const {
    std::vector<std::string> out;
    // The callback receives only a view of the key, so each one is copied into a string that
    // outlives the call.
    store_->forEach([&](std::string_view key, const PrefValue&) { out.emplace_back(key); });
    return out;
  }

  // Declared before store_ because members are destroyed in reverse order: the store is closed
  // before its folder goes.
  TempDir dir_;
  std::unique_ptr<PrefStore> store_;
};

// Compares the bits because == calls -0.0f and 0.0f equal, which would hide a lost sign.
bool sameBits(float a, float b) {
  return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

TEST_P(PrefStoreContract, EveryValueReadsBackExactly) {
  // The embedded NUL case passes its length of 3, as the text would otherwise end at "a". The
  // empty key and the infinities are ordinary entries that a backend must not treat as missing.
  const std::vector<std::pair<std::string, PrefValue>> cases = {
      {"int.zero", 0},
      {"int.min", INT_MIN},
      {"int.max", INT_MAX},
      {"float.negative_zero", -0.0f},
      {"float.smallest_subnormal", std::numeric_limits<float>::denorm_min()},
      {"float.max", FLT_MAX},
      {"float.third", 1.0f / 3.0f},
      {"float.inf", std::numeric_limits<float>::infinity()},
      {"float.minus_inf", -std::numeric_limits<float>::infinity()},
      {"string.empty", std::string()},
      {"string.utf8", std::string("Anémone 🐠 水族館")},
      {"string.embedded_nul", std::string("a\0b", 3)},
      {"string.long", std::string(100000, 'x')},
      {"", std::string("the empty key is a key too")},
  };
  for (const auto& [key, value] : cases) store_->set(key, value);
  reload();
  for (const auto& [key, value] : cases) {
    SCOPED_TRACE(key);
    // The type is checked first, since a wrong one would make the getters below return their
    // defaults. Those defaults (-1 and "default") match no value in the list, so a lost value
    // can't pass.
    ASSERT_EQ(store_->typeOf(key), prefTypeOf(value));
    if (const int64_t* i = std::get_if<int64_t>(&value)) {
      EXPECT_EQ(store_->getInt(key, -1), *i);
    } else if (const float* f = std::get_if<float>(&value)) {
      EXPECT_TRUE(sameBits(store_->getFloat(key, -1), *f)) << store_->getFloat(key, -1);
    } else {
      EXPECT_EQ(store_->getString(key, "default"), std::get<std::string>(value));
    }
  }
}

TEST_P(PrefStoreContract, AnotherTypeOrAbsentKeyReadsTheDefault) {
  store_->setInt("coins", 7);
  store_->setFloat("volume", 2.5f);
  store_->setString("name", "12");
  reload();

  EXPECT_EQ(store_->getFloat("coins", -1.0f), -1.0f) << "an int is not a float";
  EXPECT_EQ(store_->getString("coins", "d"), "d");
  EXPECT_EQ(store_->getInt("volume", -1), -1) << "a float is not an int";
  EXPECT_EQ(store_->getString("volume", "d"), "d");
  EXPECT_EQ(store_->getInt("name", -1), 12) << "text that is plainly a number is read as that number";
  EXPECT_EQ(store_->typeOf("name"), PrefType::String) << "reading it changes nothing";
  // Only the integer readers look inside text; getFloat() on "12" still gives its default.
  EXPECT_EQ(store_->getFloat("name", -1.0f), -1.0f);

  EXPECT_EQ(store_->getInt("absent", 42), 42);
  EXPECT_EQ(store_->getFloat("absent", 0.5f), 0.5f);
  EXPECT_EQ(store_->getString("absent", "fallback"), "fallback");
  EXPECT_FALSE(store_->hasKey("absent"));
  EXPECT_EQ(store_->typeOf("absent"), std::nullopt);
  EXPECT_TRUE(store_->hasKey("coins"));
}

// A number saved as text (a person's edit, an older build) is what an int reader gets, its whole
// part; anything that is not wholly a number, or does not fit the reader, still reads the default.
TEST_P(PrefStoreContract, TextThatIsPlainlyANumberReadsAsThatNumber) {
  struct Case {
    const char* text;
    std::optional<int64_t> asLong;  // nullopt: the default
    std::optional<int> asInt;
  };
  // Fractions are cut toward zero, so "-3.9" gives -3 and not -4. Range is judged per reader:
  // "5000000000" is a valid long, but getInt() returns its default instead of a wrapped value.
  const Case cases[] = {
      {"8505", 8505, 8505},
      {" 8505.5 ", 8505, 8505},
      {"+7", 7, 7},
      {"-3.9", -3, -3},
      {"1e3", 1000, 1000},
      {"9223372036854775807", INT64_MAX, std::nullopt},  // every digit kept; too wide for getInt
      {"5000000000", 5000000000LL, std::nullopt},
      {"9.3e18", std::nullopt, std::nullopt},  // beyond 64 bits
      {"12 fish", std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt},
      {"nan", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"   ", std::nullopt, std::nullopt},
      {"1 2", std::nullopt, std::nullopt},
  };
  for (size_t i = 0; i < std::size(cases); ++i) store_->setString("k" + std::to_string(i), cases[i].text);
  reload();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string key = "k" + std::to_string(i);
    SCOPED_TRACE(std::string("text '") + cases[i].text + "'");
    // -42 is the default passed in, and no text in the list stands for it, so getting it back
    // means that the text was refused.
    EXPECT_EQ(store_->getLong(key, -42), cases[i].asLong.value_or(-42));
    EXPECT_EQ(store_->getInt(key, -42), cases[i].asInt.value_or(-42));
    EXPECT_EQ(store_->getString(key), cases[i].text) << "the saved text stays as it was";
  }
}

TEST_P(PrefStoreContract, WritingAnotherTypeReplacesTheValue) {
  store_->setInt("slot", 1);
  store_->setString("slot", "reef");
  // Tests the change from float to int; the pair above goes from int to text. The type must change
  // with the value, or the reader for the new type would return its default.
  store_->setFloat("level", 1.0f);
  store_->setInt("level", 3);
  reload();
  EXPECT_EQ(store_->typeOf("slot"), PrefType::String);
  EXPECT_EQ(store_->getString("slot"), "reef");
  EXPECT_EQ(store_->getInt("slot", -1), -1);
  EXPECT_EQ(store_->typeOf("level"), PrefType::Int);
  EXPECT_EQ(store_->getInt("level"), 3);
}

TEST_P(PrefStoreContract, DeleteKeyAndDeleteAll) {
  store_->setInt("a", 1);
  store_->setInt("b", 2);
  store_->setInt("c", 3);
  // Brings the three keys into the file for the reopened backend, so the delete that follows has
  // to remove a saved row and not just a pending write.
  reload();
  store_->deleteKey("b");
  // Deleting a key that doesn't exist is allowed and must not disturb the others.
  store_->deleteKey("never-written");
  reload();
  EXPECT_EQ(keys(), (std::vector<std::string>{"a", "c"}));

  store_->deleteAll();
  // Checked before reload(): the deletion shows at once, without waiting for a save.
  EXPECT_TRUE(keys().empty());
  store_->setInt("d", 4);  // written after deleteAll in the same batch: must survive it
  reload();
  EXPECT_EQ(keys(), (std::vector<std::string>{"d"}));
  EXPECT_EQ(store_->getInt("d"), 4);
}

TEST_P(PrefStoreContract, ForEachVisitsKeysInByteOrderWithTheirValues) {
  // Order by bytes, not by language: "B" (42) comes before "a" (61), and after "a" come "." (2E),
  // "2" (32) and "a" (61). The accented key starts with byte C3 and must be last, which fails if
  // bytes are compared as signed.
  std::vector<std::string> expected = {"", "B", "a", "a.b", "a2", "aa", "z", "\xc3\xa9"};
  std::vector<std::string> shuffled = expected;
  // The fixed seed gives the same order of writing on each run, so a failure can be repeated.
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
  for (size_t i = 0; i < shuffled.size(); ++i) store_->setInt(shuffled[i], static_cast<int>(i));
  reload();

  std::vector<std::string> seen;
  store_->forEach([&](std::string_view key, const PrefValue& value) {
    seen.emplace_back(key);
    // Each key was stored with its place in the shuffled list, so looking that place up again
    // gives the value expected for it. This catches values handed out with the wrong key.
    const auto at = std::find(shuffled.begin(), shuffled.end(), key) - shuffled.begin();
    EXPECT_EQ(value, PrefValue{static_cast<int>(at)}) << "key " << key;
  });
  EXPECT_EQ(seen, expected);
}

// SqliteBuffered never calls save() in these tests, so its reads cover writes still held by the
// store. The last argument ends each test name with the backend's name instead of a number.
INSTANTIATE_TEST_SUITE_P(Backends, PrefStoreContract,
                         ::testing::Values(Backend{"Memory", makeMemory, false},
                                           Backend{"SqliteBuffered", makeSqlite, false},
                                           Backend{"SqliteReopened", makeSqlite, true}),
                         [](const auto& info) { return info.param.name; });

TEST(PrefsAccessPoint, ForwardsToTheStoreInUseAndFallsBackToMemory) {
  // Prefs is shared by the whole process, so the test first puts the fallback in use, whatever ran
  // before it.
  Prefs::use(nullptr);
  Prefs::setInt("early", 5);  // before the app hands over a store: must not crash, and reads back
  EXPECT_EQ(Prefs::getInt("early"), 5);

  MemoryPrefStore store;
  Prefs::use(&store);
  EXPECT_FALSE(Prefs::hasKey("early")) << "the fallback's values must not leak into the real store";
  Prefs::setInt("coins", 10);
  Prefs::setFloat("volume", 0.25f);
  Prefs::setString("tank", "kelp");
  EXPECT_TRUE(Prefs::save());
  // Shows that save() was passed on to the store in use, and only once.
  EXPECT_EQ(store.commitCount(), 1);
  EXPECT_EQ(store.getInt("coins"), 10);
  EXPECT_EQ(store.getFloat("volume"), 0.25f);
  EXPECT_EQ(Prefs::typeOf("tank"), PrefType::String);
  Prefs::deleteKey("coins");
  EXPECT_FALSE(store.hasKey("coins"));
  int visited = 0;
  Prefs::forEach([&](std::string_view, const PrefValue&) { ++visited; });
  // Three keys were written and coins was deleted, which leaves volume and tank.
  EXPECT_EQ(visited, 2);
  Prefs::deleteAll();
  EXPECT_FALSE(store.hasKey("tank"));

  // The store is a local variable, so Prefs must let go of it before the test ends or it would
  // keep a pointer to a destroyed object.
  Prefs::use(nullptr);
  EXPECT_NE(&Prefs::current(), &store);
  EXPECT_EQ(Prefs::getInt("early"), 5) << "the fallback keeps what was written to it";
}

}  // namespace
}  // namespace tp
