// The character viewer as a player meets it: stepping characters, bodies,
// faces and backgrounds with the row arrows, a character whose flag is clear,
// a fixed background row, axis mode's three positions, scroll mode's zones
// and wheel, and the message window fed from the player's "メッセージ.txt",
// read again when it is saved anew while the viewer shows it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "screen_run_support.h"

namespace {

using screen_run::at;
using screen_run::click;
using screen_run::solid;

// Each sample point is judged by colour alone, so the pictures that could stand at the same spot
// need different colours. Some are reused where they can't be confused: kArrow also fills the
// message button and the lit axis buttons.
const uint32_t kRoom = kit::bgra(120, 40, 40), kSky = kit::bgra(40, 60, 160), kBodyA = kit::bgra(230, 200, 160),
               kBodyC = kit::bgra(160, 230, 160), kFaceX = kit::bgra(20, 180, 20), kFaceY = kit::bgra(200, 20, 200),
               kArrow = kit::bgra(250, 250, 0), kPlate = kit::bgra(30, 30, 30), kTall = kit::bgra(0, 200, 200),
               kTallTop = kit::bgra(255, 255, 255), kWindow = kit::bgra(10, 10, 80), kQuestion = kit::bgra(90, 90, 90);

// A sprite name is prefix, body number and face letter, so #AA1Y is PREFIX:AA with BODY 1 and FACE
// Y. There is no BB block, so い has no sprite to fall back on. The face offset 60,40 centres an 80
// wide face on a 200 wide body (60 + 80 + 60).
const char kSprites[] =
    "#RULE\n#RULE_SPR\n{\nPREFIX:AA\nBODY:1,AB1\nFACE:X,AFX,60,40\nFACE:Y,AFY,60,40\n}\n"
    "{\nPREFIX:CC\nBODY:1,CB1\nFACE:X,AFX,60,40\n}\n";

// Characters あ (three bodies, only the first drawn), い (E30, never set) and
// う; viewer 1 single mode, 2 with the background row fixed, 3 axis mode, 4
// scroll mode.
const std::string kRows = "SEL_Y:100,50\nSEL_X:500,540,740,40\nCHR_TXT_OFS:4\nTEXTWIN:700,20,760,60\nEXIT:700,540,780,580\n";
// One block for each character, in the order of the CHARA list, so the block with the condition
// belongs to い. Bodies 2 and 3 of あ are listed here but have no BODY line in kSprites.
const std::string kSets = "{\nBODY:一,1,二,2,三,3\nFACE:笑,X,怒,Y\n}\n{\nCONDITION:30\n}\n{\nBODY:一,1\nFACE:笑,X\n}\n";
// SET gives the number of blocks that follow its viewer: 3 before kSets, 1 before the single empty
// block of viewer 4. Adding a character means changing CHARA, kSets and SET together.
const std::string kView = "#RULE\n#RULE_VIEWER\n:VIEW_0\n{\n}\n"
                          ":VIEW_1\n{\nTYPE:4\nGRA:部屋,BGA,空,BGB\nCHARA:あ,#AA,い,#BB,う,#CC\n" + kRows + "SET:3\n}\n" + kSets +
                          ":VIEW_2\n{\nTYPE:4\nGRA:部屋,BGA,空,BGB\nCHARA:あ,#AA,い,#BB,う,#CC\nCHR_FIX:0,0,0,1\n" + kRows +
                          "SET:3\n}\n" + kSets +
                          ":VIEW_3\n{\nTYPE:4\nGRA:部屋,BGA\nAXIS_BTN:100,300,500,520,80,40\nCHR_DARK:0,0,0,128\n"
                          "CHARA:あ,#AA,い,#BB,う,#CC\n" + kRows + "SET:3\n}\n" + kSets +
                          ":VIEW_4\n{\nTYPE:4\nGRA:部屋,BGA\nSCROLL:1\nCHARA:高,TALL\n" + kRows + "SET:1\n}\n{\n}\n";

// With questionPicture, the game has a picture named "？？？" for characters
// not met yet.
harness::GameSources viewerGame(int viewer, bool questionPicture = false) {
    harness::GameSources s;
    s.config = "screen_size_preset = 1\nmessage_font_size = 16\n"
               "message_window_geometry = 20,30,20,3,760,150,20,440,700,110,30,20\n"
               "window_positions = 0,0,16,-24,180,34,18,-2\nconfig_defaults_1544 = 255,0,0,0,0,0\n";
    // The idle loop after the viewer command gives the script something to run once the viewer is
    // left.
    s.scripts["_start"] = "@VIEWER " + std::to_string(viewer) + "\n!V1=1\n:IDLE\n@VSYNC\n@GO IDLE\n";
    s.scripts["_view"] = kView;
    s.scripts["_sprset"] = kSprites;
    s.pictures["BGA"] = solid(800, 600, kRoom);
    s.pictures["BGB"] = solid(800, 600, kSky);
    s.pictures["AB1"] = solid(200, 400, kBodyA);
    s.pictures["CB1"] = solid(200, 400, kBodyC);
    s.pictures["AFX"] = solid(80, 60, kFaceX);
    s.pictures["AFY"] = solid(80, 60, kFaceY);
    kit::Image tall = solid(200, 1200, kTall);
    // The first 200 * 50 pixels are the top 50 rows, as the picture is 200 wide. The band lets the
    // scroll test tell the sprite's top from the rest.
    std::fill(tall.pixels.begin(), tall.pixels.begin() + 200 * 50, kTallTop);   // its top band
    s.pictures["TALL"] = tall;
    // Without this picture an unknown character leaves the old sprite in place, which the first
    // test relies on, so it is added on request only.
    if (questionPicture) s.pictures["？？？"] = solid(200, 400, kQuestion);
    s.pictures["CHARVIEW_LEFT"] = s.pictures["CHARVIEW_RIGHT"] = solid(40, 30, kArrow);
    s.pictures["CHARVIEW_ITEM"] = solid(200, 30, kPlate);
    // The size matches the TEXTWIN corners 700,20 and 760,60, so the tests switch the message
    // window on with a click at 720, 30.
    s.pictures["CHARVIEW_TEXT"] = solid(60, 40, kArrow);
    s.pictures["CHARVIEW_TEXT_ON"] = s.pictures["CHARVIEW_TEXT_ONM"] = solid(60, 40, kFaceX);
    s.pictures["CHARVIEW_TW"] = solid(760, 170, kWindow);
    // The 80 x 40 size repeats the last two numbers of AXIS_BTN, whose first three are the
    // buttons' left edges and whose fourth is their top.
    for (const char* k : {"L", "C", "R"}) {
        s.pictures[std::string("CHARVIEW_AX_") + k] = solid(80, 40, kPlate);
        s.pictures[std::string("CHARVIEW_AX_") + k + "_ON"] = solid(80, 40, kArrow);
    }
    return s;
}

// A test plays the same game several times. Each play starts again at frame 0 and replays its
// input, while files written into the game's folder stay there between plays.
struct Game : screen_run::Game {
    explicit Game(int viewer, bool questionPicture = false)
        : screen_run::Game(viewerGame(viewer, questionPicture), "VIEWER_SHOTS") {}
};

// The right arrow of row k (0 character, 1 body, 2 face, 3 background).
std::string stepRow(int frame, int row) { return click(frame, 760, 110 + 50 * row); }

// The reference points into run.state, so it must not be kept once the run is assigned again. The
// const operator[] does not create missing keys: both must be present in the state.
const nlohmann::json& viewer(const harness::GameRun& run) { return run.state["viewer"]["characters"]; }
// Single mode gives one name, axis mode three, with an empty string for a position that shows
// nobody.
std::vector<std::string> sprites(const harness::GameRun& run) { return viewer(run)["sprites"].get<std::vector<std::string>>(); }

std::vector<std::string> viewerErrors(const harness::GameRun& run) { return screen_run::errorsButMusic(run); }

TEST(CharacterViewerRun, RowsStepFacesBodiesCharactersAndBackgrounds) {
    Game game(1);
    // 30 the next face; 50 the next body (bodies 2 and 3 have no sprite);
    // 70 the next character (い, unknown, not shown); 90 the next (う); 110 the next background.
    std::string input = stepRow(30, 2) + stepRow(50, 1) + stepRow(70, 0) + stepRow(90, 0) + stepRow(110, 3);
    std::vector<kit::Image> shots;
    // The input is cut where the click of frame 50 begins, which depends on click() starting its
    // text with "<frame> move". If the text were not found, find() would return npos and the whole
    // input would be kept. Shot 44 is the last of the 45 frames.
    harness::GameRun run = game.play(45, input.substr(0, input.find("50 move")), {44}, &shots);
    // An assertion, not an expectation: the const lookups in the helpers need an object to read
    // from.
    ASSERT_TRUE(run.state.is_object()) << run.output;
    EXPECT_EQ(run.state["gameMode"], 5);
    EXPECT_EQ(sprites(run), std::vector<std::string>{"#AA1Y"});
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(at(shots[0], 5, 5), kRoom) << "the first background";
    EXPECT_EQ(at(shots[0], 520, 110), kArrow) << "the face row's arrows, with two faces";
    // Row k starts at y 100 + 50 * k and the left arrow covers x 500 to 539, so this point lies in
    // row 1, y 150 to 179.
    EXPECT_EQ(at(shots[0], 520, 160), kArrow) << "and the body row's, with three bodies";
    EXPECT_EQ(at(shots[0], 400, 280), kFaceY) << "the second face on the body";

    run = game.play(65, input.substr(0, input.find("70 move")));
    // A position is three indices from 0: character, body, face. The step passes bodies 2 and 3
    // and wraps round to body 0, while the second face stays chosen.
    EXPECT_EQ(viewer(run)["positions"][0], nlohmann::json::array({0, 0, 1})) << "stepping the body came back to the first";
    EXPECT_EQ(sprites(run), std::vector<std::string>{"#AA1Y"});
    run = game.play(85, input.substr(0, input.find("90 move")));
    EXPECT_EQ(viewer(run)["positions"][0][0], 1) << "the index moved";
    EXPECT_EQ(sprites(run), std::vector<std::string>{"#AA1Y"}) << "the unknown character's sprite does not exist";
    shots.clear();
    run = game.play(130, input, {129}, &shots);
    // Character う has a single face, so the face index 1 chosen for あ could not be kept.
    EXPECT_EQ(viewer(run)["positions"][0], nlohmann::json::array({2, 0, 0}));
    EXPECT_EQ(sprites(run), std::vector<std::string>{"#CC1X"});
    EXPECT_EQ(viewer(run)["background"], 1);
    // GRA holds pairs of label and picture; the state reports the picture's name, not the label 空.
    EXPECT_EQ(viewer(run)["backgroundName"], "BGB");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(at(shots[0], 5, 5), kSky);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(viewerErrors(run).empty()) << viewerErrors(run).front();
}

TEST(CharacterViewerRun, ACharacterNotMetYetShowsTheQuestionMarkPictureWhenTheGameHasOne) {
    Game game(1, true);
    std::vector<kit::Image> shots;
    harness::GameRun run = game.play(60, stepRow(30, 0), {59}, &shots);
    EXPECT_EQ(viewer(run)["positions"][0][0], 1);
    EXPECT_EQ(sprites(run), std::vector<std::string>{"？？？"});
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(at(shots[0], 400, 400), kQuestion) << "the question-mark picture stands where the character would";
    EXPECT_EQ(at(shots[0], 520, 160), kRoom) << "no body row arrows: nothing to step";
    EXPECT_TRUE(viewerErrors(run).empty()) << viewerErrors(run).front();
}

TEST(CharacterViewerRun, AFixedBackgroundRowIsNeitherDrawnNorClickable) {
    Game game(2);
    std::vector<kit::Image> shots;
    // The click falls where row 3's right arrow would be, at 760, 260.
    harness::GameRun run = game.play(60, stepRow(30, 3), {59}, &shots);
    EXPECT_EQ(viewer(run)["background"], 0);
    EXPECT_EQ(viewer(run)["backgroundName"], "BGA");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(at(shots[0], 520, 260), kRoom) << "row 3 has no arrow";
    EXPECT_EQ(at(shots[0], 600, 252), kRoom) << "nor its plate";
    // The same point within row 0 does show a plate, so the empty row 3 is not just a badly chosen
    // sample point.
    EXPECT_EQ(at(shots[0], 600, 102), kPlate) << "row 0 has its plate";
}

TEST(CharacterViewerRun, AxisModeFillsTheChosenPositionOnly) {
    Game game(3);
    // 30 position button 1; 50 its next character (from "なし" to あ); 70 the next (い, unknown).
    std::string input = click(30, 120, 530) + stepRow(50, 0) + stepRow(70, 0);
    harness::GameRun run = game.play(45, input.substr(0, input.find("50 move")));
    // Selection 1 is the leftmost button, x 100 to 179. Its character is kept in positions[1] but
    // appears first in the sprite list, so the two indices differ.
    EXPECT_EQ(viewer(run)["axisSelection"], 1);
    EXPECT_EQ(sprites(run), (std::vector<std::string>{"", "#AA1X", ""})) << "positions 1 and 3 hold nobody";
    run = game.play(65, input.substr(0, input.find("70 move")));
    EXPECT_EQ(sprites(run), (std::vector<std::string>{"#AA1X", "#AA1X", ""}));
    run = game.play(90, input);
    EXPECT_EQ(viewer(run)["positions"][1][0], 1);
    // Unlike single mode, where the previous sprite stays, the position is emptied here.
    EXPECT_EQ(sprites(run), (std::vector<std::string>{"", "#AA1X", ""})) << "an unknown character's position stays empty";
    EXPECT_TRUE(viewerErrors(run).empty()) << viewerErrors(run).front();
}

TEST(CharacterViewerRun, ScrollModeZonesAndWheel) {
    Game game(4);
    // 30 the bottom zone; 50 the wheel forward; 70 the top zone.
    std::string input = click(30, 300, 560) + "50 wheel 1\n" + click(70, 300, 40);
    std::vector<kit::Image> shots;
    harness::GameRun run = game.play(45, input.substr(0, input.find("50 wheel")), {44}, &shots);
    EXPECT_EQ(viewer(run)["spriteHeight"], 1200);
    // The lowest offset is the screen height less the sprite's, 600 - 1200 = -600; the highest is
    // 0.
    EXPECT_EQ(viewer(run)["scrollOffset"], -600) << "the sprite's bottom";
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(at(shots[0], 400, 10), kTall);
    run = game.play(60, input.substr(0, input.find("70 move")));
    // One wheel step forward adds 100 to the offset, from -600 to -500.
    EXPECT_EQ(viewer(run)["scrollOffset"], -500);
    shots.clear();
    run = game.play(90, input, {89}, &shots);
    EXPECT_EQ(viewer(run)["scrollOffset"], 0) << "the sprite's top";
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(at(shots[0], 400, 10), kTallTop);
    // At offset 0 the band covers y 0 to 49, so y 60 is already below it.
    EXPECT_EQ(at(shots[0], 400, 60), kTall);
    EXPECT_TRUE(viewerErrors(run).empty()) << viewerErrors(run).front();
}

// Takes game coordinates and adds the menu bar's height, as input is given in window pixels.
// Separate move, press and release lines let a test hold the button down over several frames.
std::string pointer(int frame, const char* verb, int x, int y) {
    return std::to_string(frame) + " " + verb + " " + std::to_string(x) + " " + std::to_string(y + screen_run::kBar) + "\n";
}

TEST(CharacterViewerRun, ScrollModeDragsOnlyPastFivePixels) {
    Game game(4);
    // Pressed in the middle zone at 300; 5 pixels do not drag, 6 do; after
    // the release the pointer moves freely.
    std::string input = pointer(30, "move", 300, 300) + pointer(31, "press", 300, 300) + pointer(35, "move", 300, 305);
    harness::GameRun run = game.play(40, input);
    EXPECT_EQ(viewer(run)["scrollOffset"], 0) << "five pixels are not a drag yet";
    input += pointer(40, "move", 300, 306);
    // The offset comes from the pointer's height on the screen, not from the distance dragged, so
    // passing the threshold makes it jump: 294 * 1000 / 600 = 490, and 490 * -600 / 1000 = -294.
    run = game.play(45, input);
    // ((600 - 306) * 1000 / 600) * (600 - 1200) / 1000
    EXPECT_EQ(viewer(run)["scrollOffset"], -294);
    input += pointer(45, "move", 300, 600);
    run = game.play(50, input);
    EXPECT_EQ(viewer(run)["scrollOffset"], 0) << "the pointer at the bottom shows the sprite's top";
    input += pointer(50, "move", 300, 0);
    std::vector<kit::Image> shots;
    run = game.play(55, input, {54}, &shots);
    EXPECT_EQ(viewer(run)["scrollOffset"], -600) << "and at the top its bottom";
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(at(shots[0], 400, 10), kTall);
    // Were the drag still active, y 300 would give 300 * 1000 / 600 = 500 and so an offset of
    // -300.
    input += pointer(55, "release", 300, 0) + pointer(60, "move", 300, 300);
    run = game.play(65, input);
    EXPECT_EQ(viewer(run)["scrollOffset"], -600) << "released: the sprite stays";
    EXPECT_TRUE(viewerErrors(run).empty()) << viewerErrors(run).front();
}

TEST(CharacterViewerRun, TheMessageWindowFollowsThePlayersFile) {
    Game game(1);
    const std::string file = game.path + "/メッセージ.txt";
    // Missing: the explanation; the window is switched on at 30.
    harness::GameRun run = game.play(40, click(30, 720, 30));
    EXPECT_EQ(viewer(run)["messageOn"], true);
    EXPECT_EQ(viewer(run)["messageLines"], nlohmann::json::array({"インストールフォルダに以下のファイルを作成すると",
                                                                  "『メッセージ．ＴＸＴ 』（拡張子は半角）",
                                                                  "その内容が表示されます。"}));
    // Present at opening, then saved anew once frame 60 was shown.
    harness::writeFile(file, "ユウ\nこんにちは[wait]\n");
    // play() holds this thread until the run ends, so the second save has to come from another
    // one. It waits for the picture of frame 60, which must not exist beforehand or the file would
    // be replaced too early. After 6000 waits of 5 ms, about 30 seconds, it writes anyway, so
    // join() cannot hang.
    std::thread writer([&] {
        for (int i = 0; i < 6000 && !std::filesystem::exists(game.shotPath(60)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        harness::writeFile(file, "ミナ\nまたね\nじゃあね\n");
    });
    std::vector<kit::Image> shots;
    run = game.play(400, click(30, 720, 30), {60, 399}, &shots);
    writer.join();
    // The file's first line is the speaker's name, ミナ, and is not among the message lines.
    EXPECT_EQ(viewer(run)["messageLines"], nlohmann::json::array({"またね", "じゃあね"})) << "the new words replaced the old";
    EXPECT_EQ(run.state["messageWindow"]["lines"], nlohmann::json::array({"またね", "じゃあね"}))
        << "the window holds the new lines only";
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_NE(shots[0].pixels, shots[1].pixels) << "the name and text on the screen changed";
    // With the window's top at y 440, this is its row 150, just past the 150 rows of the
    // configured geometry but inside the 170 of CHARVIEW_TW.
    EXPECT_EQ(at(shots[1], 30, 590), kWindow) << "the viewer's own window picture";
    // The tag in the first file was shown as text: the player's file is never obeyed.
    harness::writeFile(file, "ユウ\nこんにちは[wait]\n");
    run = game.play(40, click(30, 720, 30));
    // The half-width brackets come back as full-width ones, so the text no longer has the form of
    // a tag.
    EXPECT_EQ(viewer(run)["messageLines"], nlohmann::json::array({"こんにちは［wait］"}));
    EXPECT_TRUE(viewerErrors(run).empty()) << viewerErrors(run).front();
}

}  // namespace
