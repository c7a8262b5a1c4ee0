// DirectInput keyboard scan codes, the numbering the engine's key states use,
// with their key names and the SDL scancodes that produce them.
#pragma once

#include <cstdint>
#include <string>

namespace kit {

// The keys a text field answers to.
constexpr int32_t kEscapeScanCode = 0x01;
constexpr int32_t kBackspaceScanCode = 0x0E;
constexpr int32_t kEnterScanCode = 0x1C;
constexpr int32_t kPadEnterScanCode = 0x9C;

// The DirectInput scan code of an SDL scancode; 0 when the key has none.
int32_t scanCodeFromSdl(int32_t sdlScancode);
// The scan code of a key name (lower case, as in input scripts); -1 when unknown.
int32_t scanCodeFromKeyName(const std::string& name);

}  // namespace kit
