// The key that masks compiled scripts inside script archives. Its 14 bytes are
// a build setting (ORBE_SCRIPT_KEY, 28 hex digits); a game packed with another
// key is played by passing that key at run time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace data {

constexpr int kScriptKeyBytes = 14;        // the mask repeats every 14 bytes
constexpr size_t kScriptHeaderBytes = 16;  // the compiled script header is stored unmasked

using ScriptKey = std::array<uint8_t, kScriptKeyBytes>;

// The key this build was configured with.
ScriptKey defaultScriptKey();
// Parses exactly 28 hex digits (either case); false, with out untouched, otherwise.
bool parseScriptKey(std::string_view hex, ScriptKey& out);

// Byte p (p >= 16, counted from the start of the entry) is stored as
// byte - key[p mod 14]; unmasking adds the key byte back.
void maskScript(uint8_t* bytes, size_t size, const ScriptKey& key);
void unmaskScript(uint8_t* bytes, size_t size, const ScriptKey& key);

}  // namespace data
