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

std::string orbe() { return std::string("ORBE_REGISTRY=/dev/null/none ") + shellQuote(ORBE_EXE); }

// A game that idles: its first script waits frame after frame.
harness::GameSources idleGame(const std::string& config) {
    harness::GameSources game;
    game.config = config;
    game.scripts["_start"] = ":IDLE\n@VSYNC\n@GO IDLE\n";
    return game;
}

TEST(OrbeRun, HeadlessRunEndsAfterTheGivenFrames) {
    testing_support::TempDir dir;
    std::string game = dir / "game";
    ASSERT_EQ(harness::buildGame(game, idleGame("screen_size_preset = 2\nwindowCaption = \"テスト\"\n")), "");
    auto r = runCommand(orbe() + " --game " + shellQuote(game) + " --headless --fixed-clock --frames 30 --dump-state " +
                        shellQuote(dir / "out.json") + " --screenshot 3:" + shellQuote(dir / "f3.png") +
                        " --screenshot last:" + shellQuote(dir / "last.png"));
    ASSERT_EQ(r.status, 0) << r.output;
    auto j = nlohmann::json::parse(testing_support::readText(dir / "out.json"));
    EXPECT_EQ(j["errors"].size(), 0u) << j["errors"].dump();
    EXPECT_EQ(j["script"]["name"], "_START");
    EXPECT_EQ(j["frameCounter"], 30);
    EXPECT_EQ(j["gameMode"], 1);
    EXPECT_EQ(j["framesToSkip"], 0);
    EXPECT_EQ(j["banks"]["V"].size(), 10000u);
    EXPECT_EQ(j["banks"]["L"].size(), 1000u);
    EXPECT_EQ(j["banks"]["S"][73], 192);   // 1024 wide
    EXPECT_EQ(j["window"]["width"], 1024);
    EXPECT_EQ(j["window"]["caption"], "テスト");
    EXPECT_TRUE(std::filesystem::exists(dir / "f3.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "last.png"));
}

TEST(OrbeRun, MissingConfigEndsSilentlyAndWritesNothing) {
    testing_support::TempDir dir;
    auto r = runCommand(orbe() + " --game " + shellQuote(dir.path.string()) +
                        " --headless --frames 5 --dump-state " + shellQuote(dir / "out.json"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "");
    EXPECT_FALSE(std::filesystem::exists(dir / "out.json"));
}

TEST(OrbeRun, BadOptionsAndInputLinesExitWithStatusTwo) {
    testing_support::TempDir dir;
    std::string input = dir / "in.txt";
    std::FILE* f = std::fopen(input.c_str(), "w");
    std::fputs("0 click 1 2\n5 press 3 4\n", f);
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
        {"--headless --input " + shellQuote(input), "line 2: unknown event \"press\""},
    };
    for (const Case& c : cases) {
        auto r = runCommand(orbe() + " " + c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
    }
}

TEST(OrbeRun, SecondWindowedCopyEndsAtOnce) {
    testing_support::TempDir dir;
    std::string game = dir / "game";
    ASSERT_TRUE(testing_support::buildConfig(game, "screen_size_preset = 0\n"));
    // Hold the instance lock as a running copy would.
    std::string lockPath = dir / "ORBE_EXEC";
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    // No display is needed: the copy ends before it opens a window.
    auto r = runCommand("DISPLAY= XDG_RUNTIME_DIR=" + shellQuote(dir.path.string()) + " " + orbe() + " --game " +
                        shellQuote(game) + " --frames 100000 --dump-state " + shellQuote(dir / "out.json"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.json"));
    ::close(fd);
}

TEST(OrbeRun, InputScriptDrivesTheHeadlessRun) {
    testing_support::TempDir dir;
    std::string game = dir / "game";
    harness::GameSources sources = idleGame("screen_size_preset = 1\n");
    sources.scripts["START2"] = "!V7=42\n:IDLE\n@VSYNC\n@GO IDLE\n";
    ASSERT_EQ(harness::buildGame(game, sources), "");
    std::string input = dir / "in.txt";
    std::FILE* f = std::fopen(input.c_str(), "w");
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

}  // namespace
