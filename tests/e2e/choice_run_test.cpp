// Choices as a player meets them: compiled block forms run headless with
// scripted clicks, the plates and the click map checked in screenshots, and a
// save made while a choice is open loaded back.
#include <gtest/gtest.h>

#include <filesystem>

#include "game_harness.h"
#include "kit/png_io.h"

namespace {

const char kIdle[] = ":IDLE\n@VSYNC\n@GO IDLE\n";

kit::Image solid(int w, int h, uint32_t color) {
    kit::Image image = kit::makeImage(w, h);
    std::fill(image.pixels.begin(), image.pixels.end(), color);
    return image;
}

// Clicks are in window pixels: the windowed mode's menu bar (22 pixels) lies
// above the game area, so a game position y is clicked at y + 22.
struct Played {
    harness::GameRun run;
    std::vector<kit::Image> shots;
    uint32_t at(size_t shot, int x, int y) const {
        return shots[shot].pixels[size_t(y) * shots[shot].width + x] & 0xFFFFFF;
    }
    int V(int i) const { return run.state["banks"]["V"][i].get<int>(); }
    int S(int i) const { return run.state["banks"]["S"][i].get<int>(); }
    bool pending(const std::string& name) const {
        for (const auto& p : run.state["pendingHandlers"])
            if (p == name) return true;
        return false;
    }
};

// Runs a built game, taking a screenshot at each of the frames.
Played playBuilt(const std::string& game, int frames, const std::string& input, const std::vector<int>& shots = {}) {
    std::string args;
    for (int f : shots) args += " --screenshot " + std::to_string(f) + ":" + game + "/shot" + std::to_string(f) + ".png";
    Played r;
    r.run = harness::runGame(game, frames, input, args);
    for (int f : shots) {
        kit::Image image;
        EXPECT_TRUE(kit::readPngFile(game + "/shot" + std::to_string(f) + ".png", image)) << r.run.output;
        r.shots.push_back(image);
    }
    return r;
}

Played play(const harness::GameSources& sources, int frames, const std::string& input = "",
         const std::vector<int>& shots = {}) {
    testing_support::TempDir dir;
    EXPECT_EQ(harness::buildGame(dir.path.string(), sources), "");
    return playBuilt(dir.path.string(), frames, input, shots);
}

harness::GameSources game(const std::string& start) {
    harness::GameSources sources;   // 800 x 600
    // Effects off (G62): these runs look at the choices, not at the screen
    // transition that shows them, which would take the first clicks.
    sources.scripts["_start"] = "!G62=1\n" + start + kIdle;
    return sources;
}

// Plates of 500 x 40 (no "sys_sel") with the gap 20, centred on y 300 and x 400.
TEST(ChoiceRun, FalseConditionHidesAnOptionAndTheSecondPlateRunsTheThirdBody) {
    auto sources = game("@SELECT\n{\n<Alpha\n!V10=1\n<(V1==1)Beta\n!V10=2\n<Gamma\n!V10=3\n}\n!V11=V10+100\n");
    Played r = play(sources, 6, "2 move 160 332\n3 click 160 332\n", {2});
    ASSERT_EQ(r.run.status, 0) << r.run.output;
    EXPECT_EQ(r.V(10), 3);
    EXPECT_EQ(r.V(11), 103);
    EXPECT_EQ(r.run.state["gameMode"], 1);
    // Two plates: rows 240..279 and 300..339, columns 150..649.
    for (int y : {240, 279, 300, 339}) EXPECT_NE(r.at(0, 152, y), 0u) << "row " << y;
    for (int y : {239, 280, 299, 340}) EXPECT_EQ(r.at(0, 152, y), 0u) << "row " << y;
    EXPECT_EQ(r.at(0, 149, 250), 0u);
    EXPECT_NE(r.at(0, 150, 250), 0u);
    EXPECT_EQ(r.at(0, 152, 350), 0u);   // no third plate
}

// G60 puts the pointer on the first plate (rows 240..279, columns 150..649), so
// Enter, a left click where the pointer is, takes the first option; without it
// the pointer stays at the top left corner, over no plate.
TEST(ChoiceRun, PointerToChoicePutsThePointerOnTheFirstPlate) {
    const std::string block = "@SELECT\n{\n<Alpha\n!V10=1\n<Beta\n!V10=2\n}\n";
    struct Case {
        std::string source;
        int option;   // V10: the body that ran, 0 none
        int gameMode;
    };
    const Case cases[] = {{"!G60=1\n" + block, 1, 1}, {block, 0, 2}};
    for (const Case& c : cases) {
        Played r = play(game(c.source), 5, "3 key enter\n");
        ASSERT_EQ(r.run.status, 0) << r.run.output;
        EXPECT_EQ(r.V(10), c.option) << c.source;
        EXPECT_EQ(r.run.state["gameMode"], c.gameMode) << c.source;
    }
}

TEST(ChoiceRun, RightClickBelongsToTheCancelOptionOrElseToTheSystemMenu) {
    const char* withCancel = "@SELECT\n{\n<Yes\n!V10=1\n<cancel\n!V10=9\n}\n";
    Played r = play(game(withCancel), 5, "2 rclick 10 40\n", {1});
    EXPECT_EQ(r.V(10), 9);
    EXPECT_EQ(r.run.state["gameMode"], 1);
    EXPECT_FALSE(r.pending("systemMenuPress"));
    EXPECT_NE(r.at(0, 152, 270), 0u);   // one plate only: rows 270..309
    EXPECT_NE(r.at(0, 152, 309), 0u);
    EXPECT_EQ(r.at(0, 152, 269), 0u);
    EXPECT_EQ(r.at(0, 152, 310), 0u);
    // In a game (S1 = 1) the right button opens the pop-up over the choice.
    Played without = play(game("!S1=1\n@SELECT\n{\n<Yes\n!V10=1\n<No\n!V10=2\n}\n"), 5, "2 rclick 10 40\n", {3});
    EXPECT_EQ(without.V(10), 0);
    EXPECT_EQ(without.run.state["gameMode"], 2);
    EXPECT_EQ(without.at(0, 85, 25), 0xC0C0C0u);   // the system menu's pop-up at the pointer
    Played escape = play(game(withCancel), 5, "2 key escape\n");   // Escape is a right click
    EXPECT_EQ(escape.V(10), 9);
}

TEST(ChoiceRun, PresetsSwitchesAndComputedJumpsTakeTheirOptionWithoutAScreen) {
    const std::string abc = "{\n<A\n!V10=1\n<B\n!V10=2\n<C\n!V10=3\n}\n!V11=1\n";
    const std::string conditions = "{\n<(V1==1)A\n!V10=1\n<(V1==0)B\n!V10=2\n<C\n!V10=3\n}\n!V11=1\n";
    struct Case {
        std::string source;
        int option;        // V10: the body that ran, 0 none
        bool reported;     // a preset outside the options is reported
    };
    const Case cases[] = {
        {"!V5=2\n@SELECT V5\n" + abc, 2, false},
        {"!V5=0\n@CJMP V5\n" + abc, 1, false},
        {"@CJMP\n" + abc, 1, false},   // S6 is 0 with the default names
        {"!S6=1\n@CJMP\n" + abc, 2, false},   // and not 0 once a name was changed
        {"@SWITCH\n" + conditions, 2, false},
        {"!V1=5\n@SWITCH\n{\n<(V1==1)A\n!V10=1\n<(V1==2)B\n!V10=2\n}\n!V11=1\n", 0, false},
        {"!V5=-1\n@CJMP V5\n" + abc, 0, true},
        {"!V5=7\n@SELECT V5\n" + abc, 0, true},
    };
    for (const Case& c : cases) {
        Played r = play(game(c.source), 3);
        EXPECT_EQ(r.V(10), c.option) << c.source;
        EXPECT_EQ(r.V(11), 1) << c.source;   // the scenario went on after the block
        EXPECT_EQ(r.run.state["gameMode"], 1) << c.source;
        EXPECT_EQ(r.S(801), 0) << c.source;   // the block's "}" lowered the depth again
        EXPECT_EQ(harness::errorTexts(r.run).size(), c.reported ? 1u : 0u) << c.source;
    }
}

TEST(ChoiceRun, OptionBodyEndsAtTheNextOptionAndBreakLeavesTheBlock) {
    Played r = play(game("!V5=1\n@SELECT V5\n{\n<A\n!V10=1\n<B\n!V10=2\n}\n!V11=1\n"
                      "!V5=2\n@SELECT V5\n{\n<A\n!V12=1\n<B\n@BREAK\n!V12=2\n<C\n!V12=3\n}\n!V13=1\n"),
                 3);
    EXPECT_EQ(r.V(10), 1);
    EXPECT_EQ(r.V(11), 1);
    EXPECT_EQ(r.V(12), 0);
    EXPECT_EQ(r.V(13), 1);
    EXPECT_EQ(r.S(801), 0);
}

harness::GameSources mapGame(const std::string& mapLines) {
    auto sources = game("@CLICKMAP ROOM\n{\n<A\n!V10=1\n<B\n!V10=2\n}\n!V11=1\n");
    sources.scripts["_MAP"] = "#RULE\n#RULE_MAP_OLD\n:OTHER\nTYPE:0\n:ROOM\nTYPE:0\nGRA:MAPBASE,MAPHOVER\n" + mapLines;
    sources.pictures["MAPBASE"] = solid(800, 600, kit::bgra(0, 0, 200));
    sources.pictures["MAPHOVER"] = solid(800, 600, kit::bgra(250, 250, 0));
    return sources;
}

TEST(ChoiceRun, ClickMapHoverFadesOutAndAClickChoosesTheArea) {
    auto sources = mapGame("0,100,100,200,150\n*,300,100,400,150\n");
    Played r = play(sources, 9, "2 move 350 142\n4 move 10 32\n7 click 150 142\n", {1, 3, 5});
    ASSERT_EQ(r.run.status, 0) << r.run.output;
    EXPECT_EQ(r.at(0, 350, 120), 0x0000C8u);   // the base picture
    EXPECT_EQ(r.at(1, 350, 120), 0xFAFA00u);   // hovered: the hover picture's piece
    EXPECT_EQ(r.at(1, 299, 120), 0x0000C8u);
    EXPECT_EQ(r.at(1, 150, 120), 0x0000C8u);
    uint32_t fading = r.at(2, 350, 120);       // two frames after leaving: level 15 of 16
    EXPECT_NEAR(int(fading >> 16), 235, 3);
    EXPECT_NEAR(int(fading & 0xFF), 12, 3);
    EXPECT_EQ(r.V(10), 1);
    EXPECT_EQ(r.V(11), 1);
    EXPECT_EQ(r.run.state["gameMode"], 1);
}

TEST(ChoiceRun, ClickMapObjectsFollowTheirConditionsAndAMissingMapIsPassedOver) {
    auto sources = mapGame("OBJ:V1==1,DOT,10,10\nOBJ:V1==0,DOT,20,10\n0,100,100,200,150\n0,300,100,400,150\n");
    sources.pictures["DOT"] = solid(4, 4, kit::bgra(255, 255, 255));
    Played r = play(sources, 3, "", {1});
    EXPECT_EQ(r.at(0, 11, 11), 0x0000C8u);   // the object whose condition fails is not there
    EXPECT_GT(r.at(0, 21, 11) >> 16, 0xF0u);  // the other one is
    auto missing = game("@CLICKMAP NOWHERE\n{\n<A\n!V10=1\n}\n!V11=1\n");
    missing.scripts["_MAP"] = "#RULE\n#RULE_MAP_OLD\n:ROOM\n";
    Played m = play(missing, 3);
    EXPECT_EQ(m.V(10), 0);
    EXPECT_EQ(m.V(11), 1);
    auto errors = harness::errorTexts(m.run);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("CMAP NOWHEREがない"), std::string::npos) << errors[0];
}

