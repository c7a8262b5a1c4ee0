// Transitions and shakes as the engine runs them: compiled scenarios run
// headless with the fixed clock; frame counts come from the state dump and
// pixels from screenshots.
#include <gtest/gtest.h>

#include "data/sample_pictures.h"
#include "game_harness.h"
#include "kit/png_io.h"

namespace {

// Red ("SF00") is shown first and then replaced by blue ("S00F") with the
// code; V1 is set by the record after the change.
std::string redToBlue(const std::string& code, const std::string& before = "") {
    return before + "@BG SF00,0\n@UPDATE 4\n@BG S00F," + code + "\n!V1=1\n:IDLE\n@VSYNC\n@GO IDLE\n";
}

class TransitionRun : public ::testing::Test {
protected:
    std::string build(const std::string& scenario) {
        harness::GameSources sources;   // 800 x 600
        sources.scripts["_start"] = scenario;
        sources.pictures["RULE"] = samples::leftToRight(800, 600);
        sources.pictures["SMALL"] = samples::leftToRight(100, 50);
        std::string game = (dir.path / std::to_string(games++)).string();
        EXPECT_EQ(harness::buildGame(game, sources), "");
        return game;
    }
    // The state after the given number of frames.
    nlohmann::json stateAfter(const std::string& game, int frames, const std::string& input = "") {
        harness::GameRun run = harness::runGame(game, frames, input);
        EXPECT_EQ(run.status, 0) << run.output;
        return run.state;
    }
    kit::Image shot(const std::string& game, int frame, int total) {
        std::string path = game + "/shot.png";
        harness::runGame(game, total, "", "--screenshot " + std::to_string(frame) + ":" + path);
        kit::Image image;
        EXPECT_TRUE(kit::readPngFile(path, image));
        return image;
    }
    static uint32_t at(const kit::Image& image, int x, int y) { return image.pixels[y * image.width + x] & 0xFFFFFF; }
    testing_support::TempDir dir;
    int games = 0;
};

constexpr uint32_t kRed = 0xF00000, kBlue = 0x0000F0;

TEST_F(TransitionRun, FramesEachCodeTakes) {
    // Frame 0 shows red; the change starts in frame 1, so the n-th frame of a
    // transition is frame n, and the record after it runs in the frame after its end.
    struct Case {
        const char* code;
        int lastFrame;
    } cases[] = {{"1", 8}, {"11", 58}, {"1700", 100}};   // a script writes code 144 as its time, 1700 ms
    for (const Case& c : cases) {
        std::string game = build(redToBlue(c.code));
        nlohmann::json running = stateAfter(game, c.lastFrame);   // frames 0 .. last - 1
        EXPECT_EQ(running["transitionState"], 2) << c.code;
        nlohmann::json ended = stateAfter(game, c.lastFrame + 1);
        EXPECT_EQ(ended["transitionState"], 0) << c.code;
        EXPECT_EQ(ended["banks"]["V"][1], 0) << c.code;
        EXPECT_EQ(stateAfter(game, c.lastFrame + 2)["banks"]["V"][1], 1) << c.code;
    }
    std::string timed = build(redToBlue("1700"));
    EXPECT_EQ(stateAfter(timed, 100)["transition"]["progress"], 17);
    EXPECT_EQ(stateAfter(timed, 101)["transition"]["progress"], 0);   // exactly 0, then it ended

    std::string fade = build(redToBlue("128"));
    const int progress[] = {83, 66, 49, 32, 15};
    for (int i = 0; i < 5; ++i) {
        nlohmann::json s = stateAfter(fade, 2 + i);
        EXPECT_EQ(s["transition"]["progress"], progress[i]) << i;
        EXPECT_EQ(s["transition"]["total"], 100);
    }
    EXPECT_EQ(stateAfter(fade, 7)["transitionState"], 0);
}

TEST_F(TransitionRun, ShakeHoldsTheScriptForItsCounts) {
    struct Case {
        const char* operands;
        int frames;
    } cases[] = {{"0,0,0", 24}, {"0,0,300", 12}};
    for (const Case& c : cases) {
        std::string game = build(std::string("@BG SF00,0\n@SHAKE ") + c.operands + "\n!V1=1\n:IDLE\n@VSYNC\n@GO IDLE\n");
        nlohmann::json running = stateAfter(game, c.frames - 1);
        EXPECT_EQ(running["transitionState"], 1) << c.operands;
        EXPECT_EQ(running["transition"]["shakeType"], 1);
        nlohmann::json ended = stateAfter(game, c.frames + 1);
        EXPECT_EQ(ended["transitionState"], 0) << c.operands;
        EXPECT_EQ(ended["banks"]["V"][1], 1) << c.operands;
    }
}

TEST_F(TransitionRun, SkipModeShowsTheChangeAtOnceAndAClickEndsATransition) {
    std::string game = build(redToBlue("1"));
    // The key press takes frame 0; red shows in frame 1 and blue at once in frame 2.
    harness::GameRun skipping = harness::runGame(game, 4, "0 keydown ctrl\n", "--screenshot 2:" + game + "/skip.png");
    EXPECT_EQ(skipping.state["skipMode"], true);
    EXPECT_EQ(skipping.state["transitionState"], 0);
    EXPECT_EQ(skipping.state["banks"]["V"][1], 1);
    kit::Image image;
    ASSERT_TRUE(kit::readPngFile(game + "/skip.png", image));
    EXPECT_EQ(at(image, 400, 300), kBlue);

    std::string slow = build(redToBlue("3"));   // 64 frames
    nlohmann::json s = stateAfter(slow, 6, "4 click 300 300\n");
    EXPECT_EQ(s["transitionState"], 0);
    EXPECT_EQ(s["banks"]["S"][19], 1);        // cut short by a click
    EXPECT_EQ(s["banks"]["V"][1], 1);         // and the script went on
}

TEST_F(TransitionRun, MidTransitionScreens) {
    // A fade half way (progress 127 after 8 frames of 16): the two colours mixed.
    kit::Image fade = shot(build(redToBlue("2")), 8, 9);
    uint32_t p = at(fade, 400, 300);
    EXPECT_EQ(kit::pixelRed(p), (240 * 127 + 127) / 255);
    EXPECT_EQ(kit::pixelBlue(p), (240 * 128 + 127) / 255);
    EXPECT_EQ(kit::pixelGreen(p), 0);
    // A hard rule through the left-to-right gradient half way: new on the left, old on the right.
    kit::Image rule = shot(build(redToBlue("8", "@MASK RULE\n")), 9, 10);
    EXPECT_EQ(at(rule, 10, 300), kBlue);
    EXPECT_EQ(at(rule, 390, 300), kBlue);
    EXPECT_EQ(at(rule, 420, 300), kRed);
    EXPECT_EQ(at(rule, 790, 300), kRed);
    // A circle opening, radius 200 after 10 frames: new inside, old outside.
    kit::Image circle = shot(build(redToBlue("17")), 10, 11);
    EXPECT_EQ(at(circle, 400, 300), kBlue);
    EXPECT_EQ(at(circle, 520, 180), kBlue);
    EXPECT_EQ(at(circle, 400, 50), kRed);
    EXPECT_EQ(at(circle, 100, 300), kRed);
    EXPECT_EQ(at(circle, 560, 160), kRed);
}

TEST_F(TransitionRun, BadInputRunsOnWithoutHarm) {
    // A rule without a mask, a mask smaller than the screen, a missing scroll
    // picture and one smaller than the screen.
    std::string game = build("@BG SF00,8\n@MASK SMALL\n@BG S00F,8\n@SCROLL NOPE,0,1\n@SCROLL SMALL,1,1\n"
                             "@MFADE 300,NOPE\n@BG S0F0,5\n!V1=1\n:IDLE\n@VSYNC\n@GO IDLE\n");
    harness::GameRun run = harness::runGame(game, 120, "", "--screenshot last:" + game + "/last.png");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.state["banks"]["V"][1], 1);
    bool reported = false;
    for (const std::string& text : harness::errorTexts(run)) reported |= text.find("NOPE") != std::string::npos;
    EXPECT_TRUE(reported);
    kit::Image image;
    ASSERT_TRUE(kit::readPngFile(game + "/last.png", image));
    EXPECT_EQ(at(image, 400, 300), 0x00F000u);
}

}  // namespace
