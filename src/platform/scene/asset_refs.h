#pragma once
// References from authored data to shared assets and to the layer table.

#include <cstdint>
#include <string>

namespace tp {

struct Template;
struct DataAsset;

/// "template:Name" in a file.
struct TemplateRef {
  const Template* target = nullptr;
  std::string name;
  explicit operator bool() const { return target != nullptr; }
};

/// "asset:Name" in a file: assets/data/Name.json.
struct AssetRef {
  const DataAsset* target = nullptr;
  std::string name;
  explicit operator bool() const { return target != nullptr; }
};

/// A set of layers: written as a list of layer names, "Everything", "Nothing" or a number.
struct LayerMask {
  uint32_t bits = 0xFFFFFFFFu;
  bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  static LayerMask of(int layer) { return {layer >= 0 && layer < 32 ? 1u << layer : 0u}; }
  static LayerMask everything() { return {0xFFFFFFFFu}; }
  static LayerMask nothing() { return {0}; }
};

}  // namespace tp
