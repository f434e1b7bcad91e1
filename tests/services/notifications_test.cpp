// Stored notifications: channels and the schedule live in two local tables of the store, survive a
// restart of the real file, read with plain SQL, and the old JSON record moves into them once.

#include "platform/prefs/prefs_test_support.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "services/stored_notification_service.h"
#include "services_fixture.h"

namespace tp {
namespace {

using test::RawDb;
using test::ServicesTest;
using Svc = StoredNotificationService;

// The later reminder is scheduled first, so a list in insertion order would show up as wrong. The
// third call is refused because its channel was never registered; a channel has to exist before
// anything is scheduled on it.
void scheduleTwo(NotificationService& n) {
  n.registerChannel("rewards", "Rewards", NotificationImportance::High);
  EXPECT_TRUE(n.schedule(2, "Tanks full", "Come back", "fish", {2026, 1, 2, 9, 0, 0}, "rewards"));
  EXPECT_TRUE(n.schedule(1, "Gift", "Ready", "", {2026, 1, 1, 20, 0, 0}, "rewards"));
  EXPECT_FALSE(n.schedule(3, "Lost", "", "", {2026, 1, 1, 1, 0, 0}, "nowhere"));
}

TEST_F(ServicesTest, NotificationScheduleIsKeptInTheStore) {
  // The service is a temporary that is gone after this statement, so whatever is read below can
  // only come from the store.
  scheduleTwo(*std::make_unique<Svc>());
  EXPECT_EQ(tw.prefs().readTable(Svc::kChannelTable),
            (std::vector<TableRow>{{std::string("rewards"), std::string("Rewards"), std::string("high")}}));
  ASSERT_EQ(tw.prefs().readTable(Svc::kScheduleTable).size(), 2u);

  Svc after;  // the next run
  auto list = after.list();
  ASSERT_EQ(list.size(), 2u);
  // Id 1 fires on 1 January at 20:00 and id 2 on 2 January at 09:00, so id 1 leads although it was
  // scheduled second.
  EXPECT_EQ(list[0].id, 1);
  EXPECT_EQ(list[1].title, "Tanks full");
  EXPECT_EQ(list[1].icon, "fish");
  EXPECT_EQ(list[1].fireAt, (LocalDateTime{2026, 1, 2, 9, 0, 0}));
  // Fresh services do the checking, so the cancel must have reached the tables and not just this
  // object's memory.
  after.cancelAll();
  EXPECT_TRUE(Svc{}.list().empty());
  EXPECT_EQ(Svc{}.channels().size(), 1u);  // channels survive a cancel
}

TEST_F(ServicesTest, NotificationScheduleSurvivesReopeningTheFileAndReadsAsPlainSql) {
  // A real file replaces the fixture's store here. Services read whichever store Prefs points to,
  // so each switch has to come before the service is made.
  auto store = SqlitePrefStore::open(dir);
  Prefs::use(store.get());
  scheduleTwo(*std::make_unique<Svc>());
  // Save, then close, so that the raw connection below sees the finished file. Until the next
  // Prefs::use no service may be made, as the store Prefs was given is gone.
  ASSERT_TRUE(store->save());
  store.reset();
  {
    RawDb raw(dir / SqlitePrefStore::kFileName);
    // Fire times are stored as year-first text with fixed widths, so sorting the text also sorts
    // by time. The empty icon shows as nothing between two bars.
    EXPECT_EQ(
        raw.rows("SELECT id, title, text, icon, fire_at, channel FROM local_notifications ORDER BY fire_at"),
        (std::vector<std::string>{"1|Gift|Ready||2026-01-01 20:00:00|rewards",
                                  "2|Tanks full|Come back|fish|2026-01-02 09:00:00|rewards"}));
    EXPECT_EQ(raw.one("SELECT id || '|' || name || '|' || importance FROM local_notification_channels"),
              "rewards|Rewards|high");
  }
  std::string message;
  // Opening reports through the message, so an empty one means the store raised nothing about the
  // two tables.
  store = SqlitePrefStore::open(dir, &message);
  Prefs::use(store.get());
  EXPECT_EQ(message, "") << "the notification tables are the game's own";
  const auto list = Svc{}.list();
  // The fixture's store is put back before the assertions: a failing ASSERT leaves the test at
  // once and destroys the local store. The list is already a copy.
  Prefs::use(&tw.prefs());
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].text, "Come back");
  EXPECT_EQ(list[1].fireAt, (LocalDateTime{2026, 1, 2, 9, 0, 0}));
}

