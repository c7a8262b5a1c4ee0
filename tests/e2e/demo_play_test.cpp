// The bundled demo game played from its title to its end with the input file
// kept beside it (games/demo/autoplay.txt): the route the clicks choose, the
// scripts it passes through, and the screen at each chapter against reference
// pictures kept in tests/e2e/demo_reference/ (scripts/update-demo-references.sh
// writes them again when the art changes on purpose).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "game_harness.h"
#include "kit/png_io.h"
#include "script/s_bank.h"

namespace {

const std::string kAutoplay = std::string(ORBE_SOURCE_DIR) + "/games/demo/autoplay.txt";
const std::string kReferences = std::string(ORBE_SOURCE_DIR) + "/tests/e2e/demo_reference";
// Fonts and scaling may round a little differently from one machine to the next.
constexpr int kChannelTolerance = 8;

struct Shot {
    std::string name;
    int frame = 0;
};

// The autoplay file names its screenshots and its length in comments:
// "# shot NAME FRAME" and "# frames N".
struct AutoplayPlan {
    std::vector<Shot> shots;
    int frames = 0;
};

AutoplayPlan readPlan() {
    AutoplayPlan plan;
    std::istringstream in(testing_support::readText(kAutoplay));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string hash, kind;
        words >> hash >> kind;
        if (hash != "#") continue;
        if (kind == "shot") {
            Shot shot;
            words >> shot.name >> shot.frame;
            plan.shots.push_back(shot);
        } else if (kind == "frames") {
            words >> plan.frames;
        }
    }
    return plan;
}

// A copy of the built demo folder, so the saves the run writes stay out of build/demo.
std::string copyDemo(const testing_support::TempDir& dir) {
    std::string game = dir / "demo";
    std::filesystem::copy(std::string(ORBE_BINARY_DIR) + "/demo", game, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(game + "/save");
    return game;
}

// The autoplay is a first-time player's: the shared save data an earlier run
// left (seen pictures open the title's gallery entry) goes first.
void forgetEarlierRuns(const std::string& game) { std::filesystem::remove_all(game + "/save"); }

harness::GameRun play(const std::string& game, int frames, const std::vector<Shot>& shots,
                      harness::Display display = harness::Display::Headless) {
    forgetEarlierRuns(game);
    std::string args = "--input " + testing_support::shellQuote(kAutoplay);
    for (const Shot& s : shots)
        args += " --screenshot " + std::to_string(s.frame) + ":" + testing_support::shellQuote(game + "/" + s.name + ".png");
    return harness::runGame(game, frames, "", args, display);
}

int V(const harness::GameRun& run, int i) { return run.state["banks"]["V"][i].get<int>(); }

// The largest difference of any channel of any pixel, and how many pixels differ by more than the tolerance.
struct Difference {
    int largest = 0;
    long pixelsOver = 0;
};

Difference compare(const kit::Image& a, const kit::Image& b) {
    Difference d;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        int worst = 0;
        for (int shift = 0; shift < 24; shift += 8)
            worst = std::max(worst, std::abs(int((a.pixels[i] >> shift) & 0xFF) - int((b.pixels[i] >> shift) & 0xFF)));
        d.largest = std::max(d.largest, worst);
        if (worst > kChannelTolerance) ++d.pixelsOver;
    }
    return d;
}

TEST(DemoPlay, AutoplayFileNamesItsLengthAndAScreenshotOfEachChapter) {
    AutoplayPlan plan = readPlan();
    ASSERT_GT(plan.frames, 0);
    std::vector<std::string> names;
    for (const Shot& s : plan.shots) {
        EXPECT_GT(s.frame, 0) << s.name;
        EXPECT_LT(s.frame, plan.frames) << s.name;
        names.push_back(s.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"title", "chapter1", "lamp", "chapter2", "clickmap", "ending", "roll"}));
}

