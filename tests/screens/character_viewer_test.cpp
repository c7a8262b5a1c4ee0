// The character viewer's settings from "_view" and the player's message file
// as the window gets it.
#include <gtest/gtest.h>

#include "screens/character_viewer.h"
#include "screens/character_viewer_definition.h"

namespace screens {
namespace {

// Builds a definition as if read from a file. Line numbers start at 10 and run on through the
// header and then the sets, so with one header line the second line of the first set is 12. An
// empty set is still added and takes up a character's place.
ViewerDefinition definitionOf(std::vector<std::string> header, std::vector<std::vector<std::string>> sets,
                              const std::string& backgrounds = "ROOM,BG_ROOM,SKY,BG_SKY") {
    ViewerDefinition d;
    d.type = kViewerCharacters;
    d.pageList = backgrounds;
    int32_t line = 10;
    for (std::string& h : header) {
        d.characterLines.push_back(h);
        d.characterLineNumbers.push_back(line++);
    }
    for (auto& lines : sets) {
        ViewerSet set;
        for (std::string& l : lines) {
            set.characterLines.push_back(l);
            set.characterLineNumbers.push_back(line++);
        }
        d.sets.push_back(set);
    }
    return d;
}

// Answers that no flag is set, so any CONDITION line is unmet.
const auto kNoFlags = [](int32_t) { return false; };

// CHARA and BODY hold pairs of a caption and a name, so "A,A,B,B" is two bodies. The n-th set
// belongs to the n-th character, which makes CONDITION:30 apply to MINA.
TEST(CharacterViewerDefinition, ReadsCharactersVariantsAndLayout) {
    std::vector<ViewerProblem> problems;
    ViewerDefinition d = definitionOf(
        {"AXIS_BTN:100,300,500,520,80,40", "CHARA:YU,#YU,MINA,#MI", "SEL_Y:100,50", "SEL_X:500,540,740,40",
         "CHR_FIX:0,0,0,1", "CHR_DARK:0,0,0,128", "TEXTWIN:700,20,760,60", "SCROLL:0"},
        {{"BODY:A,A,B,B", "FACE:SMILE,1"}, {"CONDITION:30", "BODY:A,A"}});
    CharacterViewerLayout l = readCharacterViewer(d, kNoFlags, problems);
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front().text;
    ASSERT_EQ(l.backgrounds.size(), 2u);
    EXPECT_EQ(l.backgrounds[1].name, "BG_SKY");
    ASSERT_EQ(l.characters.size(), 3u) << "axis mode appends the empty entry";
    EXPECT_EQ(l.characters[2].caption, kNobody);
    EXPECT_EQ(l.characters[0].bodies.size(), 2u);
    // The name is joined from prefix, body and face: "#YU", "B" and "1".
    EXPECT_EQ(characterSpriteName(l.characters[0], 1, 0), "#YUB1");
    // A clear CONDITION makes the character unknown; the BODY line after it gives bodies again.
    EXPECT_EQ(l.characters[1].caption, kUnknown);
    EXPECT_EQ(l.characters[1].prefix, kUnknown);
    EXPECT_EQ(l.characters[1].bodies.size(), 1u);
    EXPECT_TRUE(l.characters[1].faces.empty());
    EXPECT_TRUE(l.axis);
    EXPECT_EQ(l.axisX[2], 500);
    EXPECT_EQ(l.axisHeight, 40);
    EXPECT_EQ(l.fixed, (std::array<int32_t, 4>{0, 0, 0, 1}));
    EXPECT_EQ(l.darkColour[3], 128);
    EXPECT_EQ(l.textWindow.x2, 760);
    EXPECT_EQ(l.rowPitch, 50);
    EXPECT_EQ(l.arrowWidth, 40);
    // The same definition is read again with only flag 30 set, which shows that the flags are
    // asked during reading.
    l = readCharacterViewer(d, [](int32_t f) { return f == 30; }, problems);
    EXPECT_EQ(l.characters[1].caption, "MINA") << "with its flag set it is itself";
}

TEST(CharacterViewerDefinition, FortyCharactersKeepRoomForTheEmptyEntry) {
    std::string chara = "CHARA:";
    for (int i = 0; i < 41; ++i) chara += "C" + std::to_string(i) + ",P" + std::to_string(i) + ",";
    std::vector<ViewerProblem> problems;
    CharacterViewerLayout l = readCharacterViewer(definitionOf({"AXIS_BTN:1,2,3,4,5,6", chara}, {}), kNoFlags, problems);
    ASSERT_EQ(l.characters.size(), size_t(kViewerCharacterLimit + 1));
    EXPECT_EQ(l.characters[39].caption, "C39");
    EXPECT_EQ(l.characters[40].caption, kNobody);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 11);
    EXPECT_NE(problems[0].text.find("more than 40"), std::string::npos);
}

TEST(CharacterViewerDefinition, DamagedLinesAreReportedWithTheirLine) {
    struct Case {
        std::vector<std::string> header;
        std::vector<std::vector<std::string>> sets;
        int32_t line;
        std::string says;
    };
    const Case cases[] = {
        {{"CHARA:A,#A", "SEL_X:1,2"}, {}, 11, "SEL_X needs 4 values, has 2"},
        {{"CHARA:A,#A", "AXIS_BTN:5"}, {}, 11, "AXIS_BTN needs 6 values"},
        {{"CHARA:A,#A"}, {{"BODY:A,1", "WINGS:2"}}, 12, "unknown key WINGS"},
        {{"CHARA:A,#A"}, {{}, {"BODY:B,1"}}, 0, "more sets than CHARA has characters"},
    };
    for (const Case& c : cases) {
        std::vector<ViewerProblem> problems;
        readCharacterViewer(definitionOf(c.header, c.sets), kNoFlags, problems);
        ASSERT_EQ(problems.size(), 1u) << c.says;
        EXPECT_EQ(problems[0].line, c.line) << c.says;
        EXPECT_NE(problems[0].text.find(c.says), std::string::npos) << problems[0].text;
    }
}

// A step wraps round at both ends, and a count of 0 gives 0 instead of a remainder by zero. The
// drag spreads the sprite's 600 hidden pixels over the screen's height: y 300 is halfway, so -300.
// A pointer above the screen is held at the top's value.
TEST(CharacterViewerArithmetic, StepsDragAndAxisPull) {
    EXPECT_EQ(wrapStep(0, -1, 3), 2);
    EXPECT_EQ(wrapStep(2, 1, 3), 0);
    EXPECT_EQ(wrapStep(5, 1, 0), 0);
    // A 1200-pixel sprite on a 600-pixel screen: the bottom shows its top, the top its bottom.
    EXPECT_EQ(dragScrollOffset(600, 600, 1200), 0);
    EXPECT_EQ(dragScrollOffset(0, 600, 1200), -600);
    EXPECT_EQ(dragScrollOffset(300, 600, 1200), -300);
    EXPECT_EQ(dragScrollOffset(-50, 600, 1200), -600);
    EXPECT_EQ(axisPulledX(400, 800, 0), 200) << "the controls shown: half its x";
    EXPECT_EQ(axisPulledX(400, 800, 100), 400) << "hidden: its own x";
}

// Square brackets become their full-width cp932 forms, so "[cv YU001]" is displayed as text and
// not taken as a tag.
TEST(CharacterViewerMessageFile, TheFileIsShownNeverObeyed) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
        std::string problem;   // empty: none
    };
    // The NUL case passes its length, 6, because a plain literal would end at the first NUL. One
    // literal is split before "cv" because the hex escape would otherwise take in the c. A lead
    // byte before a line break or at the end of the file counts as broken, hence 2. The case
    // starting with a UTF-8 byte order mark comes out as cp932 without the mark.
    const Case cases[] = {
        {"\x83\x86\x83\x45\r\n\x82\xA0[cv YU001]\r\n", {"\x83\x86\x83\x45", "\x82\xA0\x81\x6D" "cv YU001\x81\x6E"}, ""},
        {std::string("\x82\xA0\0\0\x82\xA2", 6), {"\x82\xA0\x82\xA2"}, "2 NUL bytes left out"},
        {"\x82\xA0\x82\n\x82", {"\x82\xA0"}, "2 broken double-byte characters left out"},
        {"\xEF\xBB\xBF\xE3\x83\xA6\xE3\x82\xA6\n\xE3\x81\x82", {"\x83\x86\x83\x45", "\x82\xA0"}, ""},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        EXPECT_EQ(messageFileLines(c.bytes, problems), c.lines) << c.bytes;
        if (c.problem.empty()) EXPECT_TRUE(problems.empty()) << problems.front();
        else EXPECT_EQ(problems, std::vector<std::string>{c.problem});
    }
}

}  // namespace
}  // namespace screens
