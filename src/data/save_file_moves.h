// Copying and moving slot files in the save folder so that a failure at any
// step leaves both saves as they were: copies go through a temporary file
// beside the target and one rename, moves are renames, and a swap of two
// saves passes through a hidden temporary name that no slot can have.
#pragma once

#include <string>
#include <vector>

#include "kit/files.h"

namespace data {

// The name the target's file passes through while the saves of slots from
// and to trade places: hidden (a leading dot), so it can never be another
// slot's "saveNN.sav", and naming both slots, so a swap cut short by a crash
// can be put right at the next start.
std::string slotSwapPath(const std::string& folder, int from, int to);

// Puts right every swap a crash cut short in folder: a target still missing
// gets its own save back (the swap is taken back); a source already moved
// gets the target's old save (the swap is finished). A swap file that fits
// neither is left alone. Returns one line for the player per swap file found.
std::vector<std::string> recoverSlotSwaps(const std::string& folder, kit::RenameFunction renameFile = nullptr);

// Copies from onto to. The old target is replaced only by the last rename,
// so a failed read, write or rename leaves it (and the source) unchanged.
// renameFile replaces the system's rename (tests make it fail); nullptr is the system's.
bool copySlotFile(const std::string& from, const std::string& to, kit::RenameFunction renameFile = nullptr);

// Moves from to to: one rename when to is free; when to holds a save, the two
// trade places through temporary (to -> temporary, from -> to, temporary ->
// from). A failed step takes back the steps before it, so both files stay
// as they were.
bool moveSlotFile(const std::string& from, const std::string& to, const std::string& temporary,
                  kit::RenameFunction renameFile = nullptr);

}  // namespace data
