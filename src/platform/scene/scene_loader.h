#pragma once
// Builds objects from authored JSON: scene files, templates and template instances with overrides.
//
// An object is written out in full or as a template instance:
//   { "id": "ClownTank", "template": "Aquarium", "position": [10, 0, 5], "rotation": [0, 180, 0],
//     "set": { "Aquarium": { "MaxCount": 10 }, "Zone:BoxCollider": { "size": [4, 2, 4] } } }
//   { "id": "FirstTank", "template": "Aquarium", "variants": { "Aquarium": "Aquarium_Tutorial" } }
//     makes the template's Aquarium as its tutorial variant (a type registered with it as a base),
//     with the template's settings; "child/path:Type" names a component of a child.
//   { "id": "Sun", "name": "Sun", "tag": "Light", "layer": "Default", "active": true,
//     "guid": "…36 characters…", "survive": false, "scale": [1, 1, 1],
//     "components": [ { "type": "Light", "enabled": true, "Intensity": 1.2 } ], "children": [ … ] }
// Building is two passes: every object and component is made first (dormant: no hooks), then the
// fields are read, so references may point forward in the file. Any error throws LoadError before
// a single hook has run; the caller discards the dormant objects, so nothing loads half-way.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/scene/load_context.h"
#include "platform/scene/world_system.h"

namespace tp {

class Component;
struct Template;
class Component;

class SceneBuilder {
 public:
  /// Objects nest at most this deep, counting the objects inside template instances.
  static constexpr int kMaxObjectDepth = 64;
  /// One build (a scene with every template instance in it, or one template instance) makes at
  /// most this many objects: templates that instance templates multiply, and the shipped scenes
  /// make a few hundred.
  static constexpr int kMaxObjectsPerBuild = 20000;
  /// The largest "scale" of an object. A 0 on any axis only on an object with a component that
  /// sets its scale at run time (a ClipPlayer with a clip animating "scale": a pop-up grown in
  /// from nothing); anywhere else it would hide the object for good.
  static constexpr float kMaxScale = 10000;

  SceneBuilder(World& world, std::string file);

  /// A whole scene document: { "scene": N, "name": …, "settings": {…}, "objects": […] }. The number
  /// comes from the file name ("07_overworld.json"); "scene" may repeat it, and is used only when
  /// the name carries none. No two objects of one build may have the same GUID.
  std::vector<SceneObject*> buildScene(const Json& doc, SceneInfo& info);
  /// One template instance under `parent` (dormant, not yet woken).
  SceneObject* buildTemplate(const Template& t, SceneObject* parent);
  /// Checks a template document on its own (for `scene check`): builds it, then discards it.
  void checkTemplate(const Json& doc);

 private:
  struct Pending;
  SceneObject* createNode(const Json& spec, SceneObject* parent, std::vector<Pending>& pending, int depth);
  void applyPending(std::vector<Pending>& pending);
  /// The whole-component checks of every component read since the last call (LoadError on bad data).
  void runChecks();
  /// `varied`: the template's description with the instance's variants put in (withVariants).
  SceneObject* instantiateTemplateNode(const std::string& name, SceneObject* parent, int depth,
                                       const Json* varied = nullptr);
  /// A copy of template `name`'s description with the components the instance's "variants" name
  /// made as their variant types; none when there is no such template (its error comes later).
  std::optional<Json> withVariants(const std::string& name, const Json& variants);
  /// "file: /json/path" of the value being read, and the instance it sits in when inside a template.
  std::string place() const;
  void noteGuid(const SceneObject* o);
  /// Throws LoadError naming both places when two objects of this build have the same GUID.
  void checkGuids();
  /// Throws LoadError for the first component of this build missing a required field.
  void checkRequired();
  /// Throws LoadError for the first object of this build still at scale 0 on some axis with no
  /// component that sets its scale at run time (registerScaleSetter).
  void checkZeroScales();

  World& world_;
  LoadContext ctx_;
  std::vector<std::string> templateStack_;  // to refuse a template that contains itself
  std::vector<std::string> instanceStack_;  // place() of each template instance being built
  std::vector<std::pair<const SceneObject*, std::string>> guidPlaces_;  // in build order
  struct ToCheck {
    const Component* component;
    std::vector<std::string> path;
  };
  std::vector<ToCheck> toCheck_;  // components with checks, read by applyPending, not yet checked
  struct ZeroScaled {
    const SceneObject* object;
    std::string place;  // place() of its "scale"
  };
  std::vector<ZeroScaled> zeroScaled_;  // objects given a scale with a 0 in it, not yet checked
  int built_ = 0;                       // objects this builder has made, against kMaxObjectsPerBuild
  // What a scene build gave each component, from its description and every override of it.
  struct Given {
    const Component* component;
    std::string place;                // place() of its description
    std::vector<std::string> fields;  // names given
  };
  bool trackGiven_ = false;  // a scene build: required fields are checked at its end
  std::vector<Given> given_;
  std::unordered_map<const Component*, size_t> givenIndex_;
};

/// A module's check of one key of a scene's "settings" (its own, such as {"nav": {...}}): throws
/// LoadError through `ctx`, which stands at /settings/<key>, when the value is not what the module
/// would read. Scene loads and `scene check` run it, so a wrong type is refused before the game
/// notices. Keys no module registered are left to whoever reads them.
using SceneSettingCheck = std::function<void(const Json& value, LoadContext& ctx)>;
void registerSceneSetting(std::string key, SceneSettingCheck check);

/// A component type that sets its object's scale at run time (a clip that grows a pop-up in from
/// nothing) registers the test for one of its components: an object may be authored at scale 0
/// only when one of its components of such a type passes. Anywhere else a 0 would hide the object
/// for good, and loads and `scene check` refuse it. Asked once the build's fields are read, before
/// any hook has run; the type named is matched with its variants.
using ScaleSetterCheck = std::function<bool(const Component& c)>;
void registerScaleSetter(std::string typeName, ScaleSetterCheck check);

/// Frees dormant roots after a failed build (no hooks ran on them).
void discardBuilt(World& world, const std::vector<SceneObject*>& roots);

/// Validates scene, template or data files as the game would load them. Returns one message per
/// broken file (empty when all are sound).
std::vector<std::string> checkFiles(World& world, const std::vector<std::filesystem::path>& files);

/// `tidepool scene check`: each problem on `err`, or one line saying all are sound on `out`.
/// Returns the exit code: 0 when every file is sound, 2 when any is not.
int runSceneCheck(World& world, const std::vector<std::filesystem::path>& files, std::ostream& out,
                  std::ostream& err);

}  // namespace tp
