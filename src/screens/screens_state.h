// State of the built-in screens that the dispatcher and the settings read.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/save_format.h"

namespace screens {

constexpr int kConfigControls = 300;   // configuration-screen controls
constexpr int kTextSpeedLevels = 16;

// ---- Choices and click maps

constexpr int kChoiceDepths = 10;     // block nesting levels the interpreter saves (S840-S849)
constexpr int kChoiceOptions = 20;    // options one block offers at one depth
constexpr int kMapAreas = 16;         // click-map areas: the fade levels have room for 16
constexpr int kMapParts = 19;         // part pictures of a "GPARTS" line
constexpr int32_t kFadeLevels = 16;   // a hovered area's fade level

// The options a block at one nesting depth offers.
struct ChoiceDepth {
    std::array<std::string, kChoiceOptions> texts;
    std::array<int32_t, kChoiceOptions> targets{};   // code position where each shown option's body starts
    int32_t count = 0;                               // shown options
    int32_t blockEnd = 0;                            // position of the block's closing "}" record; 0 none
};

struct ChoicePicture {
    int32_t image = -1;      // CPU-side, owned
    int32_t drawable = -1;   // owned
    int32_t width = 0, height = 0;
};

struct ChoiceBox {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ChoicePicture normal, hover;   // the option text in S32 and S33
};

struct MapArea {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int32_t hoverX = 0, hoverY = 0;   // where the hover picture's piece is drawn
    int32_t part = 0, hoverPart = 0;  // type 1: part numbers (1-based)
    bool fades = false;               // the level drops one step a frame instead of at once
    int32_t level = 0;                // 0..kFadeLevels
};

struct ChoiceState {
    int32_t cancelTarget = 0;   // where a right click leads in an open choice; 0 none
    std::array<ChoiceDepth, kChoiceDepths> depths;
    std::array<uint8_t, kChoiceOptions> enabled{};   // per option of the block in source order
    int32_t hovered = 0;        // 1-based shown option or area under the mouse; 0 none
    int32_t shownCount = 0;
    // Choice list.
    std::array<ChoiceBox, kChoiceOptions> boxes;
    ChoicePicture plate, hoverPlate;   // "sys_sel", "sys_sel2" (hover uses the plate when missing)
    // Click map.
    int32_t mapType = 0;
    ChoicePicture base, hoverPicture, third;
    std::array<ChoicePicture, kMapParts> parts;
    bool mapFades = false;
    std::array<MapArea, kMapAreas> areas;
    int32_t areaCount = 0;
};

// ---- Saves

constexpr int kSaveSlots = data::kSlotCount;   // slot files 1..200; nothing past 200 is ever looked at
constexpr int kRingSlots = 10;        // a quick-save or automatic-save page keeps ten saves
constexpr int kReservedFlagBytes = 512;   // the system data's reserved flag area (4096 flags)

struct SaveState {
    int32_t latestSave = 0;                               // "LATEST_SAVE"
    std::array<bool, kSaveSlots> slotExists{};
    std::array<std::string, kSaveSlots> slotCaption;
    bool loadedSinceStart = false;                        // automatic saves stop after any load
    std::string thumbnailName;                            // SAVE_THMB; empty = none
    std::array<uint8_t, kReservedFlagBytes> reservedFlags{};
    std::string saveFolder = "save";                      // made at start-up in the game directory
    // Tests make renames of saves fail: the last step of every write, and each
    // step of a ring save's rotation. nullptr is the system's rename.
    int (*renameForTests)(const char* from, const char* to) = nullptr;
};

// The gallery's picture list (filled from "_view" by the gallery), which SEENFLAG looks names up in.
struct GalleryList {
    std::vector<std::string> galleryPictureList;   // upper-cased picture names
};

struct ConfigScreenState {
    std::array<bool, kConfigControls> controlDefined{};
};

struct SystemSettingsState {
    int32_t textSpeedLevelCount = 0;                    // TEXT_SPD level buttons
    std::array<int32_t, kTextSpeedLevels> textSpeedLevels{};
};

struct ViewerState {
    int32_t lastViewerNumber = 0;   // VIEWER 0 opens this one again
};

struct DictionaryState {
    int32_t currentEntry = 0;   // the entry shown; 0 none yet (kept between openings)
};

struct ScreenModeState {
    int32_t gameAreaOffsetX = 0;   // where the game area sits in the window (letterboxing)
    int32_t gameAreaOffsetY = 0;
};

}  // namespace screens
