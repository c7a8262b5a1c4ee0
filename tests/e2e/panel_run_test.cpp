// The confirmation panel and the menus as a player meets them: EXITGAME asks
// before the game ends, the window menu's "返回标题" returns to the title, and
// the right button opens the pop-up menu.
#include <gtest/gtest.h>

#include "game_harness.h"
#include "kit/png_io.h"

namespace {

constexpr int kBar = 22;   // the menu bar above the game area in the windowed mode
// The panel without pictures: a 400 x 160 plate in the middle of 800 x 600, buttons of 80 x 28.
constexpr int kYesX = 270, kNoX = 470, kButtonY = 345 + kBar;

harness::GameSources panelGame(const std::string& start) {
    harness::GameSources sources;
    sources.config = "screen_size_preset = 1\nmessage_font_size = 24\n";
    sources.scripts["_start"] = start;
    sources.scripts["stitle"] = "!V5=7\n:IDLE\n@VSYNC\n@GO IDLE\n";
    sources.scripts["_sys_mes"] = "#RULE\n#RULE_ETC\n"
                                  "CONFIRM_EXIT:ゲームを終了しますか？\\n進行はセーブされません\n"
                                  "CONFIRM_TITLE:タイトルに戻りますか？\n";
    return sources;
}

const std::string kAsksToEnd = "!S1=1\n@EXITGAME\n!V1=1\n:IDLE\n@VSYNC\n@GO IDLE\n";
const std::string kPlaying = "!S1=1\n:IDLE\n@VSYNC\n@GO IDLE\n";

int bank(const harness::GameRun& run, const char* name, int i) { return run.state["banks"][name][i].get<int>(); }

TEST(PanelRun, EndAsksFirstAndNoOrEscapeKeepsTheGameRunning) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    ASSERT_EQ(harness::buildGame(game, panelGame(kAsksToEnd)), "");
    struct Case {
        const char* name;
        std::string input;
        bool ends;
    };
    const Case cases[] = {
        {"no", "14 click " + std::to_string(kNoX) + " " + std::to_string(kButtonY) + "\n", false},
        {"escape", "14 key escape\n", false},
        {"no during the opening", "3 click " + std::to_string(kNoX) + " " + std::to_string(kButtonY) + "\n", false},
        {"yes", "14 click " + std::to_string(kYesX) + " " + std::to_string(kButtonY) + "\n", true},
        {"enter", "14 key enter\n", true},
    };
    for (const Case& c : cases) {
        harness::GameRun run = harness::runGame(game, 30, c.input, "--screenshot 12:" + game + "/asks.png");
        ASSERT_TRUE(run.state.is_object()) << c.name << run.output;
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_EQ(run.state["panelKind"], c.ends ? 2 : 0) << c.name;   // yes closes with the game, mid-blink
        EXPECT_EQ(bank(run, "V", 1), c.ends ? 0 : 1) << c.name;
        EXPECT_EQ(run.state["frameCounter"].get<int>() < 29, c.ends) << c.name;
    }
    // The panel over the scene: the plate with its two lines of text and both buttons.
    kit::Image shot;
    ASSERT_TRUE(kit::readPngFile(game + "/asks.png", shot));
    auto at = [&](int x, int y) { return shot.row(y)[x] & 0xFFFFFF; };
    EXPECT_EQ(at(100, 100), 0u);                    // the scene around it
    EXPECT_NE(at(210, 230), 0u);                    // the plate
    EXPECT_NE(at(kYesX, 345), at(210, 230));        // the yes button on it
    EXPECT_NE(at(kNoX, 345), at(210, 230));         // and no
    auto rowHasText = [&](int top) {
        for (int y = top; y < top + 20; ++y)
            for (int x = 210; x < 590; ++x)
                if ((at(x, y) & 0xFF) > 200) return true;   // light text on the dark plate
        return false;
    };
    EXPECT_TRUE(rowHasText(220 + 24));   // first line, 16 above the text top of H / 4
    EXPECT_TRUE(rowHasText(220 + 56));   // second line, 32 below it
}

