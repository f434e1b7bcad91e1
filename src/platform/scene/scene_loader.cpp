/*
 * Turns authored JSON into dormant objects in a World, and checks files by building them and
 * throwing the result away. buildScene, buildTemplate and checkTemplate all go through createNode,
 * which makes objects and components and queues their fields as Pending entries; applyPending then
 * reads the fields, and the whole-build checks follow. A template instance runs both passes for
 * itself inside createNode, before the outer entry's overrides are queued. ctx_ carries the
 * current file, JSON path and id scope through all of this, and a failed build discards the
 * objects made since its first sequence number.
 */
#include "platform/scene/scene_loader.h"

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <ostream>

#include "platform/scene/assets.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace tp {

namespace {

// createNode spells the same keys out in its error message, so a key added here belongs there too.
constexpr std::string_view kObjectKeys[] = {"id",    "name",       "template", "guid",     "tag",
                                            "layer", "active",     "survive",  "position", "rotation",
                                            "scale", "components", "children", "set",      "variants"};

bool isObjectKey(std::string_view k) {
  for (auto key : kObjectKeys)
    if (key == k) return true;
  return false;
}

bool isGuid(std::string_view s) {
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!std::isxdigit(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  return true;
}

std::string fieldList(const TypeInfo& t) {
  std::string out;
  auto add = [&](const TypeInfo& x, auto& self) -> void {
    for (auto& f : x.fields) out += (out.empty() ? "" : ", ") + f.name;
    for (auto* b : x.bases) self(*b, self);
  };
  add(t, add);
  return out.empty() ? "none" : out;
}

// Takes the first component, in the object's order, whose type has the name or derives from the
// type of that name. After a variant swap the key "Aquarium" therefore still finds an
// Aquarium_Tutorial. Null when none matches.
Component* componentByName(SceneObject& o, std::string_view typeName, const TypeRegistry& types) {
  const TypeInfo* wanted = types.find(typeName);
  for (auto& c : o.components())
    if (c->type() && (c->type()->name == typeName || (wanted && c->type()->isA(wanted)))) return c.get();
  return nullptr;
}

// The map is built on first use, so registerSceneSetting can be called from another file's static
// initialiser whatever the order of initialisation.
std::map<std::string, SceneSettingCheck, std::less<>>& settingChecks() {
  static std::map<std::string, SceneSettingCheck, std::less<>> checks;
  return checks;
}

std::map<std::string, ScaleSetterCheck, std::less<>>& scaleSetters() {
  static std::map<std::string, ScaleSetterCheck, std::less<>> setters;
  return setters;
}

/// The first required field of `t` (or of a base) missing from `given`.
const FieldInfo* firstMissing(const TypeInfo& t, const std::vector<std::string>& given) {
  for (const FieldInfo& f : t.fields)
    if (f.required && std::find(given.begin(), given.end(), f.name) == given.end()) return &f;
  for (const TypeInfo* b : t.bases)
    if (const FieldInfo* f = firstMissing(*b, given)) return f;
  return nullptr;
}

}  // namespace

// One set of fields waiting to be read. It points into the JSON and at the id scope without owning
// either, so both must stay in place until applyPending has run. The path is a copy, because the
// guards that formed it are gone by then.
struct SceneBuilder::Pending {
  Component* component;
  const Json* fields;
  std::vector<std::string> path;
  IdScope* scope;
  bool isSpec;  // a component description: "type" and "enabled" are not fields
};

// Scopes of template instances must outlive the build; the builder owns them.
static thread_local std::deque<IdScope>* scopes = nullptr;

SceneBuilder::SceneBuilder(World& world, std::string file) : world_(world), ctx_(&world, std::move(file)) {}

// Builds one object and everything below it: first the object, plain or as a template instance,
// then the entry's own settings on top, then components, children and "set", and last the id.
// Component fields are only queued in pending, except that an instance comes back with its
// template's fields already read.
SceneObject* SceneBuilder::createNode(const Json& spec, SceneObject* parent, std::vector<Pending>& pending,
                                      int depth) {
  if (!spec.is_object()) ctx_.expected("an object description", spec);
  if (depth > kMaxObjectDepth) ctx_.fail(fmt::format("objects nested more than {} deep", kMaxObjectDepth));
  if (++built_ > kMaxObjectsPerBuild)
    ctx_.fail(fmt::format(
        "more than {} objects in one load (templates inside templates multiply); a scene or "
        "template may make at most {}{}",
        kMaxObjectsPerBuild, kMaxObjectsPerBuild,
        instanceStack_.empty() ? "" : "; counting from the template instance at " + instanceStack_.front()));
  for (auto it = spec.begin(); it != spec.end(); ++it)
    if (!isObjectKey(it.key())) {
      PathGuard g(ctx_, it.key());
      ctx_.fail(
          fmt::format("unknown key \"{}\"; an object may have id, name, template, guid, tag, layer, active, "
                      "survive, position, rotation, scale, components, children, set, variants",
                      printable(it.key(), 100)));
    }
  auto readText = [&](const char* key) -> std::string {
    PathGuard g(ctx_, key);
    std::string s;
    readJson(spec[key], s, ctx_);
    return s;
  };

  SceneObject* o;
  if (spec.contains("variants") && !spec.contains("template")) {
    PathGuard g(ctx_, "variants");
    ctx_.fail("\"variants\" changes the components of a template instance; this object has no \"template\"");
  }
  if (spec.contains("template")) {
    const std::string name = readText("template");
    // Owns the altered copy of the template. The Pending entries made from it point inside, and
    // instantiateTemplateNode reads them all before it returns, so the copy need only last through
    // this block.
    std::optional<Json> varied;
    if (spec.contains("variants")) {
      PathGuard g(ctx_, "variants");
      varied = withVariants(name, spec["variants"]);
    }
    PathGuard g(ctx_, "template");
    o = instantiateTemplateNode(name, parent, depth, varied ? &*varied : nullptr);
  } else {
    std::string name = spec.contains("name") ? readText("name")
                       : spec.contains("id") ? readText("id")
                                             : "Object";
    o = world_.createDormant(std::move(name), parent);
  }
  if (spec.contains("name")) o->setName(readText("name"));
  if (spec.contains("tag")) o->setTag(readText("tag"));
  if (spec.contains("guid")) {
    const std::string g = readText("guid");
    PathGuard pg(ctx_, "guid");
    if (!isGuid(g)) ctx_.expected("a GUID of 36 characters, 8-4-4-4-12 hexadecimal digits", spec["guid"]);
    o->setGuid(g);
    noteGuid(o);
  }
  if (spec.contains("layer")) {
    PathGuard g(ctx_, "layer");
    const Json& l = spec["layer"];
    long long layer = -1;  // wide: 2^32 must not wrap to layer 0
    // Unsigned is tested before integer because is_number_integer is true of unsigned values too.
    // 4294967296 becomes 32 and is refused below; 2.5 or true matches no branch and is refused as
    // -1.
    if (l.is_string())
      layer = world_.assets().layer(l.get_ref<const std::string&>());
    else if (l.is_number_unsigned())
      layer = l.get<unsigned long long>() > 31 ? 32 : l.get<long long>();
    else if (l.is_number_integer())
      layer = l.get<long long>();
    if (layer < 0 || layer > 31) ctx_.expected("a layer named in data/layers.json or a number 0-31", l);
    o->setLayer(static_cast<int>(layer));
  }
  if (spec.contains("active")) {
    PathGuard g(ctx_, "active");
    bool a = true;
    readJson(spec["active"], a, ctx_);
    o->setActive(a);  // dormant: only the flag
  }
  if (spec.contains("survive")) {
    PathGuard g(ctx_, "survive");
    bool s = false;
    readJson(spec["survive"], s, ctx_);
    // The parent is handed on to a template's root, so a template with "survive": true can be
    // instantiated only where the instance has no parent.
    if (s && parent) ctx_.fail("only a root object can survive scene loads");
    o->setSurvivesSceneLoad(s);
  }
  if (spec.contains("position")) {
    PathGuard g(ctx_, "position");
    Vec3 p;
    readJson(spec["position"], p, ctx_);
    o->setLocalPosition(p);
  }
  if (spec.contains("rotation")) {
    PathGuard g(ctx_, "rotation");
    Quat q;
    readJson(spec["rotation"], q, ctx_);
    o->setLocalRotation(q);
  }
  if (spec.contains("scale")) {
    PathGuard g(ctx_, "scale");
    const Json& j = spec["scale"];
    Vec3 s;
    if (j.is_number()) {
      float one = 1;
      readJson(j, one, ctx_);
      s = Vec3(one);
    } else {
      readJson(j, s, ctx_);
    }
    // A negative scale turns the object inside out; 0 is checked once the components are read
    for (int i = 0; i < 3; ++i)
      if (!(s[i] >= 0 && s[i] <= kMaxScale)) {
        std::optional<PathGuard> element;
        if (!j.is_number()) element.emplace(ctx_, static_cast<size_t>(i));
        ctx_.expected(fmt::format("a scale from 0 to {}", kMaxScale), j.is_number() ? j : j[i]);
      }
    o->setLocalScale(s);
    if (s.x == 0 || s.y == 0 || s.z == 0) zeroScaled_.push_back({o, place()});
  }

  if (spec.contains("components")) {
    PathGuard g(ctx_, "components");
    const Json& list = spec["components"];
    if (!list.is_array()) ctx_.expected("a list of components", list);
    for (size_t i = 0; i < list.size(); ++i) {
      PathGuard gi(ctx_, i);
      const Json& c = list[i];
      if (!c.is_object()) ctx_.expected("a component {\"type\": …, fields…}", c);
      if (!c.contains("type") || !c["type"].is_string()) {
        PathGuard gt(ctx_, "type");
        ctx_.expected("the component's type name", c.contains("type") ? c["type"] : Json());
      }
      const std::string& typeName = c["type"].get_ref<const std::string&>();
      const TypeInfo* t = world_.types().find(typeName);
      if (!t) {
        PathGuard gt(ctx_, "type");
        ctx_.fail(fmt::format("unknown component type \"{}\"", printable(typeName, 100)));
      }
      Component* comp = o->addComponent(typeName);
      if (c.contains("enabled")) {
        PathGuard ge(ctx_, "enabled");
        bool on = true;
        readJson(c["enabled"], on, ctx_);
        comp->setEnabled(on);  // not created yet: only the flag
      }
      pending.push_back({comp, &c, ctx_.pathElements(), ctx_.scope(), true});
    }
  }

  if (spec.contains("children")) {
    PathGuard g(ctx_, "children");
    const Json& list = spec["children"];
    if (!list.is_array()) ctx_.expected("a list of objects", list);
    for (size_t i = 0; i < list.size(); ++i) {
      PathGuard gi(ctx_, i);
      createNode(list[i], o, pending, depth + 1);
    }
  }

  if (spec.contains("set")) {
    PathGuard g(ctx_, "set");
    const Json& set = spec["set"];
    if (!set.is_object())
      ctx_.expected("an object of {\"Type\" or \"child/path:Type\": {field: value}}", set);
    for (auto it = set.begin(); it != set.end(); ++it) {
      PathGuard gk(ctx_, it.key());
      const std::string& key = it.key();
      // The last colon divides path from type: "Zone:BoxCollider" gives child "Zone" and type
      // "BoxCollider". A key without a colon means a component of the object itself.
      const size_t colon = key.rfind(':');
      SceneObject* target = o;
      std::string_view typeName = key;
      if (colon != std::string::npos) {
        target = o->find(std::string_view(key).substr(0, colon));
        typeName = std::string_view(key).substr(colon + 1);
        if (!target)
          ctx_.fail(fmt::format("object \"{}\" has no child \"{}\"", o->name(), key.substr(0, colon)));
      }
      Component* comp = componentByName(*target, typeName, world_.types());
      if (!comp) ctx_.fail(fmt::format("object \"{}\" has no component \"{}\"", target->name(), typeName));
      if (!it.value().is_object()) ctx_.expected("an object of fields", it.value());
      // Queued after the component's own description, so applyPending reads it later and the
      // override wins. For a template's component the description has already been read by
      // instantiateTemplateNode.
      pending.push_back({comp, &it.value(), ctx_.pathElements(), ctx_.scope(), false});
    }
  }

  if (spec.contains("id")) {
    const std::string id = readText("id");
    PathGuard g(ctx_, "id");
    if (id.empty() || id.find_first_of("/:@") != std::string::npos)
      ctx_.expected("an id without '/', ':' or '@'", spec["id"]);
    // Goes into the scope of the file that holds this entry. For an instance the outer scope is
    // back in place by now, so the same root can have one id inside its template and another
    // outside.
    if (!ctx_.scope()->ids.emplace(id, o).second)
      ctx_.fail(fmt::format("id \"{}\" is used twice in this file", id));
  }
  return o;
}

// An instance's "variants": {"Type": "Variant", "child/path:Type": "Variant"} names components of
// its template to be made as a variant type (one registered with the component's type as a base,
// such as Aquarium_Tutorial for Aquarium). The variant is put into a copy of the template's
// description before anything is built, so the template's own settings of the component land on
// the variant, and the instance's "set" may name either type.
std::optional<Json> SceneBuilder::withVariants(const std::string& name, const Json& variants) {
  const Template* t = world_.assets().findTemplate(name);
  if (!t) return std::nullopt;  // the template's own error is reported where it is named
  if (!variants.is_object())
    ctx_.expected("an object of {\"Type\" or \"child/path:Type\": \"VariantType\"}", variants);
  // A full copy, so the shared template in the assets stays as authored for the next instance.
  Json out = t->spec;
  for (auto it = variants.begin(); it != variants.end(); ++it) {
    PathGuard gk(ctx_, it.key());
    const std::string& key = it.key();
    if (!it.value().is_string()) ctx_.expected("the name of a variant type", it.value());
    const std::string& variantName = it.value().get_ref<const std::string&>();
    const size_t colon = key.rfind(':');
    const std::string path = colon == std::string::npos ? std::string() : key.substr(0, colon);
    const std::string typeName = colon == std::string::npos ? key : key.substr(colon + 1);
    const TypeInfo* base = world_.types().find(typeName);
    if (!base) ctx_.fail(fmt::format("unknown component type \"{}\"", printable(typeName, 100)));
    const TypeInfo* variant = world_.types().find(variantName);
    if (!variant) ctx_.fail(fmt::format("unknown variant type \"{}\"", printable(variantName, 100)));
    if (!variant->isA(base))
      ctx_.fail(fmt::format("\"{}\" is not a variant of \"{}\" (it is not registered with it as a base)",
                            variantName, typeName));
    // The object inside the template: children by name (or id), one path step at a time.
    Json* node = &out;
    // "A/B" looks up "A", then "B", where slash is npos and the loop ends. An empty path skips the
    // loop and leaves node at the template's root. With start <= size, a trailing slash yields an
    // empty step that is looked up as a name and not ignored.
    for (size_t start = 0; !path.empty() && start <= path.size();) {
      const size_t slash = path.find('/', start);
      const std::string step =
          path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      Json* next = nullptr;
      if (node->contains("children") && (*node)["children"].is_array())
        for (Json& child : (*node)["children"]) {
          const Json* n = child.contains("name") ? &child["name"]
                          : child.contains("id") ? &child["id"]
                                                 : nullptr;
          if (n && n->is_string() && n->get_ref<const std::string&>() == step) {
            next = &child;
            break;
          }
        }
      if (!next) ctx_.fail(fmt::format("template \"{}\" has no child \"{}\"", name, path));
      if (next->contains("template"))
        ctx_.fail(
            fmt::format("child \"{}\" of template \"{}\" is itself a template instance; give the "
                        "variant on that template's own instance",
                        path, name));
      node = next;
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    Json* found = nullptr;
    if (node->contains("components") && (*node)["components"].is_array())
      for (Json& c : (*node)["components"]) {
        // Malformed entries are passed over; createNode refuses them when it comes to build the
        // copy.
        if (!c.contains("type") || !c["type"].is_string()) continue;
        const TypeInfo* ct = world_.types().find(c["type"].get_ref<const std::string&>());
        if (ct && ct->isA(base)) {
          found = &c;
          break;
        }
      }
    if (!found)
      ctx_.fail(fmt::format("template \"{}\" has no component \"{}\"{}", name, typeName,
                            path.empty() ? std::string() : " on \"" + path + "\""));
    (*found)["type"] = variantName;
  }
  return out;
}

// Builds one instance of a template from start to finish: switches ctx_ to the template's file
// with an empty path and a fresh id scope, creates the nodes, reads their fields and switches
// back. Because the fields are read before it returns, whatever the instance entry sets afterwards
// overrides them.
SceneObject* SceneBuilder::instantiateTemplateNode(const std::string& name, SceneObject* parent, int depth,
                                                   const Json* varied) {
  // The stack holds the templates now under construction, so A inside B inside A is refused, while
  // two A instances side by side are fine because the first has been popped.
  for (auto& t : templateStack_)
    if (t == name) ctx_.fail(fmt::format("template \"{}\" contains itself", name));
  if (depth > 64) ctx_.fail("objects nested more than 64 deep");
  std::string error;
  const Template* t = world_.assets().findTemplate(name, &error);
  if (!t) ctx_.fail(error);
  const Json& tspec = varied ? *varied : t->spec;

  // A template is built in its own file context and its own id scope. The guard puts the outer
  // context back however the build ends, so an error unwinding through it finds its path intact.
  struct Restore {
    SceneBuilder& b;
    std::string file;
    std::vector<std::string> path;
    IdScope* scope;
    std::deque<IdScope>* outerScopes;
    std::deque<IdScope>* local;
    ~Restore() {
      b.templateStack_.pop_back();
      b.instanceStack_.pop_back();
      b.ctx_.setFile(std::move(file));
      b.ctx_.setPathElements(std::move(path));
      b.ctx_.setScope(scope);
      // localScopes is declared before the guard and so destroyed after it, which lets this clear
      // the shared pointer while the deque still exists.
      if (scopes == local) scopes = outerScopes;
    }
  };
  std::deque<IdScope> localScopes;
  templateStack_.push_back(name);
  // place() must run before the file and path change below, since it has to name the entry in the
  // outer file. The values saved in restore are taken early for the same reason.
  instanceStack_.push_back(place());
  Restore restore{*this, ctx_.file(), ctx_.pathElements(), ctx_.scope(), scopes, &localScopes};
  // buildScene and checkTemplate have set scopes already, so their deque keeps the scopes of every
  // instance to the end of the build. Only a build started by buildTemplate uses the local one,
  // and instances nested in it share that.
  if (!scopes) scopes = &localScopes;
  scopes->emplace_back();
  ctx_.setFile(t->file);
  ctx_.setPathElements({});
  ctx_.setScope(&scopes->back());
  std::vector<Pending> inner;
  SceneObject* root = createNode(tspec, parent, inner, depth + 1);
  applyPending(inner);
  if (!tspec.contains("name")) root->setName(name);  // an instance is called after its template
  return root;
}

// Each recorded instance place already contains the one around it, so naming the innermost gives
// the whole chain. A value in a template reads like: tank.json: /components/0 (the template
// instance at 07_overworld.json: /objects/3/template).
std::string SceneBuilder::place() const {
  std::string p = fmt::format("{}: {}", ctx_.file(), ctx_.where());
  if (!instanceStack_.empty()) p += fmt::format(" (the template instance at {})", instanceStack_.back());
  return p;
}

void SceneBuilder::noteGuid(const SceneObject* o) {
  // An instance entry's "guid" replaces the one its template gave the same object.
  for (auto& [object, where] : guidPlaces_)
    if (object == o) {
      where = place();
      return;
    }
  guidPlaces_.emplace_back(o, place());
}

void SceneBuilder::checkGuids() {
  // Saved progress is keyed by GUID, so two objects of one load with the same one would share it.
  std::map<std::string_view, const std::string*> seen;
  for (const auto& [object, where] : guidPlaces_) {
    auto [it, fresh] = seen.emplace(object->guid(), &where);
    if (!fresh)
      throw LoadError(fmt::format("{}: GUID \"{}\" is used twice; first at {}; give each object its own",
                                  where, object->guid(), *it->second));
  }
  guidPlaces_.clear();
}

// The second pass: reads the entries in queue order, first putting back the path and scope each
// was met under. It leaves ctx_ at the last entry's path, and adds components whose type has
// checks to toCheck_.
void SceneBuilder::applyPending(std::vector<Pending>& pending) {
  for (Pending& p : pending) {
    ctx_.setPathElements(p.path);
    ctx_.setScope(p.scope);
    const TypeInfo* type = p.component->type();
    std::vector<std::string>* given = nullptr;
    if (trackGiven_) {
      // A description opens the component's record and "set" entries add to it, even from another
      // file. If a template leaves "MaxCount" out and the scene's "set" gives it, the record ends
      // up with it and checkRequired finds it there.
      if (p.isSpec) {
        givenIndex_[p.component] = given_.size();
        given_.push_back({p.component, place(), {}});
        given = &given_.back().fields;
      } else if (auto g = givenIndex_.find(p.component); g != givenIndex_.end()) {
        given = &given_[g->second].fields;
      }
    }
    for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
      // createNode has used these two already. In a "set" entry they get no such treatment and are
      // looked up as fields like the rest.
      if (p.isSpec && (it.key() == "type" || it.key() == "enabled")) continue;
      PathGuard g(ctx_, it.key());
      const FieldInfo* f = type ? type->field(it.key()) : nullptr;
      if (!f)
        ctx_.fail(fmt::format("unknown field \"{}\" of {}; its fields are: {}", printable(it.key(), 100),
                              type ? type->name : "this component", type ? fieldList(*type) : "none"));
      f->read(static_cast<void*>(p.component), it.value(), ctx_);
      if (given) given->push_back(it.key());
    }
    // A component with overrides is listed once for each entry that touched it. Since runChecks
    // waits until the fields are read, each of its checks sees the final values.
    if (type && type->hasChecks()) toCheck_.push_back({p.component, p.path});
  }
}

void SceneBuilder::runChecks() {
  std::vector<ToCheck> list;
  list.swap(toCheck_);
  for (const ToCheck& c : list) {
    ctx_.setPathElements(c.path);
    c.component->type()->check(*c.component, ctx_);
  }
}

void SceneBuilder::checkZeroScales() {
  std::vector<ZeroScaled> list;
  list.swap(zeroScaled_);
  for (const ZeroScaled& z : list) {
    const Vec3& s = z.object->localScale();
    if (s.x != 0 && s.y != 0 && s.z != 0) continue;  // an override later in the build gave it a size
    if (std::ranges::any_of(z.object->components(), [](const std::unique_ptr<Component>& c) {
          return std::ranges::any_of(scaleSetters(), [&c](const auto& setter) {
            return c->type() && c->type()->isA(setter.first) && setter.second(*c);
          });
        }))
      continue;
    throw LoadError(fmt::format(
        "{}: a scale of 0 hides the object for good; only an object with a component that sets its scale "
        "at run time (a ClipPlayer with a clip animating \"scale\") may start at 0; give a scale above 0, up "
        "to {}",
        z.place, kMaxScale));
  }
}

// Runs after the scene's overrides are read, and reports at the component's description, even if
// that lies in a template file. A component that was given no fields still has a record and is
// checked.
void SceneBuilder::checkRequired() {
  for (const Given& g : given_)
    if (const TypeInfo* type = g.component->type())
      if (const FieldInfo* f = firstMissing(*type, g.fields))
        throw LoadError(fmt::format("{}: missing required field \"{}\" of {}", g.place, f->name, type->name));
}

// Nothing before the first createNode makes an object, so errors up to there need no clean-up.
// info is filled along the way and may be partly written when an error is thrown.
std::vector<SceneObject*> SceneBuilder::buildScene(const Json& doc, SceneInfo& info) {
  if (!doc.is_object()) ctx_.expected("a scene {\"scene\": N, \"name\": …, \"objects\": […]}", doc);
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& k = it.key();
    if (k != "scene" && k != "name" && k != "objects" && k != "settings") {
      PathGuard g(ctx_, k);
      ctx_.fail(fmt::format("unknown key \"{}\"; a scene has scene, name, settings, objects", k));
    }
  }
  // The file name sets the number ("07_overworld.json" is scene 7): the game finds scenes by it and
  // per-world saved keys are built from it. A "scene" member may repeat it, never contradict it.
  const std::optional<int> named = Assets::sceneNumberOf(ctx_.file());
  if (named) info.number = *named;
  if (doc.contains("scene")) {
    PathGuard g(ctx_, "scene");
    int number = -1;
    readJson(doc["scene"], number, ctx_);
    if (number < 0) ctx_.expected("a scene number >= 0", doc["scene"]);
    // 07_overworld.json passes with "scene": 7 and fails with 8. When the name carries no number,
    // "scene" decides, and without either info.number keeps the caller's value.
    if (named && number != *named)
      ctx_.fail(
          fmt::format("expected {} (the number of the file name \"{}\"), got {}; rename the file or fix "
                      "the number",
                      *named, std::filesystem::path(ctx_.file()).filename().string(), number));
    info.number = number;
  }
  if (doc.contains("name")) {
    PathGuard g(ctx_, "name");
    readJson(doc["name"], info.name, ctx_);
  }
  if (doc.contains("settings")) {
    PathGuard g(ctx_, "settings");
    const Json& settings = doc["settings"];
    if (!settings.is_object()) ctx_.expected("an object", settings);
    for (auto it = settings.begin(); it != settings.end(); ++it)
      if (auto check = settingChecks().find(it.key()); check != settingChecks().end()) {
        PathGuard gk(ctx_, it.key());
        check->second(it.value(), ctx_);
      }
    info.settings = settings;
  }
  if (!doc.contains("objects") || !doc["objects"].is_array()) {
    PathGuard g(ctx_, "objects");
    ctx_.expected("a list of objects", doc.contains("objects") ? doc["objects"] : Json());
  }

