#pragma once
// The shared game model's entry point: its component types and the item table's file check.

namespace tp {

class TypeRegistry;

/// Registers PooledObject, AssetPreload, Timer, TimerEvent and LevelLoad, and the "items" check that
/// `tidepool scene check assets/data/items.json` runs. Idempotent.
void registerCoreTypes(TypeRegistry& r);

/// Forgets every class-wide value of the shared model — the balance table, the item tables, the
/// pools and LevelLoad's keys and broadcasts — as at launch. For tests and for tools that run the
/// game several times in one process; never during play.
void resetCoreForNewRun();

}  // namespace tp
