#include "app/sim.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/autopilot_shop.h"
#include "app/autopilot_storage.h"
#include "app/autopilot_world.h"
#include "app/sim_customers.h"
#include "app/sim_pace.h"
#include "app/sim_plot.h"
#include "app/sim_report.h"
#include "customers/customer_special.h"
#include "economy/ad_money.h"
#include "fish/collection_book.h"
#include "services/ad_manager.h"
#include "services/file_analytics.h"
#include "services/services.h"

namespace tp {

namespace fs = std::filesystem;

namespace {

// What the run counts from the game's own analytics events: catches and cash spent.
struct Tally {
  int caught = 0;
  int64_t spent = 0;
  std::string firstKind;  // the kind of the first catch of this run
};

// The analytics back end of a balance run: the usual file in the data folder, and a tally of the
// events the report needs. The game sends as always; nothing it does changes.
class TallyAnalytics final : public AnalyticsService {
 public:
  TallyAnalytics(const fs::path& file, Tally& tally) : file_(file), tally_(tally) {}
  void Flush() override { file_.Flush(); }

 protected:
  void Deliver(AnalyticsEvent e) override {
    if (e.kind == AnalyticsEvent::Kind::Design) {
      // "Fish_Catch:<level>:<kind>" and "Money_Spent:<level>:<name>" with the amount
      if (e.name.starts_with("Fish_Catch:")) {
        if (tally_.caught++ == 0) tally_.firstKind = e.name.substr(e.name.rfind(':') + 1);
      } else if (e.name.starts_with("Money_Spent:") && e.value) {
        tally_.spent += std::llround(*e.value);
      }
    }
    switch (e.kind) {  // the file stamps the same game time again: it is still this moment
      case AnalyticsEvent::Kind::Design:
        if (e.value)
          file_.DesignEvent(e.name, *e.value);
        else
          file_.DesignEvent(e.name);
        break;
      case AnalyticsEvent::Kind::Progression:
        file_.ProgressionEvent(e.status, std::move(e.names), e.score);
        break;
      case AnalyticsEvent::Kind::LevelStart:
        file_.LevelStart(e.level);
        break;
      case AnalyticsEvent::Kind::LevelComplete:
        file_.LevelComplete(e.level);
        break;
    }
  }

 private:
  FileAnalytics file_;
  Tally& tally_;
};

bool writeText(const fs::path& file, const std::string& text) {
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    spdlog::error("sim: cannot write {}; check the folder exists and is writable", file.string());
    return false;
  }
  return true;
}

// The run's view of the game, sampled once a simulated second.
class Observer {
 public:
  Observer(SimReport& report, const Tally& tally, double offset)
      : report_(report),
        tally_(tally),
        offset_(offset),
        pace_(report.pace, report.worlds),
        lastLook_(offset) {
    if (!report.series.empty()) {
      const SimSample& last = report.series.back();
      caughtBase_ = last.fishCaught;
      spentBase_ = last.spent;
      paidBase_ = last.customersPaid;
      level_ = last.level;
    }
    firstCatchDone_ = report.has("first_catch");
  }

