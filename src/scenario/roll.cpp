#include "scenario/roll.h"

#include "engine/engine.h"

namespace scenario {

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

void rollText(Engine& engine, const std::string&) { notBuilt(engine, "rollText"); }

void runRollCommand(Engine& engine, const Command& command) { notBuilt(engine, command.name); }

}  // namespace scenario