  const uint64_t firstSeq = world_.nextSeq();
  IdScope scope;
  ctx_.setScope(&scope);
  std::deque<IdScope> templateScopes;
  scopes = &templateScopes;
  guidPlaces_.clear();
  // A template instance of the scene may leave a required field to its overrides, so the check
  // waits until every override is read.
  struct Untrack {
    SceneBuilder& b;
    ~Untrack() {
      b.trackGiven_ = false;
      b.given_.clear();
      b.givenIndex_.clear();
    }
  } untrack{*this};
  given_.clear();
  givenIndex_.clear();
  trackGiven_ = true;
  std::vector<SceneObject*> roots;
  try {
    std::vector<Pending> pending;
    PathGuard g(ctx_, "objects");
    const Json& list = doc["objects"];
    for (size_t i = 0; i < list.size(); ++i) {
      PathGuard gi(ctx_, i);
      roots.push_back(createNode(list[i], nullptr, pending, 0));
    }
    checkGuids();
    // Runs once every object exists, so references can point forward. The order after it matters:
    // required fields and component checks need the values read, and so do the tests that
    // checkZeroScales asks of components.
    applyPending(pending);
    checkRequired();
    runChecks();
    checkZeroScales();
  } catch (...) {
    toCheck_.clear();
    zeroScaled_.clear();
    // Must be cleared on both ways out, as templateScopes dies with this call; a pointer left set
    // would make a later instantiateTemplateNode append to a dead deque.
    scopes = nullptr;
    world_.discardDormantSince(firstSeq);
    throw;
  }
  scopes = nullptr;
  return roots;
}