  // Milestones, the pace and the progress measure; true when something moved on since the last look.
  bool look(double t, const World& world) {
    const PlayerView p = autopilot_world::player();
    const double at = offset_ + t;
    if (p.present) {
      if (p.fishingLevel > level_ && seenPlayer_)
        report_.milestones.push_back({.t = at, .kind = "level", .name = "", .value = p.fishingLevel});
      level_ = p.fishingLevel;
      seenPlayer_ = true;
    }
    if (!firstCatchDone_ && tally_.caught > 0) {
      report_.milestones.push_back({.t = at, .kind = "first_catch", .name = tally_.firstKind, .value = 0});
      firstCatchDone_ = true;
    }
    autopilot_world::areas(areas_);
    bool bought = tally_.spent > lastSpent_;
    autopilot_shop::upgrades(upgrades_);
    for (const autopilot_shop::UpgradeView& u : upgrades_) {
      auto [it, first] = upgradeLevels_.try_emplace(u.key, u.level);
      if (!first && u.level > it->second) {
        report_.milestones.push_back(
            {.t = at, .kind = "upgrade", .name = u.name, .value = u.price, .level = u.level});
        bought = true;
      }
      it->second = u.level;
    }
    lastSpent_ = tally_.spent;
    int leftSum = 0;
    for (const autopilot_world::AreaView& a : areas_) {
      leftSum += a.left;
      auto it = open_.find(a.key);
      if (a.open) {
        if (it == open_.end()) open_.emplace(a.key, a);
      } else if (it != open_.end()) {
        if (a.left <= 0) {
          report_.milestones.push_back({.t = at, .kind = "area_paid", .name = a.name, .value = a.price});
          bought = true;  // also one paid for by an advert, with no cash spent
        }
        open_.erase(it);
      }
    }
    const int served = autopilot_world::buyersServed();
    if (served > lastServed_) paid_ += served - lastServed_;
    lastServed_ = served;  // a new scene starts its tills again from 0
    pace_.look({.t = at,
                .dt = at - lastLook_,
                .scene = world.sceneNumber(),
                .world = world.scene().name,
                .cash = autopilot_world::cash(),
                .spent = tally_.spent,
                .purchase = bought,
                .areas = &areas_});
    lastLook_ = at;

    const std::vector<int64_t> key = {level_,
                                      autopilot_world::cash() + tally_.spent,
                                      tally_.caught,
                                      leftSum,
                                      paid_,
                                      autopilot_world::fishInTanks(),
                                      autopilot_world::unlockedAquariums()};
    const bool moved = key != key_;
    key_ = key;
    return moved;
  }

  // What the cheapest thing not bought is, and why it was not.
  std::string whyNothingBought(const World& world) const {
    return nothingToBuy(areas_, autopilot_world::cash(), world.scene().name,
                        autopilot_shop::cheapestUpgrade(), !upgrades_.empty());
  }

  SimSample sample(double t) const {
    SimSample x{.t = offset_ + t,
                .level = level_,
                .cash = autopilot_world::cash(),
                .spent = spentBase_ + tally_.spent,
                .aquariums = autopilot_world::unlockedAquariums(),
                .fishInTanks = autopilot_world::fishInTanks(),
                .fishCaught = caughtBase_ + tally_.caught,
                .customersPaid = paidBase_ + paid_,
                .storages = {}};
    std::vector<autopilot_storage::StorageView> storages;
    autopilot_storage::storages(storages);
    for (const autopilot_storage::StorageView& s : storages)
      if (s.open) x.storages.emplace_back(s.name, s.fish);
    x.collection = static_cast<int>(CollectionBook::Load(nullptr).size());
    return x;
  }

