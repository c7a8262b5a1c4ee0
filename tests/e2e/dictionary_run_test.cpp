// The dictionary as a player meets it: entries the story registered, stepping
// through them both ways, scrolling a long entry, the regions and the close,
// the flags kept in the shared save data, and a damaged "mon_dic".
#include <gtest/gtest.h>

#include "game_harness.h"
#include "kit/png_io.h"

namespace {

// Pictures composited into a screen's base lose a little to the ">> 8" of the
// engine's alpha composite: colours match within a few steps per channel.
bool sameColour(uint32_t actual, uint32_t expected) {
    // Only the low three bytes are compared, so alpha never matters. Each byte becomes an int
    // before the subtraction, because an unsigned difference would wrap. A channel expected at
    // 0xA0 passes at 0x9D and fails at 0x9C.
    for (int shift : {0, 8, 16})
        if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 3) return false;
    return true;
}
// EXPECT_PRED2 prints both values when the predicate fails, which a plain EXPECT_TRUE would not,
// and a message can still be streamed after it.
#define EXPECT_COLOUR(actual, expected) EXPECT_PRED2(sameColour, actual, expected)

constexpr int kBar = 22;   // the menu bar above the game area: a game position y is clicked at y + 22

kit::Image solid(int w, int h, uint32_t colour) {
    kit::Image image = kit::makeImage(w, h);
    std::fill(image.pixels.begin(), image.pixels.end(), colour);
    return image;
}

// Takes 0xRRGGBB, so 0x603000 gives red 0x60, green 0x30 and blue 0. Played::at() returns pixels
// in that same form, which is why the constants below can be compared with them directly.
uint32_t rgb(uint32_t c) { return kit::bgra(uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)); }

constexpr uint32_t kBase = 0x101030, kEntry3 = 0xA00000, kEntry7 = 0x00A000, kBar1 = 0x505050, kKnob = 0xE0E0E0,
                   kExit = 0x603000, kExitLit = 0xFF9000, kButton = 0x305030, kButtonLit = 0x60FF60;

// Each line ends in a newline, so the ":005" or ":007" label joined after it starts a line of its
// own.
std::string lines(int count, const std::string& text) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text + "\n";
    return out;
}

// Entry 3 has 25 lines (750 pixels), entry 7 ten (300); entry 5 exists but is never registered.
const std::string kDictionary = "#RULE\n#RULE_DIC\nMAX:10\n:003\n" + lines(25, "あかいことば") + ":005\n五\n:007\n" +
                                lines(10, "みどりのことば");

// The tests that keep the default preset give their positions in the 1280 x 720 layout of the base
// picture. The base, the two entries, the bar, the knob and the close button differ in colour, so
// one pixel tells which of them was drawn there.
harness::GameSources dictionaryGame(const std::string& start, const std::string& definition, int preset = 3) {
    harness::GameSources s;
    s.config = "screen_size_preset = " + std::to_string(preset) + "\n";
    s.scripts["_start"] = start;
    s.scripts["mon_dic"] = definition;
    s.pictures["SYS_MP_BASE"] = solid(1280, 720, rgb(kBase));
    s.pictures["MONDIC003"] = solid(400, 600, rgb(kEntry3));
    s.pictures["MONDIC007"] = solid(400, 600, rgb(kEntry7));
    s.pictures["SYS_MP_BAR"] = solid(12, 510, rgb(kBar1));
    s.pictures["SYS_MP_CUR"] = solid(26, 20, rgb(kKnob));
    s.pictures["SYS_MP_EXIT1"] = solid(77, 60, rgb(kExit));
    s.pictures["SYS_MP_EXIT2"] = solid(77, 60, rgb(kExitLit));
    // Suffix 1 is the button at rest and suffix 2 the one lit under the mouse. The two directions
    // share their colours, so a test tells them apart by position.
    for (const char* name : {"BACK", "NEXT"}) {
        s.pictures[std::string("SYS_MP_") + name + "1"] = solid(39, 64, rgb(kButton));
        s.pictures[std::string("SYS_MP_") + name + "2"] = solid(39, 64, rgb(kButtonLit));
    }
    for (const char* name : {"UP", "DOWN"}) {
        s.pictures[std::string("SYS_MP_") + name + "1"] = solid(26, 26, rgb(kButton));
        s.pictures[std::string("SYS_MP_") + name + "2"] = solid(26, 26, rgb(kButtonLit));
    }
    return s;
}

