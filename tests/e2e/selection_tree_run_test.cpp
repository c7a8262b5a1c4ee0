// The selection tree as a player meets it: only passed nodes open, levels go
// down on a click and up on a right click, the pages of a chapter wrap, a
// scene replays with S1 = 2 and its end comes back to the level it was
// started from, the exit lets the script go on, FULL marks every node, and a
// damaged "seltree" is reported with its line.
#include <gtest/gtest.h>

#include "screen_run_support.h"

namespace {

using screen_run::at;
using screen_run::click;
using screen_run::solid;

// Each role has a colour of its own, so one pixel tells which picture was drawn there and which
// level is open.
const uint32_t kChaptersBg = kit::bgra(20, 20, 60), kBranchBg = kit::bgra(20, 60, 20), kSceneBg = kit::bgra(60, 20, 20);
const uint32_t kMask = kit::bgra(90, 90, 90), kHover = kit::bgra(0, 220, 0), kThumb = kit::bgra(230, 200, 0);
const uint32_t kExit = kit::bgra(120, 0, 0), kExitLit = kit::bgra(255, 60, 60);
const uint32_t kPage = kit::bgra(0, 0, 160), kPageLit = kit::bgra(80, 160, 255);

// Chapter ONE (E10) has branch B1 on page 0, B2 on page 1 and B3 on page 2;
// B1 has three scenes: E12 (SCENE.PART), E13 (a script that does not exist)
// and E16 (never passed). Chapter TWO's E20 is never set.
const char kTree[] =
    "#RULE\n#RULE_ETC\n"
    "EXIT:700,540,780,580\n"
    "PAGE:20,540,60,540,100,540,140,540,180,540,220,540,260,540,300,540,340,540,380,540,420,540,460,540\n"
    "DESC1:10,10,0,10,30,0,0,0,0,0,0,0,0,0,0\n"
    "DESC3:10,10,16,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "●10,40,40,ONE\\NFIRST,BGC1\n"
    "○11,40,40,B1,BGB1\n"
    "・12,40,40,S1,SCENE.PART,THUMB,500,300\n"
    "・13,40,140,S2,NOSUCH\n"
    "・16,40,240,S3,SCENE\n"
    "▲0,0,0\n"
    "○14,40,40,B2,BGB2\n"
    "▲0,0,0\n"
    "○15,40,40,B3,BGB3\n"
    "●20,40,140,TWO,BGC2\n";

// E15, E16 and E20 are left unset, so B3, S3 and chapter TWO count as not passed. V1 is set before
// SELTREE and V2 after it, which shows whether the script is still waiting at the tree.
const char kStart[] = "!E10=1\n!E11=1\n!E12=1\n!E13=1\n!E14=1\n!V1=1\n@SELTREE\n!V2=1\n:IDLE\n@VSYNC\n@GO IDLE\n";

harness::GameSources treeGame(const std::string& start, const std::string& tree = kTree) {
    harness::GameSources s;
    s.config = "screen_size_preset = 1\nmessage_font_size = 16\n";
    s.scripts["_start"] = start;
    s.scripts["seltree"] = tree;
    // The label PART lies below the first RETURN. A scene started at SCENE.PART therefore sets V8
    // and copies S1 to V9, while V7 stays 0 unless the script runs from its top.
    s.scripts["scene"] = "!V7=1\n@RETURN\n:PART\n!V8=1\n!V9=S1\n@RETURN\n";
    // A level needs three pictures under one name: the full background, the mask over a node that
    // was not passed, and the one for the hovered node. The last two are the size of a node's
    // area, 200 x 60.
    auto level = [&s](const std::string& name, uint32_t colour) {
        s.pictures[name] = solid(800, 600, colour);
        s.pictures[name + "_MASK"] = solid(200, 60, kMask);
        s.pictures[name + "_ONM"] = solid(200, 60, kHover);
    };
    // The chapter level uses CP01, a name that kTree does not mention. The BGC names on the
    // chapter lines give the background of their branches, and the BGB names on the branch lines
    // that of their scenes.
    level("CP01", kChaptersBg);
    for (const char* b : {"BGC1", "BGC2"}) level(b, kBranchBg);
    for (const char* b : {"BGB1", "BGB2", "BGB3"}) level(b, kSceneBg);
    s.pictures["THUMB"] = solid(120, 90, kThumb);
    s.pictures["ST_EXIT"] = solid(80, 40, kExit);
    s.pictures["ST_EXIT_ONM"] = solid(80, 40, kExitLit);
    s.pictures["PG_L"] = s.pictures["PG_R"] = solid(30, 20, kPage);
    s.pictures["PG_L_ONM"] = s.pictures["PG_R_ONM"] = solid(30, 20, kPageLit);
    // The PAGE line holds twelve positions: the left and right arrows at x 20 and 60, then ten
    // page buttons. Button k starts at x 100 + 40 x (k - 1), so button 3 is at 180.
    for (int k = 1; k <= 10; ++k) {
        s.pictures["PG_P" + std::to_string(k)] = solid(30, 20, kPage);
        s.pictures["PG_P" + std::to_string(k) + "_ONM"] = solid(30, 20, kPageLit);
    }
    return s;
}

// Pictures composited into a level's background come out a step darker (the blend divides by 256).
::testing::AssertionResult near(uint32_t got, uint32_t want) {
    // Shifts 0, 8 and 16 visit the three colour channels and leave the top byte out. A channel may
    // be off by 2 either way; 3 fails.
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 2)
            return ::testing::AssertionFailure() << std::hex << got << " is not " << want;
    return ::testing::AssertionSuccess();
}

