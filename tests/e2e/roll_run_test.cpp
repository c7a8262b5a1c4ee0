// The credit roll as a game shows it: lines rising a pixel a frame from the
// bottom, one interval apart and centred on the roll's x, two backgrounds
// cross-fading, SLEEP stopping the lines, the faster roll after a click once
// the game was cleared, and the scenario going on after the fade-out.
#include <gtest/gtest.h>

#include "manga_roll_shots.h"

namespace {

using shots::at;
using shots::play;
using shots::Shots;
using shots::solid;

// ROLLMODE 1,400,500,40: lines centred on x 400, a line every 31 frames
// (10000 / 60 = 166 clock units a frame against 5000), 40 pixels high.
harness::GameSources rollGame(const std::string& before, const std::string& lines) {
    harness::GameSources s;
    // Text mode 1, as credits are written: text lines follow each other
    // without a page end after each (which would take a request of its own).
    s.config = "screen_size_preset = 1\nmessage_font_size = 16\ntext_mode = 1\n";
    s.scripts["_start"] = "!S1=1\n" + before + "@ROLLMODE 1,400,500,40\n@BG SKYA\n" + lines +
                          "@ROLLMODE 0\n!V1=1\n:IDLE\n@VSYNC\n@GO IDLE\n";
    s.pictures["SKYA"] = solid(800, 600, kit::bgra(200, 0, 0));
    s.pictures["SKYB"] = solid(800, 600, kit::bgra(0, 0, 200));
    return s;
}

std::vector<int> lineYs(const harness::GameRun& run) {
    std::vector<int> ys;
    for (const auto& line : run.state["roll"]["lines"]) ys.push_back(line["y"]);
    return ys;
}

// The row of the screenshot with the most text over the background colour in
// x 300..500: where a line's text stands, whatever the line's opacity.
int textRow(const kit::Image& image, uint32_t background) {
    int best = -1;
    long most = 0;
    for (int y = 0; y < image.height; ++y) {
        long sum = 0;
        for (int x = 300; x < 500; ++x) sum += long(at(image, x, y) & 0xFF) - long(background & 0xFF);
        if (sum > most) {
            most = sum;
            best = y;
        }
    }
    return best;
}

TEST(RollRun, LinesRiseAPixelAFrameOneIntervalApartOverCrossFadingBackgrounds) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    ASSERT_EQ(harness::buildGame(game, rollGame("", "ONE\nTWO\nTHREE\n\nFOUR\n@BG SKYB\nFIVE\n")), "");
    // ONE comes in frame 1 at y 600 and has risen once by the end of that frame.
    Shots a = play(game, 61, {20, 30, 60});
    ASSERT_TRUE(a.run.state.is_object()) << a.run.output;
    EXPECT_EQ(a.run.state["gameMode"], 7);
    EXPECT_EQ(a.run.state["banks"]["S"][17], 1);
    std::vector<int> at61 = lineYs(a.run);
    ASSERT_EQ(at61.size(), 2u);
    EXPECT_EQ(at61[0], 540);
    const auto& one = a.run.state["roll"]["lines"][0];
    int width = 3 * 16 / 2 + 20;   // three letters at half the font size, and the margins
    EXPECT_EQ(one["x"], 400 - width / 2);
    // Ten frames, ten pixels, for every line.
    Shots b = play(game, 71);
    std::vector<int> at71 = lineYs(b.run);
    ASSERT_GE(at71.size(), 2u);   // THREE has come meanwhile
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(at71[i], at61[i] - 10);
    // The background fades in a step a frame over black.
    EXPECT_EQ(a.run.state["roll"]["backgrounds"][1], 60);
    EXPECT_EQ(at(a.images[60], 5, 5), uint32_t(200 * 60 / 255) << 16);
    // The screenshots show ONE's text where the roll holds it, 10 rows higher after 10 frames.
    int row20 = textRow(a.images[20], at(a.images[20], 5, 5)), row30 = textRow(a.images[30], at(a.images[30], 5, 5));
    EXPECT_GE(row20, 581);
    EXPECT_LT(row20, 600);
    EXPECT_EQ(row30, row20 - 10);

