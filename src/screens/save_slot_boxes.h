// The slot boxes of the save and load screen: where each box of a page lies,
// the lines of a save's comment, the slot table and thumbnails the screen
// reads, and the rendering of a box's texts and thumbnail.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screens/save_screen_state.h"

struct Engine;

namespace engine {
struct InstallSettings;
}

namespace screens {

constexpr int32_t kCommentLines = 10;   // a comment shows at most ten lines

struct SlotBoxPlace {
    int32_t column = 0, row = 0;
    int32_t x = 0, y = 0;   // the box's corner on the game screen
};
// Box i (0-based on the page), filled row by row or, with `slotColumnMajor`, column by column.
SlotBoxPlace slotBoxPlace(const engine::InstallSettings& settings, int32_t index);

// The lines of a comment: "\N" ends a line (the marker is removed); with a
// non-zero wrap a line longer than wrap bytes is cut after wrap bytes (one
// byte earlier rather than inside a two-byte character) and the rest becomes
// the next line. At most kCommentLines lines.
std::vector<std::string> commentLines(const std::string& comment, int32_t wrap);

// Pages the screen offers: `savePages` (0 read as 10), no more than the page
// buttons and the 200 slots hold.
int32_t savePageCount(const Engine& engine);
// The slot of box i on the page shown; 0 past the last slot.
int32_t slotOfBox(const Engine& engine, int32_t index);

// Reads which slots exist, which of them cannot be saves, and their captions.
void refreshSlotTable(Engine& engine);
// A slot's thumbnail, read from its file once while the screen is open.
const SlotThumbnail& slotThumbnail(Engine& engine, int32_t slot);
// The slot's file changed: its thumbnail is read again when next needed.
void forgetSlotThumbnail(Engine& engine, int32_t slot);

// Makes the page's box pictures (transparent, `slotWidth` x `slotHeight`).
void makeSlotBoxes(Engine& engine);
void releaseSlotBoxes(Engine& engine);
// Draws box i's date, time, comment and thumbnail anew (or leaves it empty).
void renderSlotBox(Engine& engine, int32_t index);
// Every box of the page shown.
void renderSlotBoxes(Engine& engine);
// Shows a slot's thumbnail in the preview picture; slot 0 or a missing file clears it.
void showPreview(Engine& engine, int32_t slot);

}  // namespace screens
