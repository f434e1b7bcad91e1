// Killing the game at random moments: the real binary plays headless (--autoplay) on one data
// folder and is SIGKILLed at seeded random moments, again and again, restarting after each kill.
// After every kill the store must open and pass SQLite's integrity check, the next start must not
// find it damaged, and the player's progress must never go back past a save the game completed.
// Every kill lands in a running game: each run is given far more frames than it can play before
// its kill comes (hours of play; the kill comes within 1.2 s of wall time), and a run that quit
// before its kill fails the test. The game autosaves every 10 s of play (a fraction of a second
// headless) and after every purchase, so the kills land before, during and after its commits.
// After every fifth kill one short run is left to finish: the quit path saves, and the next kill
// lands on what it left.
//
// Progress, read from the store: the fishing level ("player_Level_") only rises; a bought area's
// remaining price (<WorldKey><guid>"Cash") only falls and its key never goes away; a stocked tank's
// count ("<WorldKey>Aquarium_<Kind>") never goes away (buyers take fish out, so the count itself
// may fall); an upgrade level (its save key) never falls; cash plus what went into the areas and
// the bought upgrade levels plus the golden fish waiting in storages (<WorldKey><guid>, JSON counts
// per kind) never falls, and a storage's key never goes away; play time ("PlayTime_Min_"/"_Sec_")
// only rises, so no older save can come back. Keys that appear later are accepted as they come.
//
// TIDEPOOL_KILLS sets the number of kills (default 50; scripts/kill-soak.sh runs 1,000) and
// TIDEPOOL_KILL_SEED the seed of the kill moments (default 7).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/dvr.h"
#include "platform/time/random.h"
#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;

int envInt(const char* name, int def) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : def;
}

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the store says about the player, in the terms above.
struct Progress {
  int level = 0;
  long long cash = 0;
  double playSeconds = 0;
  std::map<std::string, long long> areasLeft;  // key -> remaining price
  std::map<std::string, long long> tanks;      // key -> fish in the tank
  std::map<std::string, long long> upgrades;   // save key -> bought level
  std::map<std::string, long long> golden;     // storage key -> golden fish waiting in it
};

// Cash one golden fish brings in Sunny Bay (scene 1): BaseValue + ValuePerWorld x 1, as authored.
long long goldenFishValue() {
  static const long long value = [] {
    std::ifstream in(TP_ASSETS_DIR "/templates/Fish_GoldenFish.json");
    const nlohmann::json tpl = nlohmann::json::parse(in);  // kept: the loop reads into it
    for (const auto& c : tpl["components"])
      if (c.value("type", "") == "GoldenFish")
        return c.value("BaseValue", 0LL) + c.value("ValuePerWorld", 0LL);
    return 0LL;
  }();
  return value;
}

// The golden fish (item number 36) of a storage's saved content {"m_keys": [...], "m_values": [...]};
// nullopt for a value that is no storage content.
std::optional<long long> goldenIn(const std::string& text) {
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object() || !j.contains("m_keys") || !j.contains("m_values")) return std::nullopt;
  long long n = 0;
  for (size_t i = 0; i < j["m_keys"].size() && i < j["m_values"].size(); ++i)
    if (j["m_keys"][i] == 36) n += j["m_values"][i].get<long long>();
  return n;
}

nlohmann::json readJson(const fs::path& p);

