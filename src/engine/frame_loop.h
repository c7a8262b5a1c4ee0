// The program's entry and the frame loop.
#pragma once

#include <cstdint>

struct Engine;

namespace engine {

inline constexpr const char* kInstanceLockName = "ORBE_EXEC";

// Exit statuses: a normal end (also a missing _CONFIG.ORB or a second windowed
// copy), and a start that failed (after saying what was missing). Option
// errors end main with 2 before the engine runs.
inline constexpr int32_t kExitNormal = 0;
inline constexpr int32_t kExitStartFailed = 1;
// A run that played but could not write what it was asked to (a screenshot,
// the --audio-out file, the state dump).
inline constexpr int32_t kExitOutputNotWritten = 1;

// The largest side of a screen the engine shows: the back buffer of 8192 x 8192
// pixels is already 256 MiB, more than any display of today holds. A screen
// of 0 pixels or less on a side cannot be shown at all.
inline constexpr int32_t kMaxScreenSide = 8192;

// Runs the engine from the settings to the shutdown; returns the exit status.
int32_t runEngine(Engine& engine);
// Entry steps up to the first frame; false when the run ends here (second
// copy, no _CONFIG.ORB, a screen size that cannot be shown, the kit did not
// start): nothing is written then, and clock.exitStatus says how it ended.
bool startEngine(Engine& engine);
// The shutdown and the release of the single-instance lock.
void stopEngine(Engine& engine);
// One iteration of the frame loop; false when the window was closed (the frame is not presented).
bool runFrame(Engine& engine);
// The shutdown, in its order.
void shutdownEngine(Engine& engine);

}  // namespace engine
