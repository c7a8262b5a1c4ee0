// Runs the commands that are not control flow: decodes the operands by the
// command's row (script/command_descriptions.h), ends the step as the row says,
// carries out what the interpreter keeps itself and hands the rest to the unit
// that the row names as owner.
#pragma once

#include <cstdint>

#include "script/script_slots.h"

struct Engine;

namespace scenario {

int32_t runCommand(Engine& engine, script::ScriptSlot& slot, uint8_t opcode);

}  // namespace scenario
