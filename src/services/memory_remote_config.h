#pragma once
// MemoryRemoteConfig: remote values set in code, for tests and for runs with no remote back end.

#include <map>
#include <string>

#include "services/remote_config.h"

namespace tp {

class MemoryRemoteConfig final : public RemoteConfig {
 public:
  std::optional<int64_t> Find(std::string_view key) const override {
    if (auto it = values_.find(key); it != values_.end()) return it->second;
    return std::nullopt;
  }
  void Set(std::string key, int64_t value) { values_.insert_or_assign(std::move(key), value); }
  void Clear() { values_.clear(); }
  size_t Count() const { return values_.size(); }

 private:
  std::map<std::string, int64_t, std::less<>> values_;
};

}  // namespace tp
