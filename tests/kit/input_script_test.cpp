/*
 * Checks input scripts from text to effect. parseInputScript turns lines of frame number, verb and
 * arguments into events, or reports the line that failed. kitSetInputScript hands the events to a
 * headless kit, and kitBeginFrame applies those due at the frame it is given. Frames are begun in
 * rising order and the state is read after each, because a click is gone one frame later.
 */
#include <gtest/gtest.h>

#include "kit/input_script.h"
#include "kit/kit.h"

namespace {

TEST(InputScript, ParsesEveryVerb) {
    std::vector<kit::InputEvent> events;
    std::string error;
    // The script also holds awkward input: a comment, a blank line, frames out of order, a path
    // with a space, and a carriage return after close, which must not count as an argument because
    // close accepts none.
    ASSERT_TRUE(kit::parseInputScript("# comment\n\n3 click 10 20\n1 rclick 5 6\n2 move -1 7\n4 wheel -3\n"
                                      "5 key enter\n6 keydown 29\n7 keyup ctrl\n8 text こんにちは\n"
                                      "9 drop /tmp/a b.S\n10 close\r\n",
                                      events, error))
        << error;
    ASSERT_EQ(events.size(), 10u);
    EXPECT_EQ(events[0].frame, 1);   // sorted by frame
    EXPECT_EQ(events[0].verb, kit::InputVerb::RightClick);
    EXPECT_EQ(events[2].verb, kit::InputVerb::Click);
    EXPECT_EQ(events[2].x, 10);
    EXPECT_EQ(events[2].y, 20);
    EXPECT_EQ(events[3].x, -3);
    // Keys may be given by name or by number: enter becomes 28, while 29 and ctrl below end in the
    // same code.
    EXPECT_EQ(events[4].scanCode, 28);
    EXPECT_EQ(events[5].scanCode, 29);
    EXPECT_EQ(events[6].scanCode, 29);
    EXPECT_EQ(events[7].text, "こんにちは");
    EXPECT_EQ(events[8].text, "/tmp/a b.S");
    EXPECT_EQ(events[9].verb, kit::InputVerb::Close);
}

// Each script has one fault, and the message must name its line, counted from 1. Key 256 is
// refused because codes index a table of 256 key states, so 255 is the highest that fits.
TEST(InputScript, MalformedLinesAreNamed) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"click 1 2", "line 1: a frame number"},
        {"1 click 1 2\n2 tap 3 4", "line 2: unknown event \"tap\""},
        {"1 click 1", "line 1: expected two numbers"},
        {"1 click 1 2 3", "line 1: expected two numbers"},
        {"1 key nosuchkey", "line 1: unknown key"},
        {"1 key 256", "line 1: unknown key"},
        {"1 wheel up", "line 1: expected a number"},
        {"1 drop", "line 1: expected a path"},
        {"1 close now", "line 1: close takes no arguments"},
        {"-1 close", "line 1: a frame number"},
        {"1 wclick 5", "line 1: expected two numbers"},
        {"1 wsize 0 600", "line 1: expected a width and a height above 0"},
        {"1 wsize 800", "line 1: expected a width and a height above 0"},
    };
    for (const Case& c : cases) {
        std::vector<kit::InputEvent> events;
        std::string error;
        EXPECT_FALSE(kit::parseInputScript(c.text, events, error)) << c.text;
        // rfind from position 0 can only match at the very start, so this is a prefix test: line
        // number and opening words are fixed, later wording is free.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.text << " gave " << error;
    }
}

// Capitals are accepted, as in Esc and F1, and a decimal number such as 12 is taken as the code
// itself.
TEST(InputScript, KeyNamesMapToDirectInputScanCodes) {
    struct Case {
        const char* name;
        int32_t code;
    } cases[] = {{"escape", 1}, {"backspace", 14}, {"w", 17},      {"r", 19},     {"enter", 28},
                 {"kpenter", 156}, {"ctrl", 29},   {"rctrl", 157}, {"a", 30},     {"s", 31},
                 {"l", 38},     {"shift", 42},     {"space", 57},  {"up", 200},   {"pageup", 201},
                 {"down", 208}, {"pagedown", 209}, {"Esc", 1},     {"F1", 59},    {"12", 12}};
    for (const Case& c : cases) EXPECT_EQ(kit::scanCodeFromName(c.name), c.code) << c.name;
}

