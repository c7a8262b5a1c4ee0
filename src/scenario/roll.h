// The credit roll.
// Handlers not built yet record their call in the engine's pending-call list.
#pragma once

#include <cstdint>
#include <string>

#include "script/command.h"

struct Engine;

namespace scenario {

using namespace script;  // the language types the interpreter runs

void rollClick(Engine& engine);
void rollFrame(Engine& engine);
// True when the roll was started with the script running alongside.
bool rollRunsWithScript(Engine& engine);
// A text line (empty for a blank line) handed to the running roll.
void rollText(Engine& engine, const std::string& line);

// ROLLMODE: starts or ends the roll.
void runRollCommand(Engine& engine, const Command& command);

}  // namespace scenario