// The whole story as the autoplay file plays it: no error, the route, the
// scripts it ends in, and each chapter's screenshot against its reference.
void expectWholeStory(const harness::GameRun& run, const std::string& game, const AutoplayPlan& plan,
                      const std::string& how) {
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(harness::errorTexts(run).empty()) << run.state["errors"].dump();
    // The route: one right click took the question back (V31), the room was
    // chosen (V30 = 2) and then the door on the click map (V32 = 2).
    EXPECT_EQ(V(run, 31), 1);
    EXPECT_EQ(V(run, 30), 2);
    EXPECT_EQ(V(run, 32), 2);
    EXPECT_EQ(V(run, 10), 1);   // the first walk
    // The layout page at the end of chapter two ran: FLAGSET and FLAGSET2.
    for (int i = 20; i <= 24; ++i) EXPECT_EQ(V(run, i), 1) << "V" << i;
    EXPECT_EQ(V(run, 35), 3);
    EXPECT_EQ(V(run, 36), 1);
    EXPECT_EQ(V(run, 37), 4);
    // Back at the title, its page waiting for the click that starts again.
    EXPECT_EQ(run.state["script"]["name"], "_START");
    EXPECT_EQ(run.state["banks"]["S"][script::kCallDepth], 0);   // no call left open

    for (const Shot& s : plan.shots) {
        kit::Image shot, reference;
        ASSERT_TRUE(kit::readPngFile(game + "/" + s.name + ".png", shot)) << s.name << ": " << run.output;
        ASSERT_TRUE(kit::readPngFile(kReferences + "/" + s.name + ".png", reference)) << s.name;
        ASSERT_EQ(shot.width, reference.width) << s.name;
        ASSERT_EQ(shot.height, reference.height) << s.name;
        Difference d = compare(shot, reference);
        if (d.pixelsOver > 0) {
            std::string kept = std::string(ORBE_BINARY_DIR) + "/demo-play-" + how + "-" + s.name + ".png";
            kit::writePngFile(shot, kept);
            ADD_FAILURE() << s.name << ": " << d.pixelsOver << " pixels differ by more than " << kChannelTolerance
                          << " (largest " << d.largest << "); the screenshot is kept in " << kept;
        }
    }
}

TEST(DemoPlay, PlaysFromTheTitleThroughBothChaptersAndBackToTheTitle) {
    AutoplayPlan plan = readPlan();
    ASSERT_FALSE(plan.shots.empty());
    testing_support::TempDir dir;
    std::string game = copyDemo(dir);

    // Stopped at the last screenshot (the credit roll at the ending's end): the
    // third script called from the title.
    harness::GameRun atEnding = play(game, plan.shots.back().frame + 1, {});
    ASSERT_EQ(atEnding.status, 0) << atEnding.output;
    EXPECT_EQ(atEnding.state["script"]["name"], "ENDING");

    // That run left automatic saves, and with a save the title asks "ロード" first.
    std::filesystem::remove_all(game + "/save");
    harness::GameRun run = play(game, plan.frames, plan.shots);
    expectWholeStory(run, game, plan, "headless");
}

// Chapter one as a player reads it: the hero's name is asked first (Enter keeps
// "ユウ"); a click ends auto mode, and once the page waits the wheel turned
// away from the player opens the back-scroll on the previous page, while the
// backlog button opens the backlog screen with Yu's voice on his header row.
TEST(DemoPlay, TheNameIsAskedAndTheWheelAndTheButtonReachTheBacklog) {
    testing_support::TempDir dir;
    std::string game = copyDemo(dir);
    const std::string start = "5 key a\n700 key enter\n1290 click 400 300\n";
    harness::GameRun wheel = harness::runGame(game, 1350, start + "1340 move 400 300\n1341 wheel 1\n");
    ASSERT_EQ(wheel.status, 0) << wheel.output;
    EXPECT_EQ(wheel.state["overlay"], 3);
    EXPECT_EQ(wheel.state["messageWindow"]["speaker"], "ナレーション");   // the previous page's speaker
    // The button's middle is at (588, 396) in the game; the window's menu bar
    // (22 pixels) sits above the game area.
    forgetEarlierRuns(game);
    harness::GameRun button = harness::runGame(game, 1350, start + "1340 click 588 418\n");
    ASSERT_EQ(button.status, 0) << button.output;
    EXPECT_EQ(button.state["overlay"], 2);
    const auto& voices = button.state["backlog"]["rowVoices"];
    EXPECT_NE(std::find(voices.begin(), voices.end(), "YU001"), voices.end()) << voices.dump();
    EXPECT_TRUE(harness::errorTexts(button).empty()) << button.state["errors"].dump();
}

// The same file played in a real window (on a virtual display) takes the same
// route and shows the same screens: the fixed clock paces both alike.
TEST(DemoPlay, PlaysTheSameStoryInAWindow) {
    if (!harness::virtualDisplayAvailable()) GTEST_SKIP() << "xvfb-run is not installed";
    AutoplayPlan plan = readPlan();
    testing_support::TempDir dir;
    std::string game = copyDemo(dir);
    expectWholeStory(play(game, plan.frames, plan.shots, harness::Display::VirtualWindow), game, plan, "window");
}

}  // namespace
