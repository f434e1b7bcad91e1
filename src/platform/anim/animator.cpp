/*
 * Runs a controller's state machine and writes the blended result to the object. On first use,
 * bind turns the shared definition into this instance's parameters, layers, tracks and channels.
 * An update advances the layers in order, firing events, transitions and behaviour hooks, then
 * mixes the clips of the layers and writes the bound properties. Hooks and events may call back
 * into play or crossFade, so a layer's visit number is compared afterwards to notice that the
 * state changed underneath.
 */
#include "platform/anim/animator.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/anim/anim_system.h"
#include "platform/scene/world.h"

namespace tp {

void Animator::onEnable() {
  if (auto* sys = animSystemOf(world())) {
    sys->add(this);
    registered_ = true;
  }
}

void Animator::onDisable() {
  if (!registered_) return;
  if (auto* sys = world().system<AnimSystem>()) sys->remove(this);
  registered_ = false;
}

void Animator::setController(std::string name) {
  controller = std::move(name);
  // Clearing bound_ makes bind rebuild everything, so parameter values, layer weights and current
  // states start over from the new definition.
  bound_ = false;
  def_ = nullptr;
  bind();
}

const ControllerDef* Animator::definition() {
  bind();
  return def_;
}

// Binding happens on first use, so code may set `controller` after addComponent.
bool Animator::bind() {
  if (bound_) return def_ != nullptr;
  // Set before the work, so a failed bind is not retried every frame and its error is logged once;
  // setController clears it for another try.
  bound_ = true;
  layers_.clear();
  channels_.clear();
  values_.clear();
  AnimSystem* sys = world().system<AnimSystem>();
  if (!sys) return false;
  def_ = sys->controllers().find(controller);
  if (!def_) {
    spdlog::error("Animator on \"{}\": no animator \"{}\" in animators.json; it stays still", object().name(),
                  controller);
    return false;
  }
  for (auto& p : def_->params) values_.push_back({p.f, p.i, p.type == ParamType::Bool && p.b});
  layers_.resize(def_->layers.size());
  for (size_t l = 0; l < def_->layers.size(); ++l) {
    const LayerDef& ld = def_->layers[l];
    LayerRun& run = layers_[l];
    run.weight = ld.weight;
    run.states.resize(ld.states.size());
    for (size_t s = 0; s < ld.states.size(); ++s) {
      const StateDef& sd = ld.states[s];
      StateRun& sr = run.states[s];
      if (sd.clip)
        for (const ClipTrack& t : sd.clip->tracks) {
          BoundProperty p;
          std::string why;
          if (!bindProperty(object(), t.path, *t.binding, p, &why)) {
            spdlog::warn(
                "Animator \"{}\" on \"{}\": state \"{}\": clip \"{}\" track {}: {}; the track is skipped",
                def_->name, object().name(), sd.name, sd.clip->name, t.binding->name, why);
            continue;
          }
          sr.tracks.push_back({&t, channelFor(p)});
        }
      for (const BehaviourSpec& b : sd.behaviours) {
        LoadContext ctx(&world(), b.where);
        try {
          auto inst = StateBehaviours::make(*b.type, b.fields, ctx);
          inst->layer_ = static_cast<int>(l);
          sr.behaviours.push_back(std::move(inst));
        } catch (const LoadError& e) {
          spdlog::error("{}; the behaviour is left out", e.what());
        }
      }
    }
  }
  // Rest values are read before this binding writes anything, so they hold the object's pose at
  // this moment; binding again takes the pose of that later moment.
  for (Channel& c : channels_) c.prop.read(c.rest);
  return true;
}

// Tracks of different states that drive the same property on the same target share one channel,
// which is what lets them blend. Tracks keep an index rather than a pointer because channels_ may
// reallocate while binding.
int Animator::channelFor(const BoundProperty& p) {
  for (size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].prop.sameAs(p)) return static_cast<int>(i);
  channels_.push_back({p});
  return static_cast<int>(channels_.size()) - 1;
}

// Binds on demand and returns -1 without a controller as well as for an unknown name, so callers
// test only the sign.
int Animator::paramOrLog(std::string_view name, const char* what) {
  if (!bind()) return -1;
  const int i = def_->param(name);
  if (i < 0)
    spdlog::warn("Animator \"{}\" on \"{}\": {}: no parameter \"{}\"", def_->name, object().name(), what,
                 name);
  return i;
}

int Animator::layerOrLog(int layer, const char* what) {
  if (!bind()) return -1;
  if (layer >= 0 && layer < static_cast<int>(layers_.size())) return layer;
  spdlog::warn("Animator \"{}\" on \"{}\": {}: no layer {}", def_->name, object().name(), what, layer);
  return -1;
}

int Animator::paramIndex(std::string_view name) {
  return bind() ? def_->param(name) : -1;
}

