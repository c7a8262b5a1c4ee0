// The configuration screen as a player meets it: CONFIG opens it over a game
// with music, clicks move the music volume by its step buttons (and the mix
// follows), level buttons and switches set their settings, the right button
// and the cancel button keep or drop the changes, and what was kept is in
// save00.sav and used at the next start.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "game_harness.h"
#include "kit/files.h"
#include "kit/png_io.h"
#include "kit/wav_io.h"

namespace {

const std::string kMedia = ORBE_TEST_MEDIA;
constexpr int kBar = 22;          // the window's menu bar above the game area
constexpr int kFirstClick = 40;   // the screen has faded in by then
constexpr uint32_t kKnobColour = 0xFF0000, kSelectedColour = 0x00C800;
// Music slider 24 at 300..600 x 160..184; its step buttons 24 x 24, 8 pixels beside it.
constexpr int kStepDownX = 280, kStepUpX = 620, kMusicY = 170;
constexpr int kSwitch40X = 70, kSwitch40Y = 80;
constexpr int kKeepX = 570, kCancelX = 410, kButtonsY = 560;

std::string configText(bool withCancel) {
    return std::string("screen_size_preset = 1\nmessage_font_size = 24\n"
                       "layout_24 = 300,160,600,184\nlayout_81 = 300,320,600,344\n"
                       "layout_40 = 60,70,100,90\nlayout_40_name = \"SW08\"\n"
                       "layout_64 = 560,552,700,584\nconfig_screen_values = 24,24,8,0,0,0\n") +
           (withCancel ? "layout_65 = 400,552,540,584\n" : "");
}

kit::Image solid(int w, int h, uint32_t rgb) {
    kit::Image image = kit::makeImage(w, h);
    kit::fillBox(image, 0, 0, w, h, 0xFF000000u | rgb);
    return image;
}

struct ConfigGame {
    testing_support::TempDir dir;
    std::string error;
    ConfigGame(bool withCancel, const std::string& system = "", bool pictures = true) {
        harness::GameSources sources;
        sources.config = configText(withCancel);
        sources.scripts["_start"] = "!S1=1\n@MUSIC 1\n@CONFIG\n:IDLE\n@VSYNC\n@GO IDLE\n";
        if (!system.empty()) sources.scripts["_system"] = "#RULE\n#RULE_ETC\n" + system;
        if (pictures) {
            sources.pictures["SYS_CFG1"] = solid(800, 600, 0x141428);
            sources.pictures["SYS_CFG2"] = solid(800, 600, kSelectedColour);
            sources.pictures["SYS_CFG3"] = solid(16, 24, kKnobColour);
        }
        error = harness::buildGame(path(), sources);
        if (!error.empty()) return;
        auto q = testing_support::shellQuote;
        run(harness::tool() + " wady encode " + q(kMedia + "/music.wav") + " -o " + q(path() + "/M01.wady"));
        run(harness::tool() + " pack music " + q(path() + "/ob_bgm.orb") + " " + q(path() + "/M01.wady"));
    }
    std::string path() const { return dir.path.string(); }
    void run(const std::string& command) {
        auto r = testing_support::runCommand(command);
        if (r.status != 0) error += command + ": " + r.output;
    }
};

std::string clicks(int frame, int count, int x, int y, const char* kind = "click") {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += std::to_string(frame + 2 * i) + " " + kind + " " + std::to_string(x) + " " + std::to_string(y + kBar) + "\n";
    return out;
}

int bank(const harness::GameRun& run, const char* name, int i) { return run.state["banks"][name][i].get<int>(); }

// The left channel's RMS over frames [from, to) of a 48 kHz mix (768 samples a frame).
double rmsOfFrames(const std::string& wav, int from, int to) {
    std::vector<uint8_t> bytes;
    kit::PcmAudio a;
    std::string why;
    if (!kit::readWholeFile(wav, bytes) || !kit::readWav(bytes.data(), bytes.size(), a, why)) return -1;
    double sum = 0;
    size_t n = 0;
    for (size_t i = size_t(from) * 768 * 2; i < std::min(a.samples.size(), size_t(to) * 768 * 2); i += 2, ++n)
        sum += double(a.samples[i]) * a.samples[i];
    return n ? std::sqrt(sum / double(n)) : 0;
}

TEST(ConfigRun, StepButtonsMoveTheMusicVolumeBySixteenAndTheMixFollows) {
    ConfigGame game(false);
    ASSERT_EQ(game.error, "");
    struct Case {
        const char* name;
        int down, up;
        int expected;
    };
    const Case cases[] = {
        {"three down", 3, 0, 255 - 48},
        {"to the bottom", 20, 0, 0},
        {"the bottom and one up", 20, 1, 16},
        {"up at the top", 0, 1, 255},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(game.path() + "/save");   // each case starts from the default volumes
        std::string input = clicks(kFirstClick, c.down, kStepDownX, kMusicY) +
                            clicks(kFirstClick + 2 * c.down, c.up, kStepUpX, kMusicY);
        int after = kFirstClick + 2 * (c.down + c.up) + 10;
        std::string wav = game.path() + "/mix.wav";
        harness::GameRun run = harness::runGame(game.path(), after + 40, input, "--audio-out " + testing_support::shellQuote(wav));
        ASSERT_TRUE(run.state.is_object()) << c.name << run.output;
        EXPECT_EQ(run.state["overlay"], 4) << c.name;
        EXPECT_EQ(bank(run, "G", 91), c.expected) << c.name;
        double before = rmsOfFrames(wav, kFirstClick - 20, kFirstClick);
        double now = rmsOfFrames(wav, after, after + 30);
        std::printf("%s: music RMS %.0f before, %.0f after\n", c.name, before, now);
        EXPECT_GT(before, 1000) << c.name;
        if (c.expected == 0) EXPECT_LT(now, 5) << c.name;
        else if (c.expected == 255) EXPECT_NEAR(now / before, 1.0, 0.35) << c.name;
        else EXPECT_LT(now, before * 0.8) << c.name;
    }
}

// "TEXT_SPD" puts level buttons in the speed slider's place: level 2 sets G58
// to 2 and shows its selected look, and slider 81 is not drawn. Control 40
// flips bit 8 of G70.
TEST(ConfigRun, LevelButtonsAndSwitches) {
    ConfigGame game(false, "TEXT_SPD:3,1,40,20,100,400,32,150,400,16,200,400,8\n");
    ASSERT_EQ(game.error, "");
    std::string input = clicks(kFirstClick, 1, 210, 410) + clicks(kFirstClick + 2, 1, kSwitch40X, kSwitch40Y) +
                        "44 move 20 " + std::to_string(20 + kBar) + "\n";
    std::string shot = game.path() + "/levels.png";
    harness::GameRun run = harness::runGame(game.path(), 50, input, "--screenshot 46:" + shot);
    ASSERT_TRUE(run.state.is_object()) << run.output;
    EXPECT_EQ(bank(run, "G", 58), 2);
    EXPECT_EQ(bank(run, "G", 70), 1 << 8);
    kit::Image image;
    ASSERT_TRUE(kit::readPngFile(shot, image));
    auto at = [&](int x, int y) { return image.row(y)[x] & 0xFFFFFF; };
    EXPECT_EQ(at(210, 410), kSelectedColour);     // level 2
    EXPECT_NE(at(110, 410), kSelectedColour);     // level 0
    EXPECT_EQ(at(70, 80), kSelectedColour);       // switch 40 on
    for (int x = 300; x < 600; ++x) ASSERT_NE(at(x, 330), kKnobColour) << x;   // no slider 81
    EXPECT_EQ(at(590, 170), kKnobColour);         // the music slider's knob at 255: 300 + 255 x 284 / 256
}

// The right button keeps the changes when the screen has no cancel button;
// the cancel button drops them. Either way the system data holds the result
// and the next start uses it.
TEST(ConfigRun, KeepOrCancelAndTheNextStart) {
    struct Case {
        const char* name;
        bool withCancel;
        std::string close;
        int music, switches;
    };
    const Case cases[] = {
        {"right button without cancel", false, "60 rclick 400 " + std::to_string(300 + kBar) + "\n", 255 - 48, 256},
        {"keep", true, clicks(60, 1, kKeepX, kButtonsY), 255 - 48, 256},
        {"cancel", true, clicks(60, 1, kCancelX, kButtonsY), 255, 0},
        {"escape with cancel", true, "60 key escape\n", 255, 0},
    };
    for (const Case& c : cases) {
        ConfigGame game(c.withCancel);
        ASSERT_EQ(game.error, "");
        std::string input = clicks(kFirstClick, 3, kStepDownX, kMusicY) + clicks(kFirstClick + 6, 1, kSwitch40X, kSwitch40Y) + c.close;
        harness::GameRun run = harness::runGame(game.path(), 70, input);
        ASSERT_TRUE(run.state.is_object()) << c.name << run.output;
        EXPECT_EQ(run.state["overlay"], 0) << c.name;
        EXPECT_EQ(bank(run, "G", 91), c.music) << c.name;
        EXPECT_EQ(bank(run, "G", 70), c.switches) << c.name;
        EXPECT_TRUE(std::filesystem::exists(game.path() + "/save/save00.sav")) << c.name;
        // The next start reads them back (and opens the screen on them again).
        run = harness::runGame(game.path(), 10);
        ASSERT_TRUE(run.state.is_object()) << c.name << run.output;
        EXPECT_EQ(bank(run, "G", 91), c.music) << c.name;
        EXPECT_EQ(bank(run, "G", 70), c.switches) << c.name;
    }
}

// Without its pictures and with controls on top of each other and off the
// screen, the screen says what is wrong, still shows and still closes.
TEST(ConfigRun, MissingPicturesAndBadControlsAreReportedAndTheScreenStillCloses) {
    ConfigGame game(false, "VOLUME_KNOB:-2\n", false);
    ASSERT_EQ(game.error, "");
    std::string shot = game.path() + "/bare.png";
    std::string input = clicks(kFirstClick, 2, 305, kMusicY) + "50 rclick 400 " + std::to_string(300 + kBar) + "\n";
    harness::GameRun run = harness::runGame(game.path(), 56, input, "--screenshot 45:" + shot);
    ASSERT_TRUE(run.state.is_object()) << run.output;
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.state["overlay"], 0);
    std::string errors;
    for (const std::string& t : harness::errorTexts(run)) errors += t + "\n";
    EXPECT_NE(errors.find("sys_cfg1 is missing"), std::string::npos) << errors;
    EXPECT_NE(errors.find("VOLUME_KNOB -2"), std::string::npos) << errors;
    kit::Image image;
    ASSERT_TRUE(kit::readPngFile(shot, image));
    EXPECT_NE(image.row(10)[10] & 0xFFFFFF, 0u);   // the plain page over the black scene
}

