// Screen modes run headless: the stored mode at start, the bars in the back
// buffer, the keys, a full-screen size the display cannot hold, and what is
// stored at shutdown. (The real window's side is in tests/sdl.)
#include <gtest/gtest.h>

#include "game_harness.h"
#include "kit/png_io.h"
#include "kit/settings_store.h"

namespace {

std::string section() { return "Software\\ORBE\\Modes"; }

harness::GameSources greenGame() {
    harness::GameSources sources;   // 800 x 600
    sources.config = "registryKey = \"ORBE\"\nregistrySection = \"Modes\"\nscreen_size_preset = 1\n";
    kit::Image green = kit::makeImage(800, 600);
    std::fill(green.pixels.begin(), green.pixels.end(), kit::bgra(0, 200, 0));
    sources.pictures = {{"GREEN", green}};
    sources.scripts["_start"] = "@BG GREEN,0\n:IDLE\n@VSYNC\n@GO IDLE\n";
    return sources;
}

uint32_t at(const kit::Image& image, int x, int y) { return image.pixels[size_t(y) * image.width + x] & 0xFFFFFF; }

// The headless desktop is 1920 x 1080: maximised, the 800 x 600 game sits in a
// 1067 x 600 back buffer from x 133, black bars beside it; W goes back to the window.
TEST(ScreenModeRun, MaximisedAtStartShowsBarsAndKeyWReturnsToTheWindow) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    ASSERT_EQ(harness::buildGame(game, greenGame()), "");
    kit::SettingsStore store{game + "/registry.ini"};
    kit::settingsWriteInt(store, section(), "CFG_SCR", 2);
    auto run = harness::runGame(game, 8, "5 key w\n",
                                "--screenshot 3:" + game + "/max.png --screenshot 7:" + game + "/window.png");
    ASSERT_EQ(run.status, 0) << run.output;
    kit::Image maximised, window;
    ASSERT_TRUE(kit::readPngFile(game + "/max.png", maximised)) << run.output;
    ASSERT_TRUE(kit::readPngFile(game + "/window.png", window)) << run.output;
    EXPECT_EQ(maximised.width, 1067);
    EXPECT_EQ(maximised.height, 600);
    for (int x : {0, 132, 933, 1066}) EXPECT_EQ(at(maximised, x, 300), 0u) << x;
    for (int x : {133, 500, 932}) EXPECT_EQ(at(maximised, x, 300), 0x00C800u) << x;
    EXPECT_EQ(window.width, 800);
    EXPECT_EQ(at(window, 0, 300), 0x00C800u);
    EXPECT_EQ(run.state["screenMode"], 0);
    EXPECT_EQ(kit::settingsReadInt(store, section(), "CFG_SCR", 9), 0);
}

TEST(ScreenModeRun, FullScreenSizesAndWhatShutdownStores) {
    struct Case {
        const char* what;
        int32_t fsX, fsY;
        const char* input;
        int screenMode;     // in the state dump (after shutdown left full screen)
        int stored;         // CFG_SCR afterwards
        int bufferWidth;    // the back buffer of frame 3
        const char* said;   // on standard error
    } cases[] = {
        {"full screen keeps 800 x 600; shutdown stores 1", 0, 0, "", 0, 1, 800, ""},
        {"FS_X x FS_Y centres the game", 1280, 1024, "", 0, 1, 1280, ""},
        {"a size the display cannot hold stays in the window", 60000, 60000, "", 0, 0, 800,
         "FS_X/FS_Y: 60000 x 60000 does not fit the display"},
        {"F11 leaves full screen", 0, 0, "2 key f11\n", 0, 0, 800, ""},
        {"Alt+Enter leaves full screen", 0, 0, "1 keydown alt\n2 key enter\n3 keyup alt\n", 0, 0, 800, ""},
    };
    testing_support::TempDir dir;
    int number = 0;
    for (const Case& c : cases) {
        std::string game = dir / ("case" + std::to_string(++number));
        ASSERT_EQ(harness::buildGame(game, greenGame()), "");
        kit::SettingsStore store{game + "/registry.ini"};
        kit::settingsWriteInt(store, section(), "CFG_SCR", 1);
        if (c.fsX) {
            kit::settingsWriteInt(store, section(), "FS_X", c.fsX);
            kit::settingsWriteInt(store, section(), "FS_Y", c.fsY);
        }
        auto run = harness::runGame(game, 6, c.input, "--screenshot 3:" + game + "/shot.png");
        ASSERT_EQ(run.status, 0) << c.what << ": " << run.output;
        EXPECT_EQ(run.state["screenMode"], c.screenMode) << c.what;
        EXPECT_EQ(kit::settingsReadInt(store, section(), "CFG_SCR", 9), c.stored) << c.what;
        EXPECT_EQ(run.state["window"]["width"], 800) << c.what;   // shutdown left full screen
        EXPECT_EQ(run.state["window"]["height"], 622) << c.what;
        kit::Image shot;
        ASSERT_TRUE(kit::readPngFile(game + "/shot.png", shot)) << c.what << ": " << run.output;
        EXPECT_EQ(shot.width, c.bufferWidth) << c.what;
        if (c.bufferWidth == 1280) {
            EXPECT_EQ(at(shot, 239, 500), 0u);             // (1280 - 800) / 2 = 240 of bar
            EXPECT_EQ(at(shot, 240, 212), 0x00C800u);      // (1024 - 600) / 2 = 212 above
            EXPECT_EQ(at(shot, 500, 211), 0u);
        }
        EXPECT_NE(run.output.find(c.said), std::string::npos) << c.what << ": " << run.output;
    }
}

}  // namespace