void Animator::setFloat(std::string_view n, float v) {
  if (int i = paramOrLog(n, "setFloat"); i >= 0) values_[i].f = v;
}
void Animator::setInt(std::string_view n, int v) {
  if (int i = paramOrLog(n, "setInt"); i >= 0) values_[i].i = v;
}
void Animator::setBool(std::string_view n, bool v) {
  if (int i = paramOrLog(n, "setBool"); i >= 0) values_[i].b = v;
}
void Animator::setTrigger(std::string_view n) {
  if (int i = paramOrLog(n, "setTrigger"); i >= 0) values_[i].b = true;
}
void Animator::resetTrigger(std::string_view n) {
  if (int i = paramOrLog(n, "resetTrigger"); i >= 0) values_[i].b = false;
}
float Animator::getFloat(std::string_view n) {
  const int i = paramOrLog(n, "getFloat");
  return i < 0 ? 0 : values_[i].f;
}
int Animator::getInt(std::string_view n) {
  const int i = paramOrLog(n, "getInt");
  return i < 0 ? 0 : values_[i].i;
}
bool Animator::getBool(std::string_view n) {
  const int i = paramOrLog(n, "getBool");
  return i >= 0 && values_[i].b;
}

int Animator::layerCount() {
  return bind() ? static_cast<int>(layers_.size()) : 0;
}

float Animator::layerWeight(int layer) {
  if (layerOrLog(layer, "layerWeight") < 0) return 0;
  return layers_[layer].weight;
}

void Animator::setLayerWeight(int layer, float w) {
  if (layerOrLog(layer, "setLayerWeight") >= 0) layers_[layer].weight = std::clamp(w, 0.0f, 1.0f);
}

const std::string& Animator::currentState(int layer) {
  static const std::string none;
  if (!bind() || layer < 0 || layer >= static_cast<int>(layers_.size()) || layers_[layer].state < 0)
    return none;
  return def_->layers[layer].states[layers_[layer].state].name;
}

bool Animator::isInState(std::string_view state, int layer) {
  const std::string& s = currentState(layer);
  // The empty check keeps a query for "" from being true when no state runs.
  return !s.empty() && s == state;
}

float Animator::stateTime(int layer) {
  if (!bind() || layer < 0 || layer >= static_cast<int>(layers_.size())) return 0;
  return static_cast<float>(layers_[layer].time);
}

float Animator::normalizedTime(int layer) {
  if (!bind() || layer < 0 || layer >= static_cast<int>(layers_.size()) || layers_[layer].state < 0) return 0;
  const StateDef& s = def_->layers[layer].states[layers_[layer].state];
  return s.length > 0 ? static_cast<float>(layers_[layer].time / s.length) : 1.0f;
}

bool Animator::inTransition(int layer) {
  return bind() && layer >= 0 && layer < static_cast<int>(layers_.size()) && layers_[layer].prev >= 0;
}

float Animator::fadeWeight(int layer) const {
  const LayerRun& r = layers_[layer];
  // Being 0.1 s into a 0.4 s cross-fade gives 0.25, which leaves 0.75 to the state fading out.
  return r.prev < 0 || r.fadeLength <= 0 ? 1.0f : std::clamp(r.fade / r.fadeLength, 0.0f, 1.0f);
}

void Animator::play(std::string_view state, int layer) {
  crossFade(state, 0, layer);
}

void Animator::crossFade(std::string_view state, float seconds, int layer) {
  if (layerOrLog(layer, "play") < 0) return;
  const int s = def_->layers[layer].state(state);
  if (s < 0) {
    spdlog::warn("Animator \"{}\" on \"{}\": no state \"{}\" in layer \"{}\"", def_->name, object().name(),
                 state, def_->layers[layer].name);
    return;
  }
  enter(layer, s, seconds);
}

float Animator::stateSpeed(const StateDef& s) const {
  float v = s.speed;
  if (s.speedParam >= 0) v *= values_[s.speedParam].f;
  // Speed 2 with a parameter of 0.5 runs at 1; with a parameter of -1 the product is floored at 0,
  // so the state stands still instead of playing backwards.
  return std::max(v, 0.0f);
}

// Exit hooks run while r.state still names the old state, enter hooks once the new one is set.
// Either may switch state through a nested enter, which bumps visit again; the outer call then
// stops so it does not overwrite the newer state.
void Animator::enter(int layer, int state, float fade) {
  LayerRun& r = layers_[layer];
  const unsigned visit = ++r.visit;
  if (r.state >= 0) {
    for (auto& b : r.states[r.state].behaviours) {
      b->onStateExit(*this);
      if (r.visit != visit) return;  // an exit hook switched state itself
    }
  }
  // Only one outgoing state is tracked, so a change during a fade replaces the earlier one and its
  // remaining share is dropped.
  if (fade > 0 && r.state >= 0) {
    r.prev = r.state;
    r.prevTime = r.time;
    r.fade = 0;
    r.fadeLength = fade;
  } else {
    r.prev = -1;
  }
  r.state = state;
  r.time = 0;
  r.fresh = true;
  for (auto& b : r.states[state].behaviours) {
    b->onStateEnter(*this);
    if (r.visit != visit) return;
  }
}

