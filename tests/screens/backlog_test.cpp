// The backlog: recorded pages and their limit, the display lines of the
// backlog screen, its rows, voice buttons, scrolling and dragging, and the
// back-scroll's way through earlier pages and back.
#include <gtest/gtest.h>

#include "engine/engine_fixture.h"
#include "graphics/layers.h"
#include "kit/render.h"
#include "kit/text_encoding.h"
#include "screens/backlog.h"
#include "screens/backlog_lines.h"
#include "script/s_bank.h"
#include "text/message_window.h"

namespace {

// Test text is written in UTF-8, but the backlog holds cp932, where a kanji or kana is two bytes
// and an ASCII letter one. Widths in these tests therefore count cp932 bytes.
std::string sjis(const std::string& utf8) { return kit::utf8ToCp932(utf8); }

// Keeps only the text of each line, turned back to UTF-8 so that it compares with plain literals.
// Header flags and voices are dropped here and need checks of their own.
std::vector<std::string> texts(const std::vector<screens::BacklogLine>& lines) {
    std::vector<std::string> out;
    for (const screens::BacklogLine& l : lines) out.push_back(kit::cp932ToUtf8(l.text));
    return out;
}

// The width is in cp932 bytes, not characters. In "AB一CD二" with width 5, AB, 一 and C fill 2 + 2 +
// 1 bytes, and D二 goes to the next line.
struct WrapCase {
    const char* name;
    std::string text;   // UTF-8
    int32_t width;
    std::vector<std::string> lines;
};

class BacklogWrap : public ::testing::TestWithParam<WrapCase> {};

// Tags are taken out before the text is wrapped, the order that lets "[cv A]一[W 10]二" fit into 4
// bytes.
TEST_P(BacklogWrap, CutsWithoutSplittingCharacters) {
    const WrapCase& c = GetParam();
    std::vector<screens::BacklogLine> out;
    screens::wrapBacklogText(screens::withoutBacklogTags(sjis(c.text)), c.width, out);
    EXPECT_EQ(texts(out), c.lines);
}

// At width 3 the cut would fall inside the second kanji, so it moves back to byte 2. The period
// case goes the other way: its first line takes 6 bytes at width 4, so that no line begins with
// the period. A negative width must still use up one character a line, or wrapping would not end.
INSTANTIATE_TEST_SUITE_P(
    Backlog, BacklogWrap,
    ::testing::Values(WrapCase{"SingleBytes", "ABCDEFGHIJ", 4, {"ABCD", "EFGH", "IJ"}},
                      WrapCase{"CutMovesBackBeforeATwoByteCharacter", "一二三", 3, {"一", "二", "三"}},
                      WrapCase{"PeriodAfterTheCutStaysOnTheLine", "一二。三四", 4, {"一二。", "三四"}},
                      WrapCase{"LineBreakEndsTheLine", "一\r\n二三", 40, {"一", "二三"}},
                      WrapCase{"TagsTakeNoRoom", "[cv A]一[W 10]二", 4, {"一二"}},
                      WrapCase{"WidthBelowOneCharacterStillMovesOn", "一二", -6, {"一", "二"}},
                      WrapCase{"MixedWidths", "AB一CD二", 5, {"AB一C", "D二"}}),
    [](const auto& info) { return info.param.name; });

TEST(BacklogLines, APageWithSpeakerAndVoicesGetsOneHeaderLine) {
    std::vector<screens::BacklogPage> pages = {
        {sjis("一行目"), "S000", "", sjis("ミナ,V01,V02")},
        {"NARRATION", "S000", "", ","},   // no speaker, no voices: no header
        {"ONLY VOICE", "S000", "", ",V03"},
    };
    std::vector<screens::BacklogLine> lines = screens::buildBacklogLines(pages, 1, 40);
    ASSERT_EQ(texts(lines), (std::vector<std::string>{"", "ミナ", "一行目", "", "NARRATION", "", "", "ONLY VOICE"}));
    EXPECT_TRUE(lines[1].header);
    EXPECT_EQ(lines[1].voices, (std::vector<std::string>{"V01", "V02"}));
    EXPECT_FALSE(lines[4].header);
    EXPECT_TRUE(lines[6].header);
    EXPECT_EQ(lines[6].voices, std::vector<std::string>{"V03"});
    // 600 / 24 is room for 25 two-byte characters, or 50 bytes; the result is one such character
    // less.
    EXPECT_EQ(screens::backlogWrapBytes(600, 24), 48);
    EXPECT_EQ(screens::backlogWrapBytes(600, 0), 2);   // no font size: one character a line, never a division by 0
}

TEST(BacklogLines, ScrollThumbAndDragArithmetic) {
    EXPECT_EQ(screens::backlogFirstLine(100, 10, 1), 90);
    EXPECT_EQ(screens::backlogFirstLine(5, 10, 1), 0);
    EXPECT_EQ(screens::backlogLastPosition(100, 10), 91);
    EXPECT_EQ(screens::backlogThumbOffset(100, 10, 45, 200), 100);
    EXPECT_EQ(screens::backlogThumbOffset(5, 10, 0, 200), 0);
    EXPECT_EQ(screens::backlogDragPosition(100, 10, 200, 200), 1);    // thumb at the bottom: the newest
    EXPECT_EQ(screens::backlogDragPosition(100, 10, -50, 200), 91);   // above the track: the oldest
    EXPECT_EQ(screens::backlogDragPosition(100, 10, 100, 0), 1);      // a track of no length divides nothing
}

// Calls the screen's handlers directly, without the dispatcher's routers, so each test puts the
// pointer, wheel and button state into the dispatch itself.
class Backlog : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::BacklogLayout& l = e().settings.backlog;
        l.textX = 100;
        l.textY = 50;
        l.textWidth = 600;
        l.textHeight = 20 + 10 * 30;   // ten rows
        l.lineHeight = 30;
        l.voiceButtonX = 720;
        l.thumbTravel = 200;
        e().settings.messageFontSize = 24;
        // A voice button picture, so its rows can be hit.
        text::WindowPicture& voice = e().quickButtons.backlogParts[text::kBacklogVoicePart];
        voice.image = kit::createImage(e().kit.images, 20, 20, true);
        voice.width = voice.height = 20;
        voice.drawable = kit::kitMakeDrawable(e().kit, voice.image);
    }
    // The second argument is the speaker followed by the voice names, separated by commas; a lone
    // "," means neither, and such a page gets no header row.
    void record(const std::string& text, const std::string& speakerVoices, const std::string& background = "S000") {
        screens::recordBacklogPage(e(), sjis(text), background, "", sjis(speakerVoices));
    }
    // The pointer has to be stored first, because the click handler is passed only the button and
    // finds the row from the dispatch.
    void clickAt(int32_t x, int32_t y) {
        e().dispatch.mouseX = x;
        e().dispatch.mouseY = y;
        screens::backlogClick(e(), engine::kLeftButton);
    }
    // Looks for a part of the text in the errors gathered so far in the test, so a message from an
    // earlier step also matches.
    bool reported(const std::string& text) const {
        for (const auto& m : engine->errors.errors)
            if (m.text.find(text) != std::string::npos) return true;
        return false;
    }
    const screens::BacklogScreen& screen() { return e().backlog.screen; }
};

