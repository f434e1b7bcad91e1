#pragma once
// Weak handles between objects and components. The target owns a shared anchor; a Ref keeps only
// a weak link to it, so a Ref reads as null from the moment its target is destroyed and a forgotten
// reference never becomes a dangling pointer. Everything runs on the game thread.

#include <memory>
#include <type_traits>

namespace tp {

/// Base of everything a Ref can point at (objects and components).
class Anchored {
 public:
  Anchored() : anchor_(std::make_shared<char>(0)) {}
  Anchored(const Anchored&) = delete;
  Anchored& operator=(const Anchored&) = delete;
  virtual ~Anchored() = default;

  /// The weak side of the anchor; expires when this is destroyed.
  std::weak_ptr<const void> weakAnchor() const { return anchor_; }

 private:
  std::shared_ptr<char> anchor_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { reset(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    reset(other.get());
  }

  void reset(T* target = nullptr) {
    ptr_ = target;
    if (target)
      anchor_ = static_cast<const Anchored*>(target)->weakAnchor();
    else
      anchor_.reset();
  }

  /// The target, or null once it has been destroyed.
  T* get() const { return ptr_ && !anchor_.expired() ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const void> anchor_;
};

}  // namespace tp
