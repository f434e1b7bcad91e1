#pragma once
// App settings: the application identifier and the store page address template, authored in the
// data asset assets/data/app.json ({"identifier": "...", "storePage": "https://.../{id}"}) and
// read once at start-up into Device, which keeps them from then on.

#include <string>

#include <nlohmann/json.hpp>

namespace tp {

class Assets;

/// "" when `doc` is a sound app.json, else "/json/path: what was expected". Both keys are
/// optional; "identifier" must be a non-empty text and "storePage" a text holding "{id}".
/// Also `scene check`'s data check for "app".
std::string checkAppSettings(const nlohmann::json& doc);

/// Applies data/app.json of `assets` to Device. A missing file keeps Device's values (the built-in
/// defaults); an unreadable or malformed one logs the file and the place and keeps them too.
void loadAppSettings(Assets& assets);

}  // namespace tp
