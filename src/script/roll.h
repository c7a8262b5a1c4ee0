// The credit roll.
// Handlers not built yet record their call in the engine's pending-call list.
#pragma once

#include <cstdint>

struct Engine;

namespace script {

void rollClick(Engine& engine);
void rollFrame(Engine& engine);
// True when the roll was started with the script running alongside.
bool rollRunsWithScript(Engine& engine);

}  // namespace script
