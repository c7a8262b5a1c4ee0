// Shift-JIS and definition-line helpers. Every reader of engine text walks
// characters with the lead-byte test below, and every parser of definition
// texts and command parameter lists splits its lines with these, so what they
// accept is the syntax of a definition line. Fields are separated by "," or
// ":" (the two are equivalent), numbers may carry a "-" sign and a "$" for
// hexadecimal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace data {

// True for the Shift-JIS (CP932) bytes that begin a two-byte character: the
// byte after one is the second half of that character, never "\", "[" or a letter.
constexpr bool isLeadByte(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
// Length of the character at pos (1 or 2; 1 for a lead byte at the very end).
inline size_t charLength(std::string_view text, size_t pos) {
    return isLeadByte(uint8_t(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}
// The character at text[i]: its code (one byte, or lead x 256 + trail) and its
// length in bytes; 0 when the text ends inside a two-byte character.
inline int32_t characterAt(std::string_view text, size_t i, uint32_t& code) {
    uint8_t b = static_cast<uint8_t>(text[i]);
    if (!isLeadByte(b)) {
        code = b;
        return 1;
    }
    if (i + 1 >= text.size()) return 0;
    code = uint32_t(b) << 8 | static_cast<uint8_t>(text[i + 1]);
    return 2;
}

// What fieldOrEnd gives for a field that does not exist; the compiler uses it
// to find the end of a parameter list.
inline constexpr std::string_view kEndOfLine = "_EOL_";

// Field n (from 0) of a line, inside the line; empty when the line has fewer
// than n + 1 fields (fieldExists, when given, tells the two apart). Leading
// blanks and tabs of the line are ignored.
std::string_view fieldView(std::string_view line, int n, bool* fieldExists = nullptr);
// The same as a string.
std::string field(std::string_view line, int n);
// As field, but kEndOfLine when the field does not exist.
std::string fieldOrEnd(std::string_view line, int n);
// parseNumber of field n; 0 when the field does not exist.
int32_t numberField(std::string_view line, int n);
// "12px" -> 12, "-7" -> -7, "$1F" -> 31, "-$10" -> -16, "+5" -> 0, " 42" -> 42.
// Digits are read until the first other character; long numbers wrap as 32-bit values.
int32_t parseNumber(std::string_view text);

// Upper-cases ASCII letters, leaving both bytes of Shift-JIS characters alone
// (a trail byte may look like a lower-case letter).
std::string upperCase(std::string_view text);

// The parts of a text between separators, as a string list splits it: a
// trailing empty part is left out ("a,b," gives "a" and "b"; "" gives none).
std::vector<std::string> splitText(std::string_view text, char separator);

// The path with each component spelled as the file system stores it (found
// case-insensitively); a trailing separator stays; a path that is not found is
// returned unchanged.
std::string longPath(const std::string& path);

// Updates a CRC-32 (reflected polynomial EDB88320) without the usual initial
// and final inversion: the caller passes the start value and keeps the result.
uint32_t crc32Update(const uint8_t* bytes, size_t length, uint32_t value);

}  // namespace data
