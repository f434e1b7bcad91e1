/*
 * Builds a report's plot by joining SVG fragments into one string. A single coordinate frame is
 * worked out first from the bold report and the faint ones together, and the drawing helpers map
 * seconds, cash and levels through it, so the curves of a batch share one scale. SVG paints in
 * document order, so the sequence of fragments decides what covers what: shading, then grid, faint
 * curves, bold curves and milestones. Badge placement, legend cutting and the gap caption rely on
 * an estimated text width, since no font is loaded here. The helpers keep no state between calls.
 */
#include "app/sim_plot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tp {

namespace {

// The 64 pixels above the plot hold the heading, the result line and the colour key, at y 22, 39
// and 56. The plot itself is 960 - 70 - 60 = 830 wide.
constexpr double W = 960, Left = 70, Right = 60, Top = 64, PlotHeight = 340;
// LaneStep exceeds BadgeHeight by 2, which is the space between badges stacked in neighbouring
// lanes.
constexpr double BadgeFont = 10, BadgeHeight = 13, LaneStep = 15;
constexpr double LegendFont = 11, LegendRow = 15;
constexpr int LegendColumns = 3;

// Where things go: simulated seconds to x, cash and level to y.
struct Frame {
  double pw = W - Left - Right, ph = PlotHeight;
  // These starting values are divisors below, so they must not be zero. With an empty report the
  // time axis still spans one minute.
  double tEnd = 60, cashTop = 1, levelTop = 1;
  double x(double t) const { return Left + pw * t / tEnd; }
  // SVG's y grows downwards, hence the flip: no cash lands at 404, the foot of the plot, and
  // cashTop at 64.
  double yCash(double c) const { return Top + ph * (1 - c / cashTop); }
  double yLevel(double l) const { return Top + ph * (1 - l / levelTop); }
};

// A round step for about `n` ticks over [0, top].
double niceStep(double top, int n) {
  // For top 730 and n 5, raw is 146 and mag is 100; 1 * 100 is too small, so the step becomes 200.
  // Raising top to at least 1 keeps log10 away from zero.
  const double raw = std::max(top, 1.0) / n;
  const double mag = std::pow(10, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (raw <= m * mag) return m * mag;
  // A fallback for rounding in log10 or pow that leaves raw just above ten times mag.
  return 10 * mag;
}

// Names and messages from the report end up inside markup, where a bare & or < would break the
// document.
std::string escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A piece of text the layout keeps clear of the others; `x` is its anchor (start or middle).
std::string label(double x, double y, double size, const char* anchor, const std::string& colour,
                  const std::string& text) {
  return fmt::format(
      "<text class=\"label\" x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"{}\" text-anchor=\"{}\" "
      "fill=\"{}\">{}</text>\n",
      x, y, size, anchor, colour, escape(text));
}

// A level milestone of value 3 at 150 s reads "level 3 @ 2.5 min". An upgrade shows its stored
// level plus one, so a stored 0 appears as "lvl 1". A kind not tested for here is worded as a
// level.
std::string milestoneText(const SimMilestone& m) {
  const std::string what = m.kind == "first_catch"
                               ? "first catch" + (m.name.empty() ? "" : " (" + m.name + ")")
                           : m.kind == "area_paid" ? fmt::format("{} paid ({})", m.name, m.value)
                           : m.kind == "upgrade" ? fmt::format("{} lvl {} ({})", m.name, m.level + 1, m.value)
                                                 : fmt::format("level {}", m.value);
  return fmt::format("{} @ {:.1f} min", what, m.t / 60);
}

// Level milestones take the same orange as the level curve and its axis, while an unlisted kind
// shares the purple of a first catch.
std::string colourOf(const SimMilestone& m) {
  return m.kind == "level"       ? "#d9641e"
         : m.kind == "area_paid" ? "#2a9d4b"
         : m.kind == "upgrade"   ? "#1f7a8c"
                                 : "#7b3fbf";
}

// `text` cut with an ellipsis to fit `width` pixels.
std::string fit(std::string text, double width, double size) {
  if (textWidth(text, size) <= width) return text;
  // The ellipsis is measured together with the text, so the loop stops once both fit. If nothing
  // fits, the ellipsis alone is returned, even when it is wider than the limit.
  while (!text.empty() && textWidth(text + "\u2026", size) > width) {
    text.pop_back();
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
  }
  return text + "\u2026";
}

int maxLevelOf(const SimReport& r) {
  int level = 1;
  // Samples and milestones are both searched, because a level reached after the last sample
  // appears only among the milestones.
  for (const SimSample& s : r.series) level = std::max(level, s.level);
  for (const SimMilestone& m : r.milestones)
    if (m.kind == "level") level = std::max(level, m.value);
  return level;
}

Frame frameFor(const SimReport& r, const std::vector<SimReport>& faint) {
  Frame f;
  int64_t maxCash = 1;
  int maxLevel = 1;
  auto take = [&](const SimReport& each) {
    // A run may have ended after its last sample, so the later of the two times sets the right
    // edge.
    f.tEnd = std::max({f.tEnd, each.elapsed, each.series.empty() ? 0.0 : each.series.back().t});
    for (const SimSample& s : each.series) maxCash = std::max(maxCash, s.cash);
    maxLevel = std::max(maxLevel, maxLevelOf(each));
  };
  take(r);
  for (const SimReport& o : faint) take(o);
  const double step = niceStep(static_cast<double>(maxCash), 5);
  // Rounding up to a whole step puts the top edge on a grid line: a maximum of 730 with step 200
  // gives 800.
  f.cashTop = std::ceil(static_cast<double>(maxCash) / step) * step;
  // One spare level keeps the highest step off the upper border.
  f.levelTop = maxLevel + 1;
  return f;
}

std::string axes(const Frame& f) {
  std::string o;
  // This finds the same step as the frame did: the rounded top is at most five steps high, as 800
  // with step 200 shows.
  const double cashStep = niceStep(f.cashTop, 5);
  // The small tolerance keeps the last grid line when repeated addition overshoots the top by a
  // rounding error.
  for (double c = 0; c <= f.cashTop + 1e-9; c += cashStep)
    o += fmt::format(
        "<line x1=\"{0}\" y1=\"{1:.1f}\" x2=\"{2}\" y2=\"{1:.1f}\" stroke=\"#e4e4e4\"/>"
        "<text x=\"{3}\" y=\"{4:.1f}\" text-anchor=\"end\" fill=\"#1f5fbf\">{5}</text>\n",
        Left, f.yCash(c), Left + f.pw, Left - 6, f.yCash(c) + 4, static_cast<long>(c));
  for (int l = 0; l <= f.levelTop; ++l)
    o += fmt::format("<text x=\"{}\" y=\"{:.1f}\" fill=\"#d9641e\">{}</text>\n", Left + f.pw + 6,
                     f.yLevel(l) + 4, l);
  // The time axis is not rounded up, so its last tick may fall short of the edge: 47 minutes gives
  // a step of 5 and ends at 45.
  const double minutes = f.tEnd / 60, minuteStep = niceStep(minutes, 10);
  for (double m = 0; m <= minutes + 1e-9; m += minuteStep)
    o += fmt::format(
        "<line x1=\"{0:.1f}\" y1=\"{1}\" x2=\"{0:.1f}\" y2=\"{2}\" stroke=\"#f0f0f0\"/>"
        "<text x=\"{0:.1f}\" y=\"{3}\" text-anchor=\"middle\">{4}</text>\n",
        f.x(m * 60), Top, Top + f.ph, Top + f.ph + 16, static_cast<long>(m));
  o += fmt::format(
      "<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" fill=\"none\" stroke=\"#888\"/>\n"
      "<text x=\"{}\" y=\"{}\" text-anchor=\"middle\">simulated minutes</text>\n"
      "<text x=\"16\" y=\"{}\" fill=\"#1f5fbf\" transform=\"rotate(-90 16 {})\" "
      "text-anchor=\"middle\">cash</text>\n"
      "<text x=\"{}\" y=\"{}\" fill=\"#d9641e\" transform=\"rotate(90 {} {})\" "
      "text-anchor=\"middle\">fishing "
      "level</text>\n",
      Left, Top, f.pw, f.ph, Left + f.pw / 2, Top + f.ph + 34, Top + f.ph / 2, Top + f.ph / 2, W - 14,
      Top + f.ph / 2, W - 14, Top + f.ph / 2);
  return o;
}

// Spells without a purchase, shaded; the longest is named at the foot of the plot when it fits.
std::string gaps(const SimReport& r, const Frame& f, double opacity, bool name) {
  std::string o;
  const std::vector<PurchaseGaps::Gap> kept = r.pace.gaps.kept(r.elapsed);
  for (const PurchaseGaps::Gap& g : kept)
    o += fmt::format(
        "<rect class=\"gap\" x=\"{:.1f}\" y=\"{}\" width=\"{:.1f}\" height=\"{}\" fill=\"#e8a39b\" "
        "fill-opacity=\"{:.3f}\"/>\n",
        f.x(g.from), Top, f.x(g.to) - f.x(g.from), f.ph, opacity);
  // Besides skipping the caption, this guards the dereference below, since max_element over an
  // empty list returns end().
  if (!name || kept.empty()) return o;
  const auto longest = std::max_element(kept.begin(), kept.end(),
                                        [](const auto& a, const auto& b) { return a.length() < b.length(); });
  const std::string text = fmt::format("no purchase for {:.1f} min", longest->length() / 60);
  const double from = f.x(longest->from), to = f.x(longest->to);
  // The caption needs 4 pixels free on either side within its own shaded band; otherwise the band
  // stays unnamed.
  if (textWidth(text, LegendFont) + 8 <= to - from)
    o += label((from + to) / 2, Top + f.ph - 8, LegendFont, "middle", "#a33b30", text);
  return o;
}

// The milestones: a dashed line each, a numbered badge at the top of the plot in the first lane
// where it clears the badges before it, and a legend below keyed by the same numbers.
std::string milestones(const SimReport& r, const Frame& f, double legendTop) {
  std::string lines, badges, legend;
  // Indices are sorted rather than the report, which is const. The stable sort leaves milestones
  // of equal time in report order, so their numbers are repeatable.
  std::vector<size_t> order(r.milestones.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return r.milestones[a].t < r.milestones[b].t; });
  std::vector<double> laneEnd;  // the right edge of the last badge in each lane
  const double colWidth = f.pw / LegendColumns;
  // Rounds up: 7 milestones in 3 columns take 3 rows, so the columns hold 3, 3 and 1.
  const size_t rows = std::max<size_t>(1, (order.size() + LegendColumns - 1) / LegendColumns);
  for (size_t n = 0; n < order.size(); ++n) {
    const SimMilestone& m = r.milestones[order[n]];
    const std::string colour = colourOf(m), number = std::to_string(n + 1);
    const double at = f.x(m.t);
    lines += fmt::format(
        "<line x1=\"{0:.1f}\" y1=\"{1}\" x2=\"{0:.1f}\" y2=\"{2}\" stroke=\"{3}\" stroke-dasharray=\"4 "
        "3\"/>\n",
        at, Top, Top + f.ph, colour);
    const double w = textWidth(number, BadgeFont) + 6;
    // Near the borders the badge is pushed inwards to stay inside the frame, while its dashed line
    // remains at the true time.
    const double cx = std::clamp(at, Left + w / 2 + 1, Left + f.pw - w / 2 - 1);
    // One right edge per lane is enough because badges arrive from left to right. With 12.4 wide
    // badges at 200, 210 and 215, the first ends at 206.2; the second starts at 203.8 and moves to
    // lane 1; the third starts at 208.8, clear of 206.2 + 2, and returns to lane 0.
    size_t lane = 0;
    while (lane < laneEnd.size() && laneEnd[lane] + 2 > cx - w / 2) ++lane;
    if (lane == laneEnd.size()) laneEnd.push_back(0);
    laneEnd[lane] = cx + w / 2;
    const double boxTop = Top + 3 + LaneStep * static_cast<double>(lane);
    badges += fmt::format(
        "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{}\" rx=\"3\" fill=\"#ffffff\" "
        "stroke=\"{}\"/>\n",
        cx - w / 2, boxTop, w, BadgeHeight, colour);
    badges += label(cx, boxTop + 10, BadgeFont, "middle", colour, number);
    // the legend reads down its columns, in time order
    const double lx = Left + colWidth * static_cast<double>(n / rows);
    const double ly = legendTop + LegendRow * static_cast<double>(n % rows);
    // Cutting comes before the escaping done in label, so an entity such as &amp; is neither
    // measured as five characters nor cut in half.
    legend += label(lx, ly, LegendFont, "start", colour,
                    fit(number + "  " + milestoneText(m), colWidth - 10, LegendFont));
  }
  // The badges' white boxes must follow the dashed lines to cover them.
  return lines + badges + legend;
}

std::string cashPoints(const SimReport& r, const Frame& f) {
  std::string o;
  for (const SimSample& s : r.series)
    o += fmt::format("{:.1f},{:.1f} ", f.x(s.t), f.yCash(static_cast<double>(s.cash)));
  return o;
}

// The level as steps at the moments it rose: the level milestones' times, and a sampled minute
// only for a rise the milestones do not hold.
std::string levelPoints(const SimReport& r, const Frame& f) {
  std::vector<const SimMilestone*> rises;
  for (const SimMilestone& m : r.milestones)
    if (m.kind == "level") rises.push_back(&m);
  std::stable_sort(rises.begin(), rises.end(), [](const auto* a, const auto* b) { return a->t < b->t; });
  // The line starts one below the first level milestone, so that this milestone draws a step;
  // without any, the first sample's level is used.
  int level =
      rises.empty() ? (r.series.empty() ? 0 : r.series.front().level) : std::max(0, rises.front()->value - 1);
  std::string o = fmt::format("{:.1f},{:.1f} ", f.x(0), f.yLevel(level));
  // Adds a horizontal run to time t and a vertical jump there. Levels not above the current one
  // are ignored, so the drawn line never falls and a sample repeating a milestone adds nothing.
  auto rise = [&](double t, int to) {
    if (to <= level) return;
    o += fmt::format("{0:.1f},{1:.1f} {0:.1f},{2:.1f} ", f.x(t), f.yLevel(level), f.yLevel(to));
    level = to;
  };
  size_t next = 0;
  for (const SimSample& s : r.series) {
    // Milestones up to the sample's time go first, so a rise to 2 at 95 s is drawn at 95 and the
    // sample at 120 finds it done.
    for (; next < rises.size() && rises[next]->t <= s.t + 1e-9; ++next)
      rise(rises[next]->t, rises[next]->value);
    rise(s.t, s.level);
  }
  // Rises after the last sample still need their steps.
  for (; next < rises.size(); ++next) rise(rises[next]->t, rises[next]->value);
  o += fmt::format("{:.1f},{:.1f}", f.x(std::max(r.elapsed, r.series.empty() ? 0.0 : r.series.back().t)),
                   f.yLevel(level));
  return o;
}

std::string series(const SimReport& r, const Frame& f, double width, double opacity) {
  return fmt::format(
      "<polyline points=\"{}\" fill=\"none\" stroke=\"#1f5fbf\" stroke-width=\"{}\" stroke-opacity=\"{}\"/>\n"
      "<polyline points=\"{}\" fill=\"none\" stroke=\"#d9641e\" stroke-width=\"{}\" "
      "stroke-opacity=\"{}\"/>\n",
      cashPoints(r, f), width, opacity, levelPoints(r, f), width * 1.25, opacity);
}

}  // namespace