// The automatic save is made when the choice opens; its first option loads
// it back: the choice is shown again exactly as before, and the scene with it.
TEST(ChoiceRun, SaveMadeDuringAChoiceRunsTheChoiceAgainAfterLoading) {
    testing_support::TempDir dir;
    std::string g = dir.path.string();
    harness::GameSources sources = game("!S1=1\n@BG ROOMBG,0\n@SPR RED,GREEN,0\n@OBJ_SET 0,OBJ,100,450\n!V20=V20+1\n"
                                        "@SELECT\n{\n<Load\n@LOAD 11\n<Other\n!V10=2\n}\n");
    sources.config += "autoSavePage = 2\nthumbWidth = 80\nthumbHeight = 60\n";
    sources.pictures["ROOMBG"] = solid(800, 600, kit::bgra(10, 20, 30));
    sources.pictures["RED"] = solid(200, 300, kit::bgra(200, 0, 0));
    sources.pictures["GREEN"] = solid(200, 300, kit::bgra(0, 200, 0));
    sources.pictures["OBJ"] = solid(40, 40, kit::bgra(100, 0, 100));
    ASSERT_EQ(harness::buildGame(g, sources), "");
    Played before = playBuilt(g, 3, "");   // the choice as it first appears
    Played r = playBuilt(g, 8, "3 click 160 272\n", {2, 6});
    ASSERT_EQ(r.run.status, 0) << r.run.output;
    EXPECT_TRUE(harness::errorTexts(r.run).empty()) << r.run.state["errors"].dump();
    EXPECT_EQ(std::filesystem::file_size(g + "/save/save11.sav"), 80u * 60 * 4 + 100018);
    EXPECT_EQ(r.run.state["gameMode"], 2);   // the choice again
    EXPECT_EQ(r.V(20), 1);                   // the scene before the choice is not run again
    EXPECT_EQ(r.S(801), 1);
    // The second run's automatic save moved the first one to slot 12; after its load there is none.
    EXPECT_TRUE(std::filesystem::exists(g + "/save/save12.sav"));
    EXPECT_FALSE(std::filesystem::exists(g + "/save/save13.sav"));
    EXPECT_EQ(r.run.state["banks"]["V"], before.run.state["banks"]["V"]);
    EXPECT_EQ(r.run.state["script"], before.run.state["script"]);
    for (int i : {801, 802, 807, 808, 200, 201, 202, 203}) EXPECT_EQ(r.S(i), before.S(i)) << "S" << i;
    ASSERT_EQ(r.shots.size(), 2u);
    EXPECT_TRUE(r.shots[0].pixels == r.shots[1].pixels);
    EXPECT_EQ(r.at(1, 5, 5), 0x0A141Eu);   // the background
    EXPECT_EQ(r.at(1, 110, 460), 0x640064u);   // the object
}

