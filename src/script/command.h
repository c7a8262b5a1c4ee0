// A command record with its operands decoded, as the interpreter hands it to
// the unit that carries it out.
#pragma once

#include <cstddef>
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
    bool complete = true;             // false when the record ended before its layout did

    // Operand i, or 0 past the last one (a record cut short).
    int32_t value(size_t i) const { return i < values.size() ? values[i] : 0; }
    // The text of operand i, or the empty text past the last one.
    const std::string& text(size_t i) const {
        static const std::string kNone;
        return i < texts.size() ? texts[i] : kNone;
    }
};

}  // namespace script
