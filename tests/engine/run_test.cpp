// The orbe program as a whole: options, the frame loop, the state dump and the single instance.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>

#include <nlohmann/json.hpp>

#include "game_harness.h"
#include "test_support.h"

namespace {

using testing_support::shellQuote;
using testing_support::runCommand;

// Nothing can exist below /dev/null, so the program finds no stored settings and cannot create
// any. The assignment has to stand directly before the program; callers put their own assignments,
// or env with its options, in front of it.
std::string orbe() { return std::string("ORBE_REGISTRY=/dev/null/none ") + shellQuote(ORBE_EXE); }

// A game that idles: its first script waits frame after frame.
harness::GameSources idleGame(const std::string& config) {
    harness::GameSources game;
    game.config = config;
    // The script jumps back to its label after each wait and never ends by itself, so the length
    // of a run is set by --frames alone.
    game.scripts["_start"] = ":IDLE\n@VSYNC\n@GO IDLE\n";
    return game;
}

TEST(OrbeRun, HeadlessRunEndsAfterTheGivenFrames) {
    testing_support::TempDir dir;
    std::string game = dir / "game";
    // buildGame returns an empty text on success, so a failure prints its message here.
    ASSERT_EQ(harness::buildGame(game, idleGame("screen_size_preset = 2\nwindowCaption = \"テスト\"\n")), "");
    // The --screenshot option may be given more than once, with a frame number or with "last".
    auto r = runCommand(orbe() + " --game " + shellQuote(game) + " --headless --fixed-clock --frames 30 --dump-state " +
                        shellQuote(dir / "out.json") + " --screenshot 3:" + shellQuote(dir / "f3.png") +
                        " --screenshot last:" + shellQuote(dir / "last.png"));
    ASSERT_EQ(r.status, 0) << r.output;
    auto j = nlohmann::json::parse(testing_support::readText(dir / "out.json"));
    EXPECT_EQ(j["errors"].size(), 0u) << j["errors"].dump();
    // Script names are kept in upper case, although the source was added as "_start".
    EXPECT_EQ(j["script"]["name"], "_START");
    EXPECT_EQ(j["frameCounter"], 30);
    EXPECT_EQ(j["gameMode"], 1);
    // Under the fixed clock no time is lost between frames, so there is nothing to catch up.
    EXPECT_EQ(j["framesToSkip"], 0);
    EXPECT_EQ(j["banks"]["V"].size(), 10000u);
    EXPECT_EQ(j["banks"]["L"].size(), 1000u);
    // The position for the row of three, 512 - 320, which shows that the configured width reached
    // the layout values.
    EXPECT_EQ(j["banks"]["S"][73], 192);   // 1024 wide
    EXPECT_EQ(j["window"]["width"], 1024);
    EXPECT_EQ(j["window"]["caption"], "テスト");
    EXPECT_TRUE(std::filesystem::exists(dir / "f3.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "last.png"));
}

TEST(OrbeRun, MissingConfigEndsWithStatusZeroInOneLineAndWritesNothing) {
    testing_support::TempDir dir;
    auto r = runCommand(orbe() + " --game " + shellQuote(dir.path.string()) +
                        " --headless --frames 5 --dump-state " + shellQuote(dir / "out.json"));
    EXPECT_EQ(r.status, 0);
    // The whole output is compared, so any further line would fail the test. The message shows the
    // resolved path, and canonical gives the same form if the temporary directory is reached
    // through a symbolic link.
    EXPECT_EQ(r.output, "orbe: there is no _CONFIG.ORB in " + std::filesystem::canonical(dir.path).string() +
                            "; nothing to play (run orbe in a game folder, or give --game DIR)\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "out.json"));
}

TEST(OrbeRun, BadOptionsAndInputLinesExitWithStatusTwo) {
    testing_support::TempDir dir;
    std::string input = dir / "in.txt";
    std::FILE* f = std::fopen(input.c_str(), "w");
    std::fputs("0 click 1 2\n5 tap 3 4\n", f);
    std::fclose(f);
    struct Case {
        std::string args, message;
    } cases[] = {
        {"--frames x", "--frames takes a whole number"},
        {"--bogus", "unknown option \"--bogus\""},
        {"--screenshot 3", "--screenshot takes N:PATH"},
        {"--fixed-clock=0", "--fixed-clock takes a positive number"},
        {"--dump-state", "--dump-state needs a value"},
        {"--script-key 12AB", "--script-key takes 28 hexadecimal digits"},
        {"--headless --input " + shellQuote(input), "line 2: unknown event \"tap\""},
    };
    for (const Case& c : cases) {
        auto r = runCommand(orbe() + " " + c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        // Only a part is searched for, because the usage is printed along with the message.
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
    }
}

// The lock file lies in XDG_RUNTIME_DIR, which the command points at the temporary directory, so
// the test neither meets nor disturbs a copy running elsewhere.
TEST(OrbeRun, SecondWindowedCopyEndsAtOnce) {
    testing_support::TempDir dir;
    std::string game = dir / "game";
    ASSERT_TRUE(testing_support::buildConfig(game, "screen_size_preset = 0\n"));
    // Hold the instance lock as a running copy would.
    std::string lockPath = dir / "ORBE_EXEC";
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // Without waiting, so a lock that cannot be had fails the test at once. The descriptor stays
    // open until the command has ended, because closing it would release the lock and let the copy
    // run.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    // No display is needed: the copy ends before it opens a window.
    auto r = runCommand("DISPLAY= XDG_RUNTIME_DIR=" + shellQuote(dir.path.string()) + " " + orbe() + " --game " +
                        shellQuote(game) + " --frames 100000 --dump-state " + shellQuote(dir / "out.json"));
    EXPECT_EQ(r.status, 0) << r.output;
    // A copy that had started to play would have written its state at the end; status 0 alone
    // would not tell the two apart.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.json"));
    ::close(fd);
}

TEST(OrbeRun, InputScriptDrivesTheHeadlessRun) {
    testing_support::TempDir dir;
    std::string game = dir / "game";
    harness::GameSources sources = idleGame("screen_size_preset = 1\n");
    // The script sets V7 before it idles, so 42 in the dump shows that it was not only loaded but
    // also run.
    sources.scripts["START2"] = "!V7=42\n:IDLE\n@VSYNC\n@GO IDLE\n";
    ASSERT_EQ(harness::buildGame(game, sources), "");
    std::string input = dir / "in.txt";
    std::FILE* f = std::fopen(input.c_str(), "w");
    // Each line starts with the frame of its event. Ctrl goes down at 2 and is never released, so
    // skipping is still on in the dump after 8 frames; the drop at 4 leaves frames for the new
    // script to run.
    std::fputs("2 keydown ctrl\n4 drop /x/START2.S\n", f);
    std::fclose(f);
    auto r = runCommand(orbe() + " --game " + shellQuote(game) + " --headless --fixed-clock --frames 8 --input " +
                        shellQuote(input) + " --dump-state " + shellQuote(dir / "out.json"));
    ASSERT_EQ(r.status, 0) << r.output;
    auto j = nlohmann::json::parse(testing_support::readText(dir / "out.json"));
    EXPECT_EQ(j["skipMode"], true);
    EXPECT_EQ(j["banks"]["S"][8], 1);
    EXPECT_EQ(j["script"]["name"], "START2");   // the dropped file's name
    EXPECT_EQ(j["banks"]["V"][7], 42);
}

// A command line's status with its standard output alone, or with its standard error alone.
testing_support::RunResult standardOutput(const std::string& command) {
    // The parentheses make the inner redirection cover the whole command with its leading
    // assignments, and runCommand then collects only the stream that is left.
    return runCommand("(" + command + " 2>/dev/null)");
}
// Returns the text alone; the exit status is dropped, so callers check it through standardOutput.
std::string standardError(const std::string& command) { return runCommand("(" + command + " >/dev/null)").output; }

TEST(OrbeRun, HelpAndVersionGoToStandardOutput) {
    for (const char* option : {"--help", "-h"}) {
        auto r = standardOutput(orbe() + " " + option);
        EXPECT_EQ(r.status, 0) << option;
        for (const char* named : {"usage: orbe", "--game DIR", "--headless", "--fixed-clock", "--screenshot",
                                  "--dump-state", "Exit status"})
            EXPECT_NE(r.output.find(named), std::string::npos) << option << " lacks " << named;
        // Help that was asked for is not an error, so nothing may appear on standard error.
        EXPECT_EQ(standardError(orbe() + " " + option), "");
    }
    auto r = standardOutput(orbe() + " --version");
    EXPECT_EQ(r.status, 0);
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // output begins with "orbe ".
    EXPECT_EQ(r.output.rfind("orbe ", 0), 0u) << r.output;
    EXPECT_EQ(standardError(orbe() + " --version"), "");
    // Option errors still go to standard error with the usage.
    r = standardOutput(orbe() + " --bogus");
    EXPECT_EQ(r.status, 2);
    // Keeps error text out of a pipe that reads the program's standard output.
    EXPECT_EQ(r.output, "");
}

// Each side must lie between 1 and 8192, and one bad side is enough to refuse the game: 8193 x 600
// fails although 600 is fine. The message must repeat -5 and -1 as negative numbers, so the sizes
// have to be read as signed.
TEST(OrbeRun, ScreenSizesTheEngineCannotShowAreRefused) {
    struct Case {
        int width, height;
        int status;
    } cases[] = {
        {16384, 16384, 1}, {8193, 600, 1}, {800, 8193, 1}, {0, 600, 1}, {800, 0, 1}, {-5, 600, 1}, {800, -1, 1},
        {8192, 2, 0},   // the largest side that is shown
    };
    testing_support::TempDir dir;
    for (const Case& c : cases) {
        std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);
        // The size is part of the folder name, so the games share one temporary directory without
        // overwriting each other.
        std::string game = dir / ("game" + std::to_string(c.width) + "x" + std::to_string(c.height));
        // Preset 255 is not one of the fixed sizes, so the width and height given here are used.
        ASSERT_EQ(harness::buildGame(game, idleGame("screen_size_preset = 255\nscreenWidth = " +
                                                    std::to_string(c.width) + "\nscreenHeight = " +
                                                    std::to_string(c.height) + "\n")),
                  "");
        // Two frames are enough to show that an accepted size really starts and runs.
        auto r = runCommand(orbe() + " --game " + shellQuote(game) + " --headless --fixed-clock --frames 2");
        EXPECT_EQ(r.status, c.status) << size << ": " << r.output;
        if (c.status != 0) {
            EXPECT_NE(r.output.find("_CONFIG.ORB asks for a screen of " + size + " pixels"), std::string::npos)
                << r.output;
        }
    }
}

TEST(OrbeRun, NoDisplayWithoutHeadlessSaysSoAndSuggestsIt) {
    testing_support::TempDir dir;
    std::string game = dir / "game";
    ASSERT_EQ(harness::buildGame(game, idleGame("screen_size_preset = 0\n")), "");
    // No display to reach: SDL's own choice (which falls back to an invisible
    // window), and its X11 driver by name.
    for (const char* driver : {"-u SDL_VIDEODRIVER", "SDL_VIDEODRIVER=x11"}) {
        // Removing both display variables is not enough for Wayland, which can also find a socket
        // in XDG_RUNTIME_DIR, so that points at the temporary directory too.
        auto r = runCommand(std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + driver + " XDG_RUNTIME_DIR=" +
                            shellQuote(dir.path.string()) + " " + orbe() + " --game " + shellQuote(game) +
                            " --frames 2 --dump-state " + shellQuote(dir / "out.json"));
        // Status 1 sets this apart from the 2 of bad options and the 0 of a second copy.
        EXPECT_EQ(r.status, 1) << driver << ": " << r.output;
        EXPECT_NE(r.output.find("orbe: no display was found"), std::string::npos) << driver << ": " << r.output;
        EXPECT_NE(r.output.find("run with --headless"), std::string::npos) << r.output;
        // The invisible window must not count as a display: no frame may be played and no state
        // written.
        EXPECT_FALSE(std::filesystem::exists(dir / "out.json"));
    }
}

}  // namespace
