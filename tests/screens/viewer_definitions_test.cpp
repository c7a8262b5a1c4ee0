// The "_view" reader fed stored lines: set blocks and their item numbering,
// header and shared keys, picture marks, the gallery picture list, and damaged
// or wrong definitions (reported with their line, never read past).
#include <gtest/gtest.h>

#include "kit/text_encoding.h"
#include "screens/viewer_definitions.h"

namespace {

using namespace screens;

// The arrow, circle and square marks are two-byte characters in code page 932, so the test strings
// have to be converted before the mark functions see them.
std::string sjis(const char* utf8) { return kit::utf8ToCp932(utf8); }

// Keeps the outcome, the definition and the problems of one read together, because a read can
// succeed and still report problems.
struct Read {
    ViewerRead result = ViewerRead::NoSharedSection;
    ViewerDefinition d;
    std::vector<ViewerProblem> problems;
};

Read readViewer(const std::vector<std::string>& lines, int32_t number) {
    Read r;
    r.result = readViewerDefinition(lines, number, r.d, r.problems);
    return r;
}

// Only used in failure messages, to show what the reader complained about.
std::string problemsText(const Read& r) {
    std::string text;
    for (const ViewerProblem& p : r.problems) text += std::to_string(p.line) + ": " + p.text + "\n";
    return text;
}

const std::vector<std::string> kShared = {"#RULE_VIEWER", ":VIEW_0", "{", "TRACKS:10,20,T1,T2,T3,T4",
                                          "TR_LIMITED:4,$10", "TR_NEXT:0,0,10,10", "PLAY:1,2,3,4", "M0:5,6,7,8",
                                          "M3:9,10,11,12", "}"};

// Works on a copy of kShared, so no test can change the shared lines for the next one.
std::vector<std::string> withShared(std::vector<std::string> viewer) {
    std::vector<std::string> lines = kShared;
    lines.insert(lines.end(), viewer.begin(), viewer.end());
    return lines;
}

// An item line starting with 0 takes the next number from the set's counter; another number names
// its place directly. "5:C" goes to item 5 without moving the counter, so the "0:D" after it
// becomes item 3, and item 4 stays undefined.
TEST(ViewerDefinitions, SetItemsAreNumberedByTheCounterOrTheirOwnNumber) {
    Read r = readViewer(withShared({":VIEW_1", "{", "TYPE:2", "SET:2", "}",
                                    "{", "0:A", "0:B", "5:C", "0:D", "}",
                                    "{", "0:E", "}"}), 1);
    ASSERT_EQ(r.result, ViewerRead::Read) << problemsText(r);
    EXPECT_TRUE(r.problems.empty()) << problemsText(r);
    ASSERT_EQ(r.d.sets.size(), 2u);
    const auto& items = r.d.sets[0].items;
    EXPECT_EQ(items[0].text, "A");
    EXPECT_EQ(items[1].text, "B");
    EXPECT_EQ(items[4].text, "C");
    EXPECT_EQ(items[2].text, "D");
    EXPECT_FALSE(items[3].defined);
    EXPECT_EQ(r.d.sets[1].items[0].text, "E") << "each set's \"{\" starts the counter again";
}

TEST(ViewerDefinitions, HeaderAndSharedKeysFillTheDefinition) {
    Read r = readViewer(withShared({":VIEW_2", "{", "TYPE:0", "GRA:BASE,SEL,HOV", "1:10,20", "3:30,40",
                                    "THM_SIZE:100,80", "NEXT:1,1,2,2", "HELP:3,3,4,4", "P1:5,5,6,6", "P12:7,7,8,8",
                                    "PLATE:PL1", "PLATE2:PL2", "PER_NUM:100", "PER_POS:11,12", "CAPTION:13,14,0,0",
                                    "SABUN_FONTSIZE:9", "SABUN_TYPE:2", "LOOP:1", "MUSIC:7", "CHARA:X", "SET:0", "}",
                                    ":VIEW_3", "{", "}"}),
                      2);
    // Viewer 2 is followed by a ":VIEW_3" section, which must end the read without adding a
    // problem.
    ASSERT_EQ(r.result, ViewerRead::Read);
    EXPECT_TRUE(r.problems.empty()) << problemsText(r);
    const ViewerDefinition& d = r.d;
    EXPECT_EQ(d.trackTitles, (std::vector<std::string>{"T1", "T2", "T3", "T4"}));
    ASSERT_EQ(d.trackLimits.size(), 1u);
    // TR_LIMITED names track 4 and the bit $10, which is 1 * 16 = 16.
    EXPECT_EQ(d.trackLimits[0].eBit, 16) << "the E bit is read with the number rule ($ is hexadecimal)";
    EXPECT_EQ(d.buttons[kButtonTrackNext].x2, 10);
    EXPECT_EQ(d.buttons[kButtonPlay].y2, 4);
    // The M lines are indexed by their own number from 0, so M3 is links[3], and M1, which has no
    // line, is not present.
    EXPECT_EQ(d.links[3].x1, 9);
    EXPECT_FALSE(d.links[1].present());
    EXPECT_TRUE(d.headerPageList);
    // With a GRA line in the header, an item's field 0 is its thumbnail and the pictures start at
    // field 1.
    EXPECT_EQ(d.startField(), 1);
    EXPECT_EQ(d.pageList, "BASE,SEL,HOV");
    // The count follows the highest position given, not the number of lines: items 1 and 3 are
    // placed, item 2 is a gap, and the count is 3.
    EXPECT_EQ(d.itemCount, 3);
    EXPECT_EQ(d.itemPositions[2].y, 40);
    EXPECT_FALSE(d.itemPositions[1].present());
    EXPECT_EQ(d.buttons[kButtonHelp].x1, 3);
    // Set buttons are numbered from 1 in the section and from 0 in the table: P1 is entry 0 and
    // P12 is entry 11.
    EXPECT_EQ(d.setButtons[0].x1, 5);
    EXPECT_EQ(d.setButtons[11].y2, 8);
    EXPECT_EQ(d.plate2, "PL2");
    EXPECT_EQ(d.percentPictures, "100");
    EXPECT_EQ(d.captionX, 13);
    EXPECT_EQ(d.countType, 2);
    EXPECT_EQ(d.countFontSize, 0) << "SABUN_TYPE clears the size given before it";
    EXPECT_TRUE(d.loop);
    EXPECT_EQ(d.music, 7);
    EXPECT_EQ(d.totalX, -1) << "PER_MPOS stays absent";
    // A CHARA line is kept whole, key included.
    EXPECT_EQ(d.characterLines, (std::vector<std::string>{"CHARA:X"}));
}

TEST(ViewerDefinitions, PictureItemsKeepTheirFieldsAndMarks) {
    // The mark is part of the picture's name in the section, so it stays in the stored field and
    // is taken off only when asked for.
    std::string p2 = "P2" + sjis("↑");
    Read r = readViewer(withShared({":VIEW_1", "{", "TYPE:0", "GRA:B,S", "SET:1", "}", "{", "3:t1,P1," + p2, "}"}), 1);
    ASSERT_EQ(r.result, ViewerRead::Read);
    const ViewerItem& item = r.d.sets[0].items[2];
    // The thumbnail is upper-cased while the same text in the fields keeps its case, so the two
    // must not be used for each other.
    EXPECT_EQ(item.thumbnail, "T1");
    EXPECT_EQ(item.fields, (std::vector<std::string>{"t1", "P1", p2}));
    EXPECT_EQ(fieldMarks(item.fields[2]), uint32_t(kMarkUp));
    EXPECT_EQ(withoutMarks(item.fields[2]), "P2");

    // Replay items: E bit, target, caption, thumbnail.
    Read replay = readViewer(withShared({":VIEW_1", "{", "TYPE:1", "SET:1", "}", "{", "0:12,CH2.ASK,caption,TH", "}"}), 1);
    // In a viewer of TYPE 1 the fields after the item number have fixed meanings instead of being
    // a list of pictures.
    const ViewerItem& scene = replay.d.sets[0].items[0];
    EXPECT_EQ(scene.openBit, 12);
    EXPECT_EQ(scene.target, "CH2.ASK");
    EXPECT_EQ(scene.caption, "caption");
    EXPECT_EQ(scene.thumbnail, "TH");
}

TEST(ViewerDefinitions, MarksAreRemovedOnceEachAndTheCircleStaysForTheFullView) {
    struct Case {
        const char* field;
        uint32_t marks;
        const char* name;
        const char* fullViewName;
    };
    // In the third case the name starts and ends with a circle. Normally the first one goes and
    // the second stays as part of the name; for the full view neither is removed. The last case
    // also shows that the name comes back in upper case.
    const Case cases[] = {
        {"A", 0, "A", "A"},
        {"A↑↓", kMarkUp | kMarkDown, "A", "A"},
        {"○A○", kMarkCircle, "A○", "○A○"},
        {"◎B□", kMarkDoubleCircle | kMarkSquare, "B", "B"},
        {"←c→", kMarkLeft | kMarkRight, "C", "C"},
    };
    for (const Case& c : cases) {
        std::string field = sjis(c.field);
        EXPECT_EQ(fieldMarks(field), c.marks) << c.field;
        EXPECT_EQ(withoutMarks(field), sjis(c.name)) << c.field;
        EXPECT_EQ(withoutMarks(field, true), sjis(c.fullViewName)) << c.field;
    }
    // A trail byte that looks like a mark's lead is not one, and a lone lead byte at the end is kept.
    std::string broken = "X\x81";
    // 0x81 is the first half of a two-byte character with nothing behind it, so looking for its
    // second half would read past the end.
    EXPECT_EQ(fieldMarks(broken), 0u);
    EXPECT_EQ(withoutMarks(broken), broken);
    // The bytes 0x81 0xAA on their own are the up arrow, so a search that does not step by whole
    // characters would find a mark here.
    EXPECT_EQ(fieldMarks("\x83\x81\xAA"), 0u) << "0x81 here is the second byte of a character";
}

TEST(ViewerDefinitions, TheGalleryListTakesPictureViewersInFileOrder) {
    std::vector<std::string> lines = withShared({
        ":VIEW_1", "{", "TYPE:0", "GRA:B,S", "SET:1", "}", "{", "0:T1,P1,P2" + sjis("↑"), "0:T2,P3", "}",
        ":VIEW_2", "{", "TYPE:1", "SET:1", "}", "{", "0:5,SCENE,CAP,TH", "}",
        ":VIEW_3", "{", "TYPE:0", "SET:2", "}", "{", "0:Q1,Q2", "}", "{", "0:P1", "}",
        // Without a TYPE line a viewer's pictures are not listed (saved marks rely on the positions).
        ":VIEW_4", "{", "SET:1", "}", "{", "0:NOTYPE", "}",
    });
    // Viewers 1 and 3 have TYPE 0. Viewer 1 has a GRA line, so its thumbnails T1 and T2 are left
    // out; viewer 3 has none, so Q1 counts as a picture. P1 appears twice and stays twice, because
    // the positions matter.
    EXPECT_EQ(galleryPictureNames(lines), (std::vector<std::string>{"P1", "P2", "P3", "Q1", "Q2", "P1"}));
    std::vector<int32_t> types;
    walkGalleryItems(lines, [&](const GalleryItemLine& item) { types.push_back(item.type); });
    // The walk also visits the replay item of viewer 2, which the name list then leaves out. The
    // item of viewer 4, which has no TYPE line, is not visited at all.
    EXPECT_EQ(types, (std::vector<int32_t>{0, 0, 1, 0, 0}));
}

TEST(ViewerDefinitions, MissingSectionsAreNotFound) {
    // The shared section is required even when the wanted viewer is there, and it is the one named
    // when both are missing.
    EXPECT_EQ(readViewer({":VIEW_1", "{", "}"}, 1).result, ViewerRead::NoSharedSection);
    EXPECT_EQ(readViewer(withShared({":VIEW_1", "{", "}"}), 2).result, ViewerRead::NoViewerSection);
    EXPECT_EQ(readViewer({}, 1).result, ViewerRead::NoSharedSection);
}

// Each damaged or wrong definition is read as far as it goes; what is wrong is
// reported with its line and nothing lands outside the tables.
TEST(ViewerDefinitions, WrongDefinitionsAreReportedWithTheirLine) {
    struct Case {
        const char* what;
        std::vector<std::string> viewer;
        // For a file that simply ends, -1 is expected, as there is no line to point at.
        int32_t problemLine;    // line of the first problem (1 = the first stored line)
        const char* problemPart;
    };
    // 10 + 1 = 11, so "v + 2" is the first line inside the viewer's header.
    const int32_t v = int32_t(kShared.size()) + 1;   // the ":VIEW_1" line
    // In the case with missing set blocks, the problem is placed at the ":VIEW_2" line, v + 7,
    // where set 2 should have begun. In the last case the GRA line makes THUMB a thumbnail, which
    // leaves the item without a picture.
    const std::vector<Case> cases = {
        {"unknown key", {":VIEW_1", "{", "COLOUR:3", "}"}, v + 2, "unknown key COLOUR"},
        {"item position past 50", {":VIEW_1", "{", "51:1,1", "}"}, v + 2, "outside 1-50"},
        {"set item past 50", {":VIEW_1", "{", "SET:1", "}", "{", "60:A", "}"}, v + 5, "outside 1-50"},
        {"more than 40 sets", {":VIEW_1", "{", "SET:41", "}"}, v + 2, "outside 0-40"},
        {"no number", {":VIEW_1", "{", "THM_SIZE:10,ABC", "}"}, v + 2, "field 2 is not a number"},
        {"empty number", {":VIEW_1", "{", "MUSIC:", "}"}, v + 2, "field 1 is missing"},
        {"file ends in the header", {":VIEW_1", "{", "TYPE:0"}, -1, "ends inside the header"},
        {"file ends in a set", {":VIEW_1", "{", "SET:2", "}", "{", "0:A"}, -1, "set 1 is missing"},
        {"set blocks missing", {":VIEW_1", "{", "SET:3", "}", "{", "0:A", "}", ":VIEW_2"}, v + 7, "set 2 is missing"},
        {"no pictures", {":VIEW_1", "{", "GRA:B,S", "SET:1", "}", "{", "0:THUMB", "}"}, v + 6, "no pictures"},
    };
    for (const Case& c : cases) {
        Read r = readViewer(withShared(c.viewer), 1);
        // Stops here if nothing was reported, since the next lines look at the first problem.
        ASSERT_FALSE(r.problems.empty()) << c.what;
        EXPECT_EQ(r.problems[0].line, c.problemLine) << c.what << "\n" << problemsText(r);
        EXPECT_NE(r.problems[0].text.find(c.problemPart), std::string::npos) << c.what << "\n" << problemsText(r);
        EXPECT_LE(r.d.sets.size(), size_t(kViewerSets)) << c.what;
    }
    // 21 track titles: the selector keeps 20.
    std::vector<std::string> lines = {":VIEW_0", "{", "TRACKS:0,0,A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q,R,S,T,U", "}",
                                      ":VIEW_1", "{", "}"};
    Read tracks = readViewer(lines, 1);
    EXPECT_EQ(tracks.d.trackTitles.size(), size_t(kViewerTracks));
    ASSERT_EQ(tracks.problems.size(), 1u);
    EXPECT_EQ(tracks.problems[0].line, 3);
}

TEST(ViewerDefinitions, AThousandItemsAndBrokenTextStayInsideTheTables) {
    std::vector<std::string> viewer = {":VIEW_1", "{", "TYPE:0", "SET:40", "}"};
    for (int s = 0; s < 40; ++s) {
        viewer.push_back("{");
        // 40 sets of 25 items make 1000. Each has a proper name and a lone lead byte as its second
        // field, placed at the very end of the line, where reading a second half would run over.
        for (int i = 0; i < 25; ++i) viewer.push_back("0:P" + std::to_string(s * 25 + i) + ",\x81");
        viewer.push_back("}");
    }
    Read r = readViewer(withShared(viewer), 1);
    ASSERT_EQ(r.result, ViewerRead::Read);
    ASSERT_EQ(r.d.sets.size(), 40u);
    // The last item of the last set is 39 * 25 + 24 = 999.
    EXPECT_EQ(r.d.sets[39].items[24].fields[0], "P999");
    EXPECT_EQ(r.d.sets[39].items[24].fields[1], "\x81") << "a broken character is kept as a name, not read past";
    // There is no GRA line, so both fields of an item count as pictures: 1000 * 2 = 2000.
    EXPECT_EQ(galleryPictureNames(withShared(viewer)).size(), 2000u);

    // Fifty-one counted items in one set: the fifty-first is reported and left out.
    std::vector<std::string> full = {":VIEW_1", "{", "SET:1", "}", "{"};
    // The items all use the counter, so it runs from 1 to 51 and passes the limit of 50 exactly
    // once, which gives exactly one problem.
    for (int i = 0; i < 51; ++i) full.push_back("0:X");
    full.push_back("}");
    Read over = readViewer(withShared(full), 1);
    ASSERT_EQ(over.problems.size(), 1u) << problemsText(over);
    EXPECT_NE(over.problems[0].text.find("item 51"), std::string::npos);
}

}  // namespace
