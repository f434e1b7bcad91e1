// InlineFunction: a callable holding a weak link keeps it inside (the flight callbacks of items);
// copies and moves keep what it captured, and everything captured is destroyed exactly once,
// inline or on the heap.
#include "platform/scene/inline_function.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "platform/scene/handle.h"

namespace tp::test {
namespace {

/// Counts the live copies of what a callable captured.
struct Tally {
  int* live;
  std::string text;
  Tally(int* l, std::string t) : live(l), text(std::move(t)) { ++*live; }
  Tally(const Tally& o) : live(o.live), text(o.text) { ++*live; }
  Tally(Tally&& o) noexcept : live(o.live), text(std::move(o.text)) { ++*live; }
  ~Tally() { --*live; }
};

struct Target : Anchored {};

TEST(InlineFunctions, AWeakLinkIsKeptInsideAndReadsNullOnceItsTargetIsGone) {
  auto target = std::make_unique<Target>();
  auto call = [self = Ref<Target>(target.get())](int& seen) { seen = self ? 1 : 2; };
  static_assert(InlineFunction<void(int&)>::fitsInline<decltype(call)>());
  InlineFunction<void(int&)> f = call;
  int seen = 0;
  f(seen);
  EXPECT_EQ(seen, 1);
  target.reset();
  f(seen);
  EXPECT_EQ(seen, 2);
}

TEST(InlineFunctions, CopiesAndMovesKeepTheCaptureAndDestroyItOnce) {
  int live = 0;
  {
    const auto small = [t = Tally(&live, "inline")] { return t.text; };
    const auto big = [t = Tally(&live, "heap"), pad = std::array<char, 200>{}] {
      return t.text + std::to_string(pad.size());
    };
    static_assert(InlineFunction<std::string()>::fitsInline<decltype(small)>());
    static_assert(!InlineFunction<std::string()>::fitsInline<decltype(big)>());
    for (bool heap : {false, true}) {
      SCOPED_TRACE(heap ? "on the heap" : "inline");
      const std::string text = heap ? "heap200" : "inline";
      const int before = live;
      InlineFunction<std::string()> a;
      if (heap)
        a = big;
      else
        a = small;
      EXPECT_EQ(live, before + 1);
      InlineFunction<std::string()> b = a;  // copy
      EXPECT_EQ(live, before + 2);
      EXPECT_EQ(b(), text);
      InlineFunction<std::string()> c = std::move(a);  // move: the source is empty after
      EXPECT_FALSE(a);                                 // NOLINT(bugprone-use-after-move)
      EXPECT_EQ(live, before + 2);
      EXPECT_EQ(c(), text);
      b = c;  // copy over a full one
      EXPECT_EQ(live, before + 2);
      c = nullptr;
      EXPECT_TRUE(c == nullptr);
      EXPECT_EQ(live, before + 1);
      EXPECT_EQ(b(), text);
    }
    EXPECT_EQ(live, 2) << "only the two lambdas themselves are left";
  }
  EXPECT_EQ(live, 0);
}

TEST(InlineFunctions, EmptyAndNullFunctionPointersAreEmpty) {
  InlineFunction<int()> none;
  EXPECT_FALSE(none);
  int (*fp)() = nullptr;
  InlineFunction<int()> fromNull = fp;
  EXPECT_FALSE(fromNull);
  fp = [] { return 7; };
  InlineFunction<int()> fromFp = fp;
  ASSERT_TRUE(fromFp);
  EXPECT_EQ(fromFp(), 7);
}

}  // namespace
}  // namespace tp::test
