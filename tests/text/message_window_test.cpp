// The message window on a fresh headless engine: line breaking, tags, the
// reveal, pages and their backlog record, the window fade, name plate and auto mode.
#include "engine/engine_fixture.h"
#include "graphics/frame_composition.h"
#include "kit/text_encoding.h"
#include "script/g_bank.h"
#include "script/s_bank.h"
#include "text/message_window.h"
#include "text/quick_buttons.h"
#include "text/text_flow.h"

namespace {

// The engine's text is CP932, while these sources are UTF-8.
std::string sjis(const char* utf8) { return kit::utf8ToCp932(utf8); }

// The settings make positions easy to work out: five characters of 20 pixels to a row, rows 30
// pixels apart with the first at y = 12, four rows to a page. A glyph at x = 40, y = 42 is
// therefore at place (4, 1), columns being counted in half-widths of 10 pixels.
class MessageWindow : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto& S = e().banks.S;
        S[script::kCharactersPerLine] = 5;
        S[script::kCharacterPitch] = 20;
        S[script::kLinePitch] = 30;
        S[script::kLinesPerPage] = 4;
        S[script::kWindowShown] = 1;
        S[script::kRefreshRate] = 60;
        e().banks.G[script::kWindowOpacity] = 255;
        w().textSpeed = 100;
    }
    text::MessageWindowState& w() { return e().messageWindow; }
    void add(const char* utf8) { text::addTextLine(e(), sjis(utf8), 0xFFFFFF); }
    // Column (in half-widths) and row of glyph i.
    std::pair<int, int> place(int i) { return {w().glyphs[i].x * 2 / 20, (w().glyphs[i].y - 12) / 30}; }
    // Runs only the window's own drawing, which also advances the typing and the fade by one step
    // per call.
    void drawFrames(int n) {
        for (int i = 0; i < n; ++i) text::drawWindowBlock(e());
    }
};

struct BreakCase {
    const char* name;
    bool indent;
    const char* line;
    std::vector<std::pair<int, int>> places;   // column and row of every glyph
};

// GoogleTest finds this function by the argument's type and prints the name instead of the raw
// bytes of the struct.
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class LineBreaking : public MessageWindow, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(LineBreaking, PlacesEveryGlyph) {
    const BreakCase& c = GetParam();
    // Has to be set before the line is added, because the layout is fixed at that moment.
    e().settings.indent = c.indent;
    add(c.line);
    // Stops here on a wrong count, so the loop does not compare glyphs that were never laid out.
    ASSERT_EQ(w().glyphCount, int(c.places.size()));
    for (size_t i = 0; i < c.places.size(); ++i) EXPECT_EQ(place(int(i)), c.places[i]) << "glyph " << i;
}