// Registers 3 and 7, then opens the dictionary with 0. V1 is set only once the script resumes, so
// it shows whether the dictionary has closed. The idle loop then keeps the script running, one
// VSYNC at a time.
const std::string kOpensOnSeven = "!S1=1\n@DICT 3\n@DICT 7\n@DICT 0\n@VSYNC\n!V1=1\n:IDLE\n@VSYNC\n@GO IDLE\n";

struct Played {
    harness::GameRun run;
    std::map<int, kit::Image> shots;
    // The frame must be one of those given to play(), or shots.at() throws. x and y are not
    // checked against the picture and must lie inside it.
    uint32_t at(int shot, int x, int y) const {
        const kit::Image& i = shots.at(shot);
        return i.pixels[size_t(y) * size_t(i.width) + size_t(x)] & 0xFFFFFF;
    }
    // The state is const here, and a const lookup does not create a missing key, so it has to be
    // an object holding "dictionary" before this is called.
    const nlohmann::json& dictionary() const { return run.state["dictionary"]; }
    int V(int i) const { return run.state["banks"]["V"][i].get<int>(); }
};

// Each screenshot is written into the game directory and read back under its frame number. A
// picture that cannot be read fails the test without stopping it. Calls with the same directory
// also share its save data.
Played play(const std::string& game, int frames, const std::string& input, const std::vector<int>& shots) {
    std::string args;
    for (int f : shots) args += " --screenshot " + std::to_string(f) + ":" + game + "/shot" + std::to_string(f) + ".png";
    Played p;
    p.run = harness::runGame(game, frames, input, args);
    for (int f : shots) EXPECT_TRUE(kit::readPngFile(game + "/shot" + std::to_string(f) + ".png", p.shots[f])) << p.run.output;
    return p;
}

// Takes a position in the game area and adds the menu bar: at(10, "click", 1160, 360) gives "10
// click 1160 382". Wheel lines carry no position, so the tests write those by hand.
std::string at(int frame, const char* verb, int x, int y) {
    return std::to_string(frame) + " " + verb + " " + std::to_string(x) + " " + std::to_string(y + kBar) + "\n";
}

// A pixel of the text window that the first line's characters cover.
bool textShown(const Played& p, int shot) {
    // Looks for one pixel with blue above 0xC0. The base has blue 0x30, far below that, so a bare
    // window does not count as text.
    for (int y = 77; y < 77 + 30; ++y)
        for (int x = 680; x < 680 + 60; ++x)
            if ((p.at(shot, x, y) & 0xFF) > 0xC0) return true;
    return false;
}

TEST(DictionaryRun, NextAndPreviousStepThroughTheRegisteredEntriesOnly) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    ASSERT_EQ(harness::buildGame(game, dictionaryGame(kOpensOnSeven, kDictionary)), "");
    std::string input = at(10, "click", 1160, 360) +   // next from 7: 8, 9, 10, 1, 2, 3
                        at(14, "click", 1160, 360) +   // next from 3: 7 (5 is not registered)
                        at(18, "click", 120, 360);     // previous from 7: 3
    // The first picture is taken before any click and each of the others two frames after one, so
    // every step is seen on its own.
    Played p = play(game, 24, input, {8, 12, 16, 20});
    ASSERT_TRUE(p.run.state.is_object()) << p.run.output;
    // The overlay is 6 while the dictionary is open and 0 once it has closed.
    EXPECT_EQ(p.run.state["overlay"], 6);
    EXPECT_COLOUR(p.at(8, 300, 300), kEntry7);
    EXPECT_COLOUR(p.at(12, 300, 300), kEntry3);
    EXPECT_COLOUR(p.at(16, 300, 300), kEntry7);
    EXPECT_COLOUR(p.at(20, 300, 300), kEntry3);
    EXPECT_TRUE(textShown(p, 8));
    EXPECT_COLOUR(p.at(8, 5, 5), kBase);
    EXPECT_COLOUR(p.at(8, 1090, 300), kBar1) << "the bar is part of the base";
    EXPECT_COLOUR(p.at(20, 120, 360), kButtonLit) << "previous, under the mouse, is lit";
    EXPECT_COLOUR(p.at(20, 1160, 360), kButton);
    EXPECT_EQ(p.dictionary()["currentEntry"], 3);
    EXPECT_EQ(p.dictionary()["max"], 10);
    EXPECT_EQ(p.V(1), 0) << "the scenario waits under the dictionary";
    // The streamed part is evaluated only on failure, so [0] is never applied to an empty list.
    EXPECT_TRUE(harness::errorTexts(p.run).empty()) << harness::errorTexts(p.run)[0];
}

