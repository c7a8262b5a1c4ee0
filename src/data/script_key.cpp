/*
 * Parses the mask key from hex digits and applies it to compiled scripts, subtracting a repeating
 * key byte past the header to mask and adding it to unmask. The build's key goes through the same
 * parser at compile time, so a malformed setting stops the build.
 */
#include "data/script_key.h"

#ifndef ORBE_SCRIPT_KEY_HEX
#error "ORBE_SCRIPT_KEY_HEX must be defined by the build"
#endif

namespace data {

namespace {

constexpr int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr bool parseKey(std::string_view hex, ScriptKey& out) {
    if (hex.size() != size_t(kScriptKeyBytes) * 2) return false;
    // Filled separately, so a bad digit halfway leaves out unchanged.
    ScriptKey key{};
    for (int i = 0; i < kScriptKeyBytes; ++i) {
        int high = hexDigit(hex[size_t(i) * 2]);
        int low = hexDigit(hex[size_t(i) * 2 + 1]);
        if (high < 0 || low < 0) return false;
        key[size_t(i)] = uint8_t(high * 16 + low);
    }
    out = key;
    return true;
}

constexpr bool buildKeyIsValid() {
    ScriptKey key{};
    return parseKey(ORBE_SCRIPT_KEY_HEX, key);
}
static_assert(buildKeyIsValid(), "ORBE_SCRIPT_KEY must be 28 hex digits");

}  // namespace

ScriptKey defaultScriptKey() {
    // The parse result needs no test: the static_assert above has already proved it.
    ScriptKey key{};
    parseKey(ORBE_SCRIPT_KEY_HEX, key);
    return key;
}

bool parseScriptKey(std::string_view hex, ScriptKey& out) { return parseKey(hex, out); }

void maskScript(uint8_t* bytes, size_t size, const ScriptKey& key) {
    // The key index follows the absolute position: the first masked byte, 16, uses key[2].
    // Arithmetic wraps at 256, so 5 - 10 is stored as 251 and adding 10 restores 5.
    for (size_t p = kScriptHeaderBytes; p < size; ++p) bytes[p] = uint8_t(bytes[p] - key[p % kScriptKeyBytes]);
}

void unmaskScript(uint8_t* bytes, size_t size, const ScriptKey& key) {
    for (size_t p = kScriptHeaderBytes; p < size; ++p) bytes[p] = uint8_t(bytes[p] + key[p % kScriptKeyBytes]);
}

}  // namespace data
