/*
 * Checks the app settings document and copies its values into Device's static state. Loading goes
 * in stages (file present, asset readable, contents accepted) and returns at the first that fails.
 * Device's setters run only after the last stage, so a rejected document changes nothing, not even
 * through a key that was fine by itself.
 */
#include "platform/device/app_settings.h"

#include <filesystem>
#include <system_error>

#include <spdlog/spdlog.h>

#include "platform/device/device.h"
#include "platform/scene/assets.h"

namespace tp {

std::string checkAppSettings(const nlohmann::json& doc) {
  if (!doc.is_object()) return "/: expected an object with \"identifier\" and \"storePage\"";
  // An absent key passes. The type test must come before get_ref, which throws when the value
  // isn't a string.
  if (auto it = doc.find("identifier");
      it != doc.end() && (!it->is_string() || it->get_ref<const std::string&>().empty()))
    return "/identifier: expected a non-empty text such as \"com.tidepool.game\"";
  if (auto it = doc.find("storePage"); it != doc.end()) {
    if (!it->is_string()) return "/storePage: expected a text such as \"https://store.example/app/{id}\"";
    if (it->get_ref<const std::string&>().find("{id}") == std::string::npos)
      return "/storePage: needs \"{id}\" where the app identifier goes";
  }
  return {};
}

void loadAppSettings(Assets& assets) {
  const std::filesystem::path file = assets.root() / "data" / "app.json";
  std::error_code ec;
  // With an error code, exists() reports a failed query as false instead of throwing, so it is
  // treated like a missing file.
  if (!std::filesystem::exists(file, ec)) {
    spdlog::debug("device: no {}; the app identifier stays \"{}\"", file.string(), Device::appIdentifier());
    return;
  }
  std::string error;
  const DataAsset* data = assets.findData("app", &error);
  if (!data) {
    spdlog::warn("device: {}; keeping the app identifier \"{}\" and store page \"{}\"", error,
                 Device::appIdentifier(), Device::storePageTemplate());
    return;
  }
  if (std::string bad = checkAppSettings(data->json); !bad.empty()) {
    spdlog::warn("device: {}, at {}; keeping the app identifier \"{}\" and store page \"{}\"", data->file,
                 bad, Device::appIdentifier(), Device::storePageTemplate());
    return;
  }
  // The conversion to std::string would throw on another JSON type; checkAppSettings has already
  // ruled that out.
  if (auto it = data->json.find("identifier"); it != data->json.end()) Device::setAppIdentifier(*it);
  if (auto it = data->json.find("storePage"); it != data->json.end()) Device::setStorePageTemplate(*it);
}

}  // namespace tp