// Places are pairs of column and row, and a full-width character takes two columns. With indent
// on, rows after an opening quote start at column 2, and narration starts there from its first
// row, leaving room for four characters. One-byte letters take no room at all, so the second
// visible character stands at column 2. The lambda passes the case names on as test names, which
// have to be plain letters and digits.
INSTANTIATE_TEST_SUITE_P(
    MessageWindow, LineBreaking,
    ::testing::Values(
        BreakCase{"FullRowWraps", false, "一二三四五六", {{0, 0}, {2, 0}, {4, 0}, {6, 0}, {8, 0}, {0, 1}}},
        // A closing bracket may end a row; the full stop after it hangs past the limit.
        BreakCase{"FinalFullStopHangs", false, "一二三四」。", {{0, 0}, {2, 0}, {4, 0}, {6, 0}, {8, 0}, {10, 0}}},
        BreakCase{"FullStopTakesItsCharacterAlong", false, "一二三四五。", {{0, 0}, {2, 0}, {4, 0}, {6, 0}, {0, 1}, {2, 1}}},
        // The fifth character would end the row with "、" starting the next: both go down.
        BreakCase{"NoCommaStartsARow", false, "一二三四五、六", {{0, 0}, {2, 0}, {4, 0}, {6, 0}, {0, 1}, {2, 1}, {4, 1}}},
        BreakCase{"IndentedQuoteKeepsColumnZero", true, "「一二三四五六」",
                  {{0, 0}, {2, 0}, {4, 0}, {6, 0}, {8, 0}, {2, 1}, {4, 1}, {6, 1}}},
        BreakCase{"IndentedNarrationStartsAtTwo", true, "一二三四五", {{2, 0}, {4, 0}, {6, 0}, {8, 0}, {2, 1}}},
        BreakCase{"OneByteLettersAreNotShown", false, "ab一c二 3", {{0, 0}, {2, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A tag applies to the characters after it until another one changes the value, which is why the
// fifth glyph still has effect 3. Unknown tags vanish without a trace in the text, and the space
// after C may be left out: F becomes 15 * 16 = 0xF0.
TEST_F(MessageWindow, TagsChangeColourSpeedAndEffect) {
    add("一[C 0F0]二[S 255]三[E 3]四[FONT x][SPR y][nonsense]五[C00F]六");
    ASSERT_EQ(w().glyphCount, 6);
    EXPECT_EQ(w().glyphs[0].colour, 0xFFFFFFu);
    EXPECT_EQ(w().glyphs[1].colour, 0x00F000u);   // digits times 16
    EXPECT_EQ(w().glyphs[2].step, 255);          // instant from here on
    EXPECT_EQ(w().glyphs[3].effect, 3);
    EXPECT_EQ(w().glyphs[4].effect, 3);
    EXPECT_EQ(w().glyphs[5].colour, 0x0000F0u);
}

TEST_F(MessageWindow, BadTagsAreDroppedOrClamped) {
    // The letters left over from the unclosed tag are one-byte characters and so add no glyph, and
    // its colour is not applied.
    add("一[E 99]二[S 99999]三[C 0F");
    ASSERT_EQ(w().glyphCount, 3);                // the unclosed "[" goes, the text after it stays
    EXPECT_EQ(w().glyphs[1].effect, 99);         // an unknown effect is kept and not drawn
    EXPECT_EQ(w().glyphs[2].step, 255);          // a speed past 255 counts as 255
    EXPECT_EQ(w().glyphs[2].colour, 0xFFFFFFu);
    // The first call adds one glyph and drops the half character. In the second, 0x82 and "[" form
    // one two-byte character, so no tag is seen, the remaining one-byte letters are not shown, and
    // the count reaches five.
    text::addTextLine(e(), sjis("四") + "\x82", 0xFFFFFF);   // a lead byte without its trail
    text::addTextLine(e(), "\x82[W 5]", 0xFFFFFF);           // a lead byte taking a tag's "[" as its trail
    EXPECT_EQ(w().glyphCount, 5);
    drawFrames(2);                               // and drawing them is harmless
}

// Everything after the stopping tag is discarded and not kept for after the wait, so a script has
// to send the rest as a new line.
TEST_F(MessageWindow, StoppingTagsEndTheLine) {
    add("一[W 500]二");
    EXPECT_EQ(w().glyphCount, 1);                // text after a stopping tag is not shown
    EXPECT_EQ(e().dispatch.waitTimer, 500);
    add("三[=]四");
    EXPECT_EQ(w().glyphCount, 2);
    EXPECT_EQ(e().dispatch.waitState, engine::kWaitClick);
    // Cleared by hand, so that the last check shows that the U tags set no wait of their own.
    e().dispatch.waitState = engine::kWaitNone;
    // Two glyphs join the two already there: the first tag lets the second character through, and
    // the other cuts off the last one while leaving the wait state alone.
    add("五[U CV]六[U XX]七");                   // no voice plays: go on; another argument stops
    EXPECT_EQ(w().glyphCount, 4);
    EXPECT_EQ(e().dispatch.waitState, engine::kWaitNone);
}

// With skipping on, the timed tag neither sets the timer nor cuts the line, and the glyphs get
// step 255, the same as instant text.
TEST_F(MessageWindow, SkipModeDoesNotWaitOnTimedTags) {
    e().quickButtons.skipMode = true;
    add("一[W 500]二");
    EXPECT_EQ(w().glyphCount, 2);
    EXPECT_EQ(e().dispatch.waitTimer, 0);
    EXPECT_EQ(w().glyphs[0].step, 255);
}

TEST_F(MessageWindow, RubyJoinsThePageAboveItsRow) {
    e().settings.rubyRaise = 7;
    // The ruby glyphs come first in the page's array. Their x is the byte offset in the ruby text
    // times 5 pixels: offsets 0, 2 and 6 give 0, 10 and 30. The blank at offset 4 makes no glyph.
    add("[~かん　じ]漢字");
    ASSERT_EQ(w().glyphCount, 5);                // three ruby glyphs (the blank only takes room), two characters
    EXPECT_EQ(w().glyphs[0].x, 0);
    EXPECT_EQ(w().glyphs[1].x, 2 * 5);
    EXPECT_EQ(w().glyphs[2].x, 6 * 5);           // byte index 7: the full-width blank counted
    EXPECT_EQ(w().glyphs[0].y, 12 - 7);
    EXPECT_EQ(w().glyphs[0].step, 10);
}

// The glyph count must stop at the page's limit even if a single line brings more characters; the
// excess is dropped. Drawing a full page and starting a new one then have to work as usual.
TEST_F(MessageWindow, APageStopsLayingOutAtItsGlyphLimit) {
    e().banks.S[script::kCharactersPerLine] = 40;
    std::string line;
    for (int i = 0; i < 2500; ++i) line += sjis("字");
    text::addTextLine(e(), line, 0xFFFFFF);
    EXPECT_EQ(w().glyphCount, text::kPageGlyphs);
    drawFrames(1);
    text::startNewPage(e());
    EXPECT_EQ(w().glyphCount, 0);
}

TEST_F(MessageWindow, InstantTextShowsEveryGlyphTheFrameAfterLayout) {
    w().textSpeed = 255;
    // The window is closed first, so that adding the text is what opens it.
    e().banks.S[script::kWindowShown] = 0;
    text::startNewPage(e());
    e().banks.S[script::kCharactersPerLine] = 40;
    add("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十");
    EXPECT_EQ(e().banks.S[script::kWindowShown], 1);   // the window opens at once
    // Even instant text counts as typing until a frame has been drawn; only that frame brings the
    // counters to 0 and clears the flag.
    EXPECT_EQ(w().textTyping, 1);
    drawFrames(1);
    for (int i = 0; i < w().glyphCount; ++i) EXPECT_EQ(w().glyphs[i].counter, 0) << i;
    EXPECT_EQ(w().textTyping, 0);
}

// A counter above 0 means that the glyph is not fully shown yet. finishTyping is followed by one
// frame here, after which both the counter and the typing flag are at 0.
TEST_F(MessageWindow, SlowTextKeepsTypingUntilFinished) {
    text::startNewPage(e());
    add("一二三四");
    drawFrames(3);
    EXPECT_EQ(w().textTyping, 1);
    EXPECT_GT(w().glyphs[3].counter, 0);
    text::finishTyping(e());
    drawFrames(1);
    EXPECT_EQ(w().glyphs[3].counter, 0);
    EXPECT_EQ(w().textTyping, 0);
}

TEST_F(MessageWindow, WindowOpenFadesOverValueByRefreshRate) {
    e().banks.S[script::kWindowShown] = 0;
    // The division drops the remainder, and the variable turns 1 on the last of the eight frames,
    // not at the start of the fade.
    text::windowOpen(e(), 500);                  // 500 / 60 = 8 frames
    EXPECT_TRUE(text::windowFading(e()));
    for (int i = 0; i < 7; ++i) {
        drawFrames(1);
        EXPECT_EQ(e().banks.S[script::kWindowShown], 0) << "frame " << i;
    }
    drawFrames(1);
    EXPECT_EQ(e().banks.S[script::kWindowShown], 1);
    EXPECT_FALSE(text::windowFading(e()));
    EXPECT_EQ(w().fadeValue, text::kFullFade);
    // Closing is not the mirror of opening: the variable drops to 0 at once while the picture goes
    // on fading for 1000 / 60 = 16 frames. Code that needs to know whether the window is still
    // visible has to ask windowFading as well.
    text::windowClose(e(), 1000);
    EXPECT_EQ(e().banks.S[script::kWindowShown], 0);
    drawFrames(16);
    EXPECT_FALSE(text::windowFading(e()));
    EXPECT_EQ(w().fadeValue, 0);
}

// The record is made when the page is turned, not while lines are added. Voices are joined with
// commas in the order of their tags. The combined field puts the speaker first, and as no name was
// set it begins with a comma.
TEST_F(MessageWindow, TwoVoiceTagsGiveTheVoiceListOfThePageRecord) {
    e().banks.S[script::kGameState] = 1;
    add("[cv A]一二");
    add("[cv B]三[C00F]四");
    text::startNewPage(e());
    EXPECT_EQ(w().lastPage.voices, "A,B");
    EXPECT_EQ(w().lastPage.text, sjis("一二\r\n三四"));
    EXPECT_EQ(w().lastPage.speakerVoices, ",A,B");
    ASSERT_EQ(e().backlog.pages.size(), 1u);
    EXPECT_EQ(e().backlog.pages[0].speakerAndVoices, ",A,B");
    EXPECT_EQ(e().backlog.pages[0].pageText, sjis("一二\r\n三四"));
}

TEST_F(MessageWindow, BacklogTextDropsTagsAndEmptyLines) {
    std::vector<std::string> voices;
    // The third line is empty once its tag is gone, so it adds no line break, yet its voice is
    // still collected. An unclosed "[" stays in the backlog text, unlike in the window, where it
    // is dropped.
    EXPECT_EQ(text::pageBacklogText({sjis("一[W 10]"), "", "[cv X]", sjis("二[")}, voices), sjis("一\r\n二["));
    EXPECT_EQ(voices, std::vector<std::string>{"X"});
}

// Each of the six lines gives two glyphs before "[=]", and four rows fit, which makes eight.
// Unlike addTextLine, this path sets no wait for the tag, and the counters are 0 without a frame
// being drawn.
TEST_F(MessageWindow, TypesetLinesStopAtTheLineLimitAndShowAtOnce) {
    text::startNewPage(e());
    std::vector<std::string> lines(6, sjis("一二[=]三"));
    text::typesetLines(e(), 0x00FF00, lines);
    EXPECT_EQ(w().glyphCount, 4 * 2);             // four rows of the page; "[=]" ends each line
    EXPECT_EQ(e().dispatch.waitState, engine::kWaitNone);
    for (int i = 0; i < w().glyphCount; ++i) EXPECT_EQ(w().glyphs[i].counter, 0);
    EXPECT_EQ(w().glyphs[0].colour, 0x00FF00u);
}

// The new page only marks the plate to go, so the name stays up until text arrives. That lets a
// page begin without the plate flickering off early.
TEST_F(MessageWindow, NamePlateLastsUntilTheNextTextAfterANewPage) {
    text::showNamePlate(e(), sjis("ミナ"), 0xFFFFFF);
    EXPECT_EQ(w().namePlate, text::kNamePlateShown);
    text::startNewPage(e());
    EXPECT_EQ(w().namePlate, text::kNamePlateUntilText);
    add("一");
    EXPECT_EQ(w().namePlate, text::kNamePlateNone);
    text::showNamePlate(e(), "", 0xFFFFFF);
    EXPECT_EQ(w().namePlate, text::kNamePlateNone);
    e().settings.namePlate.nameWidth = 100;   // a name image to draw into
    e().settings.namePlate.nameHeight = 30;
    e().settings.centredNames = 1;
    // The name is kept byte for byte, half character included. The frame after it has no check of
    // its own: drawing the centred name must simply cope with the broken end.
    text::showNamePlate(e(), sjis("名") + "\x82", 0xFFFFFF);   // half a character at the end
    EXPECT_EQ(w().speaker, sjis("名") + "\x82");
    drawFrames(1);
}

TEST_F(MessageWindow, SaveThumbnailsShowTheWindowAndTheFace) {
    // Inside this lambda w is the width parameter and hides the fixture's function of the same
    // name.
    auto solid = [&](text::WindowPicture& p, int32_t w, int32_t h, uint32_t colour) {
        p.image = kit::createImage(e().kit.images, w, h, true);
        kit::fillImage(e().kit.images, p.image, colour);
        p.width = w;
        p.height = h;
    };
    solid(w().window, 50, 20, 0xFFFF0000);
    solid(w().face[0], 10, 10, 0xFF0000FF);
    w().faceShown = true;
    // The face covers 10 to 19 in both directions and the window 100 to 149 by 400 to 419, so each
    // sampled point lies inside just one of them.
    w().faceX[0] = w().faceY[0] = 10;
    e().banks.S[script::kWindowX] = 100;
    e().banks.S[script::kWindowY] = 400;
    // Composes anew on each call, so every sample reflects the state at that moment, including the
    // window hidden further down.
    auto composed = [&](int32_t x, int32_t y) {
        graphics::composeIntoImage(e());
        return kit::getPixel(e().kit.images, e().composer.composedImage, x, y);
    };
    EXPECT_GE(kit::pixelRed(composed(110, 405)), 250);
    EXPECT_GE(kit::pixelBlue(composed(15, 15)), 250);
    e().banks.S[script::kWindowShown] = 0;   // a hidden window is not in the picture
    EXPECT_EQ(kit::pixelRed(composed(110, 405)), 0);
}

TEST_F(MessageWindow, ClickIconPingPongsThroughItsFrames) {
    // Three frames of 4 pixels side by side, coloured 1, 2 and 3.
    kit::Image icon = kit::makeImage(12, 4);
    // The frame number is stored in the lowest byte, blue, where it can be read back from the
    // screen directly.
    for (int32_t x = 0; x < 12; ++x)
        for (int32_t y = 0; y < 4; ++y) icon.row(y)[x] = 0xFF000000u | uint32_t(x / 4 + 1);
    text::WindowPicture& p = w().clickIcon;
    p.image = kit::adoptImage(e().kit.images, std::move(icon));
    p.drawable = kit::kitMakeDrawable(e().kit, p.image);
    p.width = 12;
    p.height = 4;
    e().settings.clickIconFrames = 3;
    e().settings.clickIconDelay = 1;
    e().settings.clickIconPingPong = 1;
    e().settings.clickIconX = 10;
    e().settings.clickIconY = 20;
    e().dispatch.waitState = engine::kWaitPageClick;
    std::vector<uint32_t> shown;
    for (int i = 0; i < 8; ++i) {
        // Cleared before each frame, so that a pixel left by the previous icon cannot be taken for
        // the current one.
        kit::kitClearBackBuffer(e().kit, 0xFF000000);
        drawFrames(1);
        // The icon stands at (10, 20), so this reads pixel (1, 1) of whichever frame is shown.
        shown.push_back(kit::kitBackBuffer(e().kit).row(21)[11] & 0xFF);
    }
    // With a delay of 1 the icon moves on at every draw and steps before it is drawn, hence the
    // start at 2. The end frames are not repeated on turning round, so three frames make a cycle
    // of four.
    EXPECT_EQ(shown, (std::vector<uint32_t>{2, 3, 2, 1, 2, 3, 2, 1}));
    e().quickButtons.skipMode = true;   // no icon while skipping
    kit::kitClearBackBuffer(e().kit, 0xFF000000);
    drawFrames(1);
    EXPECT_EQ(kit::kitBackBuffer(e().kit).row(21)[11] & 0xFF, 0u);
    // Full-screen text: after the last line the icon starts the next row, in
    // the coordinates of the glyphs (from the text area).
    e().quickButtons.skipMode = false;
    auto& S = e().banks.S;
    S[script::kWindowMode] = 1;
    S[script::kTextAreaX] = 30;
    S[script::kTextAreaY] = 40;
    S[script::kClickIconX] = 0;
    S[script::kClickIconY] = 52;
    kit::kitClearBackBuffer(e().kit, 0xFF000000);
    drawFrames(1);
    const int32_t wx = S[script::kWindowX], wy = S[script::kWindowY];
    // The icon's corner is window + text area + icon position, here wx + 30 + 0 and wy + 40 + 52,
    // and the extra 1 samples inside it. Any frame may be showing, so only zero is ruled out. The
    // next check makes sure that the text area's offset was not left out.
    EXPECT_NE(kit::kitBackBuffer(e().kit).row(wy + 40 + 52 + 1)[wx + 30 + 1] & 0xFF, 0u);
    EXPECT_EQ(kit::kitBackBuffer(e().kit).row(wy + 52 + 1)[wx + 1] & 0xFF, 0u);
}

// The full-screen window's icon follows the text: after each line it stands
// just past that line's last character, not alone at the next row's margin.
TEST_F(MessageWindow, TheEndOfTheTextIsWhereTheLastLineStops) {
    auto& S = e().banks.S;
    text::startNewPage(e());
    add("一二三");
    EXPECT_EQ(S[script::kClickIconX], 3 * 20);
    EXPECT_EQ(S[script::kClickIconY], 12);
    // Each added line starts a new row although the one before had room. Five characters fill the
    // row exactly, and the position then stays at its end, x = 100, instead of moving to the next
    // row.
    add("一二三四五");
    EXPECT_EQ(S[script::kClickIconX], 5 * 20);
    EXPECT_EQ(S[script::kClickIconY], 30 + 12);
}

TEST_F(MessageWindow, NamePlaceholdersTakeThePlayerNames) {
    e().settings.names = {sjis("ユウ"), sjis("ミナ"), "", ""};
    // Half-width and full-width forms of the sign and digit both work. There are four names, so $9
    // has none to stand for and remains as text.
    EXPECT_EQ(text::expandNamePlaceholders(e(), sjis("$0と＄１、$9")), sjis("ユウとミナ、$9"));
    EXPECT_EQ(text::expandNamePlaceholders(e(), "\x81"), "\x81");   // a broken character stays as it is
}

TEST_F(MessageWindow, AutoModeAdvancesAfterItsCountdownAndWaitsForTheVoice) {
    e().quickButtons.autoMode = 1;
    EXPECT_EQ(text::autoTime(e(), 30), 30);
    // The call returns its argument and sets the countdown as a side effect, here to (2 + 5) * 2 =
    // 14.
    EXPECT_EQ(w().autoCountdown, (30 / 15 + 5) * 2);
    e().dispatch.waitState = engine::kWaitClick;
    // A short countdown would run out within the five frames, but while the voice plays it is held
    // at 1. The first frame after the voice stops then ends the wait.
    w().autoCountdown = 2;
    startTestVoice();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(e().dispatch.waitState, engine::kWaitClick);   // the voice still plays
    EXPECT_EQ(w().autoCountdown, 1);
    kit::kitStopSound(e().kit, e().sound.voice);
    frame();
    EXPECT_EQ(e().dispatch.waitState, engine::kWaitNone);
}

// The same input does two things, depending on whether text is still typing. The first click
// completes the page and keeps the wait, so the reader does not lose unread text; only the second
// clears the page and the wait.
TEST_F(MessageWindow, AClickWhileTypingFinishesThePageAndTheNextTurnsIt) {
    e().banks.S[script::kGameState] = 1;
    text::startNewPage(e());
    add("一二三四五六");
    e().dispatch.waitState = engine::kWaitPageClick;
    frame();
    ASSERT_EQ(w().textTyping, 1);
    click();
    EXPECT_EQ(w().textTyping, 0);
    EXPECT_EQ(w().glyphCount, 6);
    EXPECT_EQ(e().dispatch.waitState, engine::kWaitPageClick);
    click();
    EXPECT_EQ(w().glyphCount, 0);
    EXPECT_EQ(e().dispatch.waitState, engine::kWaitNone);
}

TEST_F(MessageWindow, WheelDownFinishesTypingThenTurnsThePage) {
    e().banks.S[script::kGameState] = 1;
    text::startNewPage(e());
    add("一二三");
    e().dispatch.waitState = engine::kWaitPageClick;
    // Set once and used by both router calls below.
    e().dispatch.wheelDelta = -1;
    EXPECT_TRUE(engine::wheelRouter(e()));
    EXPECT_EQ(w().glyphs[2].counter, 0);
    // This frame lets the window notice that all glyphs are shown. The next wheel step then finds
    // nothing left to finish and turns the page.
    drawFrames(1);
    EXPECT_TRUE(engine::wheelRouter(e()));
    EXPECT_EQ(w().glyphCount, 0);
    EXPECT_EQ(e().dispatch.waitState, engine::kWaitNone);
}

}  // namespace
