// The start-up sequence that runs before the first frame.
#pragma once

struct Engine;

namespace engine {

// Starts the kit and everything the first frame needs. False when the kit
// itself did not start (nothing may run then); later failures set quitRequested.
bool runStartup(Engine& engine);

}  // namespace engine