TEST(PanelRun, TheWindowMenusReturnToTitleClosesThePanelAtOnce) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    ASSERT_EQ(harness::buildGame(game, panelGame(kPlaying)), "");
    // "结束" opens its items in the bar; "返回标题" is the first of them.
    std::string input = "2 click 10 10\n4 click 100 10\n6 click " + std::to_string(kYesX) + " " +
                        std::to_string(kButtonY) + "\n";
    // Stopped in the frame after the click: a yes-blink would hold the panel for 20 frames.
    harness::GameRun run = harness::runGame(game, 8, input, "--screenshot 5:" + game + "/opening.png");
    ASSERT_TRUE(run.state.is_object()) << run.output;
    EXPECT_EQ(run.state["panelKind"], 0);
    EXPECT_EQ(bank(run, "S", 1), 0);   // at the title
    EXPECT_EQ(run.state["script"]["name"], "STITLE");
    kit::Image opening;
    ASSERT_TRUE(kit::readPngFile(game + "/opening.png", opening));
    EXPECT_NE(opening.row(300)[400] & 0xFFFFFF, 0u);   // the panel opening about its middle line
    EXPECT_EQ(opening.row(225)[400] & 0xFFFFFF, 0u);   // not yet at its full height
    // The title's script runs once the title's fade has ended.
    run = harness::runGame(game, 120, input);
    ASSERT_TRUE(run.state.is_object()) << run.output;
    EXPECT_EQ(bank(run, "V", 5), 7);
}

TEST(PanelRun, TheRightButtonOpensThePopUpMenu) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    ASSERT_EQ(harness::buildGame(game, panelGame(kPlaying)), "");
    harness::GameRun run = harness::runGame(game, 6, "2 rclick 300 " + std::to_string(300 + kBar) + "\n",
                                            "--screenshot 4:" + game + "/menu.png");
    ASSERT_TRUE(run.state.is_object()) << run.output;
    kit::Image shot;
    ASSERT_TRUE(kit::readPngFile(game + "/menu.png", shot));
    EXPECT_EQ(shot.row(305)[340] & 0xFFFFFF, 0xC0C0C0u);   // the grey list at the pointer
    EXPECT_EQ(shot.row(300)[300] & 0xFFFFFF, 0u);          // its black frame
    EXPECT_EQ(shot.row(305)[385] & 0xFFFFFF, 0u);          // 80 pixels wide
}

// A message beginning with ">" names a picture shown in the panel at the
// corner plus "CONFIRM_GRA", moved left by half its width with the flag set.
TEST(PanelRun, AMessageNamingAPictureShowsItAtTheConfirmPicturePlace) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    harness::GameSources sources = panelGame(kAsksToEnd);
    sources.scripts["_sys_mes"] = "#RULE\n#RULE_ETC\nCONFIRM_EXIT:>EXITPIC\nCONFIRM_GRA:30,20,1\n";
    kit::Image picture = kit::makeImage(40, 20);
    kit::fillBox(picture, 0, 0, 40, 20, kit::bgra(255, 0, 0));
    sources.pictures["EXITPIC"] = picture;
    ASSERT_EQ(harness::buildGame(game, sources), "");
    harness::GameRun run = harness::runGame(game, 14, "", "--screenshot 12:" + game + "/picture.png");
    ASSERT_TRUE(run.state.is_object()) << run.output;
    EXPECT_EQ(run.state["panelKind"], 2);
    kit::Image shot;
    ASSERT_TRUE(kit::readPngFile(game + "/picture.png", shot));
    auto at = [&](int x, int y) { return shot.row(y)[x] & 0xFFFFFF; };
    // The panel's corner is (200, 220): the picture covers x 210..249, y 240..259.
    EXPECT_EQ(at(210, 240), 0xFF0000u);
    EXPECT_EQ(at(249, 259), 0xFF0000u);
    EXPECT_NE(at(250, 259), 0xFF0000u);
    EXPECT_NE(at(209, 240), 0xFF0000u);
}

}  // namespace
