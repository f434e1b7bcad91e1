#pragma once
// The fixture the runs of one benchmark share (a loaded world warmed for a minute). The engine
// holds one World at a time, so one fixture lives at a time: asking for another kind destroys the
// current one first, and the benchmark main destroys the last one before the program exits,
// while the engine's own static state still exists (a function-local static would be destroyed
// during static destruction, after lists and registries its World still talks to).

#include <memory>

namespace tp::bench {

/// Destroys the live fixture, if any (the benchmark main calls it after the last run).
void teardownFixture();

namespace fixture_detail {
struct Holder {
  virtual ~Holder() = default;
};
template <class T>
struct HolderOf : Holder {
  T value;
};
/// The live fixture's holder slot.
std::unique_ptr<Holder>& live();
}  // namespace fixture_detail

template <class T>
T& sharedFixture() {
  auto& live = fixture_detail::live();
  if (auto* same = dynamic_cast<fixture_detail::HolderOf<T>*>(live.get())) return same->value;
  live.reset();  // the previous world goes before the next one is made
  auto made = std::make_unique<fixture_detail::HolderOf<T>>();
  T& ref = made->value;
  live = std::move(made);
  return ref;
}

}  // namespace tp::bench
