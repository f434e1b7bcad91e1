#include <cmath>
#include <cstdlib>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <spdlog/spdlog.h>

#include "platform/time/time.h"
#include "services/analytics_service.h"

namespace tp {

namespace {

using OJson = nlohmann::ordered_json;

// Game time to the millisecond, and values with the fewest digits that read back the same float,
// so lines stay short and "0.1" is not written as 0.10000000149011612.
OJson number(double v) {
  if (!std::isfinite(v)) return nullptr;
  if (v == std::floor(v) && std::fabs(v) < 9e15) return static_cast<int64_t>(v);
  return std::stod(fmt::format("{}", v));
}
OJson number(float v) {
  if (!std::isfinite(v)) return nullptr;
  if (v == std::floor(v) && std::fabs(v) < 9e15f) return static_cast<int64_t>(v);
  return std::stod(fmt::format("{}", v));
}

}  // namespace

std::string analyticsLine(const AnalyticsEvent& e) {
  OJson j;
  j["t"] = number(std::round(e.t * 1000.0) / 1000.0);
  switch (e.kind) {
    case AnalyticsEvent::Kind::Design:
      j["type"] = "design";
      j["name"] = e.name;
      if (e.value) j["value"] = number(*e.value);
      break;
    case AnalyticsEvent::Kind::Progression:
      j["type"] = "progression";
      j["status"] = e.status;
      j["names"] = e.names;
      if (e.score) j["score"] = *e.score;
      break;
    case AnalyticsEvent::Kind::LevelStart:
      j["type"] = "level_start";
      j["level"] = e.level;
      break;
    case AnalyticsEvent::Kind::LevelComplete:
      j["type"] = "level_complete";
      j["level"] = e.level;
      break;
  }
  // Names come from game data; a broken UTF-8 byte must not throw mid-game.
  return j.dump(-1, ' ', false, OJson::error_handler_t::replace);
}

namespace {

// A name the JSON writer would write as it is: printable ASCII, no quote, no backslash.
bool plainName(std::string_view name) {
  for (const char c : name)
    if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') return false;
  return true;
}

// A number as the JSON writer writes number(v): whole numbers as integers, others through the
// writer's own shortest form (nlohmann's to_chars), so both paths give the same bytes.
void appendNumber(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  char digits[64];
  if (v == std::floor(v) && std::fabs(v) < 9e15) {
    const auto r = fmt::format_to_n(digits, sizeof digits, "{}", static_cast<int64_t>(v));
    out.append(digits, static_cast<size_t>(r.out - digits));
    return;
  }
  const char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, v);
  out.append(digits, static_cast<size_t>(end - digits));
}

}  // namespace

void appendDesignLine(std::string& out, double t, std::string_view name, std::optional<float> value) {
  if (!plainName(name)) {
    AnalyticsEvent e;
    e.kind = AnalyticsEvent::Kind::Design;
    e.t = t;
    e.name = std::string(name);
    e.value = value;
    out += analyticsLine(e);
    out += '\n';
    return;
  }
  out += "{\"t\":";
  appendNumber(out, std::round(t * 1000.0) / 1000.0);
  out += ",\"type\":\"design\",\"name\":\"";
  out += name;
  out += '"';
  if (value) {
    out += ",\"value\":";
    if (!std::isfinite(*value)) {
      out += "null";
    } else if (*value == std::floor(*value) && std::fabs(*value) < 9e15f) {
      appendNumber(out, static_cast<double>(*value));
    } else {
      // the float's fewest digits, read back as a double (as number(float) does)
      char text[64];
      const auto r = fmt::format_to_n(text, sizeof text - 1, "{}", *value);
      *r.out = '\0';
      appendNumber(out, std::strtod(text, nullptr));
    }
  }
  out += "}\n";
}

void AnalyticsService::DeliverDesign(double t, std::string_view name, std::optional<float> value) {
  AnalyticsEvent e;
  e.kind = AnalyticsEvent::Kind::Design;
  e.t = t;
  e.name = std::string(name);
  e.value = value;
  Deliver(std::move(e));
}

void AnalyticsService::DesignEvent(std::string_view name) {
  DeliverDesign(Time::time, name, std::nullopt);
}

void AnalyticsService::DesignEvent(std::string_view name, float value) {
  DeliverDesign(Time::time, name, value);
}

void AnalyticsService::ProgressionEvent(int status, std::vector<std::string> names,
                                        std::optional<int> score) {
  if (names.empty()) {
    spdlog::warn("analytics: a progression event (status {}) with no names; not sent", status);
    return;
  }
  if (names.size() > 3) names.resize(3);
  AnalyticsEvent e;
  e.kind = AnalyticsEvent::Kind::Progression;
  e.t = Time::time;
  e.status = status;
  e.names = std::move(names);
  e.score = score;
  Deliver(std::move(e));
}

void AnalyticsService::LevelStart(int level) {
  AnalyticsEvent e;
  e.kind = AnalyticsEvent::Kind::LevelStart;
  e.t = Time::time;
  e.level = level;
  Deliver(std::move(e));
}

void AnalyticsService::LevelComplete(int level) {
  AnalyticsEvent e;
  e.kind = AnalyticsEvent::Kind::LevelComplete;
  e.t = Time::time;
  e.level = level;
  Deliver(std::move(e));
}

}  // namespace tp
