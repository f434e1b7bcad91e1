#pragma once
// CachedKey: a save key kept between saves. Savers write their keys every ten seconds; a key built
// afresh each time is an allocation each time. This one compares the parts with the key it last
// built and builds it again only when one changed (a new world's WorldKey, a renamed part).
//
//   mutable CachedKey key_;
//   const std::string& Key() const { return key_.of({LevelLoad::WorldKey, object().guid(), "Cash"}); }

#include <initializer_list>
#include <string>
#include <string_view>

namespace tp {

class CachedKey {
 public:
  /// The parts joined, as the key last built when it is still that.
  const std::string& of(std::initializer_list<std::string_view> parts) {
    if (!matches(parts)) {
      size_t size = 0;
      for (std::string_view p : parts) size += p.size();
      key_.clear();
      key_.reserve(size);
      for (std::string_view p : parts) key_ += p;
    }
    return key_;
  }

 private:
  bool matches(std::initializer_list<std::string_view> parts) const {
    std::string_view rest = key_;
    for (std::string_view p : parts) {
      if (rest.substr(0, p.size()) != p) return false;
      rest.remove_prefix(p.size());
    }
    return rest.empty();
  }

  std::string key_;
};

}  // namespace tp
