// Device services: the store page address (never run, whatever the identifier holds), vibration
// and toast records, toasts queueing and expiring on game time, and the build's version.

#include <gtest/gtest.h>

#include "platform/device/device.h"
#include "platform/time/time.h"

namespace tp {
namespace {

// Makes requests through Device's static calls and reads back the addresses, vibration records and
// toasts they leave. Device and Time hold state shared between tests, so the fixture resets both
// before a test and Device again after it. Tests set Time::time by hand, because vibration stamps
// and toast expiry follow that clock; asking for the current toast after moving it gives the
// answer for the new time.
class DeviceTest : public ::testing::Test {
 protected:
  DeviceTest() {
    Time::reset();
    Device::reset();
  }
  ~DeviceTest() override { Device::reset(); }
};

TEST_F(DeviceTest, StorePageAddressCarriesTheIdentifierPercentEncoded) {
  struct Case {
    const char* identifier;
    const char* expected;
  };
  // Letters, digits, '.', '-' and '~' pass through; the other bytes in these rows become % and two
  // upper-case hex digits. Encoding works byte by byte, so the two-byte UTF-8 letter in the last
  // row gives %C3%A4, and a % already present becomes %25.
  const Case cases[] = {
      {"com.tidepool.game", "https://store.example/app/com.tidepool.game"},
      {"a b\"c'd", "https://store.example/app/a%20b%22c%27d"},
      {"x; rm -rf ~ && $(reboot) `id` | cat > /tmp/f",
       "https://store.example/app/"
       "x%3B%20rm%20-rf%20~%20%26%26%20%24%28reboot%29%20%60id%60%20%7C%20cat%20%3E%20%2Ftmp%2Ff"},
      {"app?x=1#frag%41", "https://store.example/app/app%3Fx%3D1%23frag%2541"},
      {"k\xc3\xa4se\n", "https://store.example/app/k%C3%A4se%0A"},
  };
  for (const auto& c : cases) {
    Device::setAppIdentifier(c.identifier);
    EXPECT_EQ(Device::storePageAddress(), c.expected) << c.identifier;
  }
  Device::openStorePage();
  ASSERT_EQ(Device::storePageRequests().size(), 1u);
  // The loop left the last row's identifier set, so the request must record that row's address.
  EXPECT_EQ(Device::storePageRequests()[0], cases[4].expected);
}

TEST_F(DeviceTest, StorePageTemplateNeedsAPlaceForTheIdentifier) {
  EXPECT_TRUE(Device::setStorePageTemplate("https://shop.example/{id}/reviews?app={id}"));
  Device::setAppIdentifier("a&b");
  EXPECT_EQ(Device::storePageAddress(), "https://shop.example/a%26b/reviews?app=a%26b");
  EXPECT_FALSE(Device::setStorePageTemplate("https://shop.example/"));
  EXPECT_EQ(Device::storePageTemplate(), "https://shop.example/{id}/reviews?app={id}");
  Device::setAppIdentifier("");  // ignored: an address needs an identifier
  EXPECT_EQ(Device::appIdentifier(), "a&b");
}

TEST_F(DeviceTest, VibrationsAreRecordedClampedAndHandedToTheShake) {
  std::vector<int> shakes;
  Device::setVibrateHandler([&](int ms) { shakes.push_back(ms); });
  Time::time = 1.5;
  Device::vibrate(40);
  Device::vibrate(0);
  Device::vibrate(60000);
  // 0 is raised to 1 and 60000 cut to 5000 before the handler sees them.
  EXPECT_EQ(shakes, (std::vector<int>{40, 1, 5000}));
  ASSERT_EQ(Device::vibrations().size(), 3u);
  EXPECT_EQ(Device::vibrations()[0].milliseconds, 40);
  EXPECT_DOUBLE_EQ(Device::vibrations()[0].time, 1.5);
  // a long session keeps only the latest requests
  for (int i = 0; i < 1000; ++i) Device::vibrate(100 + i);
  ASSERT_EQ(Device::vibrations().size(), Device::kMaxRecords);
  EXPECT_EQ(Device::vibrations().back().milliseconds, 1099);
  // The loop asks for 100 to 1099, so the newest kMaxRecords values start at 1100 - kMaxRecords.
  EXPECT_EQ(Device::vibrations().front().milliseconds, 1100 - static_cast<int>(Device::kMaxRecords));
}

TEST_F(DeviceTest, ToastsComeUpInTurnAndExpireOnGameTime) {
  Time::time = 10;
  Device::showToast("Tank full");
  Device::showToast("New fish!");
  ASSERT_EQ(Device::toasts().size(), 2u);
  EXPECT_EQ(Device::currentToast()->text, "Tank full");
  EXPECT_DOUBLE_EQ(Device::toasts()[1].shownAt, 10 + Device::kToastSeconds);  // waits for the first

  Time::time = 12.4;
  EXPECT_EQ(Device::currentToast()->text, "Tank full");
  // The end time itself counts as expired: 10 + 2.5 = 12.5 already belongs to the second toast,
  // which lasts until 15.0.
  Time::time = 12.5;
  EXPECT_EQ(Device::currentToast()->text, "New fish!");
  EXPECT_EQ(Device::toasts().size(), 1u);
  Time::time = 15.0;
  EXPECT_EQ(Device::currentToast(), nullptr);
  EXPECT_TRUE(Device::toasts().empty());
  EXPECT_EQ(Device::toastLog(), (std::vector<std::string>{"Tank full", "New fish!"}));
}

TEST_F(DeviceTest, RepeatingTheLastToastKeepsItUpInsteadOfStacking) {
  Time::time = 0;
  Device::showToast("Not enough cash");
  Time::time = 2;
  Device::showToast("Not enough cash");
  ASSERT_EQ(Device::toasts().size(), 1u);
  Time::time = 4.4;  // 2.5 s after the second tap
  EXPECT_NE(Device::currentToast(), nullptr);
  // The repeat at 2 restarted the 2.5 s, moving the end from 2.5 to 4.5.
  Time::time = 4.5;
  EXPECT_EQ(Device::currentToast(), nullptr);
  // The log counts both calls although they shared one queue entry.
  EXPECT_EQ(Device::toastLog().size(), 2u);
}

TEST_F(DeviceTest, VersionIsTheBuildsProjectVersion) {
  EXPECT_EQ(Device::version(), TP_EXPECTED_VERSION);
}

}  // namespace
}  // namespace tp
