// A command record with its operands decoded, as the interpreter hands it to
// the unit that carries it out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace script {

struct Command {
    uint8_t opcode = 0;
    const char* name = "";            // the command's name in the table
    std::vector<int32_t> values;      // every operand in record order (text operands: their index)
    std::vector<std::string> texts;   // beside values: the text of a text operand, else empty
    int32_t line = 0;                 // source line of the record
};

}  // namespace script