TEST(DictionaryRun, TheLongEntryScrollsTo180AndTheShortOneNotAtAll) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    ASSERT_EQ(harness::buildGame(game, dictionaryGame(kOpensOnSeven, kDictionary)), "");
    // The largest offset is the text height less the 570 pixels of the window: 750 - 570 = 180,
    // and nothing for 300. A wheel turn moves 30, so seven turns would make 210 and stop at 180,
    // and one turn back gives 150. The click on the bar gives (323 - 68) x 180 / 510 = 90.
    struct Case {
        std::string input;
        int entry, height, offset;
    };
    std::string wheel;
    // One turn per frame, 10 to 16. This leaves frame 6 for the step to entry 3 and frame 20 for
    // the turn back, both before the picture at 22.
    for (int f = 10; f < 17; ++f) wheel += std::to_string(f) + " wheel -1\n";   // seven turns towards the player
    std::string toThree = at(6, "click", 1160, 360);
    for (const Case& c : {Case{wheel, 7, 300, 0}, Case{toThree + wheel, 3, 750, 180},
                          Case{toThree + wheel + "20 wheel 1\n", 3, 750, 150},
                          // the bar dragged: pressed at y 323 (half of the 510 pixels from 68), then moved to the end
                          Case{toThree + at(10, "click", 1090, 323), 3, 750, 90}}) {
        Played p = play(game, 24, c.input, {22});
        ASSERT_TRUE(p.run.state.is_object()) << p.run.output;
        EXPECT_EQ(p.dictionary()["currentEntry"], c.entry);
        EXPECT_EQ(p.dictionary()["textHeight"], c.height);
        // At offset 90 the knob's top is at 60 + 255 = 315, and the pixel 5 below it lies inside
        // its 20 rows. Column 1085 is left of the bar but within the wider knob, so without a knob
        // the base shows there.
        EXPECT_EQ(p.dictionary()["scrollOffset"], c.offset) << c.input;
        // The knob shows only for a text that scrolls, at 60 + offset x 510 / 180.
        if (c.height > 570) EXPECT_COLOUR(p.at(22, 1085, 60 + c.offset * 510 / 180 + 5), kKnob);
        else EXPECT_COLOUR(p.at(22, 1085, 70), kBase);
    }
}

TEST(DictionaryRun, AClickOutsideEveryRegionDoesNothingAndTheCloseButtonCloses) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    ASSERT_EQ(harness::buildGame(game, dictionaryGame(kOpensOnSeven, kDictionary)), "");
    // The mouse reaches the empty spot one frame before the click. Picture 11 therefore already
    // has the close button unlit, and a difference from picture 16 could not come from the mouse
    // moving.
    std::string input = at(8, "move", 1200, 670) +    // over the close button
                        at(11, "move", 640, 690) +    // between every region
                        at(12, "click", 640, 690) +
                        at(20, "click", 1200, 670);   // close
    Played p = play(game, 30, input, {10, 11, 16});
    ASSERT_TRUE(p.run.state.is_object()) << p.run.output;
    EXPECT_COLOUR(p.at(10, 1200, 670), kExitLit);
    EXPECT_COLOUR(p.at(11, 1200, 670), kExit) << "off every region nothing is lit";
    EXPECT_COLOUR(p.at(16, 300, 300), kEntry7);
    EXPECT_TRUE(p.shots.at(11).pixels == p.shots.at(16).pixels) << "the click there changed nothing";
    EXPECT_EQ(p.run.state["overlay"], 0);
    EXPECT_EQ(p.V(1), 1) << "the script goes on after the close";
    EXPECT_EQ(p.dictionary()["currentEntry"], 7) << "kept for the next opening";
}