// The local struct hides the shared one of the same name, so the base has to be written with its
// namespace.
struct Game : screen_run::Game {
    explicit Game(const std::string& start, const std::string& tree = kTree)
        : screen_run::Game(treeGame(start, tree), "TREE_SHOTS") {}
};

std::vector<std::string> treeErrors(const harness::GameRun& run) { return screen_run::errorsButMusic(run); }

// The reference points into run.state, so it must not outlive the run it was taken from or be kept
// across an assignment to it.
const nlohmann::json& tree(const harness::GameRun& run) { return run.state["selectionTree"]; }
int V(const harness::GameRun& run, int i) { return run.state["banks"]["V"][size_t(i)].get<int>(); }
int E(const harness::GameRun& run, int i) { return run.state["banks"]["E"][size_t(i)].get<int>(); }

// One input script is built for the whole visit and cut before a later click, and each play starts
// the game afresh with the part it is given. The state is looked at after the last frame, so a
// shorter run shows the tree as it was between two clicks.
TEST(SelectionTreeRun, OnlyPassedNodesOpenAndARightClickGoesUp) {
    Game game(kStart);
    // 30: a click on chapter TWO (not passed); 50 chapter ONE; 70 a right click; 90 chapter ONE again.
    std::string input = click(30, 60, 150) + click(50, 60, 50) + click(70, 60, 50, "rclick") + click(90, 60, 50);
    std::vector<kit::Image> shots;
    // The cut relies on click() writing its frame and "move" first. If that text were not found,
    // substr would keep the whole input.
    harness::GameRun run = game.play(49, input.substr(0, input.find("50 move")), {40}, &shots);
    ASSERT_TRUE(run.state.is_object()) << run.output;
    // Mode 9 goes with an open tree, mode 1 with the script running.
    EXPECT_EQ(run.state["gameMode"], 9);
    EXPECT_EQ(tree(run)["level"], 0) << "the chapter that was not passed did not open";
    EXPECT_EQ(tree(run)["hovered"], 0) << "nor can it be hovered";
    EXPECT_EQ(V(run, 1), 1);
    EXPECT_EQ(V(run, 2), 0) << "the script waits while the tree is open";
    EXPECT_EQ(run.state["banks"]["S"][808], 35) << "the tree's own music";
    ASSERT_EQ(shots.size(), 1u);
    // Chapter TWO starts at 40, 140, so its 200 x 60 area ends at 239, 199 and holds this point.
    // The next point, 190, 95, lies in the area of chapter ONE, which ends at 239, 99.
    EXPECT_EQ(at(shots[0], 100, 150), kMask) << "chapter TWO wears the mask";
    EXPECT_EQ(at(shots[0], 190, 95), kChaptersBg) << "chapter ONE shows its own background";
    EXPECT_EQ(at(shots[0], 5, 5), kChaptersBg);
    EXPECT_EQ(at(shots[0], 740, 560), kExit);

    run = game.play(69, input.substr(0, input.find("70 move")));
    EXPECT_EQ(tree(run)["level"], 1);
    EXPECT_EQ(tree(run)["choices"][0], 0);
    EXPECT_EQ(tree(run)["pageCount"], 3);
    // Nodes are numbered from 0 by their lines in kTree, and the divider lines count as well: ONE
    // is 0, B1 is 1, its scenes are 2 to 4, a divider is 5, B2 is 6, another divider is 7, B3 is 8
    // and TWO is 9.
    EXPECT_EQ(tree(run)["shown"], nlohmann::json::array({1}));
    run = game.play(89, input.substr(0, input.find("90 move")));
    EXPECT_EQ(tree(run)["level"], 0) << "the right click went up";
    EXPECT_EQ(run.state["gameMode"], 9);
    run = game.play(110, input);
    EXPECT_EQ(tree(run)["level"], 1);
    // The message is evaluated only when the check fails, and then the list has a first element,
    // so front() is not called on an empty one.
    EXPECT_TRUE(treeErrors(run).empty()) << treeErrors(run).front();
}

