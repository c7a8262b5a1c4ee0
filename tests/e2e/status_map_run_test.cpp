// The status and map screens of MAP as a player meets them on a 1280 x 720
// game: the third training offered or not, a training's blink and raised
// level, the map's hotspots, pages and buttons, and bad map definitions.
#include <gtest/gtest.h>

#include "game_harness.h"
#include "kit/png_io.h"

namespace {

// Pictures composited into a screen's base lose a little to the ">> 8" of the
// engine's alpha composite: colours match within a few steps per channel.
bool sameColour(uint32_t actual, uint32_t expected) {
    // The shifts visit the three low bytes, so the top byte is never compared. 0x202020 against
    // 0x232020 differs by 3 and passes; against 0x242020 it differs by 4 and fails.
    for (int shift : {0, 8, 16})
        if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 3) return false;
    return true;
}
// EXPECT_PRED2 prints both colours when they differ and still accepts text streamed after it with
// <<.
#define EXPECT_COLOUR(actual, expected) EXPECT_PRED2(sameColour, actual, expected)

constexpr int kBar = 22;   // the menu bar above the game area: a game position y is clicked at y + 22

// The colour is written as it stands, so it must already be in the picture's pixel format. The
// game builders convert their 0xRRGGBB constants first.
kit::Image solid(int w, int h, uint32_t colour) {
    kit::Image image = kit::makeImage(w, h);
    std::fill(image.pixels.begin(), image.pixels.end(), colour);
    return image;
}

// A loop that hands back control at each @VSYNC, so the script stays alive until the run has used
// up its frames.
const std::string kIdle = ":IDLE\n@VSYNC\n@GO IDLE\n";

// Colours of the status pictures (0xRRGGBB).
constexpr uint32_t kBase = 0x202020, kA1 = 0xA00000, kA2 = 0xFF4040, kB1 = 0x00A000, kB2 = 0x40FF40,
                   kC1 = 0x0000A0, kC3 = 0x606060, kC2 = 0x4040FF, kD1 = 0xC0C000, kD2 = 0xFFFF80,
                   kE1 = 0x00C0C0, kE2 = 0x80FFFF;

// The levels are script records placed before @MAP, so V201 and V202 hold their values when the
// screen opens. V1 is set by the record after @MAP: it stays 0 for as long as the screen holds the
// script.
harness::GameSources statusGame(const std::string& levels) {
    harness::GameSources s;
    s.config = "screen_size_preset = 3\n";
    s.scripts["_start"] = "!S1=1\n" + levels + "@MAP\n!V1=1\n" + kIdle;
    // Splits 0xRRGGBB into its bytes; the casts drop the higher ones. 0xFF4040 becomes red 255,
    // green 64, blue 64.
    auto rgb = [](uint32_t c) { return kit::bgra(uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)); };
    s.pictures["SYS_CS_BASE"] = solid(1280, 720, rgb(kBase));
    s.pictures["SYS_CS_A1"] = solid(424, 232, rgb(kA1));
    s.pictures["SYS_CS_A2"] = solid(424, 232, rgb(kA2));
    s.pictures["SYS_CS_B1"] = solid(424, 232, rgb(kB1));
    s.pictures["SYS_CS_B2"] = solid(424, 232, rgb(kB2));
    s.pictures["SYS_CS_C1"] = solid(424, 232, rgb(kC1));
    s.pictures["SYS_CS_C2"] = solid(424, 232, rgb(kC2));
    s.pictures["SYS_CS_C3"] = solid(424, 232, rgb(kC3));
    // The cells are 30 pixels wide and the tests step 32 from one to the next, so a sample 10
    // pixels in from a cell's left edge lands inside it.
    s.pictures["SYS_CS_D1"] = solid(30, 30, rgb(kD1));
    s.pictures["SYS_CS_D2"] = solid(30, 30, rgb(kD2));
    s.pictures["SYS_CS_E1"] = solid(30, 30, rgb(kE1));
    s.pictures["SYS_CS_E2"] = solid(30, 30, rgb(kE2));
    return s;
}

