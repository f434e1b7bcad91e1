#pragma once
// Runs the game with no window: a fixed frame time and a manual clock, so a run is exactly
// repeatable. Quits through the normal quit path after --frames N or when the game asks.

namespace tp {

class AppSession;

int runHeadless(AppSession& session);

}  // namespace tp
