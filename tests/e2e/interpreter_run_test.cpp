// Scripts compiled with orbe-tool and run by orbe: control flow, calls and the frame budget.
#include <gtest/gtest.h>

#include "game_harness.h"

namespace {

// Tail for the test scripts: each pass ends the frame and jumps back, so the script stays alive
// without changing a variable and the final state dump still holds what the tested commands left.
const char kIdle[] = ":IDLE\n@VSYNC\n@GO IDLE\n";

// Reads the state as it stands after the run's last frame. A test that needs an earlier value has
// to run the same scripts again for fewer frames.
int V(const harness::GameRun& run, int i) { return run.state["banks"]["V"][i].get<int>(); }

TEST(InterpreterRun, FalseIfSkipsItsBlockAndElseRunsItsOwn) {
    // V2 and V3 tell which block ran, and V9 shows that execution goes on below the ELSE block.
    auto run = harness::playScripts({{"_start", "!V1=0\n@IF V1==1\n{\n!V2=1\n}\n@ELSE\n{\n!V3=1\n}\n!V9=9\n" + std::string(kIdle)}}, 2);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(V(run, 2), 0);
    EXPECT_EQ(V(run, 3), 1);
    EXPECT_EQ(V(run, 9), 9);
    EXPECT_TRUE(harness::errorTexts(run).empty());
}

TEST(InterpreterRun, FalseIfWithSingleCommandsSkipsBothBranches) {
    // Without braces a false IF passes over the ELSE command as well, unlike the braced form
    // above, so V4 is the first assignment that runs.
    auto run = harness::playScripts({{"_start", "@IF V1==1\n!V2=1\n@ELSE\n!V3=1\n!V4=1\n" + std::string(kIdle)}}, 2);
    EXPECT_EQ(V(run, 2), 0);
    EXPECT_EQ(V(run, 3), 0);
    EXPECT_EQ(V(run, 4), 1);
}

TEST(InterpreterRun, LoopLeavesWhenItsConditionTurnsFalse) {
    // V1 is never set beforehand and counts from 0: five passes give V2 = 5 x 10, and the sixth
    // check, 5<5, leaves the loop.
    auto run = harness::playScripts({{"_start", "@LOOP V1<5\n{\n!V1=V1+1\n!V2=V2+10\n}\n!V3=V1\n" + std::string(kIdle)}}, 2);
    EXPECT_EQ(V(run, 1), 5);
    EXPECT_EQ(V(run, 2), 50);
    EXPECT_EQ(V(run, 3), 5);
}

TEST(InterpreterRun, CallThenReturnResumesAfterTheCallAndEndsTheFrame) {
    std::map<std::string, std::string> scripts = {{"_start", "!V1=1\n@CALL SUB\n!V2=V1\n" + std::string(kIdle)},
                                                  {"SUB", "!V1=7\n@RETURN\n"}};
    // The same scripts run for one frame and then for two, which places the frame boundary between
    // the RETURN and the line after the CALL.
    auto first = harness::playScripts(scripts, 1);
    EXPECT_EQ(V(first, 1), 7);
    EXPECT_EQ(V(first, 2), 0);   // the return ended the frame
    EXPECT_EQ(first.state["script"]["name"], "_START");
    auto second = harness::playScripts(scripts, 2);
    // 7 and not 1: the copy ran after SUB had changed V1.
    EXPECT_EQ(V(second, 2), 7);
    EXPECT_EQ(second.state["banks"]["S"][800], 0);   // call depth back to 0
}

TEST(InterpreterRun, CallToALabelAndDepthMirror) {
    // Entering at PART skips V1=1, and V2 copies S800 while the call is still open, so it reads 1.
    auto run = harness::playScripts({{"_start", "@CALL SUB:PART\n" + std::string(kIdle)},
                     {"SUB", "!V1=1\n:PART\n!V2=S800\n@RETURN\n"}},
                    2);
    EXPECT_EQ(V(run, 1), 0);
    EXPECT_EQ(V(run, 2), 1);
}

TEST(InterpreterRun, JumpForgetsTheCallStackSoReturnHalts) {
    auto run = harness::playScripts({{"_start", "@JMP OTHER\n"}, {"OTHER", "@RETURN\n!V1=1\n"}}, 3);
    EXPECT_EQ(V(run, 1), 0);
    EXPECT_EQ(run.state["gameMode"], 0);
    auto errors = harness::errorTexts(run);
    // Has to be an ASSERT, because errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "OTHER.S(0): ネストエラーでリターンできない");
}

TEST(InterpreterRun, Call2RunsTheSubScriptWithoutMovingSlotZero) {
    // SUB2 finishes with END, not RETURN, and the caller still continues: V3 can only be 5 if the
    // copy ran after SUB2.
    auto run = harness::playScripts({{"_start", "!V1=1\n@CALL2 SUB2\n!V3=V2\n" + std::string(kIdle)}, {"SUB2", "!V2=5\n@END\n"}}, 2);
    EXPECT_EQ(V(run, 3), 5);
    EXPECT_EQ(run.state["script"]["name"], "_START");
    EXPECT_EQ(run.state["banks"]["S"][852], 0);
}

TEST(InterpreterRun, MissingScriptsAndLabelsAreReportedAndTheScriptGoesOn) {
    auto run = harness::playScripts({{"_start", "@CALL NOWHERE\n@GO NOLABEL\n!V1=1\n" + std::string(kIdle)}}, 2);
    EXPECT_EQ(V(run, 1), 1);
    auto errors = harness::errorTexts(run);
    // The failed CALL reports twice and the failed GO once. The number in parentheses counts from
    // 0, so the GO on the second line is 1.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "_START.S(0): スクリプトNOWHEREがない");
    EXPECT_EQ(errors[1], "_START.S(0): スクリプト(NOWHERE)がない");
    EXPECT_EQ(errors[2], "_START.S(1): ラベル:NOLABEL");
}

TEST(InterpreterRun, TheBudgetRunsAFixedNumberOfRecordsUnderTheFixedClock) {
    // 10,000 calculations in four scripts (one code area holds fewer), chained.
    std::string quarter;
    // Each calculation is one record and adds 1, so V1 counts the calculations done so far.
    for (int i = 0; i < 2500; ++i) quarter += "!V1=V1+1\n";
    std::map<std::string, std::string> scripts = {{"_start", quarter + "@CHAIN C2\n"},
                                                  {"C2", quarter + "@CHAIN C3\n"},
                                                  {"C3", quarter + "@CHAIN C4\n"},
                                                  {"C4", quarter + kIdle}};
    // 2000 records a frame; the three CHAINs are records too.
    EXPECT_EQ(V(harness::playScripts(scripts, 1), 1), 2000);
    // 4 x 2000 = 8000 records, less the three CHAINs. One frame earlier in the count there is no
    // CHAIN yet, hence the full 2000.
    EXPECT_EQ(V(harness::playScripts(scripts, 4), 1), 7997);
    EXPECT_EQ(V(harness::playScripts(scripts, 5), 1), 9997);
    // The sixth frame needs only the last three calculations and then idles, so V1 stops at 10000.
    EXPECT_EQ(V(harness::playScripts(scripts, 6), 1), 10000);
}

TEST(InterpreterRun, CommentsTakeNoFrameTime) {
    std::string comments;
    // More comments than the 2000 records of a frame: if they counted, V1 would still be 0 after
    // one frame.
    for (int i = 0; i < 5000; ++i) comments += ";comment\n";
    auto run = harness::playScripts({{"_start", comments + "!V1=1\n" + kIdle}}, 1);
    EXPECT_EQ(V(run, 1), 1);
}

TEST(InterpreterRun, VsyncEndsTheFrame) {
    std::map<std::string, std::string> scripts = {{"_start", "!V1=1\n@VSYNC\n!V1=2\n" + std::string(kIdle)}};
    // Only two records come before the second assignment, so it is VSYNC and not the budget that
    // holds it back.
    EXPECT_EQ(V(harness::playScripts(scripts, 1), 1), 1);
    EXPECT_EQ(V(harness::playScripts(scripts, 2), 1), 2);
}

TEST(InterpreterRun, WaitsAndTheirInput) {
    // A click wait holds the script until a click; SLEEP until its time is up.
    std::map<std::string, std::string> scripts = {{"_start", "@CLICK\n!V1=1\n@SLEEP 100\n!V2=1\n" + std::string(kIdle)}};
    auto waiting = harness::playScripts(scripts, 5);
    EXPECT_EQ(V(waiting, 1), 0);
    EXPECT_EQ(waiting.state["waitState"], 2);
    // The click comes in frame 2 and the run ends with frame 4. At 16 ms a frame that is too short
    // for the 100 ms sleep, while the 12-frame run below leaves enough time.
    auto clicked = harness::playScripts(scripts, 5, "2 click 100 100\n");
    EXPECT_EQ(V(clicked, 1), 1);
    EXPECT_EQ(V(clicked, 2), 0);
    auto later = harness::playScripts(scripts, 12, "2 click 100 100\n");
    EXPECT_EQ(V(later, 2), 1);
}

}  // namespace
