// What `tidepool prefs dump` prints.
#include <limits>

#include <gtest/gtest.h>

#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/prefs_dump.h"

namespace tp {
namespace {

TEST(PrefsDump, ListsEveryKeyWithTypeAndValue) {
  MemoryPrefStore store;
  store.setInt("coins", -120);
  store.setFloat("volume", 0.8f);
  store.setString("tank", "Kelp \"Forest\"");
  store.setFloat("zoom", std::numeric_limits<float>::infinity());

  // Keys come out in the store's byte order, not the order of writing. JSON has no number for
  // infinity, so it becomes the text "inf", and 0.8f prints as 0.8 without the extra digits of a
  // widened double.
  EXPECT_EQ(dumpPrefs(store).dump(),
            R"({"coins":{"type":"int","value":-120},"tank":{"type":"string","value":"Kelp \"Forest\""},)"
            R"("volume":{"type":"float","value":0.8},"zoom":{"type":"float","value":"inf"}})");
  EXPECT_EQ(dumpPrefs(MemoryPrefStore{}).dump(), "{}");
}

}  // namespace
}  // namespace tp
