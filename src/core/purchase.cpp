/*
 * Holds at most one waiting completion per owner, in registration order, and takes each off the
 * list before running it, then asks for a save.
 */
#include "core/purchase.h"

#include <algorithm>
#include <utility>

namespace tp {

void Purchase::Pending(const void* owner, std::function<void()> complete) {
  // Replacing an entry moves its owner to the back of the settling order.
  Forget(owner);
  pending_.push_back({owner, std::move(complete)});
}

void Purchase::Complete(const void* owner) {
  const auto it =
      std::find_if(pending_.begin(), pending_.end(), [owner](const Entry& e) { return e.owner == owner; });
  if (it == pending_.end()) return;
  // Out of the list before it runs: a completion may register or complete other purchases.
  std::function<void()> complete = std::move(it->complete);
  pending_.erase(it);
  complete();
  Committed();
}

void Purchase::Forget(const void* owner) {
  std::erase_if(pending_, [owner](const Entry& e) { return e.owner == owner; });
}

bool Purchase::IsPending(const void* owner) {
  return std::any_of(pending_.begin(), pending_.end(), [owner](const Entry& e) { return e.owner == owner; });
}

// The front is looked up afresh on each pass, so a purchase registered by a running completion is
// settled in the same call.
void Purchase::SettleAll() {
  while (!pending_.empty()) Complete(pending_.front().owner);
}

void Purchase::Reset() {
  pending_.clear();
  saveWanted_ = false;
}

}  // namespace tp
