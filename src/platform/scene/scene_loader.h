#pragma once
// Builds objects from authored JSON: scene files, templates and template instances with overrides.
//
// An object is written out in full or as a template instance:
//   { "id": "ClownTank", "template": "Aquarium", "position": [10, 0, 5], "rotation": [0, 180, 0],
//     "set": { "Aquarium": { "MaxCount": 10 }, "Zone:BoxCollider": { "size": [4, 2, 4] } } }
//   { "id": "Sun", "name": "Sun", "tag": "Light", "layer": "Default", "active": true,
//     "guid": "…36 characters…", "survive": false, "scale": [1, 1, 1],
//     "components": [ { "type": "Light", "enabled": true, "Intensity": 1.2 } ], "children": [ … ] }
// Building is two passes: every object and component is made first (dormant: no hooks), then the
// fields are read, so references may point forward in the file. Any error throws LoadError before
// a single hook has run; the caller discards the dormant objects, so nothing loads half-way.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/scene/load_context.h"
#include "platform/scene/world_system.h"

namespace tp {

struct Template;

class SceneBuilder {
 public:
  SceneBuilder(World& world, std::string file);

  /// A whole scene document: { "scene": N, "name": …, "settings": {…}, "objects": […] }.
  std::vector<SceneObject*> buildScene(const Json& doc, SceneInfo& info);
  /// One template instance under `parent` (dormant, not yet woken).
  SceneObject* buildTemplate(const Template& t, SceneObject* parent);
  /// Checks a template document on its own (for `scene check`): builds it, then discards it.
  void checkTemplate(const Json& doc);

 private:
  struct Pending;
  SceneObject* createNode(const Json& spec, SceneObject* parent, std::vector<Pending>& pending, int depth);
  void applyPending(std::vector<Pending>& pending);
  SceneObject* instantiateTemplateNode(const std::string& name, SceneObject* parent, int depth);

  World& world_;
  LoadContext ctx_;
  std::vector<std::string> templateStack_;  // to refuse a template that contains itself
};

/// Frees dormant roots after a failed build (no hooks ran on them).
void discardBuilt(World& world, const std::vector<SceneObject*>& roots);

/// Validates scene, template or data files as the game would load them. Returns one message per
/// broken file (empty when all are sound).
std::vector<std::string> checkFiles(World& world, const std::vector<std::filesystem::path>& files);

}  // namespace tp