// The screenshots are keyed by frame number, while the state is the single dump of the run. V()
// and title() therefore tell how the run ended, not how things stood at a shot.
struct Played {
    harness::GameRun run;
    std::map<int, kit::Image> shots;
    uint32_t at(int shot, int x, int y) const {
        // map::at throws for a frame that was not asked for, where [] would quietly add an empty
        // picture.
        const kit::Image& i = shots.at(shot);
        // Pixels lie row by row. The mask drops the top byte so that the result compares with the
        // 0xRRGGBB constants.
        return i.pixels[size_t(y) * size_t(i.width) + size_t(x)] & 0xFFFFFF;
    }
    // Indexing a const json by a key it lacks is undefined, so each test first asserts that the
    // state is an object.
    int V(int i) const { return run.state["banks"]["V"][i].get<int>(); }
    const nlohmann::json& title() const { return run.state["titleScreen"]; }
};

// The game must already be built in that directory. Each frame in shots becomes one --screenshot
// argument and one file named after the frame; the tests keep these frames below the length of the
// run.
Played play(const std::string& game, int frames, const std::string& input, const std::vector<int>& shots) {
    std::string args;
    for (int f : shots) args += " --screenshot " + std::to_string(f) + ":" + game + "/shot" + std::to_string(f) + ".png";
    Played p;
    p.run = harness::runGame(game, frames, input, args);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot
    // be used in a function that returns one.
    for (int f : shots) EXPECT_TRUE(kit::readPngFile(game + "/shot" + std::to_string(f) + ".png", p.shots[f])) << p.run.output;
    return p;
}

// Makes one line of input: at(30, "move", 600, 500) gives "30 move 600 522". The closing newline
// lets calls be joined with +.
std::string at(int frame, const char* verb, int x, int y) {
    return std::to_string(frame) + " " + verb + " " + std::to_string(x) + " " + std::to_string(y + kBar) + "\n";
}

TEST(StatusRun, TheThirdTrainingIsOfferedOnlyWhenTheFirstTwoLevelsPassFive) {
    struct Case {
        const char* levels;
        int third;
        uint32_t picture;
        int hover;
    };
    // Level 5 is the boundary: with 6 and 6 the third training is offered, with 6 and 5 it shows
    // the C3 picture and ignores the pointer.
    for (const Case& c : {Case{"!V201=6\n!V202=6\n", 1, kC1, 3}, Case{"!V201=6\n!V202=5\n", 0, kC3, 0}}) {
        testing_support::TempDir dir;
        std::string game = dir.path.string();
        ASSERT_EQ(harness::buildGame(game, statusGame(c.levels)), "");
        // The shot at 28 comes before the move at 30, so it shows the pictures unlit; the hover is
        // read from the state after the move.
        Played p = play(game, 40, at(30, "move", 600, 500), {28});
        ASSERT_TRUE(p.run.state.is_object()) << p.run.output;
        EXPECT_EQ(p.run.state["gameMode"], 4) << c.levels;
        EXPECT_EQ(p.V(200), c.third) << c.levels;
        EXPECT_EQ(p.V(1), 0) << "the script waits while the screen is open";
        EXPECT_COLOUR(p.at(28, 600, 500), c.picture) << c.levels;
        EXPECT_COLOUR(p.at(28, 300, 200), kA1);
        EXPECT_COLOUR(p.at(28, 5, 5), kBase);
        EXPECT_EQ(p.title()["statusHover"], c.hover) << c.levels;
        // The streamed text is evaluated only when the expectation fails, so [0] is reached only
        // with at least one error in the list.
        EXPECT_TRUE(harness::errorTexts(p.run).empty()) << harness::errorTexts(p.run)[0];
    }
}

