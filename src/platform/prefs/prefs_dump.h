// dumpPrefs: every pref as JSON, for `tidepool prefs dump` and bug reports. The store owns the
// values; this is a read-only snapshot in key order:
//   {"music_volume": {"type": "float", "value": 0.8}, "coins": {"type": "int", "value": 120}}
// Floats print in their shortest exact form (0.8, not 0.800000011920929). JSON has no
// infinities or NaN, so those appear as the strings "inf", "-inf" and "nan". A string pref
// may hold bytes that are not UTF-8 (the file can be edited by hand): print the result with
// dump(2, ' ', false, nlohmann::json::error_handler_t::replace) rather than a bare dump().
#pragma once

#include <nlohmann/json.hpp>

#include "platform/prefs/prefs_store.h"

namespace tp {

nlohmann::json dumpPrefs(const PrefStore& store);

}  // namespace tp
