// Runs the commands that are not control flow: decodes the operands at the
// offsets the compiler wrote, carries out what the interpreter keeps itself
// and hands the rest to the unit that owns the command.
#pragma once

#include <cstdint>

#include "script/script_slots.h"

struct Engine;

namespace scenario {

using namespace script;  // the language types the interpreter runs

int32_t runCommand(Engine& engine, ScriptSlot& slot, uint8_t opcode);

}  // namespace scenario