 private:
  SimReport& report_;
  const Tally& tally_;
  double offset_;
  PaceWatch pace_;
  double lastLook_ = 0;
  int64_t lastSpent_ = 0;
  int caughtBase_ = 0, paidBase_ = 0;
  int64_t spentBase_ = 0;
  int level_ = 0;
  bool seenPlayer_ = false, firstCatchDone_ = false;
  int paid_ = 0, lastServed_ = 0;
  std::map<std::string, autopilot_world::AreaView> open_;
  std::vector<autopilot_world::AreaView> areas_;
  std::vector<autopilot_shop::UpgradeView> upgrades_;
  std::map<std::string, int> upgradeLevels_;  // save key -> level at the last look
  std::vector<int64_t> key_;
};

std::string progressLine(const SimSample& s, double gap, const Autopilot* pilot) {
  return fmt::format(
      "[{:5.1f} min] level {}  cash {}  aquariums {}  caught {}  paid {}  in tanks {}  gap {:.1f} min  | {}",
      s.t / 60, s.level, s.cash, s.aquariums, s.fishCaught, s.customersPaid, s.fishInTanks, gap / 60,
      pilot ? pilot->doing() : std::string("no autopilot"));
}

// The pace of the whole run in one line: what a designer reads first.
std::string paceLine(const SimReport& r) {
  const SimPace& p = r.pace;
  const PurchaseGaps::Gap longest = p.gaps.longest(r.elapsed);
  return fmt::format(
      "pace: {} purchase(s), longest gap {:.1f} min (from {:.1f} min), spent {} of {} earned ({:.0f}%), "
      "idle-rich {:.1f} min",
      p.gaps.purchases(), longest.length() / 60, longest.from / 60, p.spent, p.earned,
      p.earned > 0 ? 100.0 * static_cast<double>(p.spent) / static_cast<double>(p.earned) : 0.0,
      p.idleRich / 60);
}

// Nothing has been bought for `maxGap` minutes (when one is asked for) by `now`.
bool gapTooLong(const SimReport& r, double maxGap, double now) {
  return maxGap > 0 && r.pace.gaps.since(now) >= maxGap * 60;
}

std::string gapMessage(const SimReport& r, double maxGap, const std::string& why) {
  return fmt::format("nothing to buy for {:g} minutes (no purchase since {:.1f} min): {}", maxGap,
                     r.pace.gaps.lastPurchase() / 60, why);
}

// A fresh, private folder for a run without --data-dir.
fs::path makeTempDataDir() {
  std::string pattern = (fs::temp_directory_path() / "tidepool-sim-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return {};
  return pattern;
}

// The report file with the run's time per engine system and per game code ("systems_ms"): wall
// clock, so unlike the rest it differs between runs of the same seed; the resume file leaves it out.
std::string withSystemTimes(const SimReport& report, const nlohmann::json& systems) {
  nlohmann::json doc = report.toJson();
  doc["systems_ms"] = systems;
  return doc.dump(1);
}

}  // namespace

int runSim(RunOptions run, const SimOptions& sim) {
  if (!(sim.minutes > 0)) {
    std::fprintf(stderr, "sim: --minutes must be above 0\n");
    return 2;
  }
  const bool temporary = run.dataDir.empty();
  if (temporary) {
    run.dataDir = makeTempDataDir();
    if (run.dataDir.empty()) {
      std::fprintf(stderr, "sim: cannot make a temporary data folder in %s\n",
                   fs::temp_directory_path().c_str());
      return 2;
    }
  }
  run.headless = true;
  run.autoplay = true;
  run.frames = -1;
  run.frameStats = true;
  const float dt = run.dt > 0 ? run.dt : 1.0f / 60;

  // A folder that already ran: carry on with its report.
  SimReport report;
  const fs::path stateFile = run.dataDir / kSimStateFile;
  if (std::error_code ec; !temporary && fs::exists(stateFile, ec)) {
    std::string error;
    try {
      std::ifstream in(stateFile);
      if (auto r = SimReport::fromJson(nlohmann::json::parse(in), &error)) report = std::move(*r);
    } catch (const nlohmann::json::exception& e) {
      error = e.what();
    }
    if (!error.empty())
      spdlog::warn("sim: {} is not a report ({}); starting a new one; delete it to silence this",
                   stateFile.string(), error);
  }
  ++report.runs;
  report.seed = run.seed;
  report.dt = dt;
  report.result = "running";
  report.stuck.clear();
  report.gap.clear();
  const double offset = report.elapsed;
  const SimAdverts advertsBefore = report.adverts;
  const SimSpecials specialsBefore = report.specials;
  const SimSpecials countsAtStart{.served = Customer_Special::ServedCount(),
                                  .left = Customer_Special::LeftCount(),
                                  .briefcases = ADMoney::Taken("Briefcase"),
                                  .chests = ADMoney::Taken("Chest")};
  // This run's adverts on top of the earlier runs' on the folder.
  auto countAdverts = [&] {
    const AdCounts& c = AdManager::counts();
    SimAdverts& a = report.adverts;
    a.mode = run.ads;
    a.asked = advertsBefore.asked + c.rewardedAsked;
    a.shown = advertsBefore.shown + c.rewardedShown;
    a.rewarded = advertsBefore.rewarded + c.rewarded;
    a.interstitials = advertsBefore.interstitials + c.interstitialsShown;
    a.cash = advertsBefore.cash + c.cashGained;
    SimSpecials& sp = report.specials;
    sp.served = specialsBefore.served + Customer_Special::ServedCount() - countsAtStart.served;
    sp.left = specialsBefore.left + Customer_Special::LeftCount() - countsAtStart.left;
    sp.briefcases = specialsBefore.briefcases + ADMoney::Taken("Briefcase") - countsAtStart.briefcases;
    sp.chests = specialsBefore.chests + ADMoney::Taken("Chest") - countsAtStart.chests;
  };

  int code = 0;
  nlohmann::json systemTimes = nlohmann::json::object();
  // Outlives the session: the game still sends events while its world is taken down.
  Tally tally;
  {
    AppSession session(run);
    std::string error;
    if (!session.start(&error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      if (temporary) fs::remove_all(run.dataDir);
      return 2;
    }
    Services::useAnalytics(std::make_shared<TallyAnalytics>(run.dataDir / "analytics.jsonl", tally));
    if (!temporary) writeText(stateFile, report.toJson().dump(1));  // this run counts even if killed
    const Autopilot* pilot = session.autopilot();
    Observer observer(report, tally, offset);
    CustomerWatch customers;

    const long frames = std::max(1L, std::lround(sim.minutes * 60 / dt));
    const long perSecond = std::max(1L, std::lround(1.0 / dt));
    const long perMinute = std::max(1L, std::lround(60.0 / dt));
    double t = 0, lastProgress = 0;
    for (long f = 1; f <= frames; ++f) {
      session.frame(dt);
      t = static_cast<double>(f) * dt;
      const bool last = f == frames || session.quitRequested();
      if (f % perSecond != 0 && !last) continue;
      if (observer.look(t, session.world())) lastProgress = t;
      customers.look(session.world(), offset + t);
      if (customers.mostStuck() > report.stuckCustomers) {
        report.stuckCustomers = customers.mostStuck();
        if (report.stuckCustomer.empty()) {
          report.stuckCustomer = customers.firstStuck();
          std::printf("a customer is stuck: %s\n", report.stuckCustomer.c_str());
        }
      }
      if (f % perMinute == 0) {
        countAdverts();
        report.series.push_back(observer.sample(t));
        report.elapsed = offset + t;
        // the folder's report first: a run killed right after its line still finds the minute
        if (!temporary) writeText(stateFile, report.toJson().dump(1));
        std::printf("%s\n",
                    progressLine(report.series.back(), report.pace.gaps.since(offset + t), pilot).c_str());
        std::fflush(stdout);
      }
      if (t - lastProgress >= sim.stuckAfter) {
        report.stuck = fmt::format("nothing progressed for {:.0f} simulated minutes; autopilot: {}",
                                   sim.stuckAfter / 60, pilot ? pilot->doing() : std::string("play"));
        std::printf("stuck at %.1f min: %s\n", (offset + t) / 60, report.stuck.c_str());
        code = 3;
        break;
      }
      if (gapTooLong(report, sim.maxGap, offset + t)) {
        report.gap = gapMessage(report, sim.maxGap, observer.whyNothingBought(session.world()));
        std::printf("purchase gap at %.1f min: %s\n", (offset + t) / 60, report.gap.c_str());
        code = 3;
        break;
      }
      if (last) break;
    }
    if (report.series.empty() || report.series.back().t < offset + t - 1e-6)
      report.series.push_back(observer.sample(t));
    report.elapsed = offset + t;
    countAdverts();
    report.result = code != 3 ? "done" : report.gap.empty() ? "stuck" : "gap";
    if (const FrameStats* stats = session.stats()) systemTimes = stats->systemsJson();
    if (!session.quit()) {  // the run's progress did not reach the disk: a failure, whatever else went well
      std::fprintf(stderr, "the balance run ended but its final save failed\n");
      if (code == 0) code = 1;
    }
  }

  // The last events (sent while the world was taken down) reach the file while the folder is
  // still there, and nothing refers to this run's tally any more.
  Services::useAnalytics(nullptr);
  const std::string json = report.toJson().dump(1);
  if (!temporary) writeText(stateFile, json);
  if (!sim.report.empty() && !writeText(sim.report, withSystemTimes(report, systemTimes) + "\n"))
    code = code ? code : 1;
  if (!sim.plot.empty() && !writeText(sim.plot, plotSvg(report))) code = code ? code : 1;
  std::printf("%s\n", paceLine(report).c_str());
  const SimAdverts& ad = report.adverts;
  std::printf(
      "adverts (%s): %d rewarded asked, %d shown, %d rewarded, %d interstitials shown; %lld cash gained "
      "through them\n",
      ad.mode.c_str(), ad.asked, ad.shown, ad.rewarded, ad.interstitials, static_cast<long long>(ad.cash));
  const SimSpecials& sp = report.specials;
  std::printf("special customers: %d served, %d left unpaid; cash offers taken: %d briefcases, %d chests\n",
              sp.served, sp.left, sp.briefcases, sp.chests);
  std::printf("%s after %.1f simulated minutes: level %d, %zu milestones\n", report.result.c_str(),
              report.elapsed / 60, report.series.back().level, report.milestones.size());
  if (temporary) {
    std::error_code ec;
    fs::remove_all(run.dataDir, ec);
  }
  return code;
}

}  // namespace tp
