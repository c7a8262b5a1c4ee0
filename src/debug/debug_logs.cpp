#include "debug/debug_logs.h"

#include "engine/engine.h"

namespace debug {

void writeDebugLogs(Engine& engine) {
    notBuilt(engine, "writeDebugLogs");
}

}  // namespace debug
