// Installation settings: the engine key and the game key of the settings
// store, and the fields of _CONFIG.ORB, read once before the window opens.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "data/config_block.h"

namespace kit {
struct SettingsStore;
}

namespace engine {

using data::ConfigBlock;

using ConfigFieldId = data::ConfigFieldId;

constexpr int kLayoutEntries = 300;   // the layout table shared by the built-in screens
constexpr int kMusicTracks = data::configRow(ConfigFieldId::MusicLoopStart).count;
constexpr int kKeyLocks = data::configRow(ConfigFieldId::KeyLocks).count;   // 0 W, 1 S and L, 2 A, 3 R, 4 arrows, 5 page keys
constexpr int kStandardPositions = data::configRow(ConfigFieldId::StandardPositions).count;  // S70..S84
constexpr int kColours = data::configRow(ConfigFieldId::Colours).count;
constexpr int kPlayerNames = data::configRow(ConfigFieldId::DefaultName).repeat;   // NAME1..NAME4
// The text speed setting (G58) a game starts with when its installation file gives 0.
constexpr int32_t kDefaultTextSpeed = 100;

// The width of an array field of _CONFIG.ORB, from its row of the table.
constexpr size_t fieldCount(ConfigFieldId id) { return data::configRow(id).count; }

inline constexpr const char* kEngineKeySection = "Software\\Vantorel\\ORBE";
inline constexpr const char* kConfigFileName = "_CONFIG.ORB";
// "自動" in GAME_SET_DIR stands for this directory ("PAVO2完全版"), both in Shift-JIS.
inline constexpr const char* kAutoDirectoryWord = "\x8E\xA9\x93\xAE";
inline constexpr const char* kAutoDirectoryName = "PAVO2\x8A\xAE\x91\x53\x94\xC5";

struct LayoutRect {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool defined = false;
    std::string name;   // entries 32-47: a 4-character name, upper-cased
};

// A text layout of the message window: the normal window (byte 528) and the
// full-screen text mode (byte 560) share this order.
struct WindowLayout {
    int32_t pitch = 0, linePitch = 0;               // pixels per full-width character, per line
    int32_t perLine = 0, lines = 0;                 // full-width characters per line, lines per page
    int32_t pictureWidth = 0, pictureHeight = 0;    // the window picture's size
    int32_t windowX = 0, windowY = 0;
    int32_t textWidth = 0, textHeight = 0, textX = 0, textY = 0;   // the text area inside the window
};

// The positions at byte 592: the window's, the name plate's inside the window,
// the name picture's size and the name text's offset inside the plate.
struct NamePlateLayout {
    int32_t windowX = 0, windowY = 0;
    int32_t plateX = 0, plateY = 0;
    int32_t nameWidth = 0, nameHeight = 0;
    int32_t nameTextX = 0, nameTextY = 0;
};

struct QuickButtonPosition {
    int32_t x = 0, y = 0;
};

// The backlog screen at byte 1792. Thumb and button places are relative to the text frame.
struct BacklogLayout {
    int32_t frameX = 0, frameY = 0;
    int32_t thumbTop = 0, thumbTravel = 0, thumbX = 0;
    int32_t upButtonY = 0, downButtonY = 0, buttonsX = 0;
    int32_t textWidth = 0, textHeight = 0, textX = 0, textY = 0;   // the text area on the screen
    int32_t lineHeight = 0, voiceButtonX = 0;
};

struct InstallSettings {
    // Engine key.
    std::string gameSetDir;
    int32_t logInit = 0, logErr = 0, logSeq = 0;   // OB_LOG_INIT, OB_LOG_ERR, OB_LOG_SEQ