    // Lines stand an interval (31 frames) apart, and a blank line leaves a gap
    // of two. The no-op record after each text line takes a frame of the next
    // request, as every record that is not a text does: ONE (placed at once)
    // stands 32 above TWO, and the blank line, which has no such record,
    // brings FOUR 61 below THREE.
    Shots c = play(game, 140);
    std::vector<int> ys = lineYs(c.run);
    ASSERT_EQ(ys.size(), 4u);
    EXPECT_EQ(ys[1] - ys[0], 32);
    EXPECT_EQ(ys[2] - ys[1], 31);
    EXPECT_EQ(ys[3] - ys[2], 61);
    // The second background fades in while the first fades out.
    Shots d = play(game, 200, {199});
    auto fades = d.run.state["roll"]["backgrounds"];
    EXPECT_GT(int(fades[0]), 0);
    EXPECT_LT(int(fades[1]), 255);
    uint32_t mixed = at(d.images[199], 5, 5);
    EXPECT_GT(mixed >> 16 & 0xFF, 0u);
    EXPECT_GT(mixed & 0xFF, 0u);
}

TEST(RollRun, SleepStopsTheLinesAndTheScenarioGoesOnAfterTheFadeOut) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    ASSERT_EQ(harness::buildGame(game, rollGame("", "ONE\n@SLEEP 500\nTWO\n")), "");
    // SLEEP runs at the second request (frame 32): the timed wait holds 32
    // frames, and the lines stay where they were after it.
    Shots a = play(game, 80);
    Shots b = play(game, 90);
    ASSERT_TRUE(b.run.state.is_object()) << b.run.output;
    EXPECT_EQ(b.run.state["roll"]["frozen"], true);
    EXPECT_EQ(lineYs(a.run), lineYs(b.run));
    // ROLLMODE 0 fades everything out over 256 frames, then the script goes on.
    Shots ending = play(game, 200);
    EXPECT_EQ(ending.run.state["gameMode"], 7);
    EXPECT_GT(int(ending.run.state["roll"]["endingCounter"]), 0);
    Shots after = play(game, 500);
    EXPECT_EQ(after.run.state["gameMode"], 1);
    EXPECT_EQ(after.run.state["banks"]["S"][17], 0);
    EXPECT_EQ(after.run.state["banks"]["V"][1], 1);
    EXPECT_TRUE(harness::errorTexts(after.run).empty()) << after.run.state["errors"].dump();
}

TEST(RollRun, AClickSpeedsTheRollUpOnlyOnceTheGameWasCleared) {
    for (bool cleared : {false, true}) {
        testing_support::TempDir dir;
        std::string game = dir.path.string();
        std::string lines;
        for (int i = 0; i < 20; ++i) lines += "LINE" + std::to_string(i) + "\n";
        ASSERT_EQ(harness::buildGame(game, rollGame(cleared ? "!E999=1\n" : "", lines)), "");
        Shots a = play(game, 13, {}, "10 click 400 300\n");
        Shots b = play(game, 14, {}, "10 click 400 300\n");
        ASSERT_TRUE(b.run.state.is_object()) << b.run.output;
        EXPECT_EQ(b.run.state["roll"]["fast"], cleared);
        ASSERT_FALSE(lineYs(a.run).empty());
        EXPECT_EQ(lineYs(a.run)[0] - lineYs(b.run)[0], cleared ? 30 : 1);
    }
}

TEST(RollRun, EmptyAndVeryLongLinesDoNoHarm) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    std::string longLine(3000, 'W');
    ASSERT_EQ(harness::buildGame(game, rollGame("", "\n\n" + longLine + "\n\n")), "");
    Shots r = play(game, 500, {150});
    ASSERT_EQ(r.run.status, 0) << r.run.output;
    EXPECT_EQ(r.run.state["gameMode"], 1);
    EXPECT_EQ(r.run.state["banks"]["V"][1], 1);
    EXPECT_EQ(harness::errorTexts(r.run), (std::vector<std::string>{"_START.S(5): ロールの行が長すぎる"}));
}

}  // namespace
