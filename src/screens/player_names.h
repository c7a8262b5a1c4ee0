// The player's names for the four name slots ("$0" to "$3"): SETNAME, the
// check of a typed name, and the settings store's "NAME1" ... "NAME4".
// The names themselves are `InstallSettings::names` (read with the game key);
// this unit changes them and writes them back.
#pragma once

#include <cstdint>
#include <string>

struct Engine;

namespace screens {

constexpr int32_t kNameSlots = 4;
constexpr int32_t kTypedNameBytes = 12;   // the name field takes six double-byte characters
// The longest name the engine itself writes: a default of the installation
// file's 16-byte name field, or a typed name.
constexpr size_t kStoredNameBytes = 16;

// SETNAME: the text operand's index (negative as a signed 16-bit word: the
// game's "CONFIRM_CHANGE_NAME" text), its text, and the slot. Opens the
// name-entry panel; false when the slot is none of the four.
bool askPlayerName(Engine& engine, int32_t textIndex, const std::string& text, int32_t slot);

// True when the text is whole double-byte characters only (an empty text is not).
bool isDoubleByteName(const std::string& text);

// Takes a name: empty gives the slot's default; a typed name of anything but
// double-byte characters is refused (false, nothing changes). Otherwise the
// slot takes it and the names are stored.
bool acceptName(Engine& engine, int32_t slot, const std::string& typed);

// The slot takes its default name, and the names are stored.
void restoreDefaultName(Engine& engine, int32_t slot);

// S6 = 1 when any name differs from its default; then "NAME<slot+1>" ... "NAME4"
// are written to the settings store (the edited slot and the later ones).
void storeNames(Engine& engine, int32_t fromSlot);

// Names read from the settings store that the engine could not have written
// (longer than kStoredNameBytes, or ending inside a double-byte character) are
// cut back to whole characters and reported.
void boundStoredNames(Engine& engine);

}  // namespace screens