TEST(StatusRun, TrainingTwoAtLevelFourBlinksCellFourThenRaisesTheLevel) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    ASSERT_EQ(harness::buildGame(game, statusGame("!V201=6\n!V202=4\n")), "");
    // The click at 30 starts the fade; the blink is on 4 frames from the fourth frame drawn after it, then off 4.
    std::string input = at(28, "move", 800, 200) + at(30, "click", 800, 200);
    // Frames 34 and 35 lie in the first lit phase (34-37), 38 and 39 in the dark one after it
    // (38-41). 29 is the last frame before the click.
    Played p = play(game, 100, input, {29, 34, 35, 38, 39, 60});
    ASSERT_TRUE(p.run.state.is_object()) << p.run.output;
    // k counts from zero: cell(1, 4) is the fifth cell of gauge two, at x = 700 + 128 + 10 = 838.
    auto cell = [](int gauge, int k) { return std::pair<int, int>{(gauge == 0 ? 267 : 700) + 32 * k + 10, 353}; };
    // Before the click: the second training lit, gauge one with six cells (5 marked), gauge two with four.
    EXPECT_COLOUR(p.at(29, 800, 200), kB2);
    EXPECT_COLOUR(p.at(29, cell(0, 4).first, 353), kE1);
    EXPECT_COLOUR(p.at(29, cell(0, 5).first, 353), kD1);
    EXPECT_COLOUR(p.at(29, cell(0, 6).first, 353), kBase);
    EXPECT_COLOUR(p.at(29, cell(1, 3).first, 353), kE1);
    EXPECT_COLOUR(p.at(29, cell(1, 4).first, 353), kBase);
    for (int shot : {34, 35}) EXPECT_COLOUR(p.at(shot, cell(1, 4).first, 353), kE2) << shot;
    for (int shot : {38, 39}) EXPECT_COLOUR(p.at(shot, cell(1, 4).first, 353), kBase) << shot;
    EXPECT_COLOUR(p.at(34, cell(1, 5).first, 353), kBase) << "only the next cell blinks";
    // Near the end the screen has faded towards black.
    EXPECT_LT(p.at(60, 800, 200) & 0xFF00, kB2 & 0xFF00);
    EXPECT_EQ(p.run.state["gameMode"], 1);
    EXPECT_EQ(p.V(202), 5);
    // V204 holds the number of the training picked; the next test picks the first and finds 1.
    EXPECT_EQ(p.V(204), 2);
    EXPECT_EQ(p.V(201), 6);
    EXPECT_EQ(p.V(1), 1) << "the script goes on after the screen";
}

// The limit applies to the drawing alone: 40 fills ten cells and -3 fills none, yet V201 still
// reads 40 afterwards.
TEST(StatusRun, LevelsOutsideTheGaugeAreShownWithinItAndReported) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    ASSERT_EQ(harness::buildGame(game, statusGame("!V201=40\n!V202=-3\n")), "");
    // Training one at level 40 is picked: nothing blinks and the level stays where it was.
    std::string input = at(28, "move", 300, 200) + at(30, "click", 300, 200);
    Played p = play(game, 100, input, {29});
    ASSERT_TRUE(p.run.state.is_object()) << p.run.output;
    EXPECT_COLOUR(p.at(29, 267 + 32 * 9 + 10, 353), kE1);   // all ten cells of gauge one
    EXPECT_COLOUR(p.at(29, 700 + 10, 353), kBase);                           // none of gauge two
    EXPECT_EQ(p.V(201), 40);
    EXPECT_EQ(p.V(204), 1);
    EXPECT_EQ(p.run.state["gameMode"], 1);
    std::vector<std::string> errors = harness::errorTexts(p.run);
    // The whole text must match, but its place in the list does not matter.
    EXPECT_NE(std::find(errors.begin(), errors.end(), "V201 = 40: a status level is 0-10"), errors.end());
    EXPECT_NE(std::find(errors.begin(), errors.end(), "V202 = -3: a status level is 0-10"), errors.end());
}

