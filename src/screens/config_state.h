// The configuration screen while it is open: its pictures, what the pointer
// is over, the settings copied aside for a cancel, and the font list.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "screens/screens_state.h"
#include "text/text_state.h"

namespace screens {

constexpr int32_t kConfigSettingsCopied = 100;   // G0-G99: the whole G bank goes aside for a cancel
constexpr int32_t kScreenModeInputBlock = 10;    // frames of ignored input after a screen-mode button

// Which part of a control the pointer is over.
enum ConfigPart : int32_t { kConfigBody = 0, kConfigLeftStep = 1, kConfigRightStep = 2 };

// The font list's items besides the names (names are 0 and up).
enum FontListItem : int32_t {
    kFontItemNone = -1,
    kFontItemBold = -2,
    kFontItemApply = -3,
    kFontItemPrevious = -4,
    kFontItemNext = -5,
};

using ConfigPicture = text::WindowPicture;

// The base page, the highlight sheet and the optional hover sheet of one page.
struct ConfigPage {
    ConfigPicture base, highlight, hover;
};

struct FontListState {
    bool open = false;
    std::vector<std::string> faces;   // installed Japanese faces (CP932)
    int32_t page = 0;
    int32_t chosen = -1;              // index into faces; -1 none
    bool bold = false;
    bool boldAtOpening = false;
    int32_t hovered = kFontItemNone;
    int32_t drawnHover = kFontItemNone - 1;   // the state the picture shows; forces the first drawing
    int32_t drawnPage = -1, drawnChosen = -2;
    bool drawnBold = false;
    int32_t x = 0, y = 0, columns = 1, rows = 1;   // on the game screen
    ConfigPicture picture;
};

struct ConfigScreenView {
    ConfigPage mainPage, characterPage;
    ConfigPicture knob, sample, sampleText;
    std::array<ConfigPicture, kControlMarkPictures> marks;
    int32_t knobWidth = 0;               // 0 with "VOLUME_KNOB"
    int32_t barStep = 0;                 // "VOLUME_KNOB" n, checked
    int32_t hovered = 0;                 // 0 none, else control number + 1
    int32_t part = kConfigBody;
    bool keyFocus = false;               // hovered was set by a key, not the pointer
    int32_t keyFocusPointerX = 0, keyFocusPointerY = 0;   // where the pointer was then
    bool dragging = false;
    int32_t dragControl = -1;
    int32_t inputBlock = 0;              // frames left to ignore input
    bool characterPageShown = false;
    std::array<int32_t, kConfigSettingsCopied> savedSettings{};
    int32_t savedScreenMode = 0;
    FontListState fonts;
};

}  // namespace screens
