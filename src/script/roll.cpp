/*
 * Each roll handler passes its own name to notBuilt; the query then answers false, meaning nothing
 * runs alongside.
 */
#include "script/roll.h"

#include "engine/engine.h"

namespace script {

void rollClick(Engine& engine) {
    notBuilt(engine, "rollClick");
}

void rollFrame(Engine& engine) {
    notBuilt(engine, "rollFrame");
}

bool rollRunsWithScript(Engine& engine) {
    notBuilt(engine, "rollRunsWithScript");
    return false;
}

}  // namespace script
