// State of the built-in screens that the dispatcher and the settings read.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/save_format.h"

namespace screens {

constexpr int kConfigControls = 300;   // configuration-screen controls
constexpr int kTextSpeedLevels = 5;     // level buttons 90-94 (text) and 95-99 (auto): the value table holds five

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

// A rectangle of a definition line: x1, y1, x2, y2 (x2 and y2 outside).
struct SettingsRect {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool contains(int32_t x, int32_t y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
};

enum ControlKind : int32_t {
    kControlAbsent = 0,
    kControlButton = 1,
    kControlSlider = 2,
    kControlSteppedSlider = 3,   // a slider with two step buttons
};

constexpr int32_t kControlMarkPictures = 10;   // "CFG_OM1" ... "CFG_OM10"

struct ConfigControl {
    ControlKind kind = kControlAbsent;
    SettingsRect rect;
    int32_t markPicture = 0;      // 0 none, 1-10 the picture "CFG_OM<n>"
    int32_t markX = 0, markY = 0; // the mark's offset from the control's corner
};

struct ConfigScreenState {
    std::array<ConfigControl, kConfigControls> controls{};
};

// Level buttons that stand in for a speed slider ("TEXT_SPD", "AUTO_SPD"):
// the setting then holds a level number.
struct SpeedLevels {
    int32_t count = 0;   // 0: the slider
    int32_t defaultLevel = 0;
    std::array<int32_t, kTextSpeedLevels> values{};
};

constexpr int kCharacterRows = 32;   // "FLT00" ... "FLT31"
constexpr int kVolumeChannels = 10;  // the ten-channel volume layout
constexpr int kSoundTests = 5;       // voice, effect, looping effect, system sound, background voice

struct CharacterRow {
    bool defined = false;
    std::string name;          // the character's voice name
    int32_t x = 0, y = 0;
    int32_t defaultVolume = 0;
    bool hidden = false;       // x = -1: no controls, and y is the row's fixed value
    int32_t fixedValue = 0;
};

// "VOL_SET": one channel of the ten-channel layout.
struct VolumeChannelSet {
    bool defined = false;
    int32_t x = 0, y = 0, defaultVolume = 255;   // a default of 0 is read as 255
    int32_t muteX = 0, muteY = 0, onX = 0, onY = 0;
    int32_t buttonWidth = 0, buttonHeight = 0;   // non-zero width: the sound-on button exists, both this size
};

struct SoundTestButton {
    int32_t x = 0, y = 0;
    std::string name;   // the sound the test plays
};

struct Size {
    int32_t w = 0, h = 0;
};

// The confirmation texts of "_sys_mes", in the order of their keys.
enum ConfirmText : int32_t {
    kConfirmSaved,
    kConfirmExit,
    kConfirmKaiso,
    kConfirmTitle,
    kConfirmLoad,
    kConfirmDelete,
    kConfirmQuickLoad,
    kConfirmQuickSave,
    kConfirmOverCopy,
    kConfirmOverSave,
    kConfirmChangeName,
    kConfirmCantSave,
    kConfirmTexts,
};

// What "_sys_mes" and "_system" give the system screens; read once at start-up.
struct SystemSettingsState {
    // "_sys_mes"
    std::array<std::string, kConfirmTexts> confirmTexts;   // byte texts (Shift-JIS or GBK)
    int32_t confirmPictureX = 0, confirmPictureY = 0;      // "CONFIRM_GRA"
    bool confirmPictureCentred = false;
    // "_system"
    int32_t volumeKnob = 0;          // "VOLUME_KNOB": 0 knob picture, n > 0 a bar in steps of n pixels
    int32_t sampleType = 0;          // "TW_SAMPLE_TYPE"
    SettingsRect saveDeleteRect;     // "SAVE_DEL_RECT"; x1 = 0: the delete button blinks instead
    SpeedLevels textSpeed, autoSpeed;   // "TEXT_SPD", "AUTO_SPD"
    int32_t quickButtonType = 0;     // "QB_TYPE"
    int32_t quickButtonMarkX = 0, quickButtonMarkY = 0;   // "QB_OM_OFS"
    std::array<int32_t, 4> backlogDark{};   // "BLOG_DARK": r, g, b, a
    int32_t backlogType = 0;         // "BLOG_TYPE"
    SettingsRect backlogExit;        // "BLOG_EXIT"
    bool filterPage = false;         // "FILTER_PAGE" made control 89
    int32_t filterButtonW = 0, filterButtonH = 0, filterOnX = 0, filterOnY = 0, filterOffX = 0, filterOffY = 0;
    bool filterButtons = false, filterVolumes = false, filterTests = false;   // which of the three keys came
    Size filterVolumeSize, filterTestSize;
    int32_t filterVolumeX = 0, filterVolumeY = 0, filterTestX = 0, filterTestY = 0;
    int32_t filterReverse = 0;       // "FILTER_REVERSE"
    std::array<CharacterRow, kCharacterRows> characterRows;
    Size volumeBarSize, volumeMuteSize;   // "VOL_BAR_SIZE", "VOL_MUTE_SIZE"
    std::array<int32_t, 2> volumeButtonSize{}, volumeButtonPlus{}, volumeButtonMinus{};   // stored only
    std::array<VolumeChannelSet, kVolumeChannels> volumeChannels;
    Size soundTestSize;              // "VOL_TEST_SIZE"
    std::array<SoundTestButton, kSoundTests> soundTests;
};

struct ScreenModeState {
    int32_t gameAreaOffsetX = 0;   // where the game area sits in the window (letterboxing)
    int32_t gameAreaOffsetY = 0;
};

}  // namespace screens
