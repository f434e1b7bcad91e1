#include "app/sim_report.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace tp {

namespace {

double ms(double t) { return std::round(t * 1000) / 1000; }

// A round step for about `n` ticks over [0, top].
double niceStep(double top, int n) {
  const double raw = std::max(top, 1.0) / n;
  const double mag = std::pow(10, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (raw <= m * mag) return m * mag;
  return 10 * mag;
}

std::string escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

bool SimReport::has(const std::string& kind) const {
  return std::any_of(milestones.begin(), milestones.end(), [&](const SimMilestone& m) { return m.kind == kind; });
}

nlohmann::json SimReport::toJson() const {
  nlohmann::json m = nlohmann::json::array(), s = nlohmann::json::array();
  for (const SimMilestone& x : milestones) {
    nlohmann::json j = {{"t", ms(x.t)}, {"minute", ms(x.t / 60)}, {"kind", x.kind}};
    if (!x.name.empty()) j["name"] = x.name;
    if (x.kind == "area_paid") j["price"] = x.value;
    if (x.kind == "level") j["level"] = x.value;
    m.push_back(std::move(j));
  }
  for (const SimSample& x : series)
    s.push_back({{"t", ms(x.t)},
                 {"level", x.level},
                 {"cash", x.cash},
                 {"spent", x.spent},
                 {"aquariums", x.aquariums},
                 {"fish_in_tanks", x.fishInTanks},
                 {"fish_caught", x.fishCaught},
                 {"customers_paid", x.customersPaid}});
  nlohmann::json doc = {{"seed", seed},     {"dt", std::round(static_cast<double>(dt) * 1e7) / 1e7},           {"elapsed", ms(elapsed)},
                        {"minutes", ms(elapsed / 60)},              {"runs", runs},
                        {"result", result}, {"milestones", m},    {"series", s}};
  if (!stuck.empty()) doc["stuck"] = stuck;
  doc["stuck_customers"] = stuckCustomers;
  if (!stuckCustomer.empty()) doc["stuck_customer"] = stuckCustomer;
  return doc;
}

std::optional<SimReport> SimReport::fromJson(const nlohmann::json& doc, std::string* error) {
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
    for (const auto& j : doc.at("milestones")) {
      SimMilestone m{.t = j.at("t").get<double>(), .kind = j.at("kind").get<std::string>(),
                     .name = j.value("name", ""), .value = 0};
      m.value = j.value(m.kind == "level" ? "level" : "price", 0);
      r.milestones.push_back(std::move(m));
    }
    for (const auto& j : doc.at("series"))
      r.series.push_back({.t = j.at("t").get<double>(),
                          .level = j.at("level").get<int>(),
                          .cash = j.at("cash").get<int>(),
                          .spent = j.at("spent").get<int>(),
                          .aquariums = j.at("aquariums").get<int>(),
                          .fishInTanks = j.at("fish_in_tanks").get<int>(),
                          .fishCaught = j.at("fish_caught").get<int>(),
                          .customersPaid = j.at("customers_paid").get<int>()});
    return r;
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::string plotSvg(const SimReport& r) {
  constexpr double W = 960, H = 520, left = 70, right = 60, top = 64, bottom = 150;
  const double pw = W - left - right, ph = H - top - bottom;
  const double tEnd = std::max({r.elapsed, r.series.empty() ? 0.0 : r.series.back().t, 60.0});
  int maxCash = 1, maxLevel = 1;
  for (const SimSample& s : r.series) {
    maxCash = std::max(maxCash, s.cash);
    maxLevel = std::max(maxLevel, s.level);
  }
  const double cashStep = niceStep(maxCash, 5);
  const double cashTop = std::ceil(maxCash / cashStep) * cashStep;
  const double levelTop = maxLevel + 1;
  const double minutes = tEnd / 60;
  const double minuteStep = niceStep(minutes, 10);
  auto x = [&](double t) { return left + pw * t / tEnd; };
  auto yCash = [&](double c) { return top + ph * (1 - c / cashTop); };
  auto yLevel = [&](double l) { return top + ph * (1 - l / levelTop); };

  std::string o = fmt::format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
      "font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n"
      "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
      "<text x=\"{2}\" y=\"22\" font-size=\"16\" font-weight=\"bold\">Balance run: cash and fishing level over "
      "{3:.1f} simulated minutes (seed {4}, {5} run(s))</text>\n"
      "<text x=\"{2}\" y=\"39\" font-size=\"11\" fill=\"#555\">{6}</text>\n",
      W, H, left, minutes, r.seed, r.runs, escape(r.result + (r.stuck.empty() ? "" : ": " + r.stuck)));
  // grid and axes
  for (double c = 0; c <= cashTop + 1e-9; c += cashStep)
    o += fmt::format(
        "<line x1=\"{0}\" y1=\"{1:.1f}\" x2=\"{2}\" y2=\"{1:.1f}\" stroke=\"#e4e4e4\"/>"
        "<text x=\"{3}\" y=\"{4:.1f}\" text-anchor=\"end\" fill=\"#1f5fbf\">{5}</text>\n",
        left, yCash(c), left + pw, left - 6, yCash(c) + 4, static_cast<long>(c));
  for (int l = 0; l <= levelTop; ++l)
    o += fmt::format("<text x=\"{}\" y=\"{:.1f}\" fill=\"#d9641e\">{}</text>\n", left + pw + 6, yLevel(l) + 4, l);
  for (double m = 0; m <= minutes + 1e-9; m += minuteStep)
    o += fmt::format(
        "<line x1=\"{0:.1f}\" y1=\"{1}\" x2=\"{0:.1f}\" y2=\"{2}\" stroke=\"#f0f0f0\"/>"
        "<text x=\"{0:.1f}\" y=\"{3}\" text-anchor=\"middle\">{4}</text>\n",
        x(m * 60), top, top + ph, top + ph + 16, static_cast<long>(m));
  o += fmt::format(
      "<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" fill=\"none\" stroke=\"#888\"/>\n"
      "<text x=\"{}\" y=\"{}\" text-anchor=\"middle\">simulated minutes</text>\n"
      "<text x=\"16\" y=\"{}\" fill=\"#1f5fbf\" transform=\"rotate(-90 16 {})\" text-anchor=\"middle\">cash</text>\n"
      "<text x=\"{}\" y=\"{}\" fill=\"#d9641e\" transform=\"rotate(90 {} {})\" text-anchor=\"middle\">fishing "
      "level</text>\n",
      left, top, pw, ph, left + pw / 2, top + ph + 34, top + ph / 2, top + ph / 2, W - 14, top + ph / 2, W - 14,
      top + ph / 2);
  // milestones: a dashed line each, labelled below the plot
  int row = 0;
  for (const SimMilestone& m : r.milestones) {
    const std::string label = m.kind == "first_catch" ? "first catch" + (m.name.empty() ? "" : " (" + m.name + ")")
                              : m.kind == "area_paid" ? fmt::format("{} paid ({})", m.name, m.value)
                                                      : fmt::format("level {}", m.value);
    const std::string colour = m.kind == "level" ? "#d9641e" : m.kind == "area_paid" ? "#2a9d4b" : "#7b3fbf";
    o += fmt::format(
        "<line x1=\"{0:.1f}\" y1=\"{1}\" x2=\"{0:.1f}\" y2=\"{2}\" stroke=\"{3}\" stroke-dasharray=\"4 3\"/>"
        "<text x=\"{0:.1f}\" y=\"{4}\" fill=\"{3}\" font-size=\"11\">{5} @ {6:.1f} min</text>\n",
        x(m.t), top, top + ph, colour, top + ph + 52 + 14 * (row % 6), escape(label), m.t / 60);
    ++row;
  }
  // the two series
  std::string cash, level;
  double lastLevel = -1;
  for (const SimSample& s : r.series) {
    cash += fmt::format("{:.1f},{:.1f} ", x(s.t), yCash(s.cash));
    if (lastLevel >= 0) level += fmt::format("{:.1f},{:.1f} ", x(s.t), yLevel(lastLevel));
    level += fmt::format("{:.1f},{:.1f} ", x(s.t), yLevel(s.level));
    lastLevel = s.level;
  }
  o += fmt::format("<polyline points=\"{}\" fill=\"none\" stroke=\"#1f5fbf\" stroke-width=\"2\"/>\n", cash);
  o += fmt::format("<polyline points=\"{}\" fill=\"none\" stroke=\"#d9641e\" stroke-width=\"2.5\"/>\n", level);
  o += fmt::format(
      "<text x=\"{0}\" y=\"56\" fill=\"#1f5fbf\">&#9473; cash (left axis)</text>"
      "<text x=\"{1}\" y=\"56\" fill=\"#d9641e\">&#9473; fishing level (right axis)</text>"
      "<text x=\"{2}\" y=\"56\" fill=\"#555\">dashed lines: milestones (listed below)</text>\n",
      left, left + 130, left + 320);
  o += "</svg>\n";
  return o;
}

}  // namespace tp
