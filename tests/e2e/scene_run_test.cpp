// Scenes as a player sees them: compiled scenarios run headless, screenshots
// checked pixel by pixel on pictures whose colours are known.
#include <gtest/gtest.h>

#include "game_harness.h"
#include "kit/blend_rule.h"
#include "kit/png_io.h"

namespace {

kit::Image solid(int w, int h, uint32_t color) {
    kit::Image image = kit::makeImage(w, h);
    std::fill(image.pixels.begin(), image.pixels.end(), color);
    return image;
}

constexpr uint32_t kBackground = kit::bgra(10, 20, 30), kRed = kit::bgra(200, 0, 0);
constexpr uint32_t kGreen = kit::bgra(0, 200, 0), kBlue = kit::bgra(0, 0, 200), kObject = kit::bgra(100, 0, 100);

// The scenario runs first and then falls into a loop that waits frame by frame, so the picture it
// built stays on screen for the later screenshots.
harness::GameSources sceneGame(const std::string& scenario) {
    harness::GameSources sources;   // 800 x 600
    sources.scripts["_start"] = scenario + ":IDLE\n@VSYNC\n@GO IDLE\n";
    // ROOM is BG1 with the 10 x 10 PART laid at 100, 50, so PART fills x 100 to 109 and y 50 to
    // 59.
    sources.scripts["_bgset"] = "#BGSET\n#ROOM\nBG1\nPART,100,50\n#END\n";
    sources.pictures["BG1"] = solid(800, 600, kBackground);
    sources.pictures["RED"] = solid(300, 200, kRed);
    sources.pictures["GREEN"] = solid(300, 200, kGreen);
    sources.pictures["BLUE"] = solid(300, 200, kBlue);
    sources.pictures["OBJ"] = solid(40, 40, kObject);
    sources.pictures["PART"] = solid(10, 10, kit::bgra(250, 250, 0));
    return sources;
}

struct Shots {
    harness::GameRun run;
    std::vector<kit::Image> images;
    // The top byte is dropped here, so an expected colour must lose it too, through rgb(). Shots
    // count from 0 in the order the frames were asked for.
    uint32_t at(size_t shot, int x, int y) const { return images[shot].pixels[y * images[shot].width + x] & 0xFFFFFF; }
};

// Runs the game and takes a screenshot at each of the frames.
Shots play(const std::string& game, const std::vector<int>& frames, int total) {
    std::string args;
    for (int f : frames) args += " --screenshot " + std::to_string(f) + ":" + game + "/shot" + std::to_string(f) + ".png";
    Shots s;
    s.run = harness::runGame(game, total, "", args);
    // EXPECT is needed because the ASSERT macros return without a value, which does not compile in
    // a function that returns Shots. An image is added for each frame either way, so shot n stays
    // paired with frames[n].
    for (int f : frames) {
        kit::Image image;
        EXPECT_TRUE(kit::readPngFile(game + "/shot" + std::to_string(f) + ".png", image)) << s.run.output;
        s.images.push_back(image);
    }
    return s;
}

uint32_t rgb(uint32_t c) { return c & 0xFFFFFF; }

// Each SLEEP of 160 ms lasts ten frames of 16 ms, so frames 5, 15 and 25 fall well inside the
// three stages of the scenario and a shift of a frame or two does not matter.
TEST(SceneRun, BackgroundSpritesObjectsAndOverlayFromTheScenario) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    ASSERT_EQ(harness::buildGame(game, sceneGame("@BG BG1,0\n"
                                                 "@SPR RED,GREEN,BLUE,0\n"
                                                 "@OBJ_SET 0,OBJ,100,450\n"
                                                 "@OVR S0F08,0\n"
                                                 "@SLEEP 160\n"
                                                 "@OVR OFF,0\n"
                                                 "@BGKEEP #ROOM,0\n"
                                                 "@SLEEP 160\n"
                                                 "@BG SF80,0\n")),
              "");
    Shots s = play(game, {5, 15, 25}, 30);
    ASSERT_EQ(s.images.size(), 3u);
    // S0F08 reads as one hex digit per channel, each times 16: 0, 15 x 16 = 240, 0, and 8 x 16 =
    // 128 for the alpha.
    uint32_t veil = kit::bgra(0, 240, 0, 128);
    auto veiled = [&](uint32_t c) { return rgb(kit::blendPixel(c, veil, {})); };
    // Frame 5: the three sprites centred at 150, 400 and 650, the middle one in front; the
    // object (key 2) and the overlay (S18 = 0) above them.
    EXPECT_EQ(s.at(0, 10, 10), veiled(kBackground));
    EXPECT_EQ(s.at(0, 10, 500), veiled(kRed));
    // The sprites are 300 wide, so red covers x 0 to 299, green 250 to 549 and blue 500 to 799.
    // Both 275 and 525 lie in an overlap, where green has to win.
    EXPECT_EQ(s.at(0, 275, 500), veiled(kGreen));
    EXPECT_EQ(s.at(0, 525, 500), veiled(kGreen));
    EXPECT_EQ(s.at(0, 790, 500), veiled(kBlue));
    // The object colour comes out without the veil, so the object is drawn over the overlay as
    // well as over the red sprite.
    EXPECT_EQ(s.at(0, 110, 460), rgb(kObject));
    // Frame 15: OVR OFF, BGKEEP keeps the sprites over a composite background.
    EXPECT_EQ(s.at(1, 10, 10), rgb(kBackground));
    EXPECT_EQ(s.at(1, 105, 55), rgb(kit::bgra(250, 250, 0)));
    EXPECT_EQ(s.at(1, 400, 500), rgb(kGreen));
    // Frame 25: BG removes the sprites; SF80 is 240, 128, 0.
    EXPECT_EQ(s.at(2, 400, 500), rgb(kit::bgra(240, 128, 0)));
    // BG clears sprites but leaves objects alone.
    EXPECT_EQ(s.at(2, 110, 460), rgb(kObject));
}

TEST(SceneRun, MissingPicturesAreReportedAndTheGameGoesOn) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    // V1 is set on the last line, so it becomes 7 only if the script got past each of the commands
    // before it.
    ASSERT_EQ(harness::buildGame(game, sceneGame("@BG BG1,0\n@BG NOSUCH,0\n@SPR #NOBODY,0\n@OBJ_SET 40,OBJ,0,0\n"
                                                 "@CHAR 45,RED,0,0\n@OVR NOPIC,0\n!V1=7\n")),
              "");
    auto run = harness::runGame(game, 10);
    ASSERT_TRUE(run.state.is_object()) << run.output;
    auto errors = harness::errorTexts(run);
    // This compares whole error texts, while the two searches below accept a text that merely
    // contains the name.
    auto has = [&](const std::string& t) { return std::find(errors.begin(), errors.end(), t) != errors.end(); };
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                            [](const std::string& t) { return t.find("GRA:NOSUCH がない") != std::string::npos; }));
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                            [](const std::string& t) { return t.find("GRA:#NOBODY がない") != std::string::npos; }));
    EXPECT_FALSE(has("描画エラー:NOSUCH"));
    EXPECT_EQ(run.state["banks"]["V"][1], 7);   // the scenario ran on
}

}  // namespace
