// The configuration screen through the dispatcher's routers: the sliders and
// their step buttons, what each control sets, keep and cancel, the reset, the
// font list and what a game's bad tables and files do to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "test_support.h"
#include "kit/image.h"
#include "kit/render.h"
#include "screens/config_controls.h"
#include "screens/config_screen.h"
#include "screens/screen_mode.h"
#include "screens/system_settings.h"
#include "script/g_bank.h"

namespace {

using engine::kLeftButton;
using engine::kRightButton;
using screens::SettingsRect;

class ConfigScreen : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        e().saves.saveFolder = (dir.path / "save").string();   // closing writes the system data here
        std::filesystem::create_directories(e().saves.saveFolder);
    }
    testing_support::TempDir dir;
    // Installation-file controls: x1, y1, x2, y2 by number (a slider or a button by its number).
    void place(int k, int32_t x1, int32_t y1, int32_t x2, int32_t y2) { e().settings.layout[size_t(k)] = {x1, y1, x2, y2, true, ""}; }
    void readSettings(const std::vector<std::string>& system = {}) { screens::readSystemSettings(e(), {}, system); }
    void open() { screens::openConfigScreen(e(), true); }
    void clickAt(int32_t x, int32_t y, int32_t bits = kLeftButton) {
        e().dispatch.mouseX = x;
        e().dispatch.mouseY = y;
        engine::pressRouter(e(), bits);
        engine::releaseRouter(e());
    }
    int32_t& G(int i) { return e().banks.G[size_t(i)]; }
    std::vector<std::string> errorTexts() {
        std::vector<std::string> out;
        for (const auto& m : e().errors.errors) out.push_back(m.text);
        return out;
    }
    bool reported(const std::string& part) {
        for (const std::string& t : errorTexts())
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
};

// The slider formula with a knob of width kw, the step buttons' clamps, and
// sliders no wider than their knob, which once divided by zero.
TEST_F(ConfigScreen, SliderValueFromThePointer) {
    struct Case {
        int32_t x1, x2, knob, x, part, value, expected;
    };
    const Case cases[] = {
        {300, 600, 16, 100, screens::kConfigBody, 50, 0},      // left of the knob's half
        {300, 600, 16, 307, screens::kConfigBody, 50, 0},
        {300, 600, 16, 308, screens::kConfigBody, 50, 0},      // the travel starts
        {300, 600, 16, 450, screens::kConfigBody, 50, 127},    // (450 - 308) x 255 / 284
        {300, 600, 16, 592, screens::kConfigBody, 50, 255},    // x2 - kw / 2
        {300, 600, 0, 599, screens::kConfigBody, 50, 254},     // "VOLUME_KNOB": no knob
        {300, 600, 16, 0, screens::kConfigLeftStep, 100, 84},
        {300, 600, 16, 0, screens::kConfigLeftStep, 10, 0},    // stops at 0
        {300, 600, 16, 0, screens::kConfigRightStep, 250, 255},// stops at 255
        {300, 600, 16, 0, screens::kConfigRightStep, 0, 16},
        {300, 315, 15, 306, screens::kConfigBody, 50, 0},      // as wide as an odd knob: no travel
        {300, 315, 15, 307, screens::kConfigBody, 50, 255},    // (once a division by zero)
        {300, 310, 16, 307, screens::kConfigBody, 50, 0},      // narrower than the knob
        {300, 310, 16, 308, screens::kConfigBody, 50, 255},
        {300, 300, 16, 300, screens::kConfigBody, 50, 0},      // no width at all
    };
    for (const Case& c : cases) {
        e().configScreen.controls[29] = {screens::kControlSlider, {c.x1, 0, c.x2, 10}};
        e().configView.knobWidth = c.knob;
        EXPECT_EQ(screens::sliderValueFromPointer(e(), 29, c.part, c.x, c.value), c.expected)
            << c.x1 << ".." << c.x2 << " knob " << c.knob << " at " << c.x << " part " << c.part;
    }
}

