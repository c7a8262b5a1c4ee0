// The quick buttons on a fresh headless engine: hover, zoom, states, replay
// rules and the quick actions; and the framed box of the window parts.
#include "engine/engine_fixture.h"
#include "kit/render.h"
#include "script/g_bank.h"
#include "script/s_bank.h"
#include "text/message_window.h"
#include "text/quick_buttons.h"

namespace {

// Places solid-colour buttons in a window at (100, 400), moves the mouse or runs an action, then
// checks the engine's state or one pixel read back from the back buffer. The colour of that pixel
// tells which of a button's three pictures was drawn. Hover is worked out by a refresh and zoom
// moves on with each draw, so the order and number of helper calls matter. The skip toggle runs as
// a table of cases, and the framed box test at the end needs no engine.
constexpr uint32_t kNormal = 0xFF0000FF, kHover = 0xFF00FF00, kPressed = 0xFFFF0000;

class QuickButtons : public EngineFixture {
protected:
    // The base runs first because everything below writes through e(). The line starts as read,
    // since an unread one can make the skip button refuse the mouse.
    void SetUp() override {
        EngineFixture::SetUp();
        auto& S = e().banks.S;
        S[script::kWindowShown] = 1;
        S[script::kWindowX] = 100;
        S[script::kWindowY] = 400;
        S[script::kLineRead] = 1;
        e().banks.G[script::kWindowOpacity] = 255;
    }
    // Slot i: a w x h button at (x, y) inside the window, in three solid colours.
    void makeButton(int i, int32_t x, int32_t y, int32_t w = 20, int32_t h = 10) {
        // Slot i shows up as hoverButton i + 1, because 0 there means that no button is hovered.
        // The position goes into the settings, not into the button.
        text::QuickButton& b = e().quickButtons.buttons[i];
        const uint32_t colours[] = {kNormal, kHover, kPressed};
        for (int k = 0; k < 3; ++k) {
            text::WindowPicture& p = b.pictures[k];
            p.image = kit::createImage(e().kit.images, w, h, true);
            kit::fillImage(e().kit.images, p.image, colours[k]);
            p.width = w;
            p.height = h;
            p.drawable = kit::kitMakeDrawable(e().kit, p.image);
        }
        b.state = 0;
        e().settings.quickButtonPositions[i].x = x;
        e().settings.quickButtonPositions[i].y = y;
    }
    // Takes screen coordinates and refreshes at once, so hoverButton is current on return. The
    // zoom does not move here, only in a draw.
    void hover(int32_t x, int32_t y) {
        e().dispatch.mouseX = x;
        e().dispatch.mouseY = y;
        text::quickButtonsRefresh(e());
    }
    // One call is one drawn frame. The clear to opaque black removes the frame before, so a hidden
    // button reads as black. A zooming button takes a step whatever pixel is asked for, so an
    // extra call shifts the zoom values that follow.
    uint32_t drawnAt(int32_t x, int32_t y) {
        kit::kitClearBackBuffer(e().kit, 0xFF000000);
        text::drawQuickButtons(e(), 0);
        return kit::kitBackBuffer(e().kit).row(y)[x];
    }
    text::QuickButtonState& q() { return e().quickButtons; }
};

// On screen the first button covers x 110 to 129 and y 405 to 414: the window's corner plus (10,
// 5), at 20 x 10 pixels. Slot 2 is therefore hit at (115, 408) and reported as 3.
TEST_F(QuickButtons, HoverFindsTheButtonUnderTheMouse) {
    makeButton(2, 10, 5);
    makeButton(3, 40, 5, 0, 0);   // a button without size can never be hovered
    hover(100 + 15, 400 + 8);
    EXPECT_EQ(q().hoverButton, 3);
    EXPECT_EQ(drawnAt(115, 408), kHover);
    // This is the exact corner of the empty button, so only its lack of size keeps it from being
    // hovered.
    hover(100 + 40, 400 + 5);
    EXPECT_EQ(q().hoverButton, 0);
    EXPECT_EQ(drawnAt(115, 408), kNormal);
    e().settings.quickButtonScreenRelative = 1;   // positions count from the screen instead
    hover(15, 8);
    EXPECT_EQ(q().hoverButton, 3);
}

TEST_F(QuickButtons, HoverZoomGrowsByTenAndShrinksByFive) {
    e().settings.quickButtonZoom = 30;
    makeButton(0, 0, 0, 100, 100);
    hover(150, 450);
    // The draws are made for their zoom step and the pixel is ignored. The second 30 checks that
    // growth stops at the setting.
    for (int expected : {10, 20, 30, 30}) {
        drawnAt(0, 0);
        EXPECT_EQ(q().buttons[0].zoom, expected);
    }
    // At 130 % the button reaches 15 pixels past its left edge.
    EXPECT_EQ(drawnAt(100 - 14, 450), kHover);
    // The pixel read above was one more frame, but at the limit it left the zoom at 30, so the
    // first step down gives 30 - 5 = 25.
    hover(10, 10);
    for (int expected : {25, 20, 15}) {
        drawnAt(0, 0);
        EXPECT_EQ(q().buttons[0].zoom, expected);
    }
}

// The mouse is never placed on a button here, so the pressed picture can come only from the mode:
// slot 0 follows skipMode and slot 3 follows autoMode.
TEST_F(QuickButtons, SkipAndAutoButtonsShowTheirModes) {
    makeButton(0, 0, 0);
    makeButton(3, 30, 0);
    q().skipMode = true;
    EXPECT_EQ(drawnAt(105, 405), kPressed);   // pressed picture without a hover
    q().skipMode = false;
    EXPECT_EQ(drawnAt(105, 405), kNormal);
    q().autoMode = 3;
    EXPECT_EQ(drawnAt(135, 405), kPressed);
}

TEST_F(QuickButtons, AGalleryReplayDimsOrHidesButtonsFourToSeven) {
    makeButton(4, 0, 0);
    makeButton(8, 30, 0);
    e().banks.S[script::kGameState] = script::kGameStateReplay;
    e().settings.replayQuickButtons = 2;
    uint32_t dimmed = drawnAt(105, 405);
    // The normal picture has blue 255; dimmed over the black ground it comes out at about half.
    EXPECT_EQ(kit::pixelBlue(dimmed), 128);
    hover(105, 405);
    EXPECT_EQ(q().hoverButton, 0);            // and cannot be hovered
    // Slot 8 lies just past the restricted range, so it still takes the mouse during a replay.
    hover(135, 405);
    EXPECT_EQ(q().hoverButton, 9);
    e().settings.replayQuickButtons = 1;
    EXPECT_EQ(drawnAt(105, 405), 0xFF000000u);
}

TEST_F(QuickButtons, APressRunsTheButtonsAction) {
    makeButton(1, 0, 0);   // action 2: hide the window
    hover(105, 405);
    EXPECT_TRUE(text::quickButtonsPress(e(), engine::kLeftButton));
    EXPECT_EQ(e().dispatch.overlay, engine::kOverlayWindowHidden);
    EXPECT_EQ(e().banks.S[script::kWindowShown], 0);
    e().dispatch.mouseX = 10;   // nowhere near a button: not taken
    // The first press hid the window. Both values are put back so that the refusal below comes
    // from the mouse position and not from a hidden window.
    e().dispatch.overlay = engine::kOverlayNone;
    e().banks.S[script::kWindowShown] = 1;
    EXPECT_FALSE(text::quickButtonsPress(e(), engine::kLeftButton));
}

TEST_F(QuickButtons, RefusedButtonsAreNotHovered) {
    makeButton(0, 0, 0);    // skip
    makeButton(4, 30, 0);   // quick save
    // With this setting only read text may be skipped, and the line is marked unread, so the skip
    // button refuses.
    e().banks.G[script::kSkipKey] = script::kSkipKeyReadText;
    e().banks.S[script::kLineRead] = 0;
    hover(105, 405);
    EXPECT_EQ(q().hoverButton, 0);
    e().banks.S[script::kSaveControl] = 2;
    hover(135, 405);
    EXPECT_EQ(q().hoverButton, 0);
    e().banks.S[script::kSaveControl] = 0;
    hover(135, 405);
    EXPECT_EQ(q().hoverButton, 5);
    // The mouse stays on the quick save button that was hovered a moment ago, so only the ignored
    // clicks can explain the change.
    e().banks.S[script::kClicksIgnored] = 1;
    hover(135, 405);
    EXPECT_EQ(q().hoverButton, 0);
}

// The state before and after one skip action. Skipping and being armed are separate flags: with
// setting 1 an unread line can leave the action armed while skipping is off.
struct SkipCase {
    int32_t g65, lineRead;
    bool skipBefore, armedBefore;
    bool skipAfter, armedAfter;
};

// GoogleTest finds this function through the namespace of SkipCase, so it has to stay beside the
// type. It makes a failing case readable in the report.
void PrintTo(const SkipCase& c, std::ostream* os) {
    *os << "G65 " << c.g65 << " read " << c.lineRead << " skip " << c.skipBefore << " armed " << c.armedBefore;
}

class SkipToggle : public QuickButtons, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipToggle, FollowsTheSkipKeySetting) {
    const SkipCase& c = GetParam();
    e().banks.G[script::kSkipKey] = c.g65;
    e().banks.S[script::kLineRead] = c.lineRead;
    q().skipMode = c.skipBefore;
    q().skipArmed = c.armedBefore;
    // Each case starts in auto mode, so the last check shows that the skip action ends it even
    // where skipping stays off.
    q().autoMode = 2;
    text::quickAction(e(), text::kActionSkip);
    EXPECT_EQ(q().skipMode, c.skipAfter);
    EXPECT_EQ(q().skipArmed, c.armedAfter);
    EXPECT_EQ(e().banks.S[script::kSkipMode], c.skipAfter ? 1 : 0);
    EXPECT_EQ(q().autoMode, 0);
}

