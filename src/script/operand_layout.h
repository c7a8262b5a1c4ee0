// Operand layouts: the one description of a record's operands that the
// compiler writes and the interpreter reads. Each command's layout is in its
// row of command_descriptions.h.
#pragma once

#include <cstdint>
#include <vector>

#include "script/byte_writer.h"
#include "script/command.h"
#include "script/script_slots.h"

namespace script {

// A layout is a string of operand letters in record order:
//   t  transition, one byte (the compiler writes transitionCode of the number)
//   b  byte               w  signed 16-bit word     d  signed 32-bit
//   v  variable-or-number code, 16 bits (0xFFFF: empty)
//   s  text index, 16 bits (0xFFFF: no text)
//   p  code position, unsigned 16 bits
//   e  a condition expression up to its end token, evaluated in place
//   #  the next "b" is a count that "*" uses: "*x" repeats x that many times
//   ?  what follows is there only when the record goes on (WATCH ON, SET_SPR R)
// The layout of an opcode's row; nullptr for a byte that is no opcode.
const char* operandLayout(uint8_t opcode);

// Writes operand values by a layout; a count that "#" writes is one of the
// values. False when the values do not fit the layout.
bool putOperands(ByteWriter& body, const char* layout, const std::vector<int32_t>& values);

// Reads operands by a layout from slot.code[position, end) into command and
// moves position on; bytes past end read as 0 (command.complete turns false),
// so a short record is never read beyond. Stops before an "e". False when a text index lies outside the
// slot's text table.
bool readOperands(const ScriptSlot& slot, int32_t& position, int32_t end, const char* layout, Command& command);

}  // namespace script
