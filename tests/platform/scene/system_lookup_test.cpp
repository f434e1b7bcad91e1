// World::system<S>(): the installed system of a class or of a base class, found again after a
// system is added, and null when none is installed.
#include <gtest/gtest.h>

#include "support/test_world.h"

namespace tp::test {
namespace {

class Counting : public WorldSystem {};
class Early : public Counting {
 public:
  int priority() const override { return -10; }
};
class Late : public Counting {
 public:
  int priority() const override { return 10; }
};
class Lonely : public WorldSystem {};

TEST(SystemLookup, ExactBaseAndMissing) {
  TestWorld w;
  EXPECT_EQ(w->system<Lonely>(), nullptr);
  Late& late = w->addSystem<Late>();
  EXPECT_EQ(w->system<Late>(), &late);
  EXPECT_EQ(w->system<Counting>(), &late);  // a base class finds the first that is one
  EXPECT_EQ(w->system<Early>(), nullptr);
  EXPECT_EQ(w->system<Lonely>(), nullptr);  // asked twice: the answer "none" is kept
  EXPECT_EQ(w->system<Lonely>(), nullptr);
}

TEST(SystemLookup, AnAddedSystemIsFoundAtOnceInPriorityOrder) {
  TestWorld w;
  Late& late = w->addSystem<Late>();
  ASSERT_EQ(w->system<Counting>(), &late);
  ASSERT_EQ(w->system<Lonely>(), nullptr);
  // the answers above were kept; a new system that runs earlier replaces them
  Early& early = w->addSystem<Early>();
  Lonely& lonely = w->addSystem<Lonely>();
  EXPECT_EQ(w->system<Counting>(), &early);
  EXPECT_EQ(w->system<Early>(), &early);
  EXPECT_EQ(w->system<Late>(), &late);
  EXPECT_EQ(w->system<Lonely>(), &lonely);
}

}  // namespace
}  // namespace tp::test
