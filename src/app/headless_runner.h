#pragma once
// Runs the game with no window: a fixed frame time and a manual clock, so a run is exactly
// repeatable. Quits through the normal quit path after --frames N or when the game asks.

namespace tp {

class AppSession;

/// The exit code: 0, or 1 when the final save did not reach the disk (the game still ran to the end).
int runHeadless(AppSession& session);

}  // namespace tp