double textWidth(const std::string& text, double fontSize) {
  double em = 0;
  for (unsigned char c : text) {
    // Only a character's first byte is counted, so a multi-byte character adds one width.
    if ((c & 0xC0) == 0x80) continue;  // the rest of a UTF-8 character
    if (c == ' ' || c == '.' || c == ',' || c == ':' || c == 'i' || c == 'l' || c == '\'')
      em += 0.36;
    else if (c == '(' || c == ')' || c == 'f' || c == 't' || c == 'j' || c == 'r')
      em += 0.45;
    else if (c == 'm' || c == 'w' || c == '@' || c == 'M' || c == 'W' || c >= 0x80)
      em += 0.95;
    else if (c >= 'A' && c <= 'Z')
      em += 0.74;
    else
      em += 0.64;
  }
  return em * fontSize;
}

std::string plotSvg(const SimReport& r, const std::vector<SimReport>& faint, const std::string& title) {
  const Frame f = frameFor(r, faint);
  // Must agree with the row count in milestones, or the legend would outgrow the height computed
  // here; 7 entries give 462 + 45 + 12 = 519.
  const size_t rows = (r.milestones.size() + LegendColumns - 1) / LegendColumns;
  const double legendTop = Top + f.ph + 58;
  const double H = legendTop + LegendRow * static_cast<double>(rows) + 12;
  const std::string heading =
      !title.empty()
          ? title
          : fmt::format(
                "Balance run: cash and fishing level over {:.1f} simulated minutes (seed {}, {} run(s))",
                f.tEnd / 60, r.seed, r.runs);
  // When both explanations are present, the gap is shown and the stuck text is dropped.
  const std::string result = r.result + (!r.gap.empty()    ? ": " + r.gap
                                         : r.stuck.empty() ? ""
                                                           : ": " + r.stuck);
  std::string o = fmt::format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
      "font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n"
      "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
      "<text x=\"{2}\" y=\"22\" font-size=\"16\" font-weight=\"bold\">{3}</text>\n"
      "<text x=\"{2}\" y=\"39\" font-size=\"11\" fill=\"#555\">{4}</text>\n",
      W, H, Left, escape(heading), escape(fit(result, W - Left - 10, 11)));
  // a batch shades each run's own gaps faintly: where they pile up, most runs bought nothing
  for (const SimReport& o2 : faint) o += gaps(o2, f, 0.5 / static_cast<double>(faint.size()), false);
  // In a batch the bold report's own gaps are left out. Ten faint runs shade at 0.05 each,
  // building up to about 0.4 where all overlap.
  if (faint.empty()) o += gaps(r, f, 0.45, true);
  o += axes(f);
  for (const SimReport& o2 : faint) o += series(o2, f, 1, 0.3);
  // The bold curves follow the faint ones so that they stay on top.
  o += series(r, f, faint.empty() ? 2 : 3, 1);
  o += milestones(r, f, legendTop);
  o += fmt::format(
      "<text x=\"{0}\" y=\"56\" fill=\"#1f5fbf\">&#9473; cash (left axis)</text>"
      "<text x=\"{1}\" y=\"56\" fill=\"#d9641e\">&#9473; fishing level (right axis)</text>"
      "<text x=\"{2}\" y=\"56\" fill=\"#a33b30\">&#9608; no purchase for a minute or more</text>"
      "<text x=\"{3}\" y=\"56\" fill=\"#555\">numbered lines: milestones (below)</text>\n",
      Left, Left + 125, Left + 305, Left + 560);
  o += "</svg>\n";
  return o;
}

}  // namespace tp