// A transition without conditions passes. Triggers are only tested here; updateLayer clears them
// once the whole transition holds, so one that fails on a later condition does not use them up.
bool Animator::holds(const TransitionDef& t) const {
  for (const ConditionDef& c : t.conditions) {
    const Value& v = values_[c.param];
    const ParamType type = def_->params[c.param].type;
    const float x = type == ParamType::Int ? static_cast<float>(v.i) : v.f;
    bool ok = false;
    switch (c.op) {
      case CondOp::If:
        ok = v.b;
        break;
      case CondOp::IfNot:
        ok = !v.b;
        break;
      case CondOp::Greater:
        ok = x > c.value;
        break;
      case CondOp::Less:
        ok = x < c.value;
        break;
      case CondOp::Equals:
        ok = v.i == static_cast<int>(c.value);
        break;
      case CondOp::NotEqual:
        ok = v.i != static_cast<int>(c.value);
        break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::updateLayer(int layer, float dt) {
  LayerRun& r = layers_[layer];
  const LayerDef& ld = def_->layers[layer];
  // The default state is entered on the first update, so its enter hooks run then and not during
  // binding.
  if (r.state < 0) {
    enter(layer, ld.defaultState, 0);
    if (r.state < 0) return;
  }
  const unsigned visit = r.visit;
  const StateDef& sd = ld.states[r.state];
  const double from = r.time;
  const bool fresh = r.fresh;
  r.time += dt * stateSpeed(sd);
  r.fresh = false;
  if (r.prev >= 0) {
    // The outgoing state keeps moving at its own speed, while the fade counts dt without either
    // state's speed, so a slow state does not stretch it.
    r.prevTime += dt * stateSpeed(ld.states[r.prev]);
    r.fade += dt;
    if (r.fade >= r.fadeLength) r.prev = -1;
  }
  if (sd.clip)
    sd.clip->eventsIn(from, fresh, r.time, [&](const ClipEvent& e) {
      callClipEvent(e, object());
      return r.visit == visit && isActiveAndEnabled();
    });
  if (r.visit != visit) return;

  const float norm = sd.length > 0 ? static_cast<float>(r.time / sd.length) : 1.0f;
  for (const TransitionDef& t : ld.transitions) {
    // A from below 0 stands for any state; such a transition is skipped when it would re-enter the
    // current state, unless toSelf allows it.
    if (t.from >= 0 ? t.from != r.state : (t.to == r.state && !t.toSelf)) continue;
    // exitTime is measured in state lengths, so 0.9 on a 2 second state waits until 1.8 seconds.
    if (t.exitTime && norm < *t.exitTime) continue;
    if (!holds(t)) continue;
    // Triggers are cleared before entering, so the hooks run by enter already see them consumed
    // and may set them anew.
    for (const ConditionDef& c : t.conditions)
      if (def_->params[c.param].type == ParamType::Trigger) values_[c.param].b = false;
    enter(layer, t.to, t.duration);
    return;
  }
  for (auto& b : r.states[r.state].behaviours) {
    b->onStateUpdate(*this);
    if (r.visit != visit) return;
  }
}

// Adds the state's samples scaled by weight and records how much weight each channel received.
// Bound tracks exist only where the state has a clip, so the empty check also guards the clip
// pointer.
void Animator::accumulate(int layer, int state, double time, float weight) {
  if (state < 0 || weight <= 0) return;
  const StateRun& sr = layers_[layer].states[state];
  if (sr.tracks.empty()) return;
  const Clip* clip = def_->layers[layer].states[state].clip;
  const float t = clip->localTime(time);
  for (const BoundTrack& bt : sr.tracks) {
    Channel& c = channels_[bt.channel];
    c.acc += bt.track->sample(t) * weight;
    c.weight += weight;
  }
}

void Animator::applyChannels() {
  for (Channel& c : channels_) c.out = c.rest;
  for (size_t l = 0; l < layers_.size(); ++l) {
    const LayerRun& r = layers_[l];
    const float lw = l == 0 ? 1.0f : r.weight;
    if (lw <= 0) continue;
    for (Channel& c : channels_) {
      c.acc = Vec4(0);
      c.weight = 0;
    }
    // Example for one channel: with 10 from below, a current state sampling 20 at w 0.25 and an
    // outgoing state without that track, acc is 5 and weight 0.25, so the mix is 5 + 7.5 = 12.5; a
    // layer weight of 0.5 goes halfway, to 11.25.
    const float w = fadeWeight(static_cast<int>(l));
    accumulate(static_cast<int>(l), r.state, r.time, w);
    accumulate(static_cast<int>(l), r.prev, r.prevTime, 1 - w);
    // What one state of a fade leaves alone blends with the layers below (the rest pose on the base).
    for (Channel& c : channels_)
      if (c.weight > 0) c.out += (c.acc + c.out * (1 - c.weight) - c.out) * lw;
  }
  for (const Channel& c : channels_) c.prop.write(c.out);
}

void Animator::update(float dt) {
  if (!bind()) return;
  // A speed of 0 still runs transitions and hooks, since only the time step becomes 0.
  dt *= std::max(speed, 0.0f);
  for (size_t l = 0; l < layers_.size(); ++l) {
    updateLayer(static_cast<int>(l), dt);
    if (!isActiveAndEnabled()) return;  // an event or behaviour switched the object off
  }
  if (!channels_.empty()) applyChannels();
}

}  // namespace tp
