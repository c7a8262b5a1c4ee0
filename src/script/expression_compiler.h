// Expressions from source text to token code (see ExpressionToken), and the
// variable-or-number operands of commands.
#pragma once

#include <string_view>

#include "script/byte_writer.h"
#include "script/error_sink.h"

namespace script {

// Compiles text (upper-cased and cut at ";;" and "//" here) up to its end or
// the first "@", "!" or ")", and writes the tokens and the closing 0xFF.
// An index outside its bank reports "変数範囲外 " + letter + number (kind 2 at
// line) and the code is written anyway, as the engine does; a code too large
// for a token is written as 0xEAFF, which reads as out of range.
// Returns the number of source bytes read.
size_t compileExpression(std::string_view text, ByteWriter& out, const ErrorSink& errors, int line);

// The always-true condition V0 = V0.
void writeAlwaysTrue(ByteWriter& out);

// Writes a number token in its shortest form.
void writeNumberToken(ByteWriter& out, int32_t value);

// A variable-or-number operand (type v): empty gives 0xFFFF, leading digits
// give 55100 + the number, a bank letter and digits give that bank's code,
// anything else 0xFFFF. No range test.
int variableOperandCode(std::string_view fieldText);

}  // namespace script
