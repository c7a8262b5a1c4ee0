// State of the message window, its parts and the quick buttons.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace text {

constexpr int32_t kTextSpeedWithoutSlider = 180;   // a game whose configuration screen has no speed slider
constexpr int32_t kInstantTextSpeed = 255;

// A page holds at most this many glyphs, ruby included; characters past it are not laid out.
constexpr int32_t kPageGlyphs = 2000;
constexpr int32_t kEffectCount = 7;          // reveal effects 0-6
constexpr int32_t kFullFade = 0xFFFF;        // the window fade's value when fully shown
constexpr int32_t kFacePictures = 2;         // a face and the second picture of a composite
constexpr int32_t kQuickButtons = 16;
constexpr int32_t kQuickButtonPictures = 3;  // "A" normal, "B" hover, "C" pressed
constexpr int32_t kBacklogParts = 11;        // "sys_bl_bar" ... "sys_bl_line"
// The backlog screen's parts, in the order they are loaded.
enum BacklogPart : int32_t {
    kBacklogTrackPart, kBacklogThumbPart, kBacklogUpPart, kBacklogUpHoverPart, kBacklogDownPart,
    kBacklogDownHoverPart, kBacklogVoicePart, kBacklogVoiceHoverPart, kBacklogExitPart, kBacklogExitHoverPart,
    kBacklogSeparatorPart,
};
static_assert(kBacklogSeparatorPart + 1 == kBacklogParts);

// One laid-out character of the page.
struct Glyph {
    int32_t image = -1;        // own CPU-side image, or -1 for a kana picture
    int32_t drawable = -1;
    int32_t kana = 0;          // kana picture 1-83, 0 none
    uint32_t colour = 0;       // 0xRRGGBB
    int32_t x = 0, y = 0;      // inside the text area
    int32_t width = 0, height = 0;
    int32_t counter = 0;       // reveal: >= 256 not started, 1-255 fading in, 0 shown
    int32_t step = 0;
    int32_t effect = 0;
};

// Name-plate states.
enum NamePlate : int32_t { kNamePlateNone = 0, kNamePlateShown = 1, kNamePlateUntilText = 2 };

// A picture of the window with its CPU-side master and drawable.
struct WindowPicture {
    int32_t image = -1;
    int32_t drawable = -1;
    int32_t width = 0, height = 0;
};

// What a finished page hands to the backlog.
struct PageRecord {
    std::string text;            // the page's lines, tags removed
    std::string background;      // the background name, or "name,zoom,x,y" while zoomed
    std::string sprites;         // names of the positions joined by ",", then "," and the SPR line
    std::string speakerVoices;   // speaker, ",", the voices joined by ","
    std::string voices;          // the voices joined by ","
};

struct MessageWindowState {
    int32_t textTyping = 0;      // 1 while glyphs are revealed, 2 after auto mode was turned off while typing
    int32_t autoCountdown = 0;   // frames left before auto mode advances
    int32_t textSpeed = kTextSpeedWithoutSlider;
    std::array<uint32_t, 8> colours{};   // working copies of the text colours

    // The page.
    std::vector<std::string> lines;
    std::string pendingLine;
    bool hasPendingLine = false;
    int32_t cursor = 1;          // 1-based byte index into the last line
    int32_t column = 0;          // in half-widths
    int32_t row = 0;
    uint32_t lineColour = 0xFFFFFF;
    std::array<Glyph, kPageGlyphs> glyphs;
    int32_t glyphCount = 0;
    int32_t revealBase = 0;
    int32_t revealStep = 0;
    int32_t speedOverride = 0;   // tag S; 0 none
    int32_t effect = 0;          // tag E
    std::vector<std::string> tagVoices;   // "[cv" tags met on this page
    PageRecord lastPage;         // the record of the last page handed to the backlog
    int32_t pagesRecorded = 0;

    // The window fade.
    int32_t fadeValue = 0;
    int32_t fadeStep = 0;
    int32_t fadeTarget = 0;
    int32_t fadeFrames = 0;

    // Pictures.
    WindowPicture window;        // "sys_tw", or the CHG_TW picture in mode 2
    std::string customWindowName;
    int32_t windowWidth = 0, windowHeight = 0;
    WindowPicture overlay;       // "sys_tw2"
    WindowPicture faceOverlay;   // "sys_tw_face"
    WindowPicture namePlateFrame;   // "sys_np"
    WindowPicture clickIcon;     // "sys_clickw"
    std::array<int32_t, 83> kanaDrawables;   // drawables of the atlas's kana pictures

    // Name plate.
    int32_t namePlate = kNamePlateNone;
    std::string speaker;
    uint32_t speakerColour = 0;  // the colour the plate's name was drawn in
    WindowPicture nameImage;

    // Face.
    std::string faceName;
    std::array<WindowPicture, kFacePictures> face;
    std::array<int32_t, kFacePictures> faceX{}, faceY{};
    bool faceShown = false;
    int32_t faceLine = 0, faceTransition = 0;   // the last FACE command, for showing it again after a load
    int32_t faceWidth = 0;

    // Click-wait icon animation.
    int32_t iconCounter = 0;
    int32_t iconFrame = 0;

    MessageWindowState() { kanaDrawables.fill(-1); }
};

struct QuickButton {
    std::array<WindowPicture, kQuickButtonPictures> pictures;
    int32_t state = -1;          // -1 absent, 0 normal, 1 hover, 2 pressed or on
    int32_t zoom = 0;
};

struct QuickButtonState {
    bool skipMode = false;
    int32_t autoMode = 0;        // 0 off, else the auto speed factor
    bool skipWhileCtrl = false;  // skip mode was turned on by holding Ctrl
    bool skipArmed = false;      // G65 1: the skip button waits for read text
    std::array<QuickButton, kQuickButtons> buttons;
    int32_t hoverButton = 0;     // slot + 1, 0 none
    // From the "_system" section: "QB_TYPE" and "QB_OM_OFS".
    int32_t buttonType = 0;
    int32_t hoverOffsetX = 0, hoverOffsetY = 0;
    WindowPicture hoverMark;     // "SYS_QB_ON"
    WindowPicture hoverMark2;    // "SYS_QB_ON2"
    // Parts of later screens.
    WindowPicture frameTiles;    // "win_parts"
    WindowPicture choiceFrame;   // "sys_sel"
    WindowPicture choiceFrame2;  // "sys_sel2"
    std::array<WindowPicture, kBacklogParts> backlogParts;
};

}  // namespace text
