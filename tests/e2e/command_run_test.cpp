// Scenario commands run from compiled scripts: how each step ends, the bank
// writes of the layout and range commands, the screens that commands open,
// WEB, and commands given operands they cannot use.
#include <gtest/gtest.h>

#include <algorithm>

#include "game_harness.h"

namespace {

const char kIdle[] = ":IDLE\n@VSYNC\n@GO IDLE\n";

harness::GameRun playStart(const std::string& start, int frames, const std::string& input = "") {
    return harness::playScripts({{"_start", start + kIdle}}, frames, input);
}

int bank(const harness::GameRun& run, const char* name, int i) { return run.state["banks"][name][i].get<int>(); }
int V(const harness::GameRun& run, int i) { return bank(run, "V", i); }
int S(const harness::GameRun& run, int i) { return bank(run, "S", i); }
int E(const harness::GameRun& run, int i) { return bank(run, "E", i); }

int pending(const harness::GameRun& run, const std::string& name) {
    int n = 0;
    for (const auto& h : run.state["pendingHandlers"]) n += h.get<std::string>() == name;
    return n;
}

TEST(CommandRun, BackgroundWithoutTransitionGoesOnAndWithOneEndsTheFrame) {
    auto at = playStart("@BG BLANK,0\n!V1=1\n", 1);
    ASSERT_EQ(at.status, 0) << at.output;
    EXPECT_EQ(V(at, 1), 1);
    EXPECT_EQ(V(playStart("@BG BLANK,30\n!V1=1\n", 1), 1), 0);
}

TEST(CommandRun, UntilEndsTheFrameOnceEvenWithNothingPlaying) {
    const std::string script = "@UNTIL CV\n!V1=1\n";
    EXPECT_EQ(V(playStart(script, 1), 1), 0);
    auto next = playStart(script, 2);
    EXPECT_EQ(V(next, 1), 1);
    EXPECT_EQ(next.state["waitState"], 0);
}

// V1..V3 keep what S74 and the others held before, to see that an empty value keeps its variable.
TEST(CommandRun, SpriteLayoutValuesGoToTheirTableEntries) {
    auto run = playStart("!V1=S74\n@SET_SPR X,10,,30\n"
                         "@SET_SPR Y,7\n!V2=S56\n"
                         "@SET_SPR A,100,,50\n"
                         "@SET_SPR Y,1,2,3,4,5\n",
                         1);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(S(run, 73), 10);
    EXPECT_EQ(S(run, 74), V(run, 1));   // left empty: unchanged
    EXPECT_EQ(S(run, 75), 30);
    EXPECT_EQ(S(run, 55), 7);           // one value: the first entry of the table
    EXPECT_EQ(S(run, 170), 100);
    EXPECT_EQ(S(run, 171), 255);
    EXPECT_EQ(S(run, 172), 50);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(S(run, 65 + i), i + 1);   // five values start at S(55 + 10)

    auto reset = playStart("@SET_SPR Y,9\n@SET_SPR A,1\n@SET_SPR X,1,2,3\n!V1=S74\n@SET_SPR R\n!V2=S74\n", 1);
    EXPECT_EQ(S(reset, 55), 0);
    EXPECT_EQ(S(reset, 170), 255);
    EXPECT_EQ(V(reset, 1), 2);
    EXPECT_NE(V(reset, 2), 2);   // back to the derived position
}

TEST(CommandRun, FlagSetFillsARangeByTheBankRules) {
    auto run = playStart("!V10=7\n!V11=8\n!V12=9\n@FLAGSET V,10,12,0\n"
                         "@FLAGSET V,20,22,5\n"
                         "!S600=4\n@FLAGSET S,600,601,0\n@FLAGSET S,602,603,-2\n"
                         "!E5=1\n!E6=1\n@FLAGSET E,5,5,0\n"
                         "@FLAGSET F,3,4,1\n!F9=1\n@FLAGSET F,9,9,0\n",
                         1);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(V(run, 10), 7);
    EXPECT_EQ(V(run, 11), 8);
    EXPECT_EQ(V(run, 12), 9);
    for (int i = 20; i <= 22; ++i) EXPECT_EQ(V(run, i), 5);
    EXPECT_EQ(V(run, 19), 0);
    EXPECT_EQ(V(run, 23), 0);
    EXPECT_EQ(S(run, 600), 4);
    EXPECT_EQ(S(run, 601), 0);
    EXPECT_EQ(S(run, 602), -2);
    EXPECT_EQ(S(run, 603), -2);
    EXPECT_EQ(E(run, 5), 0);
    EXPECT_EQ(E(run, 6), 1);
    EXPECT_EQ(bank(run, "F", 3), 1);
    EXPECT_EQ(bank(run, "F", 4), 1);
    EXPECT_EQ(bank(run, "F", 9), 0);
}

TEST(CommandRun, FlagSet2WritesItsValuesFromTheFirstIndexOnly) {
    auto run = playStart("!S99=11\n!S102=22\n@FLAGSET2 S,100,7,8\n"
                         "!V6=5\n@FLAGSET2 V,5,0,3\n"
                         "@FLAGSET2 E,10,1,0,2\n!E11=1\n@FLAGSET2 E,11,0\n"
                         "@FLAGSET2 F,20,1,1\n",
                         1);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(S(run, 99), 11);
    EXPECT_EQ(S(run, 100), 7);
    EXPECT_EQ(S(run, 101), 8);
    EXPECT_EQ(S(run, 102), 22);
    EXPECT_EQ(V(run, 5), 0);   // FLAGSET2 writes a 0 too
    EXPECT_EQ(V(run, 6), 3);
    EXPECT_EQ(V(run, 7), 0);
    EXPECT_EQ(E(run, 10), 1);
    EXPECT_EQ(E(run, 11), 0);
    EXPECT_EQ(E(run, 12), 1);
    EXPECT_EQ(bank(run, "F", 20), 1);
    EXPECT_EQ(bank(run, "F", 21), 1);
}

TEST(CommandRun, ObjWritesTheFieldsOfItsObject) {
    auto run = playStart("@OBJ 2,5,6\n!V3=3\n!V4=-9\n@OBJ V3,V4,1,2,3\n", 1);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(S(run, 217), 5);   // S(200 + 8 x 2 + 1)
    EXPECT_EQ(S(run, 218), 6);
    EXPECT_EQ(S(run, 216), 0);   // field 0 (the key) is not written
    EXPECT_EQ(S(run, 225), -9);  // object 3, fields 1..4 from variables and numbers
    EXPECT_EQ(S(run, 228), 3);
}

// A screen that a command opens holds the scenario until a right click closes it.
struct ScreenCase {
    const char* name;
    const char* command;
    int gameMode;   // while open
    int overlay;
};

class ScreenCommands : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenCommands, OpenHoldsTheScriptAndARightClickCloses) {
    const ScreenCase& c = GetParam();
    std::map<std::string, std::string> scripts = {{"_start", std::string(c.command) + "\n!V1=1\n" + kIdle},
                                                  {"_view", "#RULE\n#RULE_VIEWER\n:VIEW_0\n{\n}\n:VIEW_1\n{\n}\n"}};
    auto open = harness::playScripts(scripts, 4);
    ASSERT_EQ(open.status, 0) << open.output;
    EXPECT_EQ(open.state["gameMode"], c.gameMode);
    EXPECT_EQ(open.state["overlay"], c.overlay);
    EXPECT_EQ(V(open, 1), 0);
    // The click comes after the viewer's opening fade (a click would only cut it short), and
    // the scenario goes on once its closing fade has passed.
    auto closed = harness::playScripts(scripts, 40, "20 rclick 100 100\n");
    EXPECT_EQ(closed.state["gameMode"], 1);
    EXPECT_EQ(closed.state["overlay"], 0);
    EXPECT_EQ(V(closed, 1), 1);
}