// The authored price table of every upgrade of every world's panels, by its save key: the levels
// are shared by every world (their prices are authored alike), except the VIP ones, kept per world
// under <WorldKey>"_VIPChance_" and <WorldKey>"_VIPTip".
const std::map<std::string, std::vector<long long>>& upgradeCosts() {
  static const std::map<std::string, std::vector<long long>> costs = [] {
    std::map<std::string, std::vector<long long>> out;
    const std::map<std::string, std::string> keys = {
        {"ShopButton_Capacity", "PlayerCapacity_"},     {"ShopButton_Speed", "PlayerSpeed_"},
        {"ShopButton_NetSpeed", "NetSpeed_"},           {"ShopButton_NSCapacity", "NetStorageCap_"},
        {"ShopButton_WCapcity", "WorkerCapcity_"},      {"ShopButton_WSpeed", "WorkerSpeed"},
        {"ShopButton_WSCapacity", "WorkerStorageCap_"}, {"ShopButton_ShipSpeed", "ShipSpeed_"},
        {"ShopButton_ShipCatch", "ShipCatch_"}};
    for (const auto& file : fs::directory_iterator(TP_ASSETS_DIR "/scenes")) {
      const std::string name = file.path().filename().string();
      if (name.size() < 3 || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
      const std::string world = "World_" + std::to_string(std::stoi(name.substr(0, name.find('_'))));
      std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        // a panel authored as a template (the net's) has its buttons in the template's file
        if (o.contains("template") && o["template"].is_string()) {
          std::ifstream t(TP_ASSETS_DIR "/templates/" + o["template"].get<std::string>() + ".json");
          if (t) walk(nlohmann::json::parse(t));
        }
        for (const auto& c : o.value("components", nlohmann::json::array())) {
          const std::string type = c.value("type", "");
          std::string key;
          if (type == "ShopButton_Dive")
            key = "DiveStyle_" + std::to_string(c.value("DiveStyleIndex", 0));
          else if (type == "ShopButton_VIPChance")
            key = world + "_VIPChance_";
          else if (type == "ShopButton_VIPTip")
            key = world + "_VIPTip";
          else if (auto it = keys.find(type); it != keys.end())
            key = it->second;
          if (!key.empty()) out.emplace(key, c["Costs"].get<std::vector<long long>>());
        }
        for (const auto& ch : o.value("children", nlohmann::json::array())) walk(ch);
      };
      const nlohmann::json scene = readJson(file.path());
      for (const auto& o : scene["objects"]) walk(o);
    }
    return out;
  }();
  return costs;
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Opens a copy of the store as the next start would find it (database and log, without the
// shared-memory index, so SQLite recovers from the log), checks it and reads the progress. The
// data folder itself stays exactly as the kill left it, for the game's own start-up to recover.
std::optional<Progress> inspect(const fs::path& data, const fs::path& scratch, std::string& why) {
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  for (const char* f : {"prefs.sqlite3", "prefs.sqlite3-wal", "prefs.sqlite3-journal"}) {
    if (fs::exists(data / f)) fs::copy_file(data / f, scratch / f);
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((scratch / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
      SQLITE_OK) {
    why = std::string("the store does not open: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return std::nullopt;
  }
  std::string check;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) check += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  }
  sqlite3_finalize(st);
  if (check != "ok") {
    why = "PRAGMA integrity_check: " + check + " / " + sqlite3_errmsg(db);
    sqlite3_close(db);
    return std::nullopt;
  }
  Progress p;
  double minutes = 0, seconds = 0;
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) {
    why = std::string("the prefs table does not read: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return std::nullopt;
  }
  while (sqlite3_step(st) == SQLITE_ROW) {
    const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    const long long v = sqlite3_column_int64(st, 1);
    if (key == "player_Level_")
      p.level = static_cast<int>(v);
    else if (key == "Currency_Cash")
      p.cash = v;
    else if (key == "PlayTime_Min_")
      minutes = static_cast<double>(v);
    else if (key == "PlayTime_Sec_")
      seconds = sqlite3_column_double(st, 1);
    else if (key.rfind("World_", 0) == 0 && key.find("Aquarium_") != std::string::npos)
      p.tanks[key] = v;
    else if (upgradeCosts().count(key))
      p.upgrades[key] = v;
    else if (key.rfind("World_", 0) == 0 && endsWith(key, "Cash") && !endsWith(key, "SavedCash"))
      p.areasLeft[key] = v;  // (the cash stack's pile is earned money, not a payment)
    else if (key.rfind("World_", 0) == 0 && sqlite3_column_type(st, 1) == SQLITE_TEXT)
      if (const std::optional<long long> n =
              goldenIn(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))))
        p.golden[key] = *n;
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  p.playSeconds = minutes * 60 + seconds;
  return p;
}

nlohmann::json readJson(const fs::path& p) {
  std::ifstream in(p);
  return nlohmann::json::parse(in);
}

// The FishLevel a fish template sets, wherever in it (0 when none).
int fishLevelIn(const nlohmann::json& j) {
  if (j.is_object()) {
    if (auto it = j.find("FishLevel"); it != j.end() && it->is_number_integer()) return it->get<int>();
    for (const auto& [k, v] : j.items())
      if (const int l = fishLevelIn(v)) return l;
  } else if (j.is_array()) {
    for (const auto& v : j)
      if (const int l = fishLevelIn(v)) return l;
  }
  return 0;
}

// "@Area_Crab:CashArea" -> "Area_Crab"
std::string refId(const nlohmann::json& ref) {
  std::string s = ref.is_string() ? ref.get<std::string>() : "";
  if (!s.empty() && s[0] == '@') s.erase(0, 1);
  return s.substr(0, s.find_first_of(":/"));
}

// The price of every pay-to-unlock area of every world, by its save key (<WorldKey><guid>"Cash"):
// an area whose key is absent has been paid nothing, so what went into it is its price minus what
// is left. The price is the authored one, or, for the areas a CashAreaABTest prices, the game's
// default table: the tank's fish level's aquarium price, and the world-two door's price.
const std::map<std::string, long long>& areaPrices() {
  static const std::map<std::string, long long> prices = [] {
    std::map<std::string, long long> out;
    for (const auto& file : fs::directory_iterator(TP_ASSETS_DIR "/scenes")) {
      const std::string name = file.path().filename().string();
      if (name.size() < 3 || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
      const std::string world = "World_" + std::to_string(std::stoi(name.substr(0, name.find('_'))));
      const nlohmann::json scene = readJson(file.path());
      std::map<std::string, const nlohmann::json*> byId;
      std::vector<const nlohmann::json*> abTests;
      // pointers into `scene` itself (value() would hand out copies)
      static const nlohmann::json kNone = nlohmann::json::array();
      const auto list = [](const nlohmann::json& o, const char* k) -> const nlohmann::json& {
        return o.contains(k) && o[k].is_array() ? o[k] : kNone;
      };
      std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        if (!o.is_object()) return;
        if (o.contains("id") && o["id"].is_string()) byId[o["id"].get<std::string>()] = &o;
        for (const auto& c : list(o, "components"))
          if (c.is_object() && c.value("type", "") == "CashAreaABTest") abTests.push_back(&c);
        for (const auto& c : list(o, "children")) walk(c);
      };
      for (const auto& o : scene["objects"]) walk(o);
      const auto keyOf = [&](const std::string& id) -> std::string {
        auto it = byId.find(id);
        if (it == byId.end() || !it->second->contains("guid")) return "";
        return world + (*it->second)["guid"].get<std::string>() + "Cash";
      };
      for (const auto& [id, o] : byId)
        if (o->contains("guid") && o->contains("set") && (*o)["set"].contains("CashArea"))
          out[keyOf(id)] = (*o)["set"]["CashArea"].value("CashAmount", 0);
      for (const nlohmann::json* t : abTests) {
        for (const auto& ref : t->value("TargetAquariums", nlohmann::json::array())) {
          auto area = byId.find(refId(ref));
          if (area == byId.end()) continue;
          const nlohmann::json& area_ = *area->second;
          if (!area_.contains("set") || !area_["set"].contains("CashArea")) continue;
          auto tank = byId.find(refId(area_["set"]["CashArea"].value("Target", nlohmann::json())));
          if (tank == byId.end() || !tank->second->contains("set") ||
              !(*tank->second)["set"].contains("Aquarium"))
            continue;
          const std::string kind = (*tank->second)["set"]["Aquarium"].value("FishType", "");
          const int level =
              fishLevelIn(readJson(fs::path(TP_ASSETS_DIR) / "templates" / ("Fish_" + kind + ".json")));
          out[keyOf(area->first)] = tp::DVR::AquariumPrice(level);
        }
        if (t->contains("World2Buy")) out[keyOf(refId((*t)["World2Buy"]))] = tp::DVR::Values().WORLD_TWO_DOOR;
      }
    }
    return out;
  }();
  return prices;
}

long long paidIntoAreas(const Progress& p) {
  long long paid = 0;
  for (const auto& [key, left] : p.areasLeft) {
    auto price = areaPrices().find(key);
    if (price != areaPrices().end()) paid += price->second - left;
  }
  return paid;
}

// Cash that went into the bought upgrade levels: Costs[1] … Costs[level] of each.
long long paidIntoUpgrades(const Progress& p) {
  long long paid = 0;
  for (const auto& [key, level] : p.upgrades) {
    const std::vector<long long>& costs = upgradeCosts().at(key);
    for (long long l = 1; l <= level && l < static_cast<long long>(costs.size()); ++l)
      paid += costs[static_cast<size_t>(l)];
  }
  return paid;
}

long long goldenHeld(const Progress& p) {
  long long n = 0;
  for (const auto& [key, fish] : p.golden) n += fish;
  return n * goldenFishValue();
}

long long spentOrHeld(const Progress& p) {
  return p.cash + paidIntoAreas(p) + paidIntoUpgrades(p) + goldenHeld(p);
}

// Empty when `now` keeps everything `before` had; else what went backwards.
std::string wentBack(const Progress& before, const Progress& now) {
  std::string out;
  if (now.level < before.level)
    out += "fishing level " + std::to_string(before.level) + " -> " + std::to_string(now.level) + "; ";
  for (const auto& [key, left] : before.areasLeft) {
    auto it = now.areasLeft.find(key);
    if (it == now.areasLeft.end()) {
      out += key + " vanished; ";
    } else if (it->second > left) {
      out += key + " remaining price " + std::to_string(left) + " -> " + std::to_string(it->second) + "; ";
    }
  }
  for (const auto& [key, count] : before.tanks) {
    if (!now.tanks.count(key)) out += key + " vanished; ";
  }
  for (const auto& [key, level] : before.upgrades) {
    auto it = now.upgrades.find(key);
    const long long after = it == now.upgrades.end() ? 0 : it->second;
    if (after < level)
      out += key + " upgrade level " + std::to_string(level) + " -> " + std::to_string(after) + "; ";
  }
  for (const auto& [key, fish] : before.golden)
    if (!now.golden.count(key)) out += key + " (a storage's content) vanished; ";
  // an upgrade's price and its level are one commit: the money never goes without the level; a
  // golden fish is in its storage or in the wallet, never in neither
  if (spentOrHeld(now) < spentOrHeld(before))
    out += "cash plus area and upgrade payments plus golden fish waiting " +
           std::to_string(spentOrHeld(before)) + " -> " + std::to_string(spentOrHeld(now)) + " (cash " +
           std::to_string(before.cash) + " -> " + std::to_string(now.cash) + ", areas " +
           std::to_string(paidIntoAreas(before)) + " -> " + std::to_string(paidIntoAreas(now)) +
           ", upgrades " + std::to_string(paidIntoUpgrades(before)) + " -> " +
           std::to_string(paidIntoUpgrades(now)) + ", golden fish " + std::to_string(goldenHeld(before)) +
           " -> " + std::to_string(goldenHeld(now)) + "); ";
  if (now.playSeconds + 1e-3 < before.playSeconds)
    out += "play time " + std::to_string(before.playSeconds) + " s -> " + std::to_string(now.playSeconds) +
           " s (an older save came back); ";
  return out;
}

pid_t startGame(const std::string& args, const fs::path& log) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    execl("/bin/sh", "sh", "-c", (std::string("exec ") + TP_BINARY + " " + args).c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

TEST(RandomKills, ProgressSurvivesEveryKill) {
  const int kills = envInt("TIDEPOOL_KILLS", 50);
  tp::Random::seed(static_cast<uint64_t>(envInt("TIDEPOOL_KILL_SEED", 7)));
  const fs::path root = fs::temp_directory_path() / ("tp_kills_" + std::to_string(::getpid()));
  const fs::path data = root / "data", scratch = root / "check", log = root / "game.log";
  fs::remove_all(root);
  const std::string assets = std::string(TP_SOURCE_DIR) + "/assets";
  const std::string common = "--headless --assets " + assets + " --data-dir " + data.string();

  // a saved game with progress on it, so that every kind of progress has something to lose
  ASSERT_EQ(tp::test::runBinary(TP_BINARY, common + " --frames 200").code, 0);
  for (const char* set : {"player_Level_ int 3", "Currency_Cash int 750", "World_1Aquarium_Koi int 4",
                          "World_1KillTestAreaCash int 120"}) {
    ASSERT_EQ(
        tp::test::runBinary(TP_BINARY, "prefs set " + std::string(set) + " --data-dir " + data.string()).code,
        0);
  }
  std::string why;
  std::optional<Progress> last = inspect(data, scratch, why);
  ASSERT_TRUE(last) << why;
  ASSERT_EQ(last->level, 3);

  int hit = 0;    // kills that landed in a running game
  int saved = 0;  // runs left to finish
  for (int k = 0; k < kills; ++k) {
    const auto delay = std::chrono::milliseconds(tp::Random::range(50, 1200));
    constexpr int kFrames = 60 * 60 * 60 * 3;  // three hours of play: no run gets there before its kill
    const pid_t pid = startGame(
        common + " --autoplay --seed " + std::to_string(k + 1) + " --frames " + std::to_string(kFrames), log);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    const std::string out = readText(log);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "kill " << k << " (" << delay.count() << " ms) did not land in a running game: status " << status
        << "\n"
        << out;
    ++hit;
    // the start of this run found the store the last kill left sound
    ASSERT_EQ(out.find("not a usable preferences file"), std::string::npos) << "kill " << k << "\n" << out;
    ASSERT_EQ(out.find("cannot use"), std::string::npos) << "kill " << k << "\n" << out;

    std::optional<Progress> now = inspect(data, scratch, why);
    ASSERT_TRUE(now) << "after kill " << k << " (" << delay.count() << " ms): " << why;
    const std::string back = wentBack(*last, *now);
    ASSERT_TRUE(back.empty()) << "after kill " << k << " (" << delay.count() << " ms): " << back;
    last = now;

    if (k % 5 == 4) {
      const tp::test::RunResult clean = tp::test::runBinary(TP_BINARY, common + " --autoplay --frames 200");
      ASSERT_EQ(clean.code, 0) << "the run after kill " << k << "\n" << clean.out;
      ASSERT_EQ(clean.out.find("not a usable preferences file"), std::string::npos) << clean.out;
      ASSERT_EQ(clean.out.find("cannot use"), std::string::npos) << clean.out;
      now = inspect(data, scratch, why);
      ASSERT_TRUE(now) << "after the clean run after kill " << k << ": " << why;
      ASSERT_TRUE(wentBack(*last, *now).empty())
          << "the clean run after kill " << k << ": " << wentBack(*last, *now);
      last = now;
      ++saved;
    }
  }
  RecordProperty("kills", kills);
  RecordProperty("kills_that_hit_a_running_game", hit);
  std::printf(
      "%d kills: %d landed in a running game, each followed by a sound store and no progress lost; %d runs "
      "left to finish\n",
      kills, hit, saved);
  for (const auto& e : fs::directory_iterator(data)) {
    EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << e.path();
  }
  fs::remove_all(root);
}

}  // namespace