// ---- The map

constexpr uint32_t kMap = 0x000080, kLit = 0xC0C000, kPage3 = 0x008000, kPage7 = 0x800080, kExit = 0x402000,
                   kExitLit = 0xFF8000, kNext = 0x004020, kNextLit = 0x00FF80, kBack = 0x200040;

// SIZE gives every point's hotspot its width and height, so point 7 covers x 100-139 and y
// 200-229. EXIT2 and NEXT2 are the map's own buttons; BACK, EXIT and NEXT belong to the pages.
const char kMapDefinition[] = "#RULE\n#RULE_ETC\n"
                              "SIZE:40,30\n"
                              "7:100,200\n"
                              "3:300,200\n"
                              "BACK:20,600,120,680\n"
                              "EXIT:1100,600,1200,680\n"
                              "NEXT:1140,300,1200,400\n"
                              "EXIT2:1100,600,1200,680\n"
                              "NEXT2:1140,300,1200,400\n";

harness::GameSources mapGame(const std::string& definition) {
    harness::GameSources s;
    s.config = "screen_size_preset = 3\n";
    // Out of a game (S1 = 0) the right button is not the system menu's: it reaches the map.
    s.scripts["_start"] = "@MAP TOWN\n!V1=1\n" + kIdle;
    // An empty definition adds no mapctrl script at all, which differs from adding an empty one.
    if (!definition.empty()) s.scripts["mapctrl"] = definition;
    auto rgb = [](uint32_t c) { return kit::bgra(uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)); };
    s.pictures["MAP_BASE1"] = solid(1280, 720, rgb(kMap));
    s.pictures["MAP_BASE2"] = solid(1280, 720, rgb(kLit));
    s.pictures["PAGE03"] = solid(1280, 720, rgb(kPage3));
    s.pictures["PAGE07"] = solid(1280, 720, rgb(kPage7));
    // The button pictures are as large as their rectangles in kMapDefinition: EXIT is 1200 - 1100
    // = 100 by 680 - 600 = 80.
    s.pictures["SYS_MP_EXIT1"] = solid(100, 80, rgb(kExit));
    s.pictures["SYS_MP_EXIT2"] = solid(100, 80, rgb(kExitLit));
    s.pictures["SYS_MP_NEXT1"] = solid(60, 100, rgb(kNext));
    s.pictures["SYS_MP_NEXT2"] = solid(60, 100, rgb(kNextLit));
    // Both states of BACK share one colour, so its samples hold wherever the pointer is.
    s.pictures["SYS_MP_BACK1"] = solid(100, 80, rgb(kBack));
    s.pictures["SYS_MP_BACK2"] = solid(100, 80, rgb(kBack));
    return s;
}

