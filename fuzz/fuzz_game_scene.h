#pragma once
// The scene target's second half: the same bytes through every component type the game registers,
// against the shipped assets, so the schema readers the real scenes use (enums by name or number,
// ranges, references, templates) are what is fuzzed, not only a stand-in component.

#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace tp::fuzz {

/// Builds the bytes as a scene and as a template with the game's types, then discards what was
/// built (no systems run here: loading is what is under test).
void loadGameSceneBytes(const uint8_t* data, size_t size);
/// The same from a document already parsed as the game reads a file.
void loadGameSceneDoc(const nlohmann::json& doc);
/// Ends the World loadGameSceneBytes keeps between inputs (the next call makes a new one).
void endGameSceneWorld();

}  // namespace tp::fuzz
