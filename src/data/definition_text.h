// Definition-line helpers: every parser of definition texts and command
// parameter lists splits its lines with these, so what they accept is the
// syntax of a definition line. Fields are separated by "," or ":" (the two are
// equivalent), numbers may carry a "-" sign and a "$" for hexadecimal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace data {

// What fieldOrEnd gives for a field that does not exist; the compiler uses it
// to find the end of a parameter list.
inline constexpr std::string_view kEndOfLine = "_EOL_";

// Field n (from 0) of a line; empty when the line has fewer than n + 1 fields.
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

// The path with each component spelled as the file system stores it (found
// case-insensitively); a trailing separator stays; a path that is not found is
// returned unchanged.
std::string longPath(const std::string& path);

// Updates a CRC-32 (reflected polynomial EDB88320) without the usual initial
// and final inversion: the caller passes the start value and keeps the result.
uint32_t crc32Update(const uint8_t* bytes, size_t length, uint32_t value);

}  // namespace data
