// The app identifier and store page come from data/app.json at start-up: a sound file sets them,
// a missing one keeps the built-in values, a malformed one keeps them too (and says where).

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/device/app_settings.h"
#include "platform/device/device.h"
#include "platform/scene/assets.h"

namespace tp {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder named after it and resets the static Device state on both sides, so
// settings loaded here do not reach other tests.
class AppSettingsTest : public ::testing::Test {
 protected:
  AppSettingsTest() {
    Device::reset();
    root_ = fs::temp_directory_path() / (std::string("tp_app_settings_") +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted earlier run may have left under the same name.
    fs::remove_all(root_);
    fs::create_directories(root_ / "data");
  }
  ~AppSettingsTest() override {
    Device::reset();
    fs::remove_all(root_);
  }
  /// Loads with `text` as data/app.json (none when nullopt).
  void load(const std::optional<std::string>& text) {
    // The temporary stream closes here, so the file is complete before it is read. With nullopt
    // nothing is written, but a file already there stays; the caller has to remove it first.
    if (text) std::ofstream(root_ / "data" / "app.json") << *text;
    // Lives only for this call, while the tests read the settings from Device afterwards.
    Assets assets(root_);
    loadAppSettings(assets);
  }
  fs::path root_;
};

TEST_F(AppSettingsTest, AFileSetsIdentifierAndStorePageElseTheDefaultsStay) {
  struct Case {
    const char* name;
    std::optional<std::string> file;
    std::string identifier, storeAddress;
  };
  const std::string defaultAddress = "https://store.example/app/com.tidepool.game";
  // The identifier takes the place of {id} in the store page. With only "org.bay" given, the
  // built-in page stays and its address ends in the new identifier.
  const Case cases[] = {
      {"sound", R"({"identifier": "com.tidepool.beta", "storePage": "https://shop.example/{id}?ref=game"})",
       "com.tidepool.beta", "https://shop.example/com.tidepool.beta?ref=game"},
      {"identifier only", R"({"identifier": "org.bay"})", "org.bay", "https://store.example/app/org.bay"},
      {"missing file", std::nullopt, "com.tidepool.game", defaultAddress},
      {"not JSON", R"({"identifier": "com.x", )", "com.tidepool.game", defaultAddress},
      {"not an object", R"(["com.x"])", "com.tidepool.game", defaultAddress},
      {"identifier a number", R"({"identifier": 7, "storePage": "https://a/{id}"})", "com.tidepool.game",
       defaultAddress},
      {"empty identifier", R"({"identifier": ""})", "com.tidepool.game", defaultAddress},
      // one bad value keeps both defaults: half a settings file is more confusing than none
      {"store page without {id}", R"({"identifier": "com.x", "storePage": "https://a/"})",
       "com.tidepool.game", defaultAddress},
  };
  for (const auto& c : cases) {
    // Without the reset, values from the case before would look like kept defaults; without the
    // removal, "missing file" would load that case's file.
    Device::reset();
    fs::remove(root_ / "data" / "app.json");
    load(c.file);
    EXPECT_EQ(Device::appIdentifier(), c.identifier) << c.name;
    EXPECT_EQ(Device::storePageAddress(), c.storeAddress) << c.name;
  }
}

TEST_F(AppSettingsTest, CheckNamesThePlaceAndTheShippedFileIsSound) {
  // The path must open the message, so a mention further on would not pass.
  EXPECT_EQ(checkAppSettings(nlohmann::json::parse(R"({"identifier": 3})")).rfind("/identifier:", 0), 0u);
  EXPECT_EQ(checkAppSettings(nlohmann::json::parse(R"({"storePage": "x"})")).rfind("/storePage:", 0), 0u);

  std::string error;
  const auto shipped = Assets::readJsonFile(fs::path(TP_ASSETS_DIR) / "data" / "app.json", &error);
  ASSERT_TRUE(shipped) << error;
  EXPECT_EQ(checkAppSettings(*shipped), "");
  // Reads the game's real assets instead of the test folder, so the values checked below are the
  // shipped ones.
  Assets assets(TP_ASSETS_DIR);
  loadAppSettings(assets);
  EXPECT_FALSE(Device::appIdentifier().empty());
  // The address carries the identifier percent-encoded, so the encoded form is what is searched
  // for.
  EXPECT_NE(Device::storePageAddress().find(percentEncode(Device::appIdentifier())), std::string::npos);
}

}  // namespace
}  // namespace tp
