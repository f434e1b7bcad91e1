/*
 * Turns a parsed animators document into ControllerDef values, replacing names by indexes as it
 * goes. ControllerLibrary::load hands each animator to readController, which reads the parameters
 * and then the layers; a layer reads its states, then its default, then its transitions. That
 * order matters, because names are looked up in what has been read so far. A LoadError abandons
 * the animator being read, while an unknown clip only adds a line to the problems list and reading
 * goes on. The PathGuard objects keep the JSON path that both kinds of message carry.
 */
#include "platform/anim/animator_controller.h"

#include <fmt/format.h>

#include "platform/anim/anim_parse.h"

namespace tp {

// Returns the index of the first match, or -1. readLayer relies on the -1 to spot duplicate names,
// and stateRef to report a bad reference.
int LayerDef::state(std::string_view n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

// ConditionDef::param and StateDef::speedParam store the index found here, so params must not be
// reordered once layers have been read.
int ControllerDef::param(std::string_view n) const {
  for (size_t i = 0; i < params.size(); ++i)
    if (params[i].name == n) return static_cast<int>(i);
  return -1;
}

namespace {

// Leaves `out` untouched when the key is absent, so the default set in the struct stands. The
// result tells only whether the key was present; range checks are left to the caller.
template <class T>
bool readOpt(const Json& j, const char* key, T& out, LoadContext& ctx) {
  if (!j.contains(key)) return false;
  PathGuard g(ctx, key);
  readJson(j[key], out, ctx);
  return true;
}

std::string readName(const Json& j, const char* key, LoadContext& ctx, const char* what) {
  // Entered before the presence check, so that the message for a missing key also points at that
  // key.
  PathGuard g(ctx, key);
  if (!j.contains(key)) ctx.fail(fmt::format("missing \"{}\" ({})", key, what));
  std::string s;
  readJson(j[key], s, ctx);
  if (s.empty()) ctx.fail(fmt::format("expected {}, got \"\"", what));
  return s;
}

template <class F>
void eachIn(const Json& j, const char* key, LoadContext& ctx, const char* what, F&& f) {
  // An absent key counts as an empty list. Callers that need the list, such as readLayer for
  // "states", test for the key first and check for emptiness afterwards.
  if (!j.contains(key)) return;
  PathGuard g(ctx, key);
  const Json& list = j[key];
  if (!list.is_array()) ctx.expected(what, list);
  for (size_t i = 0; i < list.size(); ++i) {
    PathGuard gi(ctx, i);
    f(list[i]);
  }
}

ParamDef readParam(const Json& j, LoadContext& ctx) {
  requireObject(j, ctx, {"name", "type", "default"});
  ParamDef p;
  p.name = readName(j, "name", ctx, "a parameter name");
  const std::string type = readName(j, "type", ctx, "\"float\", \"int\", \"bool\" or \"trigger\"");
  {
    PathGuard g(ctx, "type");
    if (type == "float")
      p.type = ParamType::Float;
    else if (type == "int")
      p.type = ParamType::Int;
    else if (type == "bool")
      p.type = ParamType::Bool;
    else if (type == "trigger")
      p.type = ParamType::Trigger;
    else
      ctx.fail(fmt::format(
          "unknown parameter type \"{}\"; expected \"float\", \"int\", \"bool\" or \"trigger\"", type));
  }
  // Read after the type, which decides which of f, i and b is filled; the others keep their zero
  // defaults. A bool with "default": true sets b and leaves f and i at 0.
  if (j.contains("default")) {
    PathGuard g(ctx, "default");
    switch (p.type) {
      case ParamType::Float:
        readJson(j["default"], p.f, ctx);
        break;
      case ParamType::Int:
        readJson(j["default"], p.i, ctx);
        break;
      case ParamType::Bool:
        readJson(j["default"], p.b, ctx);
        break;
      case ParamType::Trigger:
        ctx.fail("a trigger has no default; it starts unset");
    }
  }
  return p;
}

// Needs def.params to be complete, since the parameter's type decides which operators and which
// kind of value are accepted.
ConditionDef readCondition(const Json& j, const ControllerDef& def, LoadContext& ctx) {
  requireObject(j, ctx, {"param", "op", "value"});
  ConditionDef c;
  const std::string name = readName(j, "param", ctx, "a parameter name");
  c.param = def.param(name);
  // fail() leaves by throwing LoadError, so the indexing of def.params below never sees -1.
  if (c.param < 0) {
    PathGuard g(ctx, "param");
    ctx.fail(fmt::format("unknown parameter \"{}\"; declare it under \"parameters\"", name));
  }
  const ParamType type = def.params[c.param].type;
  const std::string op = readName(j, "op", ctx, "an operator");
  {
    PathGuard g(ctx, "op");
    if (op == "if")
      c.op = CondOp::If;
    else if (op == "ifNot")
      c.op = CondOp::IfNot;
    else if (op == "greater")
      c.op = CondOp::Greater;
    else if (op == "less")
      c.op = CondOp::Less;
    else if (op == "equals")
      c.op = CondOp::Equals;
    else if (op == "notEqual")
      c.op = CondOp::NotEqual;
    else
      ctx.fail(fmt::format("unknown op \"{}\"; expected if, ifNot, greater, less, equals or notEqual", op));
    // The operator family must match the parameter family. "greater" on a trigger gives flag true
    // and wantsFlag false and is refused; "if" on a float gives false and true and is refused too.
    const bool flag = type == ParamType::Bool || type == ParamType::Trigger;
    const bool wantsFlag = c.op == CondOp::If || c.op == CondOp::IfNot;
    if (flag != wantsFlag)
      ctx.fail(fmt::format("\"{}\" does not apply to parameter \"{}\"; {}", op, name,
                           flag ? "bools and triggers take \"if\" or \"ifNot\""
                                : "numbers take greater, less, equals or notEqual"));
    // "equals" on a float passes the family check above, as both sides are numeric, so it needs
    // this check of its own.
    if (type == ParamType::Float && (c.op == CondOp::Equals || c.op == CondOp::NotEqual))
      ctx.fail(
          fmt::format("float parameter \"{}\" cannot be compared for equality; use greater or less", name));
  }
  if (c.op != CondOp::If && c.op != CondOp::IfNot) {
    PathGuard g(ctx, "value");
    if (!j.contains("value")) ctx.fail("missing \"value\" to compare with");
    // An int parameter's value is read as an int and only then widened, so 3 is stored as 3.0f and
    // one float field serves both number types.
    if (type == ParamType::Int) {
      int v = 0;
      readJson(j["value"], v, ctx);
      c.value = static_cast<float>(v);
    } else {
      readJson(j["value"], c.value, ctx);
    }
  } else if (j.contains("value")) {
    PathGuard g(ctx, "value");
    ctx.fail("\"if\" and \"ifNot\" take no value");
  }
  return c;
}

// Reads one state against the parameters already in `def`. `clips` may be null: the clip name is
// then kept unchecked, `clip` stays null and `length` stays at its default of 1.
StateDef readState(const Json& j, const ControllerDef& def, const ClipLibrary* clips, LoadContext& ctx,
                   std::vector<std::string>& problems) {
  requireObject(j, ctx, {"name", "clip", "pose", "speed", "speedParam", "length", "loop", "behaviours"});
  StateDef s;
  s.name = readName(j, "name", ctx, "a state name");
  if (j.contains("clip")) s.clipName = readName(j, "clip", ctx, "a clip name from clips.json");
  readOpt(j, "pose", s.pose, ctx);
  readOpt(j, "speed", s.speed, ctx);
  if (j.contains("speedParam")) {
    const std::string p = readName(j, "speedParam", ctx, "a float parameter");
    s.speedParam = def.param(p);
    // The -1 test must come first, as it guards the index into def.params.
    if (s.speedParam < 0 || def.params[s.speedParam].type != ParamType::Float) {
      PathGuard g(ctx, "speedParam");
      ctx.fail(fmt::format("\"{}\" is not a float parameter of this animator", p));
    }
  }
  // Presence is remembered apart from the value, because the defaults (length 1, loop true) look
  // just like authored values further down.
  const bool hasLength = readOpt(j, "length", s.length, ctx);
  const bool hasLoop = readOpt(j, "loop", s.loop, ctx);
  // A clip state may not author a length. A procedural state may, and the test is written as
  // !(length > 0) so that NaN is refused along with 0 and negative numbers.
  if (!s.clipName.empty()) {
    if (hasLength) {
      PathGuard g(ctx, "length");
      ctx.fail("a clip state takes its length from the clip");
    }
    if (clips) {
      s.clip = clips->find(s.clipName);
      if (!s.clip) {
        PathGuard g(ctx, "clip");
        // Reported without throwing, so the state survives with a null clip and its default
        // length, and the rest of the animator still loads.
        problems.push_back(
            fmt::format("{}: {}: unknown clip \"{}\" (not in clips.json); the state plays nothing",
                        ctx.file(), ctx.where(), s.clipName));
      } else {
        s.length = s.clip->length;
        // An authored "loop" wins over the clip's own flag: with "loop": false on the state, a
        // looping clip plays once here.
        if (!hasLoop) s.loop = s.clip->loop;
      }
    }
  } else if (!(s.length > 0)) {
    PathGuard g(ctx, "length");
    ctx.fail("expected a length above 0 seconds");
  }
  eachIn(j, "behaviours", ctx, "a list of behaviours", [&](const Json& b) {
    // Only the object shape is checked at this level, because the other fields depend on the
    // behaviour type.
    if (!b.is_object()) ctx.expected("a behaviour {\"type\": ..., fields}", b);
    BehaviourSpec spec;
    const std::string type = readName(b, "type", ctx, "a state behaviour type");
    spec.type = StateBehaviours::find(type);
    if (!spec.type) {
      PathGuard g(ctx, "type");
      ctx.fail(fmt::format("unknown state behaviour \"{}\" (known: {})", type, StateBehaviours::names()));
    }
    StateBehaviours::make(*spec.type, b, ctx);  // reads the fields once, so bad ones fail here
    spec.fields = b;
    // The path is captured now because the guards that build it are gone by the time an Animator
    // makes its instance.
    spec.where = fmt::format("{}: {}", ctx.file(), ctx.where());
    s.behaviours.push_back(std::move(spec));
  });
  return s;
}

// Looks only at states already in `layer`. With `allowAny`, the name "Any" is taken before the
// lookup and returns -1, the value TransitionDef::from uses for it; without it, "Any" is an
// ordinary state name.
int stateRef(const Json& j, const char* key, const LayerDef& layer, LoadContext& ctx, bool allowAny) {
  const std::string name = readName(j, key, ctx, "a state name");
  if (allowAny && name == "Any") return -1;
  const int s = layer.state(name);
  if (s < 0) {
    PathGuard g(ctx, key);
    ctx.fail(fmt::format("no state \"{}\" in layer \"{}\"", name, layer.name));
  }
  return s;
}

TransitionDef readTransition(const Json& j, const ControllerDef& def, const LayerDef& layer,
                             LoadContext& ctx) {
  requireObject(j, ctx, {"from", "to", "conditions", "exitTime", "duration", "toSelf"});
  TransitionDef t;
  t.from = stateRef(j, "from", layer, ctx, true);
  t.to = stateRef(j, "to", layer, ctx, false);
  eachIn(j, "conditions", ctx, "a list of conditions",
         [&](const Json& c) { t.conditions.push_back(readCondition(c, def, ctx)); });
  float exit = 0;
  // exitTime stays an empty optional unless authored, which keeps "no exit time" distinct from an
  // exit time of 0. The check on conditions below depends on that difference.
  if (readOpt(j, "exitTime", exit, ctx)) {
    if (exit < 0) {
      PathGuard g(ctx, "exitTime");
      ctx.expected("a normalised time of 0 or more", j["exitTime"]);
    }
    t.exitTime = exit;
  }
  // An absent duration keeps its default of 0, so the range test runs only for an authored one.
  if (readOpt(j, "duration", t.duration, ctx) && t.duration < 0) {
    PathGuard g(ctx, "duration");
    ctx.expected("a duration of 0 seconds or more", j["duration"]);
  }
  readOpt(j, "toSelf", t.toSelf, ctx);
  if (t.conditions.empty() && !t.exitTime)
    ctx.fail("a transition needs conditions or an exit time, or it would fire every frame");
  return t;
}

LayerDef readLayer(const Json& j, const ControllerDef& def, const ClipLibrary* clips, LoadContext& ctx,
                   std::vector<std::string>& problems) {
  requireObject(j, ctx, {"name", "weight", "default", "states", "transitions"});
  LayerDef l;
  l.name = readName(j, "name", ctx, "a layer name");
  if (readOpt(j, "weight", l.weight, ctx) && (l.weight < 0 || l.weight > 1)) {
    PathGuard g(ctx, "weight");
    ctx.expected("a weight from 0 to 1", j["weight"]);
  }
  if (!j.contains("states")) ctx.fail("missing \"states\", a list of states");
  // The duplicate test runs before the push, otherwise each state would find itself. Index 0 is
  // the first state authored, which is also the default when "default" is absent.
  eachIn(j, "states", ctx, "a list of states", [&](const Json& s) {
    StateDef st = readState(s, def, clips, ctx, problems);
    if (l.state(st.name) >= 0) ctx.fail(fmt::format("state \"{}\" appears twice in this layer", st.name));
    l.states.push_back(std::move(st));
  });
  if (l.states.empty()) {
    PathGuard g(ctx, "states");
    ctx.fail("a layer needs at least one state");
  }
  // Must follow the states, since the name is resolved to an index into l.states.
  if (j.contains("default")) l.defaultState = stateRef(j, "default", l, ctx, false);
  // Transitions are split so that the "Any" ones come first, with authored order kept inside each
  // group. Authored as Idle to Walk, Any to Wave, Wave to Idle, they end up as Any to Wave, Idle
  // to Walk, Wave to Idle.
  std::vector<TransitionDef> fromAny, fromState;
  eachIn(j, "transitions", ctx, "a list of transitions", [&](const Json& t) {
    TransitionDef tr = readTransition(t, def, l, ctx);
    (tr.from < 0 ? fromAny : fromState).push_back(std::move(tr));
  });
  l.transitions = std::move(fromAny);
  for (auto& t : fromState) l.transitions.push_back(std::move(t));
  return l;
}

ControllerDef readController(const std::string& name, const Json& j, const ClipLibrary* clips,
                             LoadContext& ctx, std::vector<std::string>& problems) {
  requireObject(j, ctx, {"parameters", "layers"});
  ControllerDef def;
  def.name = name;
  // Parameters go first: the layers below resolve condition and speedParam names against
  // def.params.
  eachIn(j, "parameters", ctx, "a list of parameters", [&](const Json& p) {
    ParamDef pd = readParam(p, ctx);
    if (def.param(pd.name) >= 0) ctx.fail(fmt::format("parameter \"{}\" is declared twice", pd.name));
    def.params.push_back(std::move(pd));
  });
  if (!j.contains("layers")) ctx.fail("missing \"layers\", a list of layers");
  eachIn(j, "layers", ctx, "a list of layers",
         [&](const Json& l) { def.layers.push_back(readLayer(l, def, clips, ctx, problems)); });
  if (def.layers.empty()) {
    PathGuard g(ctx, "layers");
    ctx.fail("an animator needs at least one layer");
  }
  return def;
}

}  // namespace

// Can be called again with another document: entries add up, and an animator of the same name
// replaces the earlier one.
void ControllerLibrary::load(const Json& doc, const std::string& file, const ClipLibrary* clips,
                             std::vector<std::string>& problems) {
  LoadContext ctx(nullptr, file);
  try {
    requireObject(doc, ctx, {"animators"});
    if (!doc.contains("animators")) ctx.fail("missing \"animators\", an object of animators by name");
    PathGuard g(ctx, "animators");
    if (!doc["animators"].is_object()) ctx.expected("an object of animators by name", doc["animators"]);
  } catch (const LoadError& e) {
    problems.push_back(e.what());
    return;
  }
  // The guard inside the try block ended with it, so the "animators" step is entered again for the
  // loop.
  PathGuard g(ctx, "animators");
  const Json& all = doc["animators"];
  for (auto it = all.begin(); it != all.end(); ++it) {
    PathGuard ga(ctx, it.key());
    try {
      // The right side is evaluated before the map is touched, so an animator that throws leaves
      // no empty entry behind. Clip problems it had already reported stay in the list.
      controllers_[it.key()] = readController(it.key(), it.value(), clips, ctx, problems);
    } catch (const LoadError& e) {
      problems.push_back(std::string(e.what()) + "; the animator is left out");
    }
  }
}

// Null when the name is unknown. The map does not move its entries, so the pointer survives later
// insertions.
const ControllerDef* ControllerLibrary::find(std::string_view name) const {
  auto it = controllers_.find(name);
  return it == controllers_.end() ? nullptr : &it->second;
}

}  // namespace tp