    // _CONFIG.ORB.
    ConfigBlock block{};
    std::string gameName, windowCaption, registryKey, registrySection;
    std::array<std::string, kPlayerNames> defaultNames;
    std::array<uint16_t, kMusicTracks> musicLoopStart{};
    int32_t screenWidth = 640, screenHeight = 480;
    int32_t fontType = 0, preferMeiryo = 0, configFontSize = 0;
    int32_t indent = 0, derivedCounts = 0, textMode = 0, centredNames = 0, nameBracketMode = 0;
    int32_t windowSizeMode = 0;
    WindowLayout normalWindow;
    int32_t spriteAnchorMode = 0, spriteAnchorPercent = 0, spriteAnchorOffset = 0;
    int32_t faceAnchorX = 0, faceAnchorY = 0, faceBaseX = 0, faceBaseY = 0, faceNarrowsText = 0;
    WindowLayout fullScreenWindow;
    int32_t rubySize = 10, rubyRaise = 7;
    int32_t clickIconPingPong = 0, clickIconFrames = 0, clickIconDelay = 0;
    int32_t nameInsideText = 0;
    NamePlateLayout namePlate;
    int32_t rightClickSubMode = 0, configScreenOption = 0, heartBitmap = 0, volumeLayout = 0;
    int32_t replayQuickButtons = 0;
    int32_t clickIconX = 0, clickIconY = 0;
    int32_t quickButtonZoom = 0, quickButtonScreenRelative = 0;
    std::array<QuickButtonPosition, fieldCount(ConfigFieldId::QuickButtonPositions) / 2> quickButtonPositions{};
    int32_t standardPositionsMode = 0;
    std::array<int32_t, kStandardPositions> standardPositions{};   // after the per-cent rule
    std::array<LayoutRect, kLayoutEntries> layout{};
    std::array<uint16_t, data::configRow(ConfigFieldId::LayoutGroupVariable).repeat> layoutGroupVariable{};
    int32_t soundOption = 0;
    int32_t slotWidth = 0, slotHeight = 0, slotOriginX = 0, slotOriginY = 0, slotStepX = 0, slotStepY = 0;
    int32_t slotTextX = 0, slotTextY = 0;
    int32_t pageButtonWidth = 0, pageButtonHeight = 0, pageButtonX = 0, pageButtonY = 0;
    int32_t pageButtonStepX = 0, pageButtonStepY = 0;
    int32_t thumbInSlot = 0, thumbWidth = 0, thumbHeight = 0, thumbX = 0, thumbY = 0;
    LayoutRect closeButtonRect, deleteButtonRect;
    int32_t slotColumns = 2, slotRows = 5, savePages = 10, autoSavePage = 0, quickSavePage = 0;
    int32_t slotColumnMajor = 0, commentWrap = 0, commentLinePitch = 0;
    std::array<uint8_t, fieldCount(ConfigFieldId::ConfigDefaults1544)> configDefaults1544{};
    int32_t panelYesOffsetX = 0, panelYesOffsetY = 0, panelNoOffsetX = 0, panelNoOffsetY = 0;
    int32_t choiceListValue = 0, panelTextTop = 0;
    int32_t defaultScreenMode = 0, defaultSoundGlobal = 0;
    int32_t defaultAutoSpeed = 0, defaultTextSpeed = 0;   // G69 and G58 before the shared save data
    std::array<int16_t, fieldCount(ConfigFieldId::ConfigScreenValues)> configScreenValues{};
    LayoutRect copyButtonRect, moveButtonRect, prevPageButtonRect, nextPageButtonRect;
    LayoutRect toSaveButtonRect, toLoadButtonRect;
    int32_t commentX = 0, commentY = 0, dateX = 0, dateY = 0, timeX = 0, timeY = 0;
    int32_t commentTextSize = 0, dateTextSize = 0, latestMarkX = 0, latestMarkY = 0;
    BacklogLayout backlog;
    int32_t backlogOption = 0;
    std::array<uint32_t, kColours> colours{};   // 0xAARRGGBB with alpha FF
    std::array<uint8_t, kKeyLocks> keyLocks{};
    int32_t choiceCentreY = 0, choiceLeftX = 0, choiceGap = 0;
    std::array<uint8_t, fieldCount(ConfigFieldId::ConfigValues)> configValues{};

    // Game key.
    std::string cdDir;
    int32_t screenMode = 0;           // CFG_SCR: 0 window, 1 full screen, 2 maximised
    int32_t soundGlobal = 0;          // SOUND_GLOBAL
    int32_t fullScreenX = 0, fullScreenY = 0;
    int32_t fontPrimitive = 0;
    std::array<std::string, kPlayerNames> names;
    bool namesEdited = false;
    int32_t movieDelay = 3;           // ANIM_SAFE
    int32_t movieType = 0;            // ANIM_TYPE
    std::string fontName;
    int32_t fontBold = 0, fontAdjust = 0, fontYAdjust = 0, initLog = 0;

    // Derived.
    int32_t messageFontSize = 0;      // byte 518 + FONT_ADJ
};

// Fills the _CONFIG.ORB part of the settings from a block (preset, per-cent
// rule, registry-name fallbacks and layout flags applied).
void applyConfigBlock(InstallSettings& settings, const ConfigBlock& block);
// The section of the game key: "Software\<registryKey>\<registrySection>".
std::string gameKeySection(const InstallSettings& settings);
// Reads the engine key (and changes directory by GAME_SET_DIR) without touching _CONFIG.ORB.
void readEngineKey(InstallSettings& settings, const kit::SettingsStore& store);
// Reads the game key values in their order.
void readGameKey(InstallSettings& settings, const kit::SettingsStore& store);

}  // namespace engine

struct Engine;

namespace engine {

using data::ConfigBlock;

// Reads the engine key, _CONFIG.ORB and the game key into engine.settings and
// copies the configuration defaults into G46-G69. 0 when _CONFIG.ORB was read,
// 1 when it could not be opened (nothing else is read then).
int32_t readInstallSettings(Engine& engine);
// Gives the settings in G their installation defaults (also when no shared save data exists).
void applyConfiguredDefaults(Engine& engine);
// Recomputes S70-S84 (and zeroes S55-S69, sets S170-S174 to 255).
void rederiveLayoutValues(Engine& engine);
// Recomputes the text speed of new glyphs from G58, G61 and the speed levels.
void rederiveTextSpeed(Engine& engine);
// The fifteen standard horizontal positions for a screen width (no positions in _CONFIG.ORB).
std::array<int32_t, kStandardPositions> derivedStandardPositions(int32_t screenWidth);

}  // namespace engine
