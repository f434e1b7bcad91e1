// Remote configuration: values from a file, every kind of broken file rejected whole with a
// message naming the file and the place, and the initialised event on the first frame.

#include <fstream>

#include "core/dvr.h"
#include "services/file_remote_config.h"
#include "services_fixture.h"

namespace tp {
namespace {

using test::ServicesTest;

TEST_F(ServicesTest, RemoteFileValuesReachTheBalanceTable) {
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // services read it.
  std::ofstream(dir / "remote_config.json")
      << R"({"I_KOI_PRICE": 700, "I_AQUARIUM_PRICE_FIVE": 9000, "Other": -3})";
  std::string error;
  LocalServicesOptions options;
  options.dataDir = dir;
  ASSERT_TRUE(useLocalServices(options, &error)) << error;
  EXPECT_EQ(Services::remoteConfig().GetLong("Other", 0), -3);
  EXPECT_EQ(Services::remoteConfig().GetLong("I_NOPE", 42), 42);
  // The remote key is the field's name with "I_" in front. Aquarium 6 has no key in the file, so
  // its built-in price of 750 stands.
  EXPECT_EQ(DVR::Values().KOI_PRICE, 700);
  EXPECT_EQ(DVR::AquariumPrice(5), 9000);
  EXPECT_EQ(DVR::AquariumPrice(6), 750);
}

TEST_F(ServicesTest, BrokenRemoteFilesGiveNoValuesAndSayWhere) {
  struct Case {
    const char* what;
    const char* text;
    const char* place;
  };
  // The text case puts a good I_CARP_PRICE before the bad entry: if the good part were kept, the
  // lookup below would give 1, not the fallback 380. 18446744073709551615 is 2^64 - 1, too large
  // for a signed 64-bit number.
  const Case cases[] = {
      {"not JSON", "{\"I_KOI_PRICE\": 70", "remote_config.json:1:"},
      {"not an object", "[1, 2]", "remote_config.json: /: expected an object"},
      {"a text value", R"({"I_CARP_PRICE": 1, "I_KOI_PRICE": "700"})",
       "remote_config.json: /I_KOI_PRICE: expected a whole number"},
      {"a fraction", R"({"I_KOI_PRICE": 7.5})", "/I_KOI_PRICE: expected a whole number"},
      {"past 64 bits", R"({"I_KOI_PRICE": 18446744073709551615})", "/I_KOI_PRICE: expected a whole number"},
      {"null", R"({"I_KOI_PRICE": null})", "/I_KOI_PRICE"},
  };
  for (const Case& c : cases) {
    // Several cases expect the same text, so the log is emptied or an earlier message would pass
    // for this one.
    log->last_formatted().clear();
    const auto file = dir / "remote_config.json";
    std::ofstream(file) << c.text;
    FileRemoteConfig rc(file);
    EXPECT_FALSE(rc.Loaded()) << c.what;
    EXPECT_EQ(rc.Count(), 0u) << c.what;
    EXPECT_EQ(rc.GetLong("I_CARP_PRICE", 380), 380) << c.what;
    EXPECT_NE(logged().find(c.place), std::string::npos) << c.what << ": " << logged();
  }
}

TEST_F(ServicesTest, MissingRemoteFileIsQuietUnlessNamed) {
  // Having no file at the default place is normal and logs nothing. The true passed below marks a
  // file that was asked for by name, whose absence must be reported. The quiet check has to come
  // first, while the log is still empty.
  FileRemoteConfig quiet(dir / "remote_config.json");
  EXPECT_EQ(quiet.Count(), 0u);
  EXPECT_EQ(logged(), "");
  FileRemoteConfig named(dir / "mine.json", true);
  EXPECT_NE(logged().find("mine.json: remote config file not found"), std::string::npos);
}

TEST_F(ServicesTest, RemoteConfigInitialisesOnTheFirstFrame) {
  auto rc = std::make_shared<FileRemoteConfig>(dir / "remote_config.json");
  Services::useRemoteConfig(rc);
  int fired = 0;
  // The listener is added before the first step, which is when the event fires. No file exists
  // here, so initialising does not depend on one, and the five further frames must not fire it
  // again.
  rc->OnInitialised.add(this, [&] { ++fired; });
  EXPECT_FALSE(rc->IsInitialised());
  tw.step();
  EXPECT_TRUE(rc->IsInitialised());
  tw.step(5);
  EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace tp
