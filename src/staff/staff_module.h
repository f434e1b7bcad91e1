#pragma once
// The staff folder's entry point: hired workers, their tasks and their stations.

namespace tp {

class TypeRegistry;

/// Registers every component type of the folder, and those of the folders it builds on. Idempotent.
void registerStaffTypes(TypeRegistry& r);

}  // namespace tp
