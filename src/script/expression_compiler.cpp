/*
 * Turns an expression into token bytes in one pass from left to right, with no syntax tree and no
 * precedence. The first character of each piece decides whether it is read as a variable, a number
 * or an operator; each reader writes its token and tells the main loop how far to move. Tokens
 * therefore keep the source order, and the evaluator works them off in that order. Command
 * operands take a separate path that yields a bare variable code and writes nothing.
 */
#include "script/expression_compiler.h"

#include <algorithm>
#include <string>

#include "script/compiled_script.h"
#include "script/cp932_text.h"
#include "script/script_messages.h"
#include "script/variable_banks.h"

namespace script {
namespace {

constexpr int kMaxVariableDigits = 5;       // V12345: at most five digits after the letter
constexpr int kLargestTokenCode = 0xEAFF;   // high byte must stay below the number tokens

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'A' && c <= 'F'); }

std::string cutComment(std::string_view text) {
    // A missing marker gives npos, the largest size_t, so min picks the earlier marker and substr
    // keeps the whole text when there is none.
    size_t cut = std::min(text.find(";;"), text.find("//"));
    return std::string(text.substr(0, cut));
}

void writeVariableToken(ByteWriter& out, int code) {
    if (code > kLargestTokenCode) code = kLargestTokenCode;
    // High byte first: the evaluator recognises a variable by this byte alone.
    putByte(out, code >> 8);
    putByte(out, code & 0xFF);
}

// Reads a variable reference at pos (a bank letter); returns the new position.
size_t compileVariable(std::string_view text, size_t pos, const BankInfo& bank, ByteWriter& out,
                       const ErrorSink& errors, int line) {
    ++pos;
    int index = 0;
    int digits = 0;
    // Reading stops after five digits, so V123456 becomes variable index 12345 followed by a
    // number token for 6. A letter without digits is index 0.
    while (pos < text.size() && digits < kMaxVariableDigits && isDigit(text[pos])) {
        index = index * 10 + (text[pos] - '0');
        ++pos;
        ++digits;
    }
    if (index < bank.firstIndex || index > bank.lastIndex) {
        std::string message = kMsgVariableOutOfRange;
        message += bank.letter;
        message += std::to_string(index);
        reportError(errors, kErrorKindCompile, line, message);
    }
    writeVariableToken(out, bank.codeBase + index);
    return pos;
}

size_t compileNumber(std::string_view text, size_t pos, ByteWriter& out) {
    // Unsigned, so that too many digits wrap instead of overflowing a signed value; $FFFFFFFF
    // comes out as -1.
    uint32_t value = 0;
    if (text[pos] == '$') {
        ++pos;
        for (; pos < text.size() && isHexDigit(text[pos]); ++pos)
            value = value * 16 + uint32_t(isDigit(text[pos]) ? text[pos] - '0' : text[pos] - 'A' + 10);
    } else {
        for (; pos < text.size() && isDigit(text[pos]); ++pos) value = value * 10 + uint32_t(text[pos] - '0');
    }
    writeNumberToken(out, int32_t(value));
    return pos;
}

// Operators and comparisons; returns the number of bytes taken (0: not one).
size_t compileOperator(std::string_view text, size_t pos, ByteWriter& out) {
    char c = text[pos];
    char next = pos + 1 < text.size() ? text[pos + 1] : '\0';
    switch (c) {
        case '+': putByte(out, kTokenAdd); return 1;
        case '-': putByte(out, kTokenSubtract); return 1;
        case '*': putByte(out, kTokenMultiply); return 1;
        case '/': putByte(out, kTokenDivide); return 1;
        case '%': putByte(out, kTokenRemainder); return 1;
        case '[': putByte(out, kTokenOpenBracket); return 1;
        case ']': putByte(out, kTokenCloseBracket); return 1;
        // Two-character forms are tested before the single sign, and both spellings count: "=>"
        // equals ">=", "=<" equals "<=".
        case '=':
            if (next == '>') { putByte(out, kTokenGreaterEqual); return 2; }
            if (next == '<') { putByte(out, kTokenLessEqual); return 2; }
            putByte(out, kTokenEqual);
            return 1;
        case '<':
            if (next == '>') { putByte(out, kTokenNotEqual); return 2; }
            if (next == '=') { putByte(out, kTokenLessEqual); return 2; }
            putByte(out, kTokenLess);
            return 1;
        case '>':
            if (next == '=') { putByte(out, kTokenGreaterEqual); return 2; }
            putByte(out, kTokenGreater);
            return 1;
        // The doubled sign is taken whole. A second token would close an empty clause in the
        // evaluator and report an error.
        case '&': putByte(out, kTokenAnd); return next == '&' ? 2 : 1;
        case '|': putByte(out, kTokenOr); return next == '|' ? 2 : 1;
        default: return 0;
    }
}

}  // namespace

void writeNumberToken(ByteWriter& out, int32_t value) {
    // The evaluator reads the 8-bit form as unsigned and sign-extends the 16-bit one, which sets
    // these ranges: 200 takes 8 bits, -1 takes 16 and 40000 takes 32.
    if (value >= 0 && value <= 255) {
        putByte(out, kTokenNumber8);
        putByte(out, value);
    } else if (value >= -32768 && value <= 32767) {
        putByte(out, kTokenNumber16);
        putWord(out, value);
    } else {
        putByte(out, kTokenNumber32);
        putDword(out, value);
    }
}

void writeAlwaysTrue(ByteWriter& out) {
    // Holds in condition mode only; in calculation mode the same "=" would be an assignment.
    const uint8_t tokens[] = {0x00, 0x00, kTokenEqual, 0x00, 0x00, kTokenEnd};
    for (uint8_t b : tokens) putByte(out, b);
}

size_t compileExpression(std::string_view source, ByteWriter& out, const ErrorSink& errors, int line) {
    std::string text = upperCase(cutComment(source));
    size_t pos = 0;
    while (pos < text.size()) {
        char c = text[pos];
        // The stop character is not consumed, so the returned position points at it. As "(" is
        // skipped below, "(V1+V2)*3" ends at the ")" and returns 6.
        if (c == '@' || c == '!' || c == ')') break;
        if (const BankInfo* bank = bankForLetter(c)) {
            pos = compileVariable(text, pos, *bank, out, errors, line);
        } else if (isDigit(c) || c == '$') {
            pos = compileNumber(text, pos, out);
        } else if (size_t taken = compileOperator(text, pos, out)) {
            pos += taken;
        } else {
            // Moving by a whole character keeps the second byte of a double-byte one from being
            // read as an operator or a letter.
            pos += charLength(text, pos);  // blanks, "(" and anything unknown are skipped
        }
    }
    putByte(out, kTokenEnd);
    return pos;
}

int variableOperandCode(std::string_view text) {
    if (text.empty()) return kNoVariable;
    auto digitsValue = [&](size_t from) {
        uint32_t value = 0;
        for (size_t i = from; i < text.size() && isDigit(text[i]); ++i) value = value * 10 + uint32_t(text[i] - '0');
        return value;
    };
    // Bare digits count from kCodeQ, and whatever follows them is ignored. The sum is cut to 16
    // bits, the width of an operand.
    if (isDigit(text[0])) return int((uint32_t(kCodeQ) + digitsValue(0)) & 0xFFFF);
    const BankInfo* bank = bankForLetter(text[0]);
    if (bank == nullptr || bank->letter == 'Q' || text.size() < 2 || !isDigit(text[1])) return kNoVariable;
    return int((uint32_t(bank->codeBase) + digitsValue(1)) & 0xFFFF);
}

}  // namespace script

