// The message window as a player meets it: scenarios compiled and run headless
// with the fixed clock (16 ms a frame, 60 Hz) and scripted clicks.
#include <gtest/gtest.h>

#include "game_harness.h"
#include "kit/png_io.h"

namespace {

// An 800 x 600 game whose window is laid out by the installation file.
harness::GameSources windowGame(const std::string& scenario) {
    harness::GameSources sources;
    sources.config = "screen_size_preset = 1\nmessage_font_size = 16\n"
                     "message_window_geometry = 20,30,20,3,760,150,20,440,700,110,30,20\n"
                     "config_defaults_1544 = 255,0,0,0,0,0\n";
    sources.scripts["_start"] = "!S1=1\n" + scenario + ":IDLE\n@VSYNC\n@GO IDLE\n";
    return sources;
}

harness::GameRun run(const std::string& dir, const std::string& scenario, int frames, const std::string& input = "") {
    harness::GameRun r;
    std::string built = harness::buildGame(dir, windowGame(scenario));
    EXPECT_EQ(built, "");
    return harness::runGame(dir, frames, input);
}

int V(const harness::GameRun& r, int i) { return r.state["banks"]["V"][i].get<int>(); }
int S(const harness::GameRun& r, int i) { return r.state["banks"]["S"][i].get<int>(); }
const nlohmann::json& window(const harness::GameRun& r) { return r.state["messageWindow"]; }

TEST(WindowRun, AWaitTagOf500DelaysTheNextRecordBy500Ms) {
    testing_support::TempDir dir;
    // Frame 0 opens the window; frame 1 lays the line out and starts the wait;
    // 32 frames of 16 ms use it up; the frame after runs the next record.
    const std::string scenario = "@WIN_OPEN 0\n一二三[W 500]四\\\n!V1=1\n";
    harness::GameRun early = run(dir.path.string(), scenario, 34);
    ASSERT_TRUE(early.state.is_object()) << early.output;
    EXPECT_EQ(V(early, 1), 0);
    EXPECT_EQ(window(early)["glyphs"], 3);   // nothing after the stopping tag
    harness::GameRun late = harness::runGame(dir.path.string(), 35);
    EXPECT_EQ(V(late, 1), 1);
}

TEST(WindowRun, WindowOpen500FadesInOverEightFrames) {
    testing_support::TempDir dir;
    harness::GameRun during = run(dir.path.string(), "@WIN_OPEN 500\n!V1=1\n", 7);
    ASSERT_TRUE(during.state.is_object()) << during.output;
    EXPECT_EQ(S(during, 14), 0);   // still fading
    EXPECT_EQ(V(during, 1), 0);
    harness::GameRun done = harness::runGame(dir.path.string(), 8);
    EXPECT_EQ(S(done, 14), 1);
    EXPECT_EQ(V(done, 1), 0);      // the script waited for the fade
    harness::GameRun after = harness::runGame(dir.path.string(), 9);
    EXPECT_EQ(V(after, 1), 1);
}

TEST(WindowRun, TwoVoiceTagsGiveThePageRecordItsVoiceList) {
    testing_support::TempDir dir;
    harness::GameRun r = run(dir.path.string(), ">ミナ\n[cv A]一つ目\\\n[cv B]二つ目\n!V1=1\n", 30, "20 click 400 300\n");
    ASSERT_TRUE(r.state.is_object()) << r.output;
    EXPECT_EQ(V(r, 1), 1);
    EXPECT_EQ(window(r)["pagesRecorded"], 1);
    EXPECT_EQ(window(r)["lastPage"]["voices"], "A,B");
    EXPECT_EQ(window(r)["lastPage"]["speakerVoices"], "ミナ,A,B");
    EXPECT_EQ(window(r)["lastPage"]["text"], "一つ目\r\n二つ目");
    auto errors = harness::errorTexts(r);
    EXPECT_NE(std::find(errors.begin(), errors.end(), "CV: A がない"), errors.end());
}

TEST(WindowRun, AClickWhileTypingFinishesThePageAndTheNextClickTurnsIt) {
    testing_support::TempDir dir;
    const std::string scenario = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十\n!V1=1\n";
    harness::GameRun typing = run(dir.path.string(), scenario, 4);
    ASSERT_TRUE(typing.state.is_object()) << typing.output;
    EXPECT_EQ(window(typing)["textTyping"], 1);
    harness::GameRun finished = harness::runGame(dir.path.string(), 6, "3 click 400 300\n");
    EXPECT_EQ(window(finished)["textTyping"], 0);
    EXPECT_EQ(window(finished)["glyphs"], 30);
    EXPECT_EQ(finished.state["waitState"], 1);
    EXPECT_EQ(V(finished, 1), 0);
    harness::GameRun turned = harness::runGame(dir.path.string(), 8, "3 click 400 300\n5 click 400 300\n");
    EXPECT_EQ(window(turned)["pagesRecorded"], 1);
    EXPECT_EQ(V(turned, 1), 1);
}

TEST(WindowRun, AutoModeTurnsThePageAfterItsCountdown) {
    testing_support::TempDir dir;
    // The A key at a page's click wait: G69 127 gives the factor 9, and the
    // countdown of 10 characters (10 / 15 + 5) x 10 = 50 frames runs once the typing ends.
    const std::string scenario = "一二三四五\n!V1=1\n";
    harness::GameRun waiting = run(dir.path.string(), scenario, 40, "2 key a\n");
    ASSERT_TRUE(waiting.state.is_object()) << waiting.output;
    EXPECT_NE(waiting.state["autoMode"], 0);
    EXPECT_EQ(V(waiting, 1), 0);
    harness::GameRun turned = harness::runGame(dir.path.string(), 80, "2 key a\n");
    EXPECT_EQ(V(turned, 1), 1);
    EXPECT_EQ(window(turned)["pagesRecorded"], 1);
}

TEST(WindowRun, TheFaceStandsByItsAnchorsAndNarrowsTheText) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    harness::GameSources sources = windowGame("@FACE FACE1,0\n!V1=S190\n@FACE NOFACE,0\n!V2=S190\n@FACE FACE1,0\n");
    sources.config += "face_anchor_x = 1\nface_base_x = 100\nface_base_y = -10\nface_narrows_text = 1\n";
    sources.pictures["FACE1"] = kit::makeImage(40, 50);
    ASSERT_EQ(harness::buildGame(game, sources), "");
    harness::GameRun r = harness::runGame(game, 5);
    ASSERT_TRUE(r.state.is_object()) << r.output;
    EXPECT_EQ(V(r, 1), (700 - 40) / 20 - 1);   // the face takes its width from the text
    EXPECT_EQ(V(r, 2), 700 / 20 - 1);          // a missing face hides it and gives the room back
    EXPECT_EQ(window(r)["faceShown"], true);
    EXPECT_EQ(window(r)["faceX"], 100 - 40 / 2);            // centred on the base
    EXPECT_EQ(window(r)["faceY"], 440 + 150 - 10 - 50);      // its bottom 10 pixels above the window's
    auto errors = harness::errorTexts(r);
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                            [](const std::string& t) { return t.find("GRA:NOFACE がない") != std::string::npos; }));
}

