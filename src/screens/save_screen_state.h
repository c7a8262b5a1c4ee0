// State of the save and load screen (`overlay` 5): the mode, the page, what
// the pointer is over, the slot operation in progress and the pictures.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "data/save_format.h"
#include "text/text_state.h"

namespace screens {

constexpr int32_t kSavePageButtons = 20;   // hover codes 1-20 name the page buttons

// What the pointer is over (`hoverCode`).
enum SaveHover : int32_t {
    kSaveHoverNothing = 0,
    // 1-20: page button (page + 1)
    kSaveHoverDelete = 21,
    kSaveHoverClose = 22,
    kSaveHoverPrevious = 23,
    kSaveHoverNext = 24,
    kSaveHoverCopy = 25,
    kSaveHoverMove = 26,
    kSaveHoverToSave = 27,
    kSaveHoverToLoad = 28,
    kSaveHoverSlotFirst = 100,   // 100 + i: slot box i of the page
};

// `slotOperation`: a delete, copy or move waiting for the player's choice of slot.
enum SlotOperation : int32_t {
    kSlotOpNone = 0,
    kSlotOpDelete = 1,
    kSlotOpCopySource = 2,
    kSlotOpMoveSource = 3,
    kSlotOpCopyTarget = 4,
    kSlotOpMoveTarget = 5,
};

// A slot's thumbnail as the file holds it (opaque BGRA), read once while the screen is open.
struct SlotThumbnail {
    bool read = false;
    std::vector<uint32_t> pixels;   // empty: the file is missing or too short
};

struct SaveScreenState {
    int32_t saveMode = 0;                 // 1 save screen, 0 load screen
    int32_t currentPage = 0;
    int32_t savePageMemory = 0, loadPageMemory = 0;
    int32_t hoverCode = kSaveHoverNothing;
    int32_t slotOperation = kSlotOpNone;
    int32_t operationSource = 0;          // the slot chosen as source of a copy or move
    int32_t askedSlot = 0;                // the slot the open question is about
    int32_t previewSlot = 0;              // whose thumbnail the preview shows; 0 none
    bool ownHoverSheet = false;           // false: the highlight sheet stands in for it
    text::WindowPicture base, highlight, hoverSheet, box, boxHover, latestMark, preview;
    std::vector<text::WindowPicture> boxes;   // one per slot box of a page: texts and thumbnail
    std::array<bool, data::kSlotCount> slotDamaged{};   // the file is there but cannot be a save
    std::array<SlotThumbnail, data::kSlotCount> thumbnails;
};

}  // namespace screens