TEST(DictionaryRun, RegisteredEntriesAreKeptInTheSharedSaveData) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    // V100 holds the result of the latest DICT: 2 for a newly registered entry, 1 for one already
    // known. It is copied after each command because the second overwrites the first.
    ASSERT_EQ(harness::buildGame(game, dictionaryGame("!S1=1\n@DICT 5\n!V1=V100\n@DICT 5\n!V2=V100\n:IDLE\n@VSYNC\n@GO IDLE\n",
                                                      kDictionary)),
              "");
    Played first = play(game, 4, "", {});
    ASSERT_TRUE(first.run.state.is_object()) << first.run.output;
    EXPECT_EQ(first.V(1), 2);
    EXPECT_EQ(first.V(2), 1);
    // The next start registers it again: it is known from the save data at once.
    Played second = play(game, 4, "", {});
    EXPECT_EQ(second.V(1), 1);
    // The flag of entry n is E[500 + n], so entry 5 has E[505].
    EXPECT_EQ(second.run.state["banks"]["E"][505], 1);
}

TEST(DictionaryRun, ADamagedDefinitionIsReportedAndTheScreenStillCloses) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    // Several faults at once: an unknown key, a MAX beyond the flags, an entry with too many
    // lines, and a last label with neither text nor a newline.
    std::string definition = "#RULE\n#RULE_DIC\nCOLOUR:3\nMAX:600\n:003\n" + lines(400, "ながい") + ":007";
    std::string start = "!S1=1\n@DICT 3\n@DICT 600\n@DICT 0\n@VSYNC\n!V1=1\n:IDLE\n@VSYNC\n@GO IDLE\n";
    ASSERT_EQ(harness::buildGame(game, dictionaryGame(start, definition)), "");
    // The click on next searches all the way round and comes back to 3. The right click, away from
    // the close button, then closes the screen.
    std::string input = std::string("8 wheel -1\n") + at(10, "click", 1160, 360) + at(16, "rclick", 640, 300);
    Played p = play(game, 24, input, {12});
    ASSERT_TRUE(p.run.state.is_object()) << p.run.output;
    EXPECT_EQ(p.run.state["overlay"], 0);
    EXPECT_EQ(p.V(1), 1);
    std::vector<std::string> errors = harness::errorTexts(p.run);
    // Matches part of a message, so the reported text may carry more before or after it.
    auto has = [&](const std::string& text) {
        for (const std::string& e : errors)
            if (e.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("mon_dic MAX 600: entries past 499 have no flag"));
    EXPECT_TRUE(has("mon_dic MAX 600: the first entry is chosen among entries 1-50"));
    EXPECT_TRUE(has("mon_dic \"COLOUR:3\": unknown key COLOUR"));
    EXPECT_TRUE(has("mon_dic :003: 400 lines; the first 300 are shown"));
    EXPECT_TRUE(has("DICT")) << "DICT 600 names no entry";
    EXPECT_EQ(p.run.state["banks"]["E"][503], 1);
    EXPECT_EQ(p.dictionary()["currentEntry"], 3) << "next from 3 with nothing else registered";
}

TEST(DictionaryRun, OnASmallerScreenTheLayoutIsScaledToFitIt) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    ASSERT_EQ(harness::buildGame(game, dictionaryGame(kOpensOnSeven, kDictionary, 1)), "");
    // The close button (1167-1243 x 643-702) lies at 729-777 x 535-584 on 800 x 600.
    Played p = play(game, 20, at(8, "move", 750, 560) + at(10, "click", 750, 560), {9});
    ASSERT_TRUE(p.run.state.is_object()) << p.run.output;
    EXPECT_COLOUR(p.at(9, 750, 560), kExitLit);
    // The point (300, 300) of the full layout becomes (187, 250): x is scaled by 800 / 1280 and y
    // by 600 / 720, each axis on its own, with the fraction dropped.
    EXPECT_COLOUR(p.at(9, 300 * 800 / 1280, 300 * 600 / 720), kEntry7);
    // The picture at frame 9 catches the lit button before the click at 10. That click must hit
    // the scaled region, or the overlay would stay open and V1 at 0.
    EXPECT_EQ(p.run.state["overlay"], 0);
    EXPECT_EQ(p.V(1), 1);
}

}  // namespace