// A page with a speaker, a face and two lines is quick saved through the quick
// save button; the next page is read; the quick load button brings the first
// page back fully shown, with its name plate and face: state and screen as
// they were at the save.
TEST(ChoiceRun, QuickButtonsSaveAndLoadThePageWithItsSpeakerAndFace) {
    testing_support::TempDir dir;
    std::string g = dir.path.string();
    harness::GameSources sources = game("!S1=1\n@BG ROOMBG,0\n@WIN_OPEN 0\n@FACE FACE1,0\n>ミナ\n一行目の言葉\n"
                                        "二行目の言葉\n\\\n!V1=1\n@FACE\n>ユウ\n別のページ\n\\\n!V2=1\n");
    // The window at (20, 440); quick save and quick load buttons of 40 x 20 at
    // (600, 120) and (660, 120) inside it.
    sources.config += "message_font_size = 16\ntext_mode = 1\n"
                      "message_window_geometry = 20,30,20,3,760,150,20,440,700,110,30,20\n"
                      "window_positions = 0,0,16,-24,180,34,18,4\nconfig_defaults_1544 = 255,0,0,0,0,0\n"
                      "quick_button_positions = 0,0,0,0,0,0,0,0,600,120,660,120,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"
                      "quickSavePage = 2\nthumbWidth = 80\nthumbHeight = 60\n";
    sources.pictures["ROOMBG"] = solid(800, 600, kit::bgra(10, 20, 30));
    sources.pictures["SYS_TW"] = solid(760, 150, kit::bgra(40, 40, 90));
    sources.pictures["FACE1"] = solid(60, 80, kit::bgra(220, 180, 40));
    sources.pictures["SYS_QB05A"] = solid(40, 20, kit::bgra(0, 160, 0));
    sources.pictures["SYS_QB06A"] = solid(40, 20, kit::bgra(160, 0, 0));
    ASSERT_EQ(harness::buildGame(g, sources), "");
    Played before = playBuilt(g, 30, "", {29});   // the page fully revealed
    ASSERT_EQ(before.run.status, 0) << before.run.output;
    const auto& page = before.run.state["messageWindow"];
    ASSERT_EQ(page["lines"].size(), 2u) << page.dump();
    ASSERT_EQ(page["speaker"], "ミナ");
    ASSERT_EQ(page["face"], "FACE1");
    ASSERT_GT(page["glyphs"].get<int>(), 0);
    ASSERT_EQ(page["textTyping"], 0);

    const std::string clicks = "29 move 630 592\n30 click 630 592\n34 click 400 322\n"
                               "38 move 690 592\n39 click 690 592\n";
    Played r = playBuilt(g, 80, clicks, {37, 79});
    ASSERT_EQ(r.run.status, 0) << r.run.output;
    EXPECT_TRUE(harness::errorTexts(r.run).empty()) << r.run.state["errors"].dump();
    EXPECT_FALSE(r.pending("quickSave"));
    EXPECT_FALSE(r.pending("quickLoad"));
    EXPECT_EQ(std::filesystem::file_size(g + "/save/save11.sav"), 80u * 60 * 4 + 100018);
    // The second page was on screen before the load.
    EXPECT_FALSE(r.shots[0].pixels == before.shots[0].pixels);
    EXPECT_EQ(r.V(1), 0);   // back before the page's click
    for (const char* key : {"lines", "glyphs", "speaker", "namePlate", "face", "faceShown", "faceX", "faceY"})
        EXPECT_EQ(r.run.state["messageWindow"][key], page[key]) << key;
    EXPECT_EQ(r.run.state["messageWindow"]["textTyping"], 0);
    EXPECT_EQ(r.run.state["banks"]["V"], before.run.state["banks"]["V"]);
    EXPECT_EQ(r.run.state["script"], before.run.state["script"]);
    for (int i : {14, 802, 803}) EXPECT_EQ(r.S(i), before.S(i)) << "S" << i;
    EXPECT_TRUE(r.shots[1].pixels == before.shots[0].pixels);   // the screen as at the save
    // The page can be read on from there.
    Played on = playBuilt(g, 85, clicks + "80 click 400 322\n");
    EXPECT_EQ(on.V(1), 1);
}

TEST(ChoiceRun, SlotFileCutShortIsRefusedAndTheGameGoesOn) {
    testing_support::TempDir dir;
    std::string g = dir.path.string();
    ASSERT_EQ(harness::buildGame(g, game("@LOAD 5\n!V1=1\n")), "");
    std::filesystem::create_directories(g + "/save");
    harness::writeFile(g + "/save/save05.sav", std::string(1000, 'x'));
    Played r = playBuilt(g, 3, "");
    EXPECT_EQ(r.run.status, 0);
    EXPECT_EQ(r.V(1), 1);
    EXPECT_EQ(r.run.state["gameMode"], 1);
    auto errors = harness::errorTexts(r.run);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("save05.savは読み込めない"), std::string::npos) << errors[0];
    EXPECT_EQ(std::filesystem::file_size(g + "/save/save05.sav"), 1000u);   // left as it was
}

}  // namespace
