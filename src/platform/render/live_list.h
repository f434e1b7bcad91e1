#pragma once
// The renderers that are live right now, per type. A component joins its type's list in onEnable
// and leaves it in onDisable, so the frame builder walks only what can be seen, with no world scan
// and no allocation. The order is not creation order (leaving swaps the last one in).

#include <algorithm>
#include <cassert>
#include <vector>

namespace tp {

template <class T>
class LiveList {
 public:
  static const std::vector<T*>& live() { return list_; }

 protected:
  static void join(T* c) {
    assert(std::find(list_.begin(), list_.end(), c) == list_.end());
    list_.push_back(c);
  }
  static void leave(T* c) {
    auto it = std::find(list_.begin(), list_.end(), c);
    if (it == list_.end()) return;
    *it = list_.back();
    list_.pop_back();
  }

 private:
  static inline std::vector<T*> list_;
};

}  // namespace tp
