// The error and sequence logs.
// Handlers not built yet record their call in the engine's pending-call list.
#pragma once

#include <cstdint>

struct Engine;

namespace debug {

// Writes _LOG_ERR.TXT and _LOG_SEQ.TXT when switched on.
void writeDebugLogs(Engine& engine);

}  // namespace debug
