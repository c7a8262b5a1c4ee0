// Byte-level helpers for CP932 (Shift-JIS) source text. Sources stay CP932
// bytes; these walk them character by character so that the second byte of a
// double-byte character is never taken for "\", "@", "[" or a letter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/definition_text.h"

namespace script {

// The character walk, upper-casing and definition-line fields are the data layer's.
using data::charLength;
using data::isLeadByte;
using data::numberField;
using data::parseNumber;
using data::upperCase;

inline std::string_view field(std::string_view line, int n, bool* fieldExists = nullptr) {
    return data::fieldView(line, n, fieldExists);
}
// First position at or after from where needle starts on a character boundary; npos if none.
size_t findText(std::string_view text, std::string_view needle, size_t from = 0);
// Removes every byte equal to c (c must be below 0x40, so it is never a trail byte).
std::string removeAll(std::string_view text, char c);
// Removes blanks and tabs.
std::string removeBlanksAndTabs(std::string_view text);
// True when the last character of text is a single-byte c.
bool endsWithSingleByte(std::string_view text, char c);
inline bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace script