// Pages are stored oldest first, and the 50 oldest go: PAGE50 to PAGE300 are 251 pages. The list
// for saving runs newest first, so restoring has to turn it round again; the checks after the
// restore would otherwise find PAGE300 at the front.
TEST_F(Backlog, ThreeHundredAndOnePagesKeepTheNewest251) {
    for (int i = 0; i < 301; ++i) record("PAGE" + std::to_string(i), ",");
    ASSERT_EQ(e().backlog.pages.size(), 251u);
    EXPECT_EQ(e().backlog.pages.front().pageText, "PAGE50");
    EXPECT_EQ(e().backlog.pages.back().pageText, "PAGE300");
    std::vector<screens::BacklogPage> saved = screens::backlogNewestFirst(e());
    EXPECT_EQ(saved.front().pageText, "PAGE300");
    screens::resetBacklog(e());
    screens::restoreBacklog(e(), saved);
    EXPECT_EQ(e().backlog.pages.front().pageText, "PAGE50");
    EXPECT_EQ(e().backlog.pages.size(), 251u);
}

// The first voice takes the header's row and the second the text row below it. Rows start at y 50
// and are 30 high, so y 85 lies in the second. The replay is observed through the error list,
// where the requested voice's name appears.
TEST_F(Backlog, HeaderVoicesGoOnTheHeaderRowAndTheRowBelowAndReplay) {
    record("一行目", "ミナ,V01,V02");
    screens::openBacklogScreen(e());
    ASSERT_EQ(e().dispatch.overlay, engine::kOverlayBacklog);
    // Header and one text line, at the bottom of ten rows.
    ASSERT_EQ(screen().lines.size(), 2u);
    EXPECT_EQ(screen().visibleRows, 10);
    EXPECT_EQ(screen().rowVoices[0], "V01");
    EXPECT_EQ(screen().rowVoices[1], "V02");
    clickAt(725, 50 + 30 + 5);   // the second row's button
    EXPECT_TRUE(reported("CV: V02"));
    EXPECT_FALSE(reported("CV: V01"));
    screens::backlogClick(e(), engine::kRightButton);
    EXPECT_EQ(e().dispatch.overlay, engine::kOverlayNone);
    EXPECT_TRUE(screen().lines.empty());
}

