// The backlog as a player meets it: pages clicked through, the wheel into the
// back-scroll and out again, the backlog screen with its voice buttons.
#include <gtest/gtest.h>

#include "game_harness.h"
#include "kit/files.h"
#include "kit/png_io.h"
#include "kit/wav_io.h"

namespace {

const std::string kMedia = ORBE_TEST_MEDIA;

kit::Image solid(int w, int h, uint32_t color) {
    kit::Image image = kit::makeImage(w, h);
    std::fill(image.pixels.begin(), image.pixels.end(), color);
    return image;
}

// Four pages; the first has a speaker and two voices; each page changes the
// background and the sprites. The player clicks at 40, 80 and 120, so page 4
// waits from about frame 125 with pages 1-3 recorded.
harness::GameSources backlogGame() {
    harness::GameSources s;
    s.config = "screen_size_preset = 1\nmessage_font_size = 16\n"
               "message_window_geometry = 20,30,20,3,760,150,20,440,700,110,30,20\n"
               "config_defaults_1544 = 255,0,0,0,0,0\n"
               "text_mode = 1\n"   // a line of a backslash alone ends the page
               // frame 740,60; thumb top 40 travel 400 x 0; up 0, down 480; buttons x 0;
               // text 600 x 500 at 80,60; line height 30; voice buttons at x 700
               "backlog_geometry = 740,60,40,400,0,0,480,0,600,500,80,60,30,700\n"
               "backlog_option = 1\n";
    s.scripts["_start"] = "!S1=1\n!G90=255\n@WIN_OPEN 0\n"
                          "@BG S123,0\n@SPR RED,0\n"
                          ">ミナ\n[cv voice][cv speech]一頁目\n\\\n"
                          "@BG S321,0\n@SPR BLUE,GREEN,0\n"
                          "二頁目\n\\\n"
                          "@BG S231,0\n@SPR GREEN,RED,BLUE,0\n"
                          "三頁目\n\\\n"
                          "@BG S312,0\n@SPR RED,0\n"
                          "四頁目\n\\\n"
                          "!V1=1\n:IDLE\n@VSYNC\n@GO IDLE\n";
    s.pictures["RED"] = solid(120, 300, kit::bgra(200, 0, 0));
    s.pictures["GREEN"] = solid(120, 300, kit::bgra(0, 200, 0));
    s.pictures["BLUE"] = solid(120, 300, kit::bgra(0, 0, 200));
    s.pictures["SYS_BL_VR1"] = solid(24, 24, kit::bgra(250, 250, 250));
    s.pictures["SYS_BL_BAR"] = solid(24, 440, kit::bgra(90, 90, 90));
    s.pictures["SYS_BL_CUR"] = solid(24, 40, kit::bgra(200, 200, 200));
    return s;
}

const char kPages[] = "1 move 400 300\n40 click 400 300\n80 click 400 300\n120 click 400 300\n";

struct Shots {
    harness::GameRun run;
    std::vector<kit::Image> images;
};

Shots play(const std::string& game, const std::vector<int>& frames, int total, const std::string& input,
           const std::string& extra = "") {
    std::string args = extra;
    for (int f : frames) args += " --screenshot " + std::to_string(f) + ":" + game + "/shot" + std::to_string(f) + ".png";
    Shots s;
    s.run = harness::runGame(game, total, input, args);
    for (int f : frames) {
        kit::Image image;
        EXPECT_TRUE(kit::readPngFile(game + "/shot" + std::to_string(f) + ".png", image)) << s.run.output;
        s.images.push_back(image);
    }
    return s;
}

uint32_t at(const kit::Image& image, int x, int y) { return image.pixels[size_t(y) * size_t(image.width) + size_t(x)] & 0xFFFFFF; }

TEST(BacklogRun, TheWheelOpensTheBackScrollAndScrollingPastTheNewestPutsTheScreenBack) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    ASSERT_EQ(harness::buildGame(game, backlogGame()), "");
    // 170: page 4 waits. 171 wheel away from the player: page 3 again. 181 one
    // page older: page 2. 191 and 201 newer twice: page 3, then the game as it was.
    std::string input = std::string(kPages) + "171 wheel 1\n181 wheel 1\n191 wheel -1\n201 wheel -1\n";
    Shots s = play(game, {170, 175, 185, 195, 205}, 210, input);
    ASSERT_EQ(s.images.size(), 5u);
    ASSERT_TRUE(s.run.state.is_object()) << s.run.output;
    EXPECT_EQ(s.run.state["backlog"]["pages"].size(), 3u);
    EXPECT_EQ(s.run.state["overlay"], 0);
    // The scenario goes on where it was: page 4 still waits.
    EXPECT_EQ(s.run.state["banks"]["V"][1], 0);
    EXPECT_EQ(s.run.state["messageWindow"]["lines"][0], "四頁目");
    const kit::Image& before = s.images[0];
    EXPECT_EQ(at(before, 5, 5), 0x301020u);        // S312
    EXPECT_EQ(at(s.images[1], 5, 5), 0x203010u);   // page 3's background S231
    EXPECT_EQ(at(s.images[2], 5, 5), 0x302010u);   // page 2's S321
    EXPECT_EQ(at(s.images[3], 5, 5), 0x203010u);
    // Page 3 shows green and blue sprites, the current page only a red one.
    auto count = [](const kit::Image& image, uint32_t colour) {
        int n = 0;
        for (int x = 0; x < image.width; ++x) n += at(image, x, 350) == colour;
        return n;
    };
    EXPECT_EQ(count(before, 0x00C800u), 0);
    EXPECT_GT(count(s.images[1], 0x00C800u), 0);
    EXPECT_GT(count(s.images[1], 0x0000C8u), 0);
    EXPECT_GT(count(s.images[2], 0x0000C8u), 0);   // page 2: blue and green
    EXPECT_EQ(s.images[4].pixels, before.pixels) << "leaving the back-scroll must restore the screen exactly";
}

