#pragma once
// Small scenes for physics tests: boxes, balls and capsules made in code, a Recorder that
// writes every trigger and contact report its object gets as "object.kind(other object)", and a
// capture of what the engine logs.

#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "support/log_capture.h"
#include "support/test_world.h"

namespace tp::test {

inline std::vector<std::string>& reportLog() {
  static std::vector<std::string> log;
  return log;
}

class Recorder : public Component {
 public:
  void onTriggerEnter(Collider& o) override { log("enter", o); }
  void onTriggerStay(Collider& o) override { log("stay", o); }
  void onTriggerExit(Collider& o) override { log("exit", o); }
  void onCollisionEnter(Collider& o) override { log("touch", o); }
  void onCollisionExit(Collider& o) override { log("leave", o); }
  void log(const char* what, Collider& o) {
    reportLog().push_back(std::to_string(Time::frameCount - firstFrame) + " " + object().name() + "." + what +
                          "(" + o.object().name() + ")");
  }
  static inline uint64_t firstFrame = 0;
};

/// A headless world with physics installed and the physics fixtures as its assets.
class PhysicsScene {
 public:
  PhysicsScene() : tw(TP_FIXTURES_DIR "/physics") {
    registerPhysicsTypes(TypeRegistry::global());
    TypeRegistry::global().add<Recorder>("Recorder");
    installPhysics(tw.world());
    reportLog().clear();
    Recorder::firstFrame = Time::frameCount + 1;  // the next frame is frame 0
  }
  World& w() { return tw.world(); }
  PhysicsWorld& physics() { return *PhysicsWorld::of(tw.world()); }
  int layer(const char* name) { return tw->assets().layer(name); }
  /// One frame of one physics step.
  void step(int n = 1) { tw.step(n, 0.02f); }

  SceneObject* object(const char* name, Vec3 pos, SceneObject* parent = nullptr) {
    SceneObject* o = w().createObject(name, parent);
    o->setPosition(pos);
    return o;
  }
  BoxCollider* box(const char* name, Vec3 pos, Vec3 size, bool trigger = false, bool record = true) {
    SceneObject* o = object(name, pos);
    auto* c = o->addComponent<BoxCollider>();
    c->setSize(size);
    c->setTrigger(trigger);
    if (record) o->addComponent<Recorder>();
    return c;
  }
  SphereCollider* ball(const char* name, Vec3 pos, float radius, bool trigger = false,
                       SceneObject* parent = nullptr) {
    SceneObject* o = object(name, pos, parent);
    auto* c = o->addComponent<SphereCollider>();
    c->setRadius(radius);
    c->setTrigger(trigger);
    o->addComponent<Recorder>();
    return c;
  }
  static Rigidbody* body(Component* c, bool kinematic, bool gravity = true) {
    auto* rb = c->object().addComponent<Rigidbody>();
    rb->setKinematic(kinematic);
    rb->setUseGravity(gravity);
    return rb;
  }

  TestWorld tw;
};

}  // namespace tp::test