TEST(SelectionTreeRun, PagesWrapAndTheirButtonsLight) {
    Game game(kStart);
    // Chapter ONE, then the right arrow three times (pages 1, 2, 0), then page button 3.
    std::string input = click(30, 60, 50) + click(50, 70, 545) + click(60, 70, 545) + click(70, 70, 545) +
                        click(80, 185, 545);
    std::vector<kit::Image> shots;
    // The shot at 58 comes after the click at 50 and before the one at 60, with the pointer still
    // on the right arrow, which covers x 60 to 89.
    harness::GameRun run = game.play(59, input.substr(0, input.find("60 move")), {58}, &shots);
    EXPECT_EQ(tree(run)["page"], 1);
    EXPECT_EQ(tree(run)["shown"], nlohmann::json::array({6})) << "branch B2, after the first divider";
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(at(shots[0], 30, 550), kPage) << "the left arrow";
    EXPECT_EQ(at(shots[0], 70, 550), kPageLit) << "the hovered right arrow";
    EXPECT_EQ(at(shots[0], 110, 550), kPage) << "page button 1";
    // The pointer is elsewhere, so this button is lit for being current. Pages count from 0 and
    // buttons from 1: page 1 belongs to button 2.
    EXPECT_EQ(at(shots[0], 150, 550), kPageLit) << "page button 2, the current page";
    // Button 4 would start at x 220, but chapter ONE has three pages.
    EXPECT_EQ(at(shots[0], 230, 550), kBranchBg) << "no button for a page the chapter does not have";
    run = game.play(79, input.substr(0, input.find("80 move")));
    EXPECT_EQ(tree(run)["page"], 0) << "the right arrow on the last page goes to page 0";
    run = game.play(90, input);
    EXPECT_EQ(tree(run)["page"], 2);
    EXPECT_EQ(tree(run)["shown"], nlohmann::json::array({8}));
}

