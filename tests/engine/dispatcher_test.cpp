#include <filesystem>

#include "engine_fixture.h"
#include "engine/frame_loop.h"
#include "screens/confirm_panel.h"
#include "script/s_bank.h"
#include "test_support.h"

namespace {

using Dispatcher = EngineFixture;
using namespace engine;

// A symbol whose wait would run down if the mode logic ran.
graphics::MangaAnimation& waitingSymbol(Engine& engine) {
    graphics::MangaAnimation& a = engine.manga.slots[0].animation;
    a.state = graphics::kMangaRunning;
    a.wait = 50;
    return a;
}

TEST_F(Dispatcher, TimedWaitCountsDownBySixteenMsSteps) {
    const graphics::MangaAnimation& symbol = waitingSymbol(e());
    e().dispatch.waitTimer = 100;
    int frames = 0;
    while (e().dispatch.waitTimer > 0) {
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, 7);   // 100, 84, ... 4, then 0
    EXPECT_EQ(symbol.wait, 50);   // no mode logic while waiting
    e().dispatch.waitTimer = 100;
    e().clock.framesToSkip = 2;
    perFrameStep(e());
    EXPECT_EQ(e().dispatch.waitTimer, 52);
}

TEST_F(Dispatcher, ClickCutsATimedWaitShortUnlessS3) {
    e().dispatch.waitTimer = 500;
    e().dispatch.waitState = kWaitClick;
    e().banks.S[3] = 1;
    click();
    EXPECT_GT(e().dispatch.waitTimer, 400);
    e().banks.S[3] = 0;
    click();
    EXPECT_EQ(e().dispatch.waitTimer, 0);
    EXPECT_EQ(e().dispatch.waitState, kWaitNone);   // and the click was routed on
}

struct GenericClickCase {
    const char* name;
    int32_t waitState, typing;
    int32_t afterState;
    const char* call;   // the handler the click reaches ("" none)
};

// Test listings name a case by its name, not by its bytes.
void PrintTo(const GenericClickCase& c, std::ostream* os) { *os << c.name; }

class GenericClick : public EngineFixture, public ::testing::WithParamInterface<GenericClickCase> {};

TEST_P(GenericClick, LeftClickByWaitState) {
    const GenericClickCase& c = GetParam();
    text::MessageWindowState& w = e().messageWindow;
    e().dispatch.waitState = c.waitState;
    w.textTyping = c.typing;
    w.lines = {"x"};
    w.glyphCount = 1;
    w.glyphs[0].counter = 100;   // still fading in
    EXPECT_TRUE(pressRouter(e(), kLeftButton));
    EXPECT_EQ(e().dispatch.waitState, c.afterState);
    std::string what = c.call;
    EXPECT_EQ(w.glyphCount, what == "startNewPage" ? 0 : 1);
    EXPECT_EQ(w.lines.empty(), what == "startNewPage");
    if (what == "finishTyping") {
        EXPECT_EQ(w.glyphs[0].counter, 0);
    }
    if (what.empty()) {
        EXPECT_EQ(w.glyphs[0].counter, 100);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dispatcher, GenericClick,
    ::testing::Values(GenericClickCase{"TypingFinishesTheLine", kWaitNone, 1, kWaitNone, "finishTyping"},
                      GenericClickCase{"TypingAtPageEndFinishesFirst", kWaitPageClick, 1, kWaitPageClick, "finishTyping"},
                      GenericClickCase{"PageEndStartsANewPage", kWaitPageClick, 0, kWaitNone, "startNewPage"},
                      GenericClickCase{"ClickWaitEnds", kWaitClick, 0, kWaitNone, ""},
                      GenericClickCase{"VoiceWaitEnds", kWaitVoice, 0, kWaitNone, ""},
                      GenericClickCase{"EffectWaitEnds", kWaitSoundEffect, 0, kWaitNone, ""},
                      GenericClickCase{"VoiceAndEffectWaitEnds", kWaitVoiceAndEffect, 0, kWaitNone, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dispatcher, OnlyTheLeftButtonAdvancesText) {
    e().dispatch.waitState = kWaitClick;
    e().banks.G[66] = 9;   // a right-click action the engine does not know takes nothing
    EXPECT_FALSE(pressRouter(e(), kRightButton));
    EXPECT_EQ(e().dispatch.waitState, kWaitClick);
}

TEST_F(Dispatcher, ClickInSkipOrAutoModeOnlyEndsIt) {
    e().dispatch.waitState = kWaitClick;
    e().quickButtons.skipMode = true;
    e().banks.S[8] = 1;
    EXPECT_TRUE(pressRouter(e(), kLeftButton));
    EXPECT_FALSE(e().quickButtons.skipMode);
    EXPECT_EQ(e().banks.S[8], 0);
    EXPECT_EQ(e().dispatch.waitState, kWaitClick);
    e().quickButtons.autoMode = true;
    EXPECT_TRUE(pressRouter(e(), kLeftButton));
    EXPECT_FALSE(e().quickButtons.autoMode);
    EXPECT_EQ(e().dispatch.waitState, kWaitClick);
    EXPECT_TRUE(pressRouter(e(), kLeftButton));
    EXPECT_EQ(e().dispatch.waitState, kWaitNone);
}

TEST_F(Dispatcher, EscapeDuringAChoiceActsAsARightClick) {
    e().dispatch.gameMode = kModeChoice;
    e().choices.cancelTarget = 7;   // the choice has a cancel option: the right click is its own
    startTestVoice();
    e().kit.input.keys[kKeyEscape] = 1;
    frame();
    EXPECT_EQ(e().systemMenu.style, screens::kMenuClosed);   // the choice's cancel option, not the menu
    EXPECT_EQ(scenarioPosition(), 7);
    EXPECT_EQ(e().dispatch.gameMode, kModeScenario);
    EXPECT_GE(e().sound.voice, 0);   // the voice stops for the left button only
}

// Who takes a left press when several screens could: each situation sets up
// what is open, and the outcome says who took the press and what it ended.
// The message waits for a click in every situation, so a press that reaches
// the scenario shows as the wait ending.
struct PressSituation {
    const char* name;
    bool aboveGameArea = false;      // on the menu bar
    bool panelOpen = false;          // a confirmation panel
    bool moviePlaying = false;       // a full-screen movie
    bool movieMustBeWatched = false; // S28 = 1
    bool transitionRunning = false;  // a screen transition that a click may end
    bool emergencyPicture = false;   // the overlay picture
    bool scenarioIgnoresClicks = false;   // S20 = 1
};

struct PressOutcome {
    bool consumed = false;
    bool panelTookIt = false;
    bool movieAskedToEnd = false;
    bool transitionEnded = false;
    bool emergencyPictureClosed = false;
    bool messageWaitEnded = false;
};

struct PressCase {
    PressSituation situation;
    PressOutcome outcome;
};

constexpr PanelKind kPanelConfirm = kPanelEndGame;   // an open confirmation panel of any kind
constexpr int32_t kMoviePlaying = 1;           // full-screen movie state while it plays
constexpr int32_t kMovieEndEarly = 4;          // the state a press asks for
constexpr int32_t kClickEndableTransition = 2; // transitionState of a transition a click ends

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.situation.name; }

class PressRouterPrecedence : public EngineFixture, public ::testing::WithParamInterface<PressCase> {
protected:
    void arrange(const PressSituation& s) {
        Engine& en = e();
        en.dispatch.waitState = kWaitClick;
        if (s.aboveGameArea) en.dispatch.mouseY = -5;
        if (s.panelOpen) screens::openConfirmPanel(en, kPanelConfirm);   // opening: a press ends the animation
        if (s.moviePlaying) en.movie.fullScreenMovieState = kMoviePlaying;
        if (s.movieMustBeWatched) en.banks.S[28] = 1;
        if (s.transitionRunning) {
            en.dispatch.transitionState = kClickEndableTransition;
            en.banks.S[11] = 1;   // a transition is in progress
        }
        if (s.emergencyPicture) {
            en.dispatch.overlay = kOverlayEmergencyPicture;
            en.sound.stoppedForPicture = true;   // the picture paused the sound
        }
        if (s.scenarioIgnoresClicks) en.banks.S[20] = 1;
    }
};

TEST_P(PressRouterPrecedence, LeftPress) {
    const PressCase& c = GetParam();
    arrange(c.situation);
    const PressOutcome& want = c.outcome;
    EXPECT_EQ(pressRouter(e(), kLeftButton), want.consumed);
    EXPECT_EQ(c.situation.panelOpen && e().panel.animation == screens::kPanelStill, want.panelTookIt);
    EXPECT_EQ(e().movie.fullScreenMovieState == kMovieEndEarly, want.movieAskedToEnd);
    EXPECT_EQ(c.situation.transitionRunning && e().dispatch.transitionState == 0, want.transitionEnded);
    if (want.transitionEnded) {
        EXPECT_EQ(e().banks.S[19], 1);   // the script learns the transition was cut short
        EXPECT_EQ(e().banks.S[11], 0);
    }
    EXPECT_EQ(c.situation.emergencyPicture && e().dispatch.overlay == kOverlayNone, want.emergencyPictureClosed);
    if (c.situation.emergencyPicture) {   // closing the picture brings the sound back
        EXPECT_EQ(!e().sound.stoppedForPicture, want.emergencyPictureClosed);
    }
    EXPECT_EQ(e().dispatch.waitState == kWaitNone, want.messageWaitEnded);
}

INSTANTIATE_TEST_SUITE_P(
    Dispatcher, PressRouterPrecedence,
    ::testing::Values(
        PressCase{{.name = "NothingOpenTheScenarioTakesIt"}, {.consumed = true, .messageWaitEnded = true}},
        PressCase{{.name = "AboveTheGameAreaNothingTakesIt", .aboveGameArea = true, .panelOpen = true},
                  {.consumed = false}},
        PressCase{{.name = "PanelBeforeMovieAndTransition", .panelOpen = true, .moviePlaying = true,
                   .transitionRunning = true},
                  {.consumed = true, .panelTookIt = true}},
        PressCase{{.name = "MovieEndsAndThePressGoesNoFurther", .moviePlaying = true, .transitionRunning = true},
                  {.consumed = false, .movieAskedToEnd = true}},
        PressCase{{.name = "MovieThatMustBeWatchedLetsThePressOn", .moviePlaying = true,
                   .movieMustBeWatched = true, .transitionRunning = true},
                  {.consumed = true, .transitionEnded = true}},
        PressCase{{.name = "TransitionBeforeOverlay", .transitionRunning = true, .emergencyPicture = true},
                  {.consumed = true, .transitionEnded = true}},
        PressCase{{.name = "OverlayBeforeScenario", .emergencyPicture = true},
                  {.consumed = true, .emergencyPictureClosed = true}},
        PressCase{{.name = "OverlayEvenWhenTheScenarioIgnoresClicks", .emergencyPicture = true,
                   .scenarioIgnoresClicks = true},
                  {.consumed = true, .emergencyPictureClosed = true}},
        PressCase{{.name = "ScenarioIgnoringClicksTakesNothing", .scenarioIgnoresClicks = true},
                  {.consumed = false}}),
    [](const auto& info) { return std::string(info.param.situation.name); });

// Records of one opcode byte each: 78 (GAME) ends the frame, 4 bytes a record.
constexpr uint8_t kEndFrameOpcode = 78;
constexpr int32_t kRecordBytes = 4;

TEST_F(Dispatcher, InactiveWindowIgnoresInputButTheGameGoesOn) {
    loadRecords(std::vector<std::vector<uint8_t>>(10, {kEndFrameOpcode}));
    e().kit.input.active = false;
    e().dispatch.waitState = kWaitNone;
    e().kit.input.buttons = kLeftButton;
    e().kit.input.keys[kKeyLeftCtrl] = 1;
    frame();
    EXPECT_EQ(e().dispatch.buttonBits, 0);
    EXPECT_FALSE(e().quickButtons.skipMode);
    EXPECT_EQ(e().systemMenu.style, screens::kMenuClosed);
    EXPECT_EQ(scenarioPosition(), kRecordBytes);   // the script went on
}

TEST_F(Dispatcher, RunOnCountersBypassTheBudget) {
    loadRecords(std::vector<std::vector<uint8_t>>(20, {kEndFrameOpcode}));
    e().dispatch.runOnCount = 3;
    frame();
    EXPECT_EQ(scenarioPosition(), 4 * kRecordBytes);
    EXPECT_EQ(e().dispatch.runOnCount, 0);
    e().banks.S[29] = 2;
    frame();
    EXPECT_EQ(scenarioPosition(), 7 * kRecordBytes);
    EXPECT_EQ(e().banks.S[29], 0);
    frame();
    EXPECT_EQ(scenarioPosition(), 8 * kRecordBytes);
}

TEST_F(Dispatcher, WaitsForSilenceEndAtOnceWhenNothingPlays) {
    for (int32_t state : {int32_t(kWaitVoice), int32_t(kWaitSoundEffect), int32_t(kWaitVoiceAndEffect)}) {
        e().dispatch.waitState = state;
        frame();
        EXPECT_EQ(e().dispatch.waitState, kWaitNone) << state;
    }
}

TEST_F(Dispatcher, AutoModeAdvancesWhenTheCountdownRunsOut) {
    e().quickButtons.autoMode = 1;
    e().dispatch.waitState = kWaitPageClick;
    e().messageWindow.autoCountdown = 2;
    e().messageWindow.lines = {"x"};
    frame();
    EXPECT_EQ(e().dispatch.waitState, kWaitPageClick);
    frame();
    EXPECT_EQ(e().dispatch.waitState, kWaitNone);
    EXPECT_TRUE(e().messageWindow.lines.empty());   // a new page
}

TEST_F(Dispatcher, SkipModeRunsThroughClickWaits) {
    loadRecords(std::vector<std::vector<uint8_t>>(10, {kEndFrameOpcode}));
    e().quickButtons.skipMode = true;
    e().dispatch.waitState = kWaitPageClick;
    frame();
    EXPECT_EQ(e().dispatch.waitState, kWaitNone);
    EXPECT_EQ(scenarioPosition(), kRecordBytes);
}

TEST_F(Dispatcher, DroppedFileRestartsTheScenarioAtItsScript) {
    const graphics::MangaAnimation& symbol = waitingSymbol(e());
    e().dispatch.gameMode = kModeChoice;
    e().dispatch.overlay = kOverlayBacklog;
    e().choices.shownCount = 2;
    e().kit.input.droppedFiles = {"/tmp/first.S", "/some/where/ABC.txt"};
    frame();
    // No archive holds ABC here: the jump is reported with the script's name.
    ASSERT_FALSE(e().errors.errors.empty());
    EXPECT_NE(e().errors.errors.back().text.find("(ABC)"), std::string::npos);
    EXPECT_EQ(e().dispatch.gameMode, kModeScenario);
    EXPECT_EQ(e().choices.shownCount, 0);   // the choice was closed
    EXPECT_EQ(e().dispatch.overlay, kOverlayNone);   // the backlog screen was closed
    EXPECT_TRUE(e().kit.input.droppedFiles.empty());
    EXPECT_EQ(symbol.state, graphics::kMangaInactive);   // the reset cleared the symbols ...
    EXPECT_EQ(symbol.wait, 50);                          // ... and the drop took the frame
    EXPECT_EQ(e().banks.S[73], 150);           // layout values derived again
}

TEST_F(Dispatcher, WheelTowardsThePlayerAdvancesAndAwayOpensTheBackScroll) {
    e().dispatch.waitState = kWaitPageClick;
    e().kit.input.wheel = -1;
    frame();
    EXPECT_EQ(e().dispatch.waitState, kWaitNone);
    recordOnePage();
    e().kit.input.wheel = 1;
    frame();
    EXPECT_TRUE(reached("openBackScroll"));
    screens::closeBackScroll(e());
    e().banks.S[1] = 0;   // no game running: the wheel is not taken
    e().kit.input.wheel = 1;
    frame();
    EXPECT_FALSE(reached("openBackScroll"));
}

TEST_F(Dispatcher, DraggedWindowScaleFollowsTheSizeMode) {
    e().settings.windowSizeMode = 0;
    e().kit.window.currentScale = 1.5;
    frame();
    EXPECT_DOUBLE_EQ(e().clock.windowScale, 1.5);
    EXPECT_TRUE(e().dispatch.standardSizeItemShown);
    EXPECT_TRUE(kit::menuHasItem(e().kit.menu, "\x95\x57\x8F\x80\x83\x54\x83\x43\x83\x59"));
    // Choosing the standard-size item puts the scale back to 1.0.
    e().kit.menu.items.back().selected = true;
    frame();
    EXPECT_DOUBLE_EQ(e().clock.windowScale, 1.0);
    EXPECT_DOUBLE_EQ(kit::kitWindowScale(e().kit), 1.0);
    EXPECT_FALSE(e().dispatch.standardSizeItemShown);
    // Fixed size: the window springs back. Mode 2: never below 1.0.
    e().settings.windowSizeMode = 1;
    e().kit.window.currentScale = 2.0;
    frame();
    EXPECT_DOUBLE_EQ(kit::kitWindowScale(e().kit), 1.0);
    e().settings.windowSizeMode = 2;
    e().kit.window.currentScale = 0.5;
    frame();
    EXPECT_DOUBLE_EQ(kit::kitWindowScale(e().kit), 1.0);
    e().kit.window.currentScale = 1.25;
    frame();
    EXPECT_DOUBLE_EQ(e().clock.windowScale, 1.25);
}

TEST_F(Dispatcher, ResetToScenarioClosesEverything) {
    e().dispatch.overlay = kOverlayConfig;
    e().dispatch.gameMode = kModeViewer;
    e().dispatch.waitState = kWaitClick;
    e().dispatch.runOnCount = 4;
    e().choices.cancelTarget = 7;
    e().banks.S[1] = 2;
    e().banks.S[14] = e().banks.S[20] = e().banks.S[22] = 1;
    e().banks.S[script::kObjectFirst + 8 * 5] = 2;   // object 5 shown
    e().layers.spriteCount = -1;                 // a free-placed character
    e().layers.spriteNames[3] = "CHARA";
    e().layers.sprites[3].partsCount = 1;
    e().banks.S[script::kMusicPlaying] = 5;
    e().sound.lastLoop = "RAIN";
    e().messageWindow.lines = {"x"};
    resetToScenario(e());
    // The replay (S1 = 2) ended: one started from the selection tree goes back to it.
    EXPECT_EQ(e().dispatch.gameMode, kModeSelectionTree);
    EXPECT_TRUE(e().selectionTree.open);
    EXPECT_EQ(e().dispatch.waitState, kWaitNone);
    EXPECT_EQ(e().dispatch.runOnCount, 0);
    EXPECT_EQ(e().choices.cancelTarget, 0);
    EXPECT_EQ(e().banks.S[1], 0);
    EXPECT_EQ(e().banks.S[803], 0);   // the window parts selected mode 0 again
    EXPECT_EQ(e().banks.S[14] + e().banks.S[20] + e().banks.S[22], 0);
    EXPECT_EQ(e().banks.S[script::kObjectFirst + 8 * 5], 0);
    EXPECT_EQ(e().layers.spriteCount, 0);
    EXPECT_EQ(e().layers.spriteNames[3], "");
    EXPECT_EQ(e().layers.sprites[3].partsCount, 0);
    EXPECT_EQ(e().banks.S[script::kMusicPlaying], 0);   // music stopped
    EXPECT_EQ(e().sound.lastLoop, "");                 // looping effects stopped
    EXPECT_EQ(e().dispatch.overlay, kOverlayNone);   // the configuration screen closed
    EXPECT_FALSE(e().viewer.open);
    EXPECT_TRUE(e().messageWindow.lines.empty());   // a new page
}

}  // namespace

namespace {

TEST_F(EngineFixture, LeavingFullScreenStoresThatTheNextStartIsFullScreen) {
    testing_support::TempDir dir;
    e().kit.settings.path = dir / "registry.ini";
    e().settings.registryKey = "Game";
    e().settings.registrySection = "Sec";
    e().settings.screenMode = 1;
    e().saves.saveFolder = dir / "save";
    std::filesystem::create_directories(e().saves.saveFolder);
    engine::shutdownEngine(e());
    EXPECT_EQ(e().settings.screenMode, 0);   // switched back to the window first
    EXPECT_EQ(kit::settingsReadInt(e().kit.settings, "Software\\Game\\Sec", "CFG_SCR", 0), 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "save/save00.sav"));   // the shared save data is written
}

}  // namespace

namespace {

TEST_F(EngineFixture, NestedStepsPresentWithoutCountingTheFrame) {
    int32_t presents = e().kit.presentCount;
    e().kit.input.buttons = engine::kLeftButton;
    e().dispatch.waitState = engine::kWaitClick;
    EXPECT_EQ(engine::nestedFrameStep(e()), 0);
    EXPECT_EQ(e().kit.presentCount, presents + 1);
    EXPECT_EQ(e().clock.frameCounter, 0);
    EXPECT_EQ(e().dispatch.waitState, engine::kWaitNone);   // input is routed in nested steps
    // Measured against the frame start: one present (16 ms of fixed clock) has passed since.
    EXPECT_EQ(engine::nestedPresentStep(e()), 1);
    EXPECT_EQ(e().kit.presentCount, presents + 2);
    EXPECT_EQ(e().clock.frameCounter, 0);
}

}  // namespace