std::vector<int16_t> leftChannel(const std::string& wav) {
    std::vector<uint8_t> bytes;
    kit::PcmAudio a;
    std::string why;
    EXPECT_TRUE(kit::readWholeFile(wav, bytes));
    EXPECT_TRUE(kit::readWav(bytes.data(), bytes.size(), a, why)) << why;
    std::vector<int16_t> left;
    for (size_t i = 0; i < a.samples.size(); i += 2) left.push_back(a.samples[i]);
    return left;
}

int peak(const std::vector<int16_t>& s, size_t from, size_t to) {
    int p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::abs(int(s[i])));
    return p;
}

TEST(BacklogRun, TheBacklogScreenShowsAHeaderAndTwoVoiceButtonsAndTheSecondReplays) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    ASSERT_EQ(harness::buildGame(game, backlogGame()), "");
    auto q = testing_support::shellQuote;
    auto packed = testing_support::runCommand(harness::tool() + " pack kit " + q(game + "/ob_cv.orb") + " " +
                                              q(kMedia + "/voice.ogg") + " " + q(kMedia + "/speech.ogg"));
    ASSERT_EQ(packed.status, 0) << packed.output;
    // Backspace at 300 opens the backlog screen (quick action 3); the rows are
    // 16: blank, header (ミナ, voice and speech), page 1, blank, page 2, blank, page 3.
    // The second voice button is on the row below the header (row 2): y 60 + 60.
    std::string input = std::string(kPages) + "300 key backspace\n400 click 710 125\n";
    std::string wav = game + "/mix.wav";
    Shots s = play(game, {350}, 480, input, "--audio-out " + q(wav));
    ASSERT_TRUE(s.run.state.is_object()) << s.run.output;
    const auto& b = s.run.state["backlog"];
    EXPECT_EQ(s.run.state["overlay"], 2);
    EXPECT_EQ(b["lines"], 7);
    EXPECT_EQ(b["visibleRows"], 16);
    EXPECT_EQ(b["rowVoices"][1], "voice");
    EXPECT_EQ(b["rowVoices"][2], "speech");
    EXPECT_EQ(b["rowVoices"][3], "");
    // Two voice buttons at x 700 on rows 1 and 2, none on row 3.
    EXPECT_EQ(at(s.images[0], 710, 60 + 30 + 5), 0xFAFAFAu);
    EXPECT_EQ(at(s.images[0], 710, 60 + 60 + 5), 0xFAFAFAu);
    EXPECT_NE(at(s.images[0], 710, 60 + 90 + 5), 0xFAFAFAu);
    // The mix is silent before the click and carries the second voice after it.
    std::vector<int16_t> mix = leftChannel(wav);
    constexpr size_t kFrame = 768;   // 16 ms at 48 kHz
    EXPECT_LT(peak(mix, 380 * kFrame, 400 * kFrame), 50);
    EXPECT_GT(peak(mix, 400 * kFrame, 440 * kFrame), 1000);   // the recording starts with a little silence
    for (const auto& e : s.run.state["errors"]) EXPECT_EQ(e["text"].get<std::string>().find("CV:"), std::string::npos);
}

}  // namespace