// Only the name of t is used: instantiateTemplateNode looks the description up in the assets again
// and reads the fields itself, so there is no pending list here. Required fields are not checked,
// as trackGiven_ is on only inside buildScene.
SceneObject* SceneBuilder::buildTemplate(const Template& t, SceneObject* parent) {
  const uint64_t firstSeq = world_.nextSeq();
  guidPlaces_.clear();
  try {
    SceneObject* root = instantiateTemplateNode(t.name, parent, 0);
    checkGuids();
    runChecks();
    checkZeroScales();
    return root;
  } catch (...) {
    toCheck_.clear();
    zeroScaled_.clear();
    world_.discardDormantSince(firstSeq);
    throw;
  }
}

// The document goes straight to createNode as an ordinary object, so it need not be among the
// world's templates. A required field left out is no error here, since an instance's "set" may
// supply it.
void SceneBuilder::checkTemplate(const Json& doc) {
  const uint64_t firstSeq = world_.nextSeq();
  guidPlaces_.clear();
  IdScope scope;
  ctx_.setScope(&scope);
  std::deque<IdScope> templateScopes;
  scopes = &templateScopes;
  try {
    std::vector<Pending> pending;
    createNode(doc, nullptr, pending, 0);
    checkGuids();
    applyPending(pending);
    runChecks();
    checkZeroScales();
  } catch (...) {
    toCheck_.clear();
    zeroScaled_.clear();
    scopes = nullptr;
    world_.discardDormantSince(firstSeq);
    throw;
  }
  scopes = nullptr;
  world_.discardDormantSince(firstSeq);
}

