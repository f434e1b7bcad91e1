/*
 * Converts reports to JSON and back, the two directions mirroring each other key by key. Writing
 * rounds times and leaves out several empty fields; reading insists on the core keys and falls
 * back to defaults for the optional ones, so older documents still load. The nested parts convert
 * themselves and are called from the report's own pair of methods. A key renamed on one side must
 * be renamed on the other, or an optional value silently reads back as its default.
 */
#include "app/sim_report.h"

#include <algorithm>
#include <cmath>

namespace tp {

namespace {

// Rounds to three decimals, for seconds and minutes alike: 12.34567 becomes 12.346. A report read
// back therefore holds the rounded times.
double ms(double t) {
  return std::round(t * 1000) / 1000;
}

}  // namespace

bool SimReport::has(const std::string& kind) const {
  return std::any_of(milestones.begin(), milestones.end(),
                     [&](const SimMilestone& m) { return m.kind == kind; });
}

nlohmann::json SimReport::toJson() const {
  nlohmann::json m = nlohmann::json::array(), s = nlohmann::json::array();
  for (const SimMilestone& x : milestones) {
    // The minute is there for readers of the file; fromJson takes the time from "t" alone.
    nlohmann::json j = {{"t", ms(x.t)}, {"minute", ms(x.t / 60)}, {"kind", x.kind}};
    if (!x.name.empty()) j["name"] = x.name;
    // The milestone's value is stored under a key that depends on its kind, and fromJson picks the
    // key by the same test. For an upgrade "level" holds the separate level field, not the value.
    if (x.kind == "area_paid") j["price"] = x.value;
    if (x.kind == "level") j["level"] = x.value;
    if (x.kind == "upgrade") {
      j["price"] = x.value;
      j["level"] = x.level;
    }
    m.push_back(std::move(j));
  }
  for (const SimSample& x : series) {
    nlohmann::json j = {{"t", ms(x.t)},
                        {"level", x.level},
                        {"cash", x.cash},
                        {"spent", x.spent},
                        {"aquariums", x.aquariums},
                        {"fish_in_tanks", x.fishInTanks},
                        {"fish_caught", x.fishCaught},
                        {"customers_paid", x.customersPaid},
                        {"collection", x.collection}};
    // A JSON object holds one entry per name, so a repeated storage name would keep just its last
    // count. The library sorts keys, so storages read back in name order.
    if (!x.storages.empty()) {
      nlohmann::json st = nlohmann::json::object();
      for (const auto& [name, fish] : x.storages) st[name] = fish;
      j["storages"] = std::move(st);
    }
    s.push_back(std::move(j));
  }
  // Seven decimals turn a frame of 1/60 s into 0.0166667 instead of the float's long expansion.
  nlohmann::json doc = {{"seed", seed},           {"dt", std::round(static_cast<double>(dt) * 1e7) / 1e7},
                        {"elapsed", ms(elapsed)}, {"minutes", ms(elapsed / 60)},
                        {"runs", runs},           {"result", result},
                        {"milestones", m},        {"series", s}};
  // Empty explanations are left out, and fromJson turns the missing keys back into empty strings.
  if (!stuck.empty()) doc["stuck"] = stuck;
  if (!gap.empty()) doc["gap"] = gap;
  doc["stuck_customers"] = stuckCustomers;
  if (!stuckCustomer.empty()) doc["stuck_customer"] = stuckCustomer;
  doc["pace"] = pace.toJson(elapsed);
  nlohmann::json w = nlohmann::json::array();
  // Each world is closed off at its own clock, unlike the overall pace, which uses the run's
  // elapsed time.
  for (const SimPace& p : worlds) w.push_back(p.toJson(p.time));
  doc["worlds"] = std::move(w);
  doc["adverts"] = adverts.toJson();
  doc["specials"] = specials.toJson();
  return doc;
}

nlohmann::json SimAdverts::toJson() const {
  // Every entry is a pair starting with a string, which makes the library build an object rather
  // than an array.
  return {{"mode", mode},
          {"rewarded_asked", asked},
          {"rewarded_shown", shown},
          {"rewarded", rewarded},
          {"interstitials_shown", interstitials},
          {"cash_gained", cash}};
}

nlohmann::json SimSpecials::toJson() const {
  return {{"special_customers_served", served},
          {"special_customers_left", left},
          {"briefcases_taken", briefcases},
          {"chests_taken", chests}};
}

SimSpecials SimSpecials::fromJson(const nlohmann::json& j) {
  SimSpecials s;
  s.served = j.value("special_customers_served", 0);
  s.left = j.value("special_customers_left", 0);
  s.briefcases = j.value("briefcases_taken", 0);
  s.chests = j.value("chests_taken", 0);
  return s;
}

SimAdverts SimAdverts::fromJson(const nlohmann::json& j) {
  SimAdverts a;
  a.mode = j.value("mode", "none");
  a.asked = j.value("rewarded_asked", 0);
  a.shown = j.value("rewarded_shown", 0);
  a.rewarded = j.value("rewarded", 0);
  a.interstitials = j.value("interstitials_shown", 0);
  // The default's type decides the type read, so a plain 0 would squeeze the cash through an int.
  a.cash = j.value("cash_gained", int64_t{0});
  return a;
}

std::optional<SimReport> SimReport::fromJson(const nlohmann::json& doc, std::string* error) {
  // at() throws on a missing key, and a value of the wrong type throws too, so one handler covers
  // the whole document and a half-filled report is never returned.
  try {
    SimReport r;
    r.seed = doc.at("seed").get<uint64_t>();
    r.dt = doc.at("dt").get<float>();
    r.elapsed = doc.at("elapsed").get<double>();
    r.runs = doc.at("runs").get<int>();
    r.result = doc.at("result").get<std::string>();
    r.stuck = doc.value("stuck", "");
    r.stuckCustomers = doc.value("stuck_customers", 0);
    r.stuckCustomer = doc.value("stuck_customer", "");
    r.gap = doc.value("gap", "");
    // reports of runs from before the pace was kept start it afresh
    if (doc.contains("pace")) r.pace = SimPace::fromJson(doc.at("pace"));
    if (doc.contains("adverts")) r.adverts = SimAdverts::fromJson(doc.at("adverts"));
    if (doc.contains("specials")) r.specials = SimSpecials::fromJson(doc.at("specials"));
    // A missing list reads as an empty array, leaving no worlds.
    for (const auto& j : doc.value("worlds", nlohmann::json::array()))
      r.worlds.push_back(SimPace::fromJson(j));
    for (const auto& j : doc.at("milestones")) {
      SimMilestone m{.t = j.at("t").get<double>(),
                     .kind = j.at("kind").get<std::string>(),
                     .name = j.value("name", ""),
                     .value = 0};
      // A kind without a price, such as a first catch, ends up with value 0.
      m.value = j.value(m.kind == "level" ? "level" : "price", 0);
      if (m.kind == "upgrade") m.level = j.value("level", 0);
      r.milestones.push_back(std::move(m));
    }
    for (const auto& j : doc.at("series")) {
      r.series.push_back({.t = j.at("t").get<double>(),
                          .level = j.at("level").get<int>(),
                          .cash = j.at("cash").get<int64_t>(),
                          .spent = j.at("spent").get<int64_t>(),
                          .aquariums = j.at("aquariums").get<int>(),
                          .fishInTanks = j.at("fish_in_tanks").get<int>(),
                          .fishCaught = j.at("fish_caught").get<int>(),
                          .customersPaid = j.at("customers_paid").get<int>(),
                          .storages = {}});
      r.series.back().collection = j.value("collection", 0);  // reports from before it have none
      // reports from before the storages have none
      if (const auto st = j.find("storages"); st != j.end())
        for (const auto& [name, fish] : st->items())
          r.series.back().storages.emplace_back(name, fish.get<int>());
    }
    return r;
  } catch (const nlohmann::json::exception& e) {
    // The library's message describes the failure. The caller may pass null to ignore it, and on
    // success the string is left untouched.
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace tp