// What one left click on each control sets (the screen opened with these controls).
TEST_F(ConfigScreen, EachControlSetsItsSetting) {
    struct Case {
        int control;
        int variable;
        int32_t before, after;
    };
    const Case cases[] = {
        {4, script::kInstantText, 0, 1},        {5, script::kEffectsOff, 1, 0},
        {13, script::kSkipKey, 0, 2},           {17, script::kRightClickAction, 0, 3},
        {19, script::kMuteMusic, 0, 1},         {20, script::kMuteVoice, 1, 0},
        {31, script::kScriptSwitch, 0, 1},      {40, script::kVoiceFilterBits, 0x5, 0x105},
        {40, script::kVoiceFilterBits, 0x105, 0x5},
        {53, script::kLayoutGroupValueFirst + 1, 0, 1},
        {72, script::kVoiceFolder1Off, 0, 1},   {74, script::kSecondFont, 0, 1},
        {80, script::kSoundWhenInactive, 0, 1}, {83, script::kWindowTinted, 0, 1},
        {229, script::kPointerToChoice, 0, 1},  {232, script::kMoviesOff, 0, 1},
        {230, script::kSoundOff, 0, 1},
    };
    for (const Case& c : cases) {
        place(c.control, 10, 10, 50, 30);
        readSettings();
        G(c.variable) = c.before;
        open();
        clickAt(20, 20);
        EXPECT_EQ(G(c.variable), c.after) << "control " << c.control;
        screens::closeConfigScreen(e(), false);
        e().settings.layout[size_t(c.control)] = {};
    }
}

// Step buttons sit beside the slider (24 x 24, 8 pixels off); dragging the
// knob follows the pointer until the button is let go.
TEST_F(ConfigScreen, StepButtonsAndDraggingMoveAVolume) {
    e().settings.configScreenValues = {24, 24, 8, 0, 0, 0};
    place(24, 300, 160, 600, 184);
    readSettings();
    open();
    G(script::kMusicVolume) = 255;
    clickAt(620, 170);   // right: already at the top
    EXPECT_EQ(G(script::kMusicVolume), 255);
    for (int i = 0; i < 3; ++i) clickAt(280, 170);
    EXPECT_EQ(G(script::kMusicVolume), 255 - 48);
    for (int i = 0; i < 20; ++i) clickAt(280, 170);
    EXPECT_EQ(G(script::kMusicVolume), 0);
    clickAt(620, 170);
    EXPECT_EQ(G(script::kMusicVolume), 16);
    // Press on the body and move: the value follows; after the release it stays.
    e().dispatch.mouseX = 300;
    e().dispatch.mouseY = 170;
    engine::pressRouter(e(), kLeftButton);
    e().dispatch.mouseX = 600;
    engine::hoverRouter(e());
    EXPECT_EQ(G(script::kMusicVolume), 255);
    engine::releaseRouter(e());
    e().dispatch.mouseX = 300;
    engine::hoverRouter(e());
    EXPECT_EQ(G(script::kMusicVolume), 255);
}

// Keep, cancel and the right button; the copy restores the whole G bank and
// the screen mode; closing writes the settings, in both cases.
TEST_F(ConfigScreen, KeepCancelAndTheRightButton) {
    place(24, 300, 160, 600, 184);
    place(40, 10, 10, 50, 30);
    place(64, 700, 550, 780, 580);
    for (bool withCancel : {false, true}) {
        if (withCancel) place(65, 600, 550, 680, 580);
        for (const char* how : {"right button", "cancel", "keep"}) {
            if (!withCancel && std::string(how) == "cancel") continue;
            readSettings();
            G(script::kMusicVolume) = 200;
            G(script::kVoiceFilterBits) = 0;
            G(99) = 0;
            e().settings.screenMode = screens::kScreenWindow;
            open();
            clickAt(20, 20);     // a filter bit
            clickAt(300, 170);   // music to 0
            G(99) = 5;           // any G
            e().settings.screenMode = screens::kScreenFull;
            std::string h = how;
            if (h == "right button") clickAt(400, 400, kRightButton);
            else if (h == "cancel") clickAt(610, 560);
            else clickAt(710, 560);
            bool cancelled = h == "cancel" || (h == "right button" && withCancel);
            std::string what = std::string(how) + (withCancel ? " with" : " without") + " a cancel button";
            EXPECT_EQ(e().dispatch.overlay, engine::kOverlayNone) << what;
            EXPECT_EQ(G(script::kMusicVolume), cancelled ? 200 : 0) << what;
            EXPECT_EQ(G(script::kVoiceFilterBits), cancelled ? 0 : 0x100) << what;
            EXPECT_EQ(G(99), cancelled ? 0 : 5) << what;
            EXPECT_EQ(e().settings.screenMode, cancelled ? screens::kScreenWindow : screens::kScreenFull) << what;
        }
    }
}