// With setting 0 an unread line changes nothing. With setting 1 it only toggles the armed flag:
// {1, 0, false, false} ends armed, and the same case already armed ends disarmed. With setting 2
// skipping starts on an unread line too.
INSTANTIATE_TEST_SUITE_P(QuickButtons, SkipToggle,
                         ::testing::Values(SkipCase{0, 1, false, false, true, false}, SkipCase{0, 1, true, false, false, false},
                                           SkipCase{0, 0, false, false, false, false},
                                           SkipCase{1, 1, false, false, true, true}, SkipCase{1, 1, true, true, false, false},
                                           SkipCase{1, 0, false, false, false, true}, SkipCase{1, 0, false, true, false, false},
                                           SkipCase{2, 0, false, false, true, false}));

TEST_F(QuickButtons, AutoToggleSetsTheFactorAndCountsDownAtAWait) {
    e().banks.G[script::kAutoSpeed] = 127;
    e().dispatch.waitState = engine::kWaitClick;
    q().skipMode = true;
    text::quickAction(e(), text::kActionAuto);
    // (255 - 127) / 16 + 1 = 8 + 1 = 9.
    EXPECT_EQ(q().autoMode, (255 - 127) / 16 + 1);
    EXPECT_FALSE(q().skipMode);
    // Integer division makes 10 / 15 zero, so the countdown is 5 * (9 + 1) = 50.
    EXPECT_EQ(e().messageWindow.autoCountdown, (10 / 15 + 5) * (q().autoMode + 1));
    e().messageWindow.textTyping = 1;
    text::quickAction(e(), text::kActionAuto);
    EXPECT_EQ(q().autoMode, 0);
    EXPECT_EQ(e().messageWindow.autoCountdown, 0);
    EXPECT_EQ(e().messageWindow.textTyping, 2);
}

