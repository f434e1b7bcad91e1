#pragma once
// What the fuzz targets and their regression replay share: one input through one loader.

#include <cstddef>
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

namespace tp::fuzz {

/// Scene, template and data documents through the whole load path, from bytes.
void loadSceneBytes(const uint8_t* data, size_t size);
/// The same from a document already parsed as the game reads a file (parseSceneBytes).
void loadSceneDoc(const nlohmann::json& doc);
/// The bytes as the game reads a JSON file: nesting, NUL bytes and the rest bounded by the same
/// reader. None when it refuses them.
std::optional<nlohmann::json> parseSceneBytes(const uint8_t* data, size_t size);
/// Ends the World loadSceneBytes keeps between inputs (the next call makes a new one): a target
/// that also loads with another World ends this one first, as only one World may live at a time.
void endSceneWorld();
/// A scripted input file, from bytes, played into the pointer.
void loadInputBytes(const uint8_t* data, size_t size);
/// The saved value forms: the Base64 int array and the date-time text.
void decodeValueBytes(const uint8_t* data, size_t size);

}  // namespace tp::fuzz
