#include "script/interpreter.h"

#include "engine/engine.h"

namespace script {

int32_t interpreterStep(Engine& engine) {
    // No scenario can run yet: end the frame so the loop stays idle.
    notBuilt(engine, "interpreterStep");
    return 1;
}

void clearCallStack(Engine& engine) { notBuilt(engine, "clearCallStack"); }

void jumpToScript(Engine& engine, const std::string& name) {
    engine.interpreter.scriptName = name;
    engine.interpreter.position = 0;
    engine.interpreter.line = 0;
    notBuilt(engine, "jumpToScript");
}

}  // namespace script