TEST(WindowRun, ACompositeFaceStandsByTheAnchorsWithItsPartAtItsOffset) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    // "#FACEC" in the sprite sets: the face at (6, -4) from the anchors, a mouth at (12, 30) from the face.
    harness::GameSources sources = windowGame("@WIN_OPEN 0\n@FACE #FACEC,0\n");
    sources.scripts["_sprset"] = "#RULE\n#RULE_SPR\n#FACEC\nFACE1,6,-4\nMOUTH,12,30\n#END\n";
    sources.config += "face_anchor_x = 1\nface_base_x = 100\nface_base_y = -10\n";
    sources.pictures["FACE1"] = kit::makeImage(40, 50);
    kit::Image mouth = kit::makeImage(8, 4);
    std::fill(mouth.pixels.begin(), mouth.pixels.end(), kit::bgra(255, 0, 0));
    sources.pictures["MOUTH"] = mouth;
    ASSERT_EQ(harness::buildGame(game, sources), "");
    harness::GameRun r = harness::runGame(game, 5, "", "--screenshot 4:" + testing_support::shellQuote(game + "/f.png"));
    ASSERT_TRUE(r.state.is_object()) << r.output;
    EXPECT_TRUE(harness::errorTexts(r).empty()) << r.state["errors"].dump();
    EXPECT_EQ(window(r)["faceShown"], true);
    const int faceX = 100 + 6 - 40 / 2, faceY = 440 + 150 - 10 - 4 - 50;   // centred on the base, bottom anchored
    EXPECT_EQ(window(r)["faceX"], faceX);
    EXPECT_EQ(window(r)["faceY"], faceY);
    kit::Image shot;
    ASSERT_TRUE(kit::readPngFile(game + "/f.png", shot));
    auto red = [&](int x, int y) { return kit::pixelRed(shot.row(y)[x]) > 200 && kit::pixelGreen(shot.row(y)[x]) < 50; };
    EXPECT_TRUE(red(faceX + 12, faceY + 30));
    EXPECT_TRUE(red(faceX + 12 + 7, faceY + 30 + 3));
    EXPECT_FALSE(red(faceX + 12 + 8, faceY + 30));
    EXPECT_FALSE(red(faceX + 11, faceY + 30));
}

TEST(WindowRun, BrokenTextAndTagsNeitherCrashNorStopTheScenario) {
    testing_support::TempDir dir;
    // Unclosed, empty and unknown tags, arguments out of range, and a page far
    // past its glyph limit (broken two-byte characters are in the unit tests).
    std::string longLine;
    for (int i = 0; i < 2100; ++i) longLine += "字";
    const std::string scenario = ">名前\n一[C 0F[Q][S -5][E 99][W -1][U XX]二\\\n[~]三[cv]四\\\n" + longLine +
                                 "\\\n!V1=1\n";
    harness::GameRun r = run(dir.path.string(), scenario, 10);
    ASSERT_TRUE(r.state.is_object()) << r.output;
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(V(r, 1), 1);
    EXPECT_EQ(window(r)["glyphs"], 2000);
}

}  // namespace
