// The compiler's side of the command table (command_descriptions.h): finding
// the command of an "@" / "*" line by its source names, and how each command's
// parameter text becomes operands.
#pragma once

#include <cstdint>
#include <string_view>

#include "script/byte_writer.h"
#include "script/command_descriptions.h"
#include "script/error_sink.h"
#include "script/text_table.h"

namespace script {

// The first source name that is a prefix of the upper-cased command text, in
// the table's order, or nullptr (the end marker "EOC" is no command).
const CommandAlias* findCommand(std::string_view upperText);
// The same among the block forms (SELECT, CLICKMAP, SWITCH, CJMP) only.
const CommandAlias* findBlockForm(std::string_view upperText);

struct OperandInput {
    std::string_view parameters;   // blanks and tabs removed, upper-cased
    std::string_view asWritten;    // blanks and tabs removed, letters as written (WEB)
};

// Writes the opcode and operands of a plain command into body, laid out by
// the opcode's operand layout (operand_layout.h). Forms that the compiler
// handles itself (Condition, Loop, BlockForm) are not written here. Returns
// false for "パラメータ不正" (already reported; the body stays empty), or when
// the operands do not fit the layout.
bool writeCommandOperands(const CommandAlias& command, const OperandInput& input, ByteWriter& body,
                          TextTable& texts, const ErrorSink& errors, int line);

// The first operand of WATCH ON and WATCH OFF; smaller values name a list entry.
constexpr int kWatchOn = 255;
constexpr int kWatchOff = 254;

// A transition number as stored in one byte.
uint8_t transitionCode(int32_t n);

}  // namespace script
