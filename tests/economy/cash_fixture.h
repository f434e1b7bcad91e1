#pragma once
// CashTest: the money HUD world of EconomyTest plus what cash notes, piles and the till need: the
// physics (collection triggers), the renderers and effects of the real templates, and a carrier
// body that can be walked onto a pile.

#include <string>
#include <vector>

#include "core/tutorial_link.h"
#include "economy/cash.h"
#include "economy/cash_stack.h"
#include "economy/economy_module.h"
#include "economy/money_pop_up.h"
#include "economy_fixture.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/render_module.h"
#include "platform/scene/assets.h"
#include "player/player_module.h"

namespace tp::test {

class CashTest : public EconomyTest {
 protected:
  CashTest() {
    TypeRegistry& r = TypeRegistry::global();
    registerRenderTypes(r);
    registerPhysicsTypes(r);
    registerPlayerTypes(r);
    registerEconomyTypes(r);
    installPhysics(tw.world());
    TutorialLink::Reset();
  }
  ~CashTest() override { TutorialLink::Reset(); }

  TemplateRef tpl(const std::string& name) {
    const Template* t = tw->assets().findTemplate(name);
    EXPECT_NE(t, nullptr) << name;
    return TemplateRef{t, name};
  }
  /// A body tagged "Carrier" (a kinematic sphere, like a worker) at `at`.
  SceneObject* carrier(const Vec3& at) {
    SceneObject* o = tw->createObject("Walker");
    o->setTag("Carrier");
    o->addComponent<SphereCollider>()->setRadius(0.4f);
    Rigidbody* rb = o->addComponent<Rigidbody>();
    rb->setKinematic(true);
    rb->setUseGravity(false);
    o->setPosition(at);
    return o;
  }
  /// A pile from the CashStack template, with its CashStack fields overridden by `set`.
  CashStack* pile(const Vec3& at, const Json& set = Json::object()) {
    Json spec = {{"template", "CashStack"}, {"set", {{"CashStack", set}}}};
    return place(spec, at)->getComponent<CashStack>();
  }
  /// An instance of a template made here from `spec`, at `at`.
  SceneObject* place(const Json& spec, const Vec3& at) {
    const std::string name = "TestTemplate" + std::to_string(made_++);
    const Template* t = tw->assets().addTemplate(name, spec);
    SceneObject* o = tw->instantiate(*t, nullptr, at, Quat(1, 0, 0, 0));
    EXPECT_NE(o, nullptr) << spec.dump();
    return o;
  }
  /// Notes of `values` laid straight onto `s`'s next slots, oldest first.
  std::vector<Cash*> lay(CashStack& s, const std::vector<int>& values) {
    std::vector<Cash*> out;
    for (int v : values) {
      Cash* c = Cash::Create(tpl("Cash"), s.GetPos(), s.GetPos(), v, nullptr);
      s.AddCash(*c);
      out.push_back(c);
    }
    return out;
  }
  MoneyPopUp* activePopup() {
    for (MoneyPopUp* p : tw->findComponents<MoneyPopUp>())
      if (p->object().activeInHierarchy()) return p;
    return nullptr;
  }
  int vibrations(int ms) const {
    int n = 0;
    for (const auto& v : Device::vibrations()) n += v.milliseconds == ms;
    return n;
  }

  int made_ = 0;
};

}  // namespace tp::test