// The screen-mode buttons switch the mode and the next ten frames ignore the pointer.
TEST_F(ConfigScreen, TheScreenModeButtonPausesInputForTenFrames) {
    place(1, 10, 10, 50, 30);
    place(40, 60, 10, 100, 30);
    readSettings();
    open();
    clickAt(20, 20);
    EXPECT_EQ(e().settings.screenMode, screens::kScreenFull);
    int ignored = 0;
    for (int i = 0; i < 12 && G(script::kVoiceFilterBits) == 0; ++i) {
        clickAt(70, 20);
        if (G(script::kVoiceFilterBits) == 0) ++ignored;
        frame();
    }
    EXPECT_EQ(ignored, 10);
    EXPECT_EQ(G(script::kVoiceFilterBits), 0x100);
}

// Hidden character rows follow the rows they are linked to: a volume by the
// slider's control number, the voice switch by the row number.
TEST_F(ConfigScreen, LinkedCharacterRowsFollow) {
    readSettings({"FILTER_BUTTON:20,20,0,0,30,0", "FILTER_VOLUME:100,20,60,0", "FLT00:MINA,100,100,0",
                  "FLT01:YU,100,140,0", "FLT02:A,-1,100,0", "FLT03:B,-1,1,0"});
    open();
    clickAt(135, 150);   // row 1 off (control 167)
    EXPECT_EQ(G(script::kVoiceOffBits), 0b1010);   // row 3 linked to row 1
    clickAt(160, 110);   // row 0's slider at its left end (control 100)
    EXPECT_EQ(G(script::kVoiceVolumeFirst), 0);
    EXPECT_EQ(G(script::kVoiceVolumeFirst + 2), 0);   // row 2 linked to control 100
    EXPECT_NE(G(script::kVoiceVolumeFirst + 1), 0);
}

TEST_F(ConfigScreen, ResetGivesTheInstallationDefaults) {
    place(66, 10, 10, 50, 30);
    e().settings.defaultTextSpeed = 90;
    readSettings();
    open();
    for (int g : {script::kInstantText, script::kEffectsOff, script::kScriptSwitch, script::kVoiceFilterBits,
                  script::kMuteMusic, script::kVoiceOffBits})
        G(g) = 1;
    G(script::kTextSpeed) = 3;
    G(script::kMusicVolume) = 7;
    clickAt(20, 20);
    for (int g : {script::kInstantText, script::kEffectsOff, script::kScriptSwitch, script::kVoiceFilterBits,
                  script::kMuteMusic, script::kVoiceOffBits})
        EXPECT_EQ(G(g), 0) << "G" << g;
    EXPECT_EQ(G(script::kTextSpeed), 90);
    EXPECT_EQ(G(script::kMusicVolume), 255);
}

// The font list: the installed Japanese faces, paging with wrap-around, the
// bold switch, and the right button that leaves it as it was.
TEST_F(ConfigScreen, TheFontListListsTheInstalledFacesAndLeavesWithTheRightButton) {
    place(30, 10, 10, 50, 30);
    readSettings();
    open();
    clickAt(20, 20);
    const screens::FontListState& f = e().configView.fonts;
    ASSERT_TRUE(f.open);
    ASSERT_FALSE(f.faces.empty());   // the machine has Japanese faces (the engine needs them)
    int32_t bold = e().settings.fontBold;
    clickAt(f.x + 255, f.y + 10);   // "太字"
    EXPECT_NE(f.bold, bold != 0);
    clickAt(f.x + 10, f.y + 40);    // the first name
    EXPECT_EQ(f.chosen, 0);
    frame();
    uint32_t ground = kit::kitBackBuffer(e().kit).row(f.y + 40)[f.x + 4];   // the list's grey over the page
    EXPECT_EQ(kit::pixelRed(ground), kit::pixelGreen(ground));
    EXPECT_GT(kit::pixelRed(ground), 0x30);
    clickAt(400, 300, kRightButton);
    EXPECT_FALSE(e().configView.fonts.open);
    EXPECT_EQ(e().settings.fontBold, bold);
    EXPECT_EQ(e().dispatch.overlay, engine::kOverlayConfig);   // back on the screen
}