TEST(InputScript, ClicksLastOneFrameAndMenuClicksSelectItems) {
    kit::Kit k;
    kit::kitCreate(k, kit::BackendKind::Headless);
    // The item matters to the first click too: an empty bar has no height, so without it y 40
    // would not be shifted.
    kit::menuAddItem(k.menu, "Item", kit::Encoding::Cp932);
    std::vector<kit::InputEvent> events;
    std::string error;
    ASSERT_TRUE(kit::parseInputScript("2 click 30 40\n4 click 20 5\n5 key a\n", events, error));
    kit::kitSetInputScript(k, events);
    kit::kitBeginFrame(k, 1);
    EXPECT_EQ(kit::kitMouseButtons(k), 0);
    kit::kitBeginFrame(k, 2);
    EXPECT_EQ(kit::kitMouseButtons(k), 1);
    int32_t x, y;
    kit::kitMousePosition(k, x, y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40 - kit::kMenuBarHeight);   // below the menu bar
    kit::kitBeginFrame(k, 3);
    EXPECT_EQ(kit::kitMouseButtons(k), 0);
    kit::kitBeginFrame(k, 4);   // on the menu bar: selects the item, no game click
    EXPECT_EQ(kit::kitMouseButtons(k), 0);
    kit::kitMousePosition(k, x, y);
    EXPECT_LT(y, 0);
    EXPECT_TRUE(kit::menuTakeSelected(k.menu, "Item"));
    // Taking a selection clears it, so one click is acted on once.
    EXPECT_FALSE(kit::menuTakeSelected(k.menu, "Item"));
    kit::kitBeginFrame(k, 5);
    uint8_t keys[256];
    kit::kitKeyStates(k, keys);
    EXPECT_EQ(keys[30], 1);
    kit::kitBeginFrame(k, 6);
    kit::kitKeyStates(k, keys);
    EXPECT_EQ(keys[30], 0);
}

// Window verbs take the window system's path: window units through the fit the
// picture is shown with. Headless, full screen is the pretended 1920 x 1080
// desktop, where an 800 x 600 buffer shows at 1440 x 1080 from x 240.
TEST(InputScript, WindowVerbsMapThroughTheWindowsFit) {
    kit::Kit k;
    kit::kitCreate(k, kit::BackendKind::Headless);
    k.window.width = 800;
    k.window.height = 600;
    ASSERT_TRUE(kit::kitStart(k));
    std::vector<kit::InputEvent> events;
    std::string error;
    ASSERT_TRUE(kit::parseInputScript("1 wclick 960 540\n3 wmove 100 540\n4 wrclick 1679 1079\n"
                                      "6 wsize 1200 922\n7 wmove 600 472\n",
                                      events, error))
        << error;
    kit::kitSetInputScript(k, events);
    // Window coordinates are mapped with the fit in force when their frame begins, so the mode
    // must change before frame 1. There (960 - 240) / 1.8 = 400 and 540 / 1.8 = 300.
    ASSERT_EQ(kit::kitSetWindowMode(k, kit::WindowMode::FullScreen), 0);
    int32_t x, y;
    kit::kitBeginFrame(k, 1);
    kit::kitMousePosition(k, x, y);
    EXPECT_EQ(kit::kitMouseButtons(k), 1);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    kit::kitBeginFrame(k, 2);
    EXPECT_EQ(kit::kitMouseButtons(k), 0);   // let go a frame later
    kit::kitBeginFrame(k, 3);
    kit::kitMousePosition(k, x, y);
    EXPECT_LT(x, 0);   // the left bar is outside the game
    kit::kitBeginFrame(k, 4);
    kit::kitMousePosition(k, x, y);
    EXPECT_EQ(kit::kitMouseButtons(k), 2);
    // (1679 - 240) / 1.8 is 799.4 and 1079 / 1.8 is 599.4, both rounded down to the last pixel.
    EXPECT_EQ(x, 799);
    EXPECT_EQ(y, 599);

    // A normal window dragged to 1200 x 900 below the menu bar: scale 1.5.
    kit::menuAddItem(k.menu, "Item", kit::Encoding::Cp932);
    ASSERT_EQ(kit::kitSetWindowMode(k, kit::WindowMode::Normal), 0);
    // The 922 of wsize includes the menu bar's 22. Frame 7 then gives 600 / 1.5 = 400 and (472 -
    // 22) / 1.5 = 300.
    kit::kitBeginFrame(k, 6);
    EXPECT_DOUBLE_EQ(kit::kitWindowScale(k), 1.5);
    kit::kitBeginFrame(k, 7);
    kit::kitMousePosition(k, x, y);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    kit::kitShutdown(k);
}

}  // namespace