TEST(MapRun, HotspotsLightTheMapAndPagesStepBackToItWhereNoPointFollows) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    ASSERT_EQ(harness::buildGame(game, mapGame(kMapDefinition)), "");
    // 100 + 40 - 1 = 139 and 200 + 30 - 1 = 229: the right and bottom edges are exclusive.
    std::string input = at(30, "move", 139, 229) +   // the far corner of point 7's hotspot
                        at(34, "move", 140, 229) +   // just outside it
                        at(38, "move", 1150, 350) +  // NEXT2 on the map
                        at(42, "click", 310, 210) +  // point 3: its page
                        at(46, "move", 1150, 350) +
                        at(50, "click", 1150, 350) +  // NEXT: point 4 is not defined, back to the map
                        at(54, "click", 110, 210) +   // point 7's page
                        at(58, "rclick", 110, 210) +  // a right click on a page: the map
                        at(62, "rclick", 110, 210);   // on the map: closed
    // Each shot is taken two frames after an input, and the next input follows two frames later,
    // so every picture shows the effect of exactly one step.
    Played p = play(game, 70, input, {32, 36, 40, 44, 48, 52, 56, 60, 64});
    ASSERT_TRUE(p.run.state.is_object()) << p.run.output;
    EXPECT_COLOUR(p.at(32, 100, 200), kLit);
    EXPECT_COLOUR(p.at(32, 139, 229), kLit);
    EXPECT_COLOUR(p.at(32, 140, 229), kMap);
    EXPECT_COLOUR(p.at(32, 139, 230), kMap);
    // This spot is inside the hotspot, so it shows that the light goes out once the pointer has
    // left.
    EXPECT_COLOUR(p.at(36, 120, 210), kMap);
    EXPECT_COLOUR(p.at(36, 1150, 610), kExit) << "EXIT2 is drawn on the map";
    EXPECT_COLOUR(p.at(36, 1150, 350), kNext);
    EXPECT_COLOUR(p.at(40, 1150, 350), kNextLit);
    EXPECT_COLOUR(p.at(44, 640, 100), kPage3);
    EXPECT_COLOUR(p.at(44, 50, 610), kBack) << "BACK is drawn on a page";
    EXPECT_COLOUR(p.at(48, 1150, 350), kNextLit);
    // NEXT looks only for the following number: point 7 is defined, but from page 3 it is not
    // reached.
    EXPECT_COLOUR(p.at(52, 640, 100), kMap);
    EXPECT_COLOUR(p.at(52, 50, 610), kMap) << "BACK is not drawn on the map";
    EXPECT_COLOUR(p.at(56, 640, 100), kPage7);
    EXPECT_COLOUR(p.at(60, 640, 100), kMap);
    EXPECT_EQ(p.run.state["gameMode"], 1);
    // Going back to the map and closing it leaves the last page shown in currentPage.
    EXPECT_EQ(p.title()["currentPage"], 7);
    EXPECT_EQ(p.V(1), 1);
    EXPECT_TRUE(harness::errorTexts(p.run).empty()) << harness::errorTexts(p.run)[0];
}

TEST(MapRun, BadDefinitionLinesAreReportedAndTheRestOfTheMapWorks) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    // The std::string makes + join text; two character arrays cannot be added. The bad lines come
    // last, after a valid NEXT2.
    std::string definition = std::string(kMapDefinition) + "100:5,5\nDOOR:1,2\n5:10\nNEXT2:1,2\n";
    ASSERT_EQ(harness::buildGame(game, mapGame(definition)), "");
    Played p = play(game, 40, at(30, "move", 110, 210), {34});
    ASSERT_TRUE(p.run.state.is_object()) << p.run.output;
    EXPECT_EQ(p.run.state["gameMode"], 4);
    EXPECT_COLOUR(p.at(34, 110, 210), kLit);
    std::vector<std::string> errors = harness::errorTexts(p.run);
    for (const char* expected : {"mapctrl \"100:5,5\": point 100 is not one of 1-99", "mapctrl \"DOOR:1,2\": unknown key DOOR",
                                 "mapctrl \"5:10\": point 5 needs x and y",
                                 "mapctrl \"NEXT2:1,2\": NEXT2 needs left, top, right and bottom"})
        EXPECT_NE(std::find(errors.begin(), errors.end(), expected), errors.end()) << expected;
}

// A map that cannot open must not hold the script: the game stays in mode 1 and the record after
// @MAP runs.
TEST(MapRun, WithoutItsDefinitionTheMapDoesNotOpen) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    ASSERT_EQ(harness::buildGame(game, mapGame("")), "");
    Played p = play(game, 20, "", {});
    ASSERT_TRUE(p.run.state.is_object()) << p.run.output;
    EXPECT_EQ(p.run.state["gameMode"], 1);
    EXPECT_EQ(p.V(1), 1);
    // Only the presence of an error is required here, not its wording.
    EXPECT_FALSE(harness::errorTexts(p.run).empty());
}

}  // namespace
