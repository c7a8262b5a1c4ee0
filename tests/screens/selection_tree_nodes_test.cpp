// The "seltree" reader and the tree's level arithmetic on stored lines.
#include <gtest/gtest.h>

#include "screens/selection_tree_nodes.h"

namespace screens {
namespace {

// Shift-JIS node marks.
const std::string kChapter = "\x81\x9C", kDivider = "\x81\xA3", kBranch = "\x81\x9B", kScene = "\x81\x45";

// Two chapters: the first with branch points on three pages (two dividers),
// the second with one branch point and a scene without a label.
std::vector<std::string> sampleTree() {
    return {
        "EXIT:700,550,790,590",
        "PAGE:10,560,60,560,100,560,130,560,160,560,190,560,220,560,250,560,280,560,310,560,340,560,370,560",
        "DESC1:10,5,0,10,30,16,0,0,0,0,0,0,0,0,0",
        kChapter + "10,40,60,FIRST\\NCHAPTER,BG_C1",
        kBranch + "11,50,100,CHOICE A,BG_B1",
        kScene + "12,60,120,SCENE ONE,S1.PART,THUMB1,400,100",
        kScene + "13,60,200,SCENE TWO,S2",
        kDivider + "0,0,0",
        kBranch + "14,50,100,CHOICE B,BG_B2",
        kDivider + "0,0,0",
        kBranch + "15,50,100,CHOICE C,BG_B3",
        kScene + "16,60,120,SCENE THREE,S3",
        kChapter + "20,40,160,SECOND,BG_C2",
        kBranch + "21,50,100,CHOICE D,BG_B4",
        kScene + "22,60,120,SCENE FOUR,S4",
    };
}

TEST(SelectionTreeNodes, ReadsLayoutAndNodesInFileOrder) {
    std::vector<TreeProblem> problems;
    TreeDefinition t = readTreeDefinition(sampleTree(), problems);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front().text;
    EXPECT_EQ(t.layout.exit.x1, 700);
    EXPECT_EQ(t.layout.exit.y2, 590);
    // PAGE holds x, y pairs: the left button, the right button, then ten page buttons, 24 values
    // in all. Value 3 is therefore rightX, and the tenth page button starts at value 23, which is
    // 370.
    EXPECT_EQ(t.layout.rightX, 60);
    EXPECT_EQ(t.layout.pageButtons[9][0], 370);
    // DESC values come in threes, with dy second and size third; the second triple of DESC1 is
    // 10,30,16.
    EXPECT_EQ(t.layout.labels[0][1].dy, 30);
    EXPECT_EQ(t.layout.labels[0][1].size, 16);
    // Stops the test here on a short list, since the lines below index into it.
    ASSERT_EQ(t.nodes.size(), 12u);
    const TreeNode& scene = t.nodes[2];
    EXPECT_EQ(scene.kind, kNodeScene);
    EXPECT_EQ(scene.flag, 12);
    EXPECT_EQ(scene.x, 60);
    // The target is stored whole; splitSceneTarget separates script and label later.
    EXPECT_EQ(scene.opens, "S1.PART");
    EXPECT_EQ(scene.picture, "THUMB1");
    EXPECT_EQ(scene.pictureX, 400);
    EXPECT_EQ(scene.line, 6);
    EXPECT_EQ(t.nodes[4].kind, kNodeDivider);
    EXPECT_EQ(labelLines(t.nodes[0].text), (std::vector<std::string>{"FIRST", "CHAPTER"}));
}

TEST(SelectionTreeNodes, PagesScenesAndCounts) {
    std::vector<TreeProblem> problems;
    TreeDefinition t = readTreeDefinition(sampleTree(), problems);
    // Chapters, pages and scenes are all given as indexes into t.nodes, so the second chapter is
    // 9, not 1.
    EXPECT_EQ(chapters(t), (std::vector<int32_t>{0, 9}));
    auto pages = chapterPages(t, 0);
    ASSERT_EQ(pages.size(), 3u) << "two dividers make three pages";
    // A page lists just its branch points: dividers 4 and 6 separate the pages and scenes 2 and 3
    // are left to branchScenes.
    EXPECT_EQ(pages[0], std::vector<int32_t>{1});
    EXPECT_EQ(pages[1], std::vector<int32_t>{5});
    EXPECT_EQ(pages[2], std::vector<int32_t>{7});
    EXPECT_EQ(chapterPages(t, 9).size(), 1u);
    EXPECT_EQ(branchScenes(t, 1), (std::vector<int32_t>{2, 3}));
    // Branch 5 is followed directly by a divider, which ends its scenes before any is found.
    EXPECT_TRUE(branchScenes(t, 5).empty());
    auto passed = [](int32_t f) { return f == 12 || f == 16 || f == 22; };
    // Passed scenes come first, then the total, across all pages of the chapter: flags 12 and 16
    // out of 12, 13 and 16. Flag 22 counts for the chapter at node 9 alone.
    EXPECT_EQ(chapterSceneCounts(t, 0, passed), (std::array<int32_t, 2>{2, 3}));
    EXPECT_EQ(chapterSceneCounts(t, 9, passed), (std::array<int32_t, 2>{1, 1}));
    EXPECT_EQ(splitSceneTarget("S1.PART").label, "PART");
    EXPECT_EQ(splitSceneTarget("S2").script, "S2");
    EXPECT_EQ(splitSceneTarget("S2").label, "");
}

// Damaged files: each line is reported with its line number and nothing is
// read from it that could reach past the engine's tables.
TEST(SelectionTreeNodes, BadLinesAreReportedWithTheirLine) {
    struct Case {
        std::string line;
        std::string says;
        // A line without flag, x and y gives no node, whereas one with a bad flag or too many
        // fields is reported and still kept.
        size_t nodes;
        int32_t flag = -1;   // of the node kept; a bad flag is never passed
    };
    const Case cases[] = {
        {"COLOUR:1,2,3", "unknown line", 0},
        {kScene + "5,10", "needs its flag, x and y", 0},
        {kScene, "needs its flag, x and y", 0},
        {kScene + "1000,10,10,T,S", "outside E0-E999", 1},
        {kScene + "-3,10,10,T,S", "outside E0-E999", 1},
        {"EXIT:1,2", "EXIT needs 4 values, has 2", 0},
        {"PAGE:1,2,3,4,5", "PAGE needs 24 values", 0},
        {"DESC2:1,2", "DESC needs 15 values", 0},
        {kScene + "1,2,3,T,S,P,4,5,6", "8 fields", 1, 1},
    };
    for (const Case& c : cases) {
        std::vector<TreeProblem> problems;
        // A valid EXIT line comes first, so the line under test is number 2 and a reader that
        // counted from zero would be caught.
        TreeDefinition t = readTreeDefinition({"EXIT:0,0,10,10", c.line}, problems);
        ASSERT_EQ(problems.size(), 1u) << c.line;
        EXPECT_EQ(problems[0].line, 2) << c.line;
        EXPECT_NE(problems[0].text.find(c.says), std::string::npos) << problems[0].text;
        EXPECT_EQ(t.nodes.size(), c.nodes) << c.line;
        for (const TreeNode& n : t.nodes) EXPECT_EQ(n.flag, c.flag) << c.line;
    }
}

// The 801 lines are meant to overrun both limits. Line i + 2 holds loop item i, and every fiftieth
// item, starting with item 0, is a divider. As the first divider follows the chapter directly,
// page 1 is empty and the tenth divider, item 450, would open page 11.
TEST(SelectionTreeNodes, NodesPastTheTableAndPagesPastTheButtonsAreLeftOut) {
    std::vector<std::string> lines{kChapter + "1,0,0,C,BG"};
    for (int i = 0; i < 800; ++i) lines.push_back((i % 50 == 0 ? kDivider : kBranch) + "2,0,0,B,BG");
    std::vector<TreeProblem> problems;
    TreeDefinition t = readTreeDefinition(lines, problems);
    EXPECT_EQ(t.nodes.size(), size_t(kTreeNodeLimit));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, kTreeNodeLimit + 1);
    // The same list is passed on, so the page problem is appended after the node problem and the
    // count goes from 1 to 2.
    auto pages = chapterPages(t, 0, &problems);
    EXPECT_EQ(pages.size(), size_t(kTreePageButtons));
    ASSERT_EQ(problems.size(), 2u) << "the divider that would start page 11 is reported once";
    EXPECT_EQ(problems[1].line, 2 + 9 * 50);
    // The tenth page runs from the divider at item 400 up to the one at 450, leaving items 401 to
    // 449.
    EXPECT_EQ(pages[9].size(), 49u);
}

}  // namespace
}  // namespace screens