INSTANTIATE_TEST_SUITE_P(Commands, ScreenCommands,
                         ::testing::Values(ScreenCase{"LoadScreen", "@LOAD 0", 1, 5},
                                           ScreenCase{"Configuration", "@CONFIG", 1, 4},
                                           ScreenCase{"Viewer", "@VIEWER 1", 5, 0},
                                           ScreenCase{"Map", "@MAP TOWN", 4, 0},
                                           ScreenCase{"SelectionTree", "@SELTREE", 9, 0},
                                           // DICT ends its step ordinarily: the frame goes on once
                                           ScreenCase{"Dictionary", "@DICT 0\n@VSYNC", 1, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommandRun, NoViewerOpensWithoutItsDefinitions) {
    auto run = playStart("@VIEWER 1\n!V1=1\n", 3);
    EXPECT_EQ(run.state["gameMode"], 1);
    EXPECT_EQ(V(run, 1), 1);
}

TEST(CommandRun, DictionaryEntriesRegisterOnceAndTellTheScript) {
    auto run = playStart("@DICT 3\n!V1=V100\n@DICT 3\n!V2=V100\n", 2);
    EXPECT_EQ(V(run, 1), 2);   // new
    EXPECT_EQ(V(run, 2), 1);   // known
    EXPECT_EQ(E(run, 503), 1);
    EXPECT_EQ(run.state["overlay"], 0);
}

TEST(CommandRun, NewGameClearsTheGameButNotTheSharedBanks) {
    auto run = playStart("!V5=3\n!S600=2\n!E7=1\n!G68=4\n@GAMEINIT\n!V6=V5+1\n", 2);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(V(run, 5), 0);
    EXPECT_EQ(V(run, 6), 1);
    EXPECT_EQ(S(run, 600), 0);
    EXPECT_EQ(E(run, 7), 1);
    EXPECT_EQ(bank(run, "G", 68), 4);
    EXPECT_EQ(S(run, 24), 1);   // no save exists in a fresh save folder
}

TEST(CommandRun, WebHandsOverWebAndMailAddressesOnly) {
    auto run = playStart("@WEB https://Example.org/Some Page\n@WEB mailto:me@example.org\n"
                         "@WEB file:///etc/passwd\n!V1=1\n",
                         6);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(V(run, 1), 1);
    std::vector<std::string> handed = run.state["webAddresses"];
    EXPECT_EQ(handed, (std::vector<std::string>{"https://Example.org/SomePage", "mailto:me@example.org"}));
    auto errors = harness::errorTexts(run);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "_START.S(2): WEB: file:///etc/passwd パラメータ不正");
}

TEST(CommandRun, RollTakesTheScriptAndGivesItBackAfterItsFadeOut) {
    // Lines are asked for every fourth frame (10000 / 60 a frame against 500).
    const std::string script = "@ROLLMODE 1,400,50,40\nONE\n\nTWO\n@ROLLMODE 0\n!V1=1\n";
    auto rolling = playStart(script, 8);
    ASSERT_EQ(rolling.status, 0) << rolling.output;
    EXPECT_EQ(rolling.state["gameMode"], 7);
    EXPECT_EQ(S(rolling, 17), 1);
    auto after = playStart(script, 320);
    EXPECT_EQ(after.state["gameMode"], 1);
    EXPECT_EQ(S(after, 17), 0);
    EXPECT_EQ(V(after, 1), 1);
}

TEST(CommandRun, MangaSymbolsAreRecordedOnceNotEveryFrame) {
    auto run = playStart("@MANPU ASE,1\n", 60);
    EXPECT_EQ(pending(run, "startMangaSymbol"), 1);
    EXPECT_EQ(pending(run, "mangaUpdate"), 1);
}

// Operands no script should give: nothing breaks, the script goes on, and
// what cannot be carried out is reported.
TEST(CommandRun, CommandsWithUnusableOperandsDoNoHarm) {
    std::string longName(255, 'N');
    std::string script = "@LOAD -1\n@LOAD 201\n@VIEWER -1\n@SETNAME ,9\n@DICT 600\n@DICT -3\n"
                         "@OBJ 40,1,2\n!V7=S193\n!V8=-1\n@OBJ V8,5\n@SET_SPR X,1,2,3,4,5,6\n@WATCH 200,V1\n@SEOFF -1\n"
                         "@TRANS_SPR 99,1\n@POS_SPR -1,0,0,0\n@OBJ_SET -1,X,0,0,0\n@DEL_CHAR 77\n"
                         "@MANPU X,9\n@ROLLMODE 0\n@FLAGSET V,9998,10005,3\n@FLAGSET E,-5,2,1\n"
                         "@FLAGSET2 S,998,1,2,3\n@FLAGSET Q,1,2,1\n@EXIT_KAISO\n"
                         "@GRA_ENTRY " + longName + "\n@SAVE_THMB " + longName + "\n"
                         "@SELTREE FULL\n@WEB http://" + longName + "\n@BGCV OFF\n!V1=1\n";
    auto run = playStart(script, 30);   // LOAD, VIEWER, SETNAME and the rest end their frames
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(V(run, 1), 1);
    EXPECT_EQ(run.state["gameMode"], 1);
    // Nothing written past the object table or the banks.
    EXPECT_EQ(S(run, 200 + 8 * 40 + 1), 0);
    EXPECT_EQ(S(run, 200 - 8 + 1), V(run, 7));   // object -1 would have written here
    EXPECT_EQ(V(run, 9998), 3);
    EXPECT_EQ(V(run, 9999), 3);
    EXPECT_EQ(S(run, 998), 1);
    EXPECT_EQ(S(run, 999), 2);
    for (int i = 0; i <= 2; ++i) EXPECT_EQ(E(run, i), 1);   // a bank letter it does not know is E
    std::vector<std::string> expected = {"_START.S(0): LOAD パラメータ不正", "_START.S(1): LOAD パラメータ不正",
                                         "_START.S(3): SETNAME パラメータ不正", "_START.S(4): DICT パラメータ不正",
                                         "_START.S(5): DICT パラメータ不正"};
    EXPECT_EQ(harness::errorTexts(run), expected);
}

}  // namespace