// A game's bad tables and files: each is reported, and the screen opens,
// answers and closes.
TEST_F(ConfigScreen, BadTablesAndFilesAreReportedAndTheScreenStillWorks) {
    place(29, 300, 400, 300, 424);    // a slider of no width
    place(23, 300, 120, 310, 144);    // narrower than any knob
    place(24, 900, 700, 1000, 720);   // off the screen
    place(64, 10, 10, 50, 30);        // keep ...
    place(66, 10, 10, 50, 30);        // ... and reset on the same place
    e().settings.layoutGroupVariable = {0, 60000, 5, 0};   // the second names no variable
    place(52, 60, 10, 100, 30);
    readSettings({"VOLUME_KNOB:-3"});
    G(script::kLayoutGroupValueFirst + 1) = 2;
    e().banks.V[5] = 3;
    open();
    EXPECT_EQ(e().dispatch.overlay, engine::kOverlayConfig);
    EXPECT_TRUE(reported("VOLUME_KNOB -3"));
    EXPECT_TRUE(reported("sys_cfg1 is missing"));
    EXPECT_TRUE(reported("slider 29 is no wider than its knob"));
    EXPECT_TRUE(reported("variable number 60000 is no variable"));
    EXPECT_EQ(G(script::kLayoutGroupValueFirst + 2), 3);   // V5 copied
    frame();                                                // drawn without pictures
    clickAt(305, 130);                                      // no division by zero
    clickAt(20, 20);                                        // keep wins: the lower number
    EXPECT_EQ(e().dispatch.overlay, engine::kOverlayNone);
    EXPECT_EQ(e().banks.V[5], 3);
}

}  // namespace

namespace {

// Tab walks the controls in reading order and wraps; Enter presses the one
// focused; the arrows move a focused slider by a step; moving the pointer
// gives the highlight back to the pointer.
TEST_F(ConfigScreen, TheKeyboardReachesEveryControl) {
    place(19, 200, 10, 240, 30);   // music mute, right of the first row
    place(4, 10, 10, 50, 30);      // instant text, first in reading order
    place(23, 10, 60, 300, 80);    // music volume slider, second row
    readSettings();
    G(script::kInstantText) = 0;
    G(script::kClassicVolumeFirst) = 100;
    e().dispatch.mouseX = 500;
    e().dispatch.mouseY = 500;
    open();
    auto key = [&](int32_t code) { return engine::keyPressRouter(e(), code); };
    const int32_t kTab = 15, kLeft = 203, kRight = 205;
    std::vector<int32_t> visited;
    for (int i = 0; i < 4; ++i) {
        key(kTab);
        visited.push_back(e().configView.hovered - 1);
    }
    EXPECT_EQ(visited, (std::vector<int32_t>{4, 19, 23, 4})) << "reading order, then round again";
    key(engine::kKeyEnter);
    EXPECT_EQ(G(script::kInstantText), 1);
    EXPECT_EQ(e().dispatch.overlay, engine::kOverlayConfig) << "Enter pressed the control, not the screen";
    key(engine::kKeyUp);   // back from 4 wraps to the slider
    EXPECT_EQ(e().configView.hovered - 1, 23);
    key(kRight);
    EXPECT_EQ(G(script::kClassicVolumeFirst), 116);
    key(kLeft);
    key(kLeft);
    EXPECT_EQ(G(script::kClassicVolumeFirst), 84);
    key(engine::kKeyEnter);   // Enter leaves a slider alone
    EXPECT_EQ(G(script::kClassicVolumeFirst), 84);
    // The pointer moves over nothing: the focus goes, and arrows do nothing.
    e().dispatch.mouseX = 600;
    engine::hoverRouter(e());
    EXPECT_EQ(e().configView.hovered, 0);
    key(kRight);
    EXPECT_EQ(G(script::kClassicVolumeFirst), 84);
}

}  // namespace