TEST_F(ServicesTest, OldNotificationRecordMovesIntoTheTablesOnce) {
  struct Case {
    const char* name;
    const char* json;
    bool tablesFirst;  // the tables already hold a schedule: they win
    std::vector<int> expectIds;
    // A part of the log text that no other case expects, so a message left from an earlier case
    // cannot satisfy a later one.
    const char* expectLog;
  };
  // In the first case id 5 fires before id 4, so the result follows fire time, not id. The bad ids
  // must drop the entry, not be bent to fit: 4294967296 is 2^32, which cut to 32 bits would be id
  // 0, and 2.5 would become 2.
  const std::vector<Case> cases = {
      {"moved",
       R"({"channels": [{"id": "c", "name": "C", "importance": "low"}], "scheduled": [
           {"id": 5, "title": "t", "text": "x", "fireAt": "2026-01-01 01:00:00", "channel": "c"},
           {"id": 4, "title": "u", "text": "y", "icon": "shell", "fireAt": "2026-01-03 01:00:00", "channel": "c"}]})",
       false,
       {5, 4},
       "moved 1 channel(s) and 2 notification(s)"},
      {"damaged", R"({"channels": 3})", false, {}, "\"Notifications\" is not a notification record"},
      // ids the old record never wrote: a real far beyond an int (once undefined behaviour), a
      // whole number beyond 32 bits, a fraction
      {"id a huge real",
       R"({"channels": [{"id": "c", "name": "C"}], "scheduled": [
           {"id": 9.9997e48, "title": "t", "text": "x", "fireAt": "2026-01-01 01:00:00", "channel": "c"}]})",
       false,
       {},
       "id 9.9997e+48 is not a whole number"},
      {"id beyond 32 bits",
       R"({"channels": [{"id": "c", "name": "C"}], "scheduled": [
           {"id": 4294967296, "title": "t", "text": "x", "fireAt": "2026-01-01 01:00:00", "channel": "c"}]})",
       false,
       {},
       "id 4294967296 is not a 32-bit integer"},
      {"id a fraction",
       R"({"channels": [{"id": "c", "name": "C"}], "scheduled": [
           {"id": 2.5, "title": "t", "text": "x", "fireAt": "2026-01-01 01:00:00", "channel": "c"}]})",
       false,
       {},
       "id 2.5 is not a whole number"},
      {"tables already there", R"({"channels": [], "scheduled": []})", true, {9}, "tables already hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one store, so keys and both tables are emptied first; rows left by one case
    // would count as "tables already there" in the next.
    tw.prefs().deleteAll();
    tw.prefs().replaceTable(Svc::kChannelTable, {});
    tw.prefs().replaceTable(Svc::kScheduleTable, {});
    // This comes before the old key is set, so the service made here finds nothing to move and the
    // tables are filled first.
    if (c.tablesFirst) {
      Svc n;
      n.registerChannel("c", "C", NotificationImportance::Low);
      n.schedule(9, "kept", "", "", {2026, 2, 1, 0, 0, 0}, "c");
    }
    tw.prefs().setString(Svc::kLegacyKey, c.json);
    std::vector<int> ids;
    for (const auto& n : Svc{}.list()) ids.push_back(n.id);
    EXPECT_EQ(ids, c.expectIds);
    // The key must go for damaged and ignored records too, or every later start would read and
    // report them again.
    EXPECT_FALSE(tw.prefs().hasKey(Svc::kLegacyKey)) << "the old key goes once it is read";
    EXPECT_EQ(tw.prefs().readTable(Svc::kScheduleTable).size(), c.expectIds.size());
    EXPECT_NE(logged().find(c.expectLog), std::string::npos) << logged();
  }
}

TEST_F(ServicesTest, DamagedNotificationRowsAreSkippedAndNamed) {
  {
    // The inner scope closes the store before the file is edited by hand, and Prefs is pointed
    // back at the fixture's store before this one dies.
    auto store = SqlitePrefStore::open(dir);
    Prefs::use(store.get());
    scheduleTwo(*std::make_unique<Svc>());
    ASSERT_TRUE(store->save());
    Prefs::use(&tw.prefs());
  }
  {
    // As a person editing the file with the sqlite3 tool might leave it.
    RawDb raw(dir / SqlitePrefStore::kFileName);
    // An unknown importance is mild: the channel stays, with the default importance. A NULL name
    // drops the channel, and that in turn drops reminder 12, which uses it.
    raw.mustExec(
        "INSERT INTO local_notification_channels VALUES('odd', 'Odd', 'loud'), ('blank', NULL, 'low')");
    // 1099511627776 is 2^40, which SQLite stores happily but an int cannot hold. Only id 13 is
    // sound, since its channel "odd" survives.
    raw.mustExec(
        "INSERT INTO local_notifications VALUES"
        "(1099511627776, 'huge id', '', '', '2026-01-01 00:00:00', 'rewards'),"
        "(10, 'bad time', '', '', 'tomorrow', 'rewards'),"
        "(11, NULL, '', '', '2026-01-01 00:00:00', 'rewards'),"
        "(12, 'no channel', '', '', '2026-01-01 00:00:00', 'blank'),"
        "(13, 'odd one', '', '', '2026-01-05 00:00:00', 'odd')");
  }
  auto store = SqlitePrefStore::open(dir);
  Prefs::use(store.get());
  Svc n;
  std::vector<int> ids;
  for (const auto& s : n.list()) ids.push_back(s.id);
  // Both lists are taken while Prefs still points at the edited file; the switch back follows
  // before any assertion can leave the test.
  const auto channels = n.channels();
  Prefs::use(&tw.prefs());
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 13})) << logged();
  ASSERT_EQ(channels.size(), 2u);
  EXPECT_EQ(channels[0].id, "odd");
  EXPECT_EQ(channels[0].importance, NotificationImportance::Default);
  // Row numbers count from 1 in id order, not in the order of insertion: "blank" sorts before
  // "odd" and "rewards", so it is row 1, and after 1, 2, 10, 11, 12 and 13 the huge id is row 7.
  for (const char* named :
       {"table local_notification_channels, row 1 (id \"blank\"): name is NULL", "importance \"loud\"",
        "table local_notifications, row 7 (id 1099511627776)", "(id 10): fire_at \"tomorrow\"",
        "(id 11): title is NULL", "(id 12): channel \"blank\""}) {
    EXPECT_NE(logged().find(named), std::string::npos) << "no message names " << named << ":\n" << logged();
  }
}

}  // namespace
}  // namespace tp