// A title in the full-screen text window with quick-button slot 9 at its
// corner, as the demo's title offers "設定": the button opens the screen
// and the title's page stays; after the screen closes a click starts the game.
TEST(ConfigRun, AQuickButtonOnTheTitleOpensTheScreen) {
    testing_support::TempDir dir;
    harness::GameSources sources;
    sources.config = configText(false) + "text_mode = 1\n" +   // a line of a backslash ends the page
                     "name_face_window_geometry = 28,40,26,12,800,600,0,0,740,520,30,30\n"
                     "quick_button_positions = 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,690,548,"
                     "0,0,0,0,0,0,0,0,0,0,0,0,0,0\n";
    sources.scripts["_start"] = "!S1=1\n@WIN_OPEN 0\n@TW_MODE 1\nはじめる\n\\\n!V1=1\n:IDLE\n@VSYNC\n@GO IDLE\n";
    for (const char* look : {"A", "B", "C"}) sources.pictures[std::string("SYS_QB09") + look] = solid(96, 36, 0x3050A0);
    sources.pictures["SYS_CFG1"] = solid(800, 600, 0x141428);
    ASSERT_EQ(harness::buildGame(dir.path.string(), sources), "");
    std::string button = clicks(30, 1, 730, 566);
    harness::GameRun run = harness::runGame(dir.path.string(), 50, button);
    ASSERT_TRUE(run.state.is_object()) << run.output;
    EXPECT_EQ(run.state["overlay"], 4);
    EXPECT_EQ(bank(run, "V", 1), 0);   // the title's page waits
    run = harness::runGame(dir.path.string(), 90, button + "60 rclick 400 322\n" + clicks(70, 1, 400, 300));
    ASSERT_TRUE(run.state.is_object()) << run.output;
    EXPECT_EQ(run.state["overlay"], 0);
    EXPECT_EQ(bank(run, "V", 1), 1);
}

}  // namespace