TEST(SelectionTreeRun, ASceneReplaysAndItsEndReturnsToTheTree) {
    Game game(kStart);
    // Chapter ONE, branch B1, then scene S2 (its script is missing), then S3
    // (not passed), then S1.
    std::string input = click(30, 60, 50) + click(50, 60, 50) + click(70, 60, 150) + click(90, 60, 250);
    std::vector<kit::Image> shots;
    // The shot at 100 follows the click on S3 at 90, so it also shows that clicking a scene that
    // was not passed changes nothing.
    harness::GameRun run = game.play(110, input, {100}, &shots);
    EXPECT_EQ(run.state["gameMode"], 9) << "a scene that does not exist leaves the tree open";
    EXPECT_EQ(tree(run)["level"], 2);
    EXPECT_EQ(tree(run)["shown"], nlohmann::json::array({2, 3, 4}));
    std::vector<std::string> errors = treeErrors(run);
    // Exactly one error also means that the click on S3 reported nothing. The size is asserted
    // first because the next line reads element 0.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "scene replay: script NOSUCH not found");
    EXPECT_EQ(run.state["banks"]["S"][1], 0);
    ASSERT_EQ(shots.size(), 1u);
    // THUMB covers x 500 to 619 and y 300 to 389. It is blended into the background, hence near()
    // instead of an exact match.
    EXPECT_TRUE(near(at(shots[0], 560, 340), kThumb)) << "the scene's picture at its own position";
    EXPECT_EQ(at(shots[0], 100, 250), kMask) << "scene S3 wears the mask";

    input += click(110, 60, 50);
    // Three frames after the click the scene is still running; the run to frame 200 below repeats
    // the same input and sees it finished.
    run = game.play(113, input);
    EXPECT_EQ(run.state["banks"]["S"][1], 2) << "the scene plays as a replay";
    EXPECT_EQ(run.state["gameMode"], 1);
    EXPECT_EQ(run.state["selectionTree"]["open"], false);
    run = game.play(200, input);
    EXPECT_EQ(V(run, 8), 1) << "the scene ran from its label";
    EXPECT_EQ(V(run, 7), 0);
    EXPECT_EQ(V(run, 9), 2) << "with S1 = 2";
    EXPECT_EQ(run.state["gameMode"], 9) << "its end came back to the tree";
    EXPECT_EQ(tree(run)["level"], 2);
    // The path back is kept as node numbers: chapter ONE is 0 and branch B1 is 1.
    EXPECT_EQ(tree(run)["choices"], nlohmann::json::array({0, 1}));
    EXPECT_EQ(run.state["banks"]["S"][1], 0);
    EXPECT_EQ(V(run, 2), 0) << "the scenario still waits at the tree";

    // Up twice and out through the exit button: the script goes on after SELTREE.
    input += click(200, 60, 50, "rclick") + click(220, 60, 50, "rclick") + click(240, 740, 560);
    // The right click at 200 goes from the scenes to the branches, the one at 220 to the chapters,
    // and the click at 240 hits the exit.
    run = game.play(290, input);
    EXPECT_EQ(run.state["gameMode"], 1);
    EXPECT_EQ(V(run, 2), 1);
    EXPECT_EQ(tree(run)["open"], false);
}

TEST(SelectionTreeRun, FullMarksEveryNodeWithoutOpening) {
    Game game("@SELTREE FULL\n!V1=1\n:IDLE\n@VSYNC\n@GO IDLE\n");
    // No flag is set by the script and no input is given, so the marks can come only from FULL,
    // and V1 shows that the command did not wait.
    harness::GameRun run = game.play(5, "");
    EXPECT_EQ(run.state["gameMode"], 1);
    EXPECT_EQ(V(run, 1), 1);
    for (int flag : {10, 11, 12, 13, 14, 15, 16, 20}) EXPECT_EQ(E(run, flag), 1) << flag;
    // No node of kTree carries flag 17, so FULL must leave it alone.
    EXPECT_EQ(E(run, 17), 0);
    EXPECT_EQ(tree(run)["open"], false);
}

TEST(SelectionTreeRun, ADamagedDefinitionIsReportedWithItsLines) {
    const std::string damaged = std::string("#RULE\n#RULE_ETC\nEXIT:700,540\nWIDTH:3\n") + "●10,40\n" +
                                "●5000,40,40,BIG,BGC1\n" + "・12,40,40,S1,SCENE.PART,THUMB,500,300,9,9,9\n";
    Game game("@SELTREE\n!V1=1\n:IDLE\n@VSYNC\n@GO IDLE\n", damaged);
    harness::GameRun run = game.play(40, click(30, 60, 50));
    ASSERT_TRUE(run.state.is_object()) << run.output;
    EXPECT_EQ(run.state["gameMode"], 9);
    EXPECT_EQ(tree(run)["level"], 0) << "the chapter with a flag outside the E bank is never passed";
    std::vector<std::string> errors = treeErrors(run);
    const std::vector<std::string> expected = {
        "seltree line 3: EXIT needs 4 values, has 2",
        "seltree line 4: unknown line \"WIDTH:3\"",
        "seltree line 5: a node needs its flag, x and y; the line is left out",
        "seltree line 6: flag 5000 is outside E0-E999; the node is never passed",
        "seltree line 7: a node has 8 fields; the rest are ignored",
    };
    // The whole list is compared, so the order of the lines and the absence of further errors are
    // checked too.
    EXPECT_EQ(errors, expected);
}

}  // namespace
