#include "core/cached_key.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tp {
namespace {

// The key is the parts joined; asked again with the same parts it is the same string, not built
// anew (its text stays where it was), and any changed part, a longer or shorter one included,
// builds the new key.
TEST(CachedKey, IsBuiltAgainOnlyWhenAPartChanged) {
  CachedKey key;
  const std::string guid = "a36eb410-666b-48d4-8c4e-1c779cdee887";
  const std::string& first = key.of({"World_1", guid, "Cash"});
  EXPECT_EQ(first, "World_1" + guid + "Cash");
  const char* text = first.data();
  EXPECT_EQ(key.of({"World_1", guid, "Cash"}).data(), text) << "the same parts: the kept key";

  struct Case {
    std::string_view world, id, suffix, expected;
  };
  const Case cases[] = {
      {"World_2", "x", "Cash", "World_2xCash"},    // another world
      {"World_2", "x", "Cas", "World_2xCas"},      // a shorter part
      {"World_2", "xC", "as", "World_2xCas"},      // the same text, split elsewhere
      {"World_12", "x", "Cash", "World_12xCash"},  // a longer part
      {"", "", "", ""},                            // nothing
      {"World_1", "", "Cash", "World_1Cash"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(key.of({c.world, c.id, c.suffix}), c.expected) << c.world << " " << c.id << " " << c.suffix;
}

}  // namespace
}  // namespace tp
