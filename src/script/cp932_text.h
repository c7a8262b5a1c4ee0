// Byte-level helpers for CP932 (Shift-JIS) source text. Sources stay CP932
// bytes; these walk them character by character so that the second byte of a
// double-byte character is never taken for "\", "@", "[" or a letter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace script {

inline bool isLeadByte(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
// Length of the character at pos (1 or 2; 1 for a lead byte at the very end).
inline size_t charLength(std::string_view text, size_t pos) {
    return isLeadByte(uint8_t(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

// Upper-cases single-byte letters only.
std::string upperCase(std::string_view text);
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

// Definition-line fields: separated by "," or ":", leading blanks and tabs of
// the line ignored. fieldExists is false when the line has fewer fields.
std::string_view field(std::string_view line, int n, bool* fieldExists = nullptr);
// The integer rule of definition texts: optional "-", "$" for hexadecimal,
// leading digits only, 32-bit wrap-around.
int32_t parseNumber(std::string_view text);
inline int32_t numberField(std::string_view line, int n) { return parseNumber(field(line, n)); }

}  // namespace script
