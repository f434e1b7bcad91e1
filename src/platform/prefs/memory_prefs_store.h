// MemoryPrefStore: a PrefStore that lives only in this process. Tests use it in place of the
// disk, and Prefs falls back to one when no store has been handed over. It owns its values;
// save() always succeeds and only counts how often the game asked to commit. Local tables are
// kept in memory by the PrefStore base.
#pragma once

#include <map>
#include <string>

#include "platform/prefs/prefs_store.h"

namespace tp {

class MemoryPrefStore final : public PrefStore {
 public:
  const PrefValue* find(std::string_view key) const override;
  void set(std::string_view key, PrefValue value) override;
  void deleteKey(std::string_view key) override;
  void deleteAll() override { values_.clear(); }
  bool save() override;
  void forEach(const Visitor& visit) const override;

  // Number of save() calls so far; starts at 0.
  int commitCount() const { return commits_; }

 private:
  std::map<std::string, PrefValue, std::less<>> values_;
  int commits_ = 0;
};

}  // namespace tp
