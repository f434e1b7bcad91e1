#pragma once
// InlineFunction<R(Args...), Size>: a copyable callable like std::function that keeps any callable
// of up to Size bytes inside itself, whatever its members (a lambda holding a Ref, a weak link or a
// small struct), so handing one over in a frame allocates nothing. A larger callable is kept on the
// heap, as std::function would keep it. Empty by default; calling an empty one is a programming
// error (asserted), as with std::function (which throws).

#include <cassert>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace tp {

template <class Signature, std::size_t Size = 48>
class InlineFunction;

template <class R, class... Args, std::size_t Size>
class InlineFunction<R(Args...), Size> {
 public:
  InlineFunction() = default;
  InlineFunction(std::nullptr_t) {}

  template <
      class F, class D = std::decay_t<F>,
      class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
  InlineFunction(F&& f) {  // NOLINT(google-explicit-constructor): a callable converts, as to std::function
    if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>)
      if (!f) return;
    if constexpr (fitsInline<D>()) {
      ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
      ops_ = &inlineOps<D>;
    } else {
      *reinterpret_cast<D**>(buf_) = new D(std::forward<F>(f));
      ops_ = &heapOps<D>;
    }
  }

  InlineFunction(const InlineFunction& o) {
    if (o.ops_) o.ops_->copy(buf_, o.buf_);
    ops_ = o.ops_;
  }
  InlineFunction(InlineFunction&& o) noexcept {
    if (o.ops_) o.ops_->move(buf_, o.buf_);
    ops_ = std::exchange(o.ops_, nullptr);
  }
  InlineFunction& operator=(const InlineFunction& o) {
    if (this != &o) {
      InlineFunction copy(o);
      *this = std::move(copy);
    }
    return *this;
  }
  InlineFunction& operator=(InlineFunction&& o) noexcept {
    if (this != &o) {
      reset();
      if (o.ops_) o.ops_->move(buf_, o.buf_);
      ops_ = std::exchange(o.ops_, nullptr);
    }
    return *this;
  }
  InlineFunction& operator=(std::nullptr_t) {
    reset();
    return *this;
  }
  ~InlineFunction() { reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  friend bool operator==(const InlineFunction& f, std::nullptr_t) { return !f.ops_; }

  R operator()(Args... args) const {
    assert(ops_ && "calling an empty InlineFunction");
    return ops_->call(const_cast<unsigned char*>(buf_), std::forward<Args>(args)...);
  }

  /// The callable is kept inside, with no allocation.
  template <class F, class D = std::decay_t<F>>
  static constexpr bool fitsInline() {
    return sizeof(D) <= Size && alignof(D) <= alignof(std::max_align_t) &&
           std::is_nothrow_move_constructible_v<D>;
  }

 private:
  struct Ops {
    R (*call)(void*, Args&&...);
    void (*copy)(void* to, const void* from);
    void (*move)(void* to, void* from);  // leaves `from` destroyed
    void (*destroy)(void*);
  };

  template <class D>
  static constexpr Ops inlineOps{
      [](void* p, Args&&... a) -> R { return (*static_cast<D*>(p))(std::forward<Args>(a)...); },
      [](void* to, const void* from) { ::new (to) D(*static_cast<const D*>(from)); },
      [](void* to, void* from) {
        ::new (to) D(std::move(*static_cast<D*>(from)));
        static_cast<D*>(from)->~D();
      },
      [](void* p) { static_cast<D*>(p)->~D(); }};

  template <class D>
  static constexpr Ops heapOps{
      [](void* p, Args&&... a) -> R { return (**static_cast<D**>(p))(std::forward<Args>(a)...); },
      [](void* to, const void* from) { *static_cast<D**>(to) = new D(**static_cast<D* const*>(from)); },
      [](void* to, void* from) { *static_cast<D**>(to) = *static_cast<D**>(from); },
      [](void* p) { delete *static_cast<D**>(p); }};

  void reset() {
    if (ops_) ops_->destroy(buf_);
    ops_ = nullptr;
  }

  static_assert(Size >= sizeof(void*), "room for at least the heap pointer");
  alignas(std::max_align_t) unsigned char buf_[Size]{};
  const Ops* ops_ = nullptr;
};

}  // namespace tp