TEST_F(QuickButtons, ActionsReachTheirScreensOnlyWhenAllowed) {
    text::quickAction(e(), text::kActionBacklog);
    EXPECT_TRUE(reached("openBacklogScreen"));
    // The backlog has to be closed again, because an open screen would block the actions that
    // follow and their checks would prove nothing.
    screens::closeBacklogScreen(e());
    e().banks.S[script::kSaveControl] = 1;
    text::quickAction(e(), text::kActionQuickSave);   // saving is locked: nothing to confirm
    EXPECT_EQ(e().dispatch.panelKind, engine::kPanelNone);
    e().sound.lastVoice = "V01";
    text::quickAction(e(), text::kActionVoiceAgain);
    // The error naming V01 is the evidence that the action tried to play the last voice.
    EXPECT_TRUE(std::any_of(e().errors.errors.begin(), e().errors.errors.end(),
                            [](const auto& err) { return err.text.find("V01") != std::string::npos; }));
    e().dispatch.overlay = engine::kOverlayConfig;   // an open screen takes no quick action
    text::quickAction(e(), text::kActionEndFirst);
    EXPECT_EQ(e().dispatch.panelKind, engine::kPanelNone);
}

TEST(FramedBox, TilesTheEdgesAndCopiesTheCorners) {
    // A 3 x 3 tile source of 2-pixel tiles, each tile its own colour.
    kit::Image tiles = kit::makeImage(6, 6);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 6; ++x) tiles.row(y)[x] = 0xFF000000u | uint32_t((y / 2) * 3 + (x / 2) + 1);
    // Neither 9 nor 7 is a multiple of the tile size. Between the 2-pixel corners lie 5 and 3
    // pixels, so the last edge tile has to be cut short.
    kit::Image box = text::framedBoxFrom(tiles, 9, 7);
    auto tileAt = [&](int32_t x, int32_t y) { return box.row(y)[x] & 0xFF; };
    EXPECT_EQ(tileAt(0, 0), 1u);
    EXPECT_EQ(tileAt(8, 0), 3u);
    EXPECT_EQ(tileAt(0, 6), 7u);
    EXPECT_EQ(tileAt(8, 6), 9u);
    EXPECT_EQ(tileAt(4, 0), 2u);
    EXPECT_EQ(tileAt(4, 6), 8u);
    EXPECT_EQ(tileAt(0, 3), 4u);
    EXPECT_EQ(tileAt(8, 3), 6u);
    EXPECT_EQ(tileAt(4, 3), 5u);
    // Too small a source gives an empty box, never a read outside it.
    EXPECT_EQ(text::framedBoxFrom(kit::makeImage(2, 2), 10, 10).pixels[0], 0u);
}

}  // namespace
