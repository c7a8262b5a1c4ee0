// The save screen's work on slot files: delete, copy and move (a move onto
// an occupied slot swaps the two saves). Each keeps the slot table, the
// thumbnails and the latest save in step with the files; a failure is told
// to the player and leaves both files as they were.
#pragma once

#include <cstdint>

struct Engine;

namespace screens {

// Writes "LATEST_SAVE" for the game and keeps `latestSave` equal to it.
void writeLatestSave(Engine& engine, int32_t slot);
bool deleteSaveSlot(Engine& engine, int32_t slot);
bool copySaveSlot(Engine& engine, int32_t from, int32_t to);
// `latestSave` follows the save it named.
bool moveSaveSlot(Engine& engine, int32_t from, int32_t to);

}  // namespace screens