// Thirty one-line pages in ten rows give positions 1 to 21. A wheel delta of 3 still moves by one
// line, and a held button moves one line each frame: 1 + 5 = 6.
TEST_F(Backlog, WheelHeldButtonsAndTheThumbScroll) {
    for (int i = 0; i < 30; ++i) record("LINE" + std::to_string(i), ",");
    screens::openBacklogScreen(e());
    EXPECT_EQ(screen().thumbOffset, 200);   // the newest lines: the thumb at the bottom
    e().dispatch.wheelDelta = 3;
    screens::backlogWheel(e());
    EXPECT_EQ(e().backlog.scrollPosition, 2);
    e().dispatch.wheelDelta = -1;
    screens::backlogWheel(e());
    screens::backlogWheel(e());   // already the newest
    EXPECT_EQ(e().backlog.scrollPosition, 1);
    // The up button held for five frames.
    e().backlog.screen.hovered = screens::kBacklogUp;
    e().dispatch.buttonBits = engine::kLeftButton;
    for (int i = 0; i < 5; ++i) screens::backlogFrame(e());
    EXPECT_EQ(e().backlog.scrollPosition, 6);
    // Dragging the thumb to the top of the track shows the oldest lines.
    e().dispatch.mouseX = 0;
    e().dispatch.mouseY = -100;
    e().backlog.screen.hovered = screens::kBacklogTrack;
    e().backlog.screen.dragging = true;
    screens::backlogHover(e());
    EXPECT_EQ(e().backlog.scrollPosition, screens::backlogLastPosition(30, 10));
    EXPECT_EQ(screen().thumbOffset, 0);
    screens::backlogRelease(e());
    EXPECT_FALSE(screen().dragging);
}

// The second opening sets to zero the line height, the thumb's travel and the font size, which the
// layout arithmetic could divide by. The closing calls for hover, wheel and drawing have no
// expectations: getting through them is the check.
TEST_F(Backlog, BadGeometryIsReportedAndNeverDividesByZero) {
    record("一行目", "ミナ,V01");
    e().settings.backlog.textHeight = 20 + 40 * 30;   // forty rows: only twenty have voice slots
    screens::openBacklogScreen(e());
    EXPECT_EQ(screen().visibleRows, screens::kBacklogRows);
    EXPECT_TRUE(reported("backlog text area has 40 rows"));
    screens::closeBacklogScreen(e());
    e().settings.backlog.lineHeight = 0;
    e().settings.backlog.thumbTravel = 0;
    e().settings.messageFontSize = 0;
    screens::openBacklogScreen(e());
    EXPECT_EQ(screen().visibleRows, 0);
    EXPECT_TRUE(reported("backlog line height 0"));
    e().backlog.screen.dragging = true;
    screens::backlogHover(e());
    e().dispatch.wheelDelta = 1;
    screens::backlogWheel(e());
    screens::drawBacklogScreen(e());
}

// 2000 characters are 4000 bytes. At 48 bytes a line, 83 lines hold 3984 and the last 16 bytes
// need an 84th; the header makes 85.
TEST_F(Backlog, AHugePageWrapsIntoWholeLines) {
    std::string page;
    for (int i = 0; i < 2000; ++i) page += "あ";
    record(page, "ミナ,V01");
    screens::openBacklogScreen(e());
    EXPECT_EQ(screen().lines.size(), 1u + (4000 + 47) / 48);
}

// Position 1 is the newest recorded page (S200) and 2 the oldest (S100). The page in play is not
// recorded: its background S300 and its text must be kept while older pages are shown and put back
// on leaving. It has no speaker, so the name shown with S100 must be gone too.
TEST_F(Backlog, BackScrollShowsEarlierPagesAndPutsTheScreenBack) {
    auto& S = e().banks.S;
    S[script::kLinesPerPage] = 3;
    record("一", "ミナ,", "S100");
    record("二", ",", "S200");
    graphics::setBackground(e(), "S300", -1);
    text::addTextLine(e(), sjis("今の頁"), 0xFFFFFF);
    screens::openBackScroll(e());
    ASSERT_EQ(e().dispatch.overlay, engine::kOverlayBackScroll);
    EXPECT_EQ(e().layers.background.name, "S200");   // the previous page
    EXPECT_EQ(text::pageLines(e()), std::vector<std::string>{sjis("二")});
    e().dispatch.wheelDelta = 1;
    screens::backScrollWheel(e());
    EXPECT_EQ(e().layers.background.name, "S100");
    EXPECT_EQ(e().messageWindow.speaker, sjis("ミナ"));
    screens::backScrollWheel(e());   // no older page: stays
    EXPECT_EQ(e().backlog.scrollPosition, 2);
    screens::backScrollClick(e(), engine::kLeftButton);   // one newer
    EXPECT_EQ(e().layers.background.name, "S200");
    screens::backScrollClick(e(), engine::kLeftButton);   // past the newest: back to the game
    EXPECT_EQ(e().dispatch.overlay, engine::kOverlayNone);
    EXPECT_EQ(e().layers.background.name, "S300");
    EXPECT_EQ(text::pageLines(e()), std::vector<std::string>{sjis("今の頁")});
    EXPECT_TRUE(e().messageWindow.speaker.empty());
}

// The page is recorded before the mode changes, so the second refusal can come only from the title
// screen and not from an empty backlog.
TEST_F(Backlog, BackScrollNeedsAPageAndAScene) {
    screens::openBackScroll(e());
    EXPECT_EQ(e().dispatch.overlay, engine::kOverlayNone);
    record("一", ",");
    e().dispatch.gameMode = engine::kModeTitleScreen;
    screens::openBackScroll(e());
    EXPECT_EQ(e().dispatch.overlay, engine::kOverlayNone);
}

}  // namespace
