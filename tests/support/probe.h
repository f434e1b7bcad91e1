#pragma once
// Probe: a component that writes every hook it receives, as "name.hook", into a shared log.

#include <string>
#include <vector>

#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace tp::test {

inline std::vector<std::string>& probeLog() {
  static std::vector<std::string> log;
  return log;
}

/// The label the next Probe takes, so that hooks run at attach time already carry it.
inline std::string& nextProbeLabel() {
  static std::string label = "p";
  return label;
}

class Probe : public Component {
 public:
  std::string label = nextProbeLabel();
  bool logTicks = true;

  static void describe(Schema<Probe>& s) {
    s.field("label", &Probe::label);
    s.field("logTicks", &Probe::logTicks);
    s.method("Ping", &Probe::Ping);
    s.method("Count", &Probe::Count);
  }
  void Ping() { log("Ping"); }
  void Count(int n) { log("Count" + std::to_string(n)); }

  void onCreate() override { log("create"); }
  void onEnable() override { log("enable"); }
  void onStart() override { log("start"); }
  void fixedTick() override {
    if (logTicks) log("fixed");
  }
  void tick() override {
    if (logTicks) log("tick");
  }
  void lateTick() override {
    if (logTicks) log("late");
  }
  void onDisable() override { log("disable"); }
  void onDestroy() override { log("destroy"); }
  void onQuit() override { log("quit"); }
  void onPause(bool p) override { log(p ? "pause" : "resume"); }

  void log(const std::string& what) { probeLog().push_back(label + "." + what); }
};

/// A probe that runs earlier than the default order, like a manager.
class EarlyProbe : public Probe {
 public:
  static void describe(Schema<EarlyProbe>& s) { s.order(-100).base<Probe>(); }
};

inline void registerProbes() {
  TypeRegistry::global().add<Probe>("Probe");
  TypeRegistry::global().add<EarlyProbe>("EarlyProbe");
}

}  // namespace tp::test
