/*
 * Values sit in an ordered map whose transparent comparison lets find, set and deleteKey search by
 * string_view; a std::string key is built only when set inserts a new one.
 */
#include "platform/prefs/memory_prefs_store.h"

namespace tp {

const PrefValue* MemoryPrefStore::find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void MemoryPrefStore::set(std::string_view key, PrefValue value) {
  const auto it = values_.find(key);
  if (it != values_.end()) {
    // Assigning over the variant may also change the stored type.
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
}

void MemoryPrefStore::deleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

bool MemoryPrefStore::save() {
  ++commits_;
  return true;
}

void MemoryPrefStore::forEach(const Visitor& visit) const {
  for (const auto& [key, value] : values_) visit(key, value);
}

}  // namespace tp
