// The program's entry and the frame loop.
#pragma once

#include <cstdint>

struct Engine;

namespace engine {

inline constexpr const char* kInstanceLockName = "ORBE_EXEC";

// Runs the engine from the settings to the shutdown; returns the exit status (0).
int32_t runEngine(Engine& engine);
// Entry steps up to the first frame; false when the run ends here (second
// copy, no _CONFIG.ORB, the kit did not start): nothing is written then.
bool startEngine(Engine& engine);
// The shutdown and the release of the single-instance lock.
void stopEngine(Engine& engine);
// One iteration of the frame loop; false when the window was closed (the frame is not presented).
bool runFrame(Engine& engine);
// The shutdown, in its order.
void shutdownEngine(Engine& engine);

}  // namespace engine
