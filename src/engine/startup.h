// The start-up sequence that runs before the first frame, and the game-state reset.
#pragma once

#include <string>
#include <vector>

struct Engine;

namespace engine {

// Starts the kit and everything the first frame needs. False when the kit
// itself did not start (nothing may run then); later failures show their
// message and set quitRequested.
bool runStartup(Engine& engine);
// Clears the per-game variables and restores the per-game defaults.
void resetGameState(Engine& engine);
// Loads a definition script into slot 1 and expands its sets; false when it does not exist.
bool loadSetDefinitions(Engine& engine, const std::string& name, std::vector<std::string>& out);

}  // namespace engine