void registerScaleSetter(std::string typeName, ScaleSetterCheck check) {
  scaleSetters()[std::move(typeName)] = std::move(check);
}

void registerSceneSetting(std::string key, SceneSettingCheck check) {
  // Assigning through [] means a second check for the same key replaces the first.
  settingChecks()[std::move(key)] = std::move(check);
}

void discardBuilt(World& world, const std::vector<SceneObject*>& roots) {
  for (SceneObject* r : roots) world.discardDormant(r);
}

// Builds scenes and templates for real in the given world and keeps the messages, not the objects.
// A file that fails does not stop the rest, and gives one message at most, as a build ends at its
// first error.
std::vector<std::string> checkFiles(World& world, const std::vector<std::filesystem::path>& files) {
  std::vector<std::string> problems;
  for (const auto& file : files) {
    std::string error;
    auto doc = Assets::readJsonFile(file, &error);
    if (!doc) {
      problems.push_back(error);
      continue;
    }
    const std::string dir = file.parent_path().filename().string();
    try {
      SceneBuilder b(world, file.string());
      // Tested first, so an object with "objects" is a scene wherever it lies, and a file in
      // scenes without "objects" gets buildScene's own error. A template is known by its directory
      // or by its keys.
      if (doc->is_object() && (doc->contains("objects") || dir == "scenes")) {
        SceneInfo info;
        const uint64_t firstSeq = world.nextSeq();
        b.buildScene(*doc, info);
        world.discardDormantSince(firstSeq);
      } else if (dir == "templates" ||
                 (doc->is_object() &&
                  (doc->contains("components") || doc->contains("children") || doc->contains("template")))) {
        b.checkTemplate(*doc);
      } else if (dir == "data") {
        // The file's stem picks the check: data/layers.json is checked as "layers".
        if (std::string msg = Assets::checkData(file.stem().string(), *doc); !msg.empty())
          problems.push_back(fmt::format("{}: {}", file.string(), msg));
      } else {
        problems.push_back(
            fmt::format("{}: /: not a scene (no \"objects\"), a template or a data file", file.string()));
      }
    } catch (const LoadError& e) {
      problems.push_back(e.what());
    }
  }
  return problems;
}

int runSceneCheck(World& world, const std::vector<std::filesystem::path>& files, std::ostream& out,
                  std::ostream& err) {
  const auto problems = checkFiles(world, files);
  for (auto& p : problems) err << p << "\n";
  // An empty list of files counts as success and prints "0 file(s) are sound".
  if (problems.empty()) out << fmt::format("{} file(s) are sound\n", files.size());
  return problems.empty() ? 0 : 2;
}

}  // namespace tp
