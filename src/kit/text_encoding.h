// Conversions between the engine's byte texts (CP932, GBK) and UTF-8 at the
// platform edge. Bytes that do not convert are replaced (never dropped silently
// into a shorter text without a mark).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kit {

enum class Encoding { Cp932, Gbk, Utf8 };

// Converts text; returns false (and the best effort in out) when some bytes had no form.
bool convertText(const std::string& in, Encoding from, Encoding to, std::string& out);
std::string cp932ToUtf8(const std::string& in);
std::string utf8ToCp932(const std::string& in);
std::string gbkToUtf8(const std::string& in);
// The Unicode code points of CP932 character codes (one byte below 0x100, else
// lead x 256 + trail), written to out[i]; 0 where a code has no character.
void cp932CodesToUnicode(const uint16_t* codes, size_t count, char32_t* out);
char32_t cp932CodeToUnicode(uint16_t code);
// True when the bytes are valid UTF-8.
bool isValidUtf8(const std::string& in);

}  // namespace kit
