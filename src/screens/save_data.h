// Slot files, the system-data file, the latest-save registry values and the
// save operations built on them: save, load, quick, automatic and ring saves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "script/command.h"

struct Engine;

namespace screens {

// The file of a slot (1..200) in the save folder; empty for any other number.
std::string slotPath(const Engine& engine, int32_t slot);
// Slots per page (columns x rows, never 0) and the 0-based page of a slot.
int32_t slotsPerPage(const Engine& engine);
int32_t slotPage(const Engine& engine, int32_t slot);
// The first slot of a 1-based page (the newest save of a ring page).
int32_t pageFirstSlot(const Engine& engine, int32_t page);

// Save: writes the system data and, for slot >= 1, the slot file. False when
// nothing was saved (no game running, a bad slot, or the write failed: the
// old file then stays as it was and the failure is reported).
bool saveGame(Engine& engine, int32_t slot);
// Writes the shared save data after READFLAG, SEENFLAG and FLAGSET (their
// reserved flags replace the file's).
void writeSystemData(Engine& engine);
// Restores the game from a slot. False when the file is missing (nothing
// happens) or refused (reported; the game goes on as it was).
bool loadGame(Engine& engine, int32_t slot);
// Start-up: merges "save00.sav" into memory, or gives the settings their defaults.
void loadSystemData(Engine& engine);

// Ring saves into the quick-save and automatic-save pages, and the quick load.
bool quickSave(Engine& engine);
bool quickLoad(Engine& engine);
bool autoSave(Engine& engine);

// The caption stored in a slot (item 1 of its header); false when it cannot be opened.
bool readSlotCaption(const Engine& engine, int32_t slot, std::string& caption);
// Reads a slot's thumbnail into a CPU-side image of the thumbnail size; false when the file is missing.
bool readSlotThumbnail(Engine& engine, int32_t slot, int32_t image);
// S24 = 1 when none of the slots exists, else 0.
void anySaveExists(Engine& engine);
// The thumbnail of the current scene, thumbWidth x thumbHeight x 4 bytes as the file stores them.
std::vector<uint8_t> makeThumbnail(Engine& engine);
// SAVE_THMB's name is forgotten (a RETURN, a new game).
void clearSaveThumbnailName(Engine& engine);

// Carries out LOAD, GAMEINIT, GAMECLR, EXITGAME, SAVE_THMB and SEENFLAG.
void runSaveCommand(Engine& engine, const script::Command& command);

}  // namespace screens
