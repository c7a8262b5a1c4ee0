// The start-up sequence as a player meets it: logs, fatal messages and set definitions.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "game_harness.h"
#include "kit/settings_store.h"

namespace {

// The path is built from the registryKey and registrySection that demoLike() puts in the config.
// If the two differ, the game does not see the settings a test stores.
std::string section() { return "Software\\ORBE\\Demo"; }

harness::GameSources demoLike() {
    harness::GameSources sources;
    sources.config = "registryKey = \"ORBE\"\nregistrySection = \"Demo\"\nscreen_size_preset = 1\n";
    sources.scripts["_start"] = ":IDLE\n@VSYNC\n@GO IDLE\n";
    return sources;
}

// The graphics archive is taken away after a complete build, so the start gets as far as reading
// that archive and the log has to stop there.
TEST(StartupRun, StartupLogEndsAtTheStepThatFailed) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    ASSERT_EQ(harness::buildGame(game, demoLike()), "");
    std::filesystem::remove(game + "/ob_gra.orb");
    kit::SettingsStore store{game + "/registry.ini"};
    // Settings have to be in registry.ini before the run, since the switch is wanted from the
    // first step of the start.
    kit::settingsWriteInt(store, section(), "INIT_LOG", 1);
    auto run = harness::runGame(game, 5);
    EXPECT_EQ(run.status, 1);
    // The message on standard error is matched as UTF-8, unlike the log file below, whose bytes
    // are Shift-JIS.
    EXPECT_NE(run.output.find("起動に必要なファイルがみつかりません。"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("orbe: cannot start the game: ob_gra.orb is missing"), std::string::npos);
    std::string log = testing_support::readText(game + "/起動ログ.txt");
    ASSERT_FALSE(log.empty());
    // The log is Shift-JIS, one step a line.
    std::string last = "FAT\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x8a\x4a\x8e\x6e\r\n";   // FAT読み込み開始
    // Only the tail is compared, so steps may be added before this one without touching the test.
    EXPECT_EQ(log.substr(log.size() - last.size()), last);
    EXPECT_EQ(run.state["frameCounter"], 0);   // no frame ran
}

TEST(StartupRun, FailedStartsEndWithStatusOneAndSayWhatWasMissing) {
    harness::GameSources noStart = demoLike();
    // This replaces the whole script list, so the script archive is built and readable but has no
    // _start in it.
    noStart.scripts = {{"OTHER", "@VSYNC\n"}};
    struct Case {
        const char* what;
        harness::GameSources sources;
        const char* removed;   // a file taken out of the built game ("" none)
        const char* args;
        const char* missing;   // what standard error names
    } cases[] = {
        {"NoFirstScript", noStart, "", "", "no script archive holds the script _start"},
        {"AnotherScriptKey", demoLike(), "", "--script-key 00112233445566778899AABBCCDD",
         "masked with another script key"},
        {"NoScriptArchive", demoLike(), "ob_scr.orb", "", "ob_scr.orb is missing"},
    };
    testing_support::TempDir dir;
    for (const Case& c : cases) {
        // The case name doubles as the folder name, which gives each case a freshly built game.
        std::string game = dir / c.what;
        ASSERT_EQ(harness::buildGame(game, c.sources), "") << c.what;
        // Without this check an empty name would make remove() act on the game folder itself.
        if (*c.removed) std::filesystem::remove(game + "/" + c.removed);
        auto run = harness::runGame(game, 5, "", c.args);
        EXPECT_EQ(run.status, 1) << c.what << ": " << run.output;
        EXPECT_NE(run.output.find("起動に必要なファイルがみつかりません。"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("orbe: cannot start the game: "), std::string::npos) << c.what << ": " << run.output;
        // The message for the player is the same in all three cases; what was missing appears in
        // the text for this case.
        EXPECT_NE(run.output.find(c.missing), std::string::npos) << c.what << ": " << run.output;
        EXPECT_EQ(run.state["frameCounter"], 0) << c.what;
    }
}

// Shift is down from frame 0, so the start sees it. The stored full-screen mode is cleared, the
// player is told, and the run ends before its first frame.
TEST(StartupRun, HoldingShiftClearsFullScreen) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    ASSERT_EQ(harness::buildGame(game, demoLike()), "");
    kit::SettingsStore store{game + "/registry.ini"};
    kit::settingsWriteInt(store, section(), "CFG_SCR", 1);
    auto run = harness::runGame(game, 5, "0 keydown shift\n");
    EXPECT_NE(run.output.find("全画面モードを解除しました。"), std::string::npos) << run.output;
    // The default of 9 tells a stored 0 from a value that is not there.
    EXPECT_EQ(kit::settingsReadInt(store, section(), "CFG_SCR", 9), 0);
    EXPECT_EQ(run.state["frameCounter"], 0);
}

TEST(StartupRun, SequenceAndErrorLogsAreWrittenAtShutdown) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    harness::GameSources sources = demoLike();
    // A calls B and then goes to a label that does not exist. The script carries on at the next
    // line after that error, so it reaches IDLE and the run ends normally.
    sources.scripts = {{"_start", "@JMP A\n"}, {"A", "@CALL B\n@GO NOLABEL\n:IDLE\n@VSYNC\n@GO IDLE\n"},
                       {"B", "@RETURN\n"}};
    ASSERT_EQ(harness::buildGame(game, sources), "");
    kit::SettingsStore store{game + "/registry.ini"};
    // The log switches live under a key of their own, not in the game's section.
    kit::settingsWriteInt(store, "Software\\Vantorel\\ORBE", "OB_LOG_SEQ", 1);
    kit::settingsWriteInt(store, "Software\\Vantorel\\ORBE", "OB_LOG_ERR", 1);
    auto run = harness::runGame(game, 4);
    ASSERT_EQ(run.status, 0) << run.output;
    // _START, A, A→B, and A again when B returns.
    EXPECT_EQ(testing_support::readText(game + "/_LOG_SEQ.TXT"), "_START\r\nA\r\nA\x81\xa8" "B\r\nA\r\n");
    EXPECT_EQ(testing_support::readText(game + "/_LOG_ERR.TXT"), "A.S(1): \x83\x89\x83\x78\x83\x8b:NOLABEL\r\n");
}

TEST(StartupRun, NoLogsWithoutTheirSwitches) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    ASSERT_EQ(harness::buildGame(game, demoLike()), "");
    auto run = harness::runGame(game, 2);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(std::filesystem::exists(game + "/_LOG_SEQ.TXT"));
    EXPECT_FALSE(std::filesystem::exists(game + "/_LOG_ERR.TXT"));
    EXPECT_FALSE(std::filesystem::exists(game + "/起動ログ.txt"));
    // The save folder is made at every such start, with or without the logs.
    EXPECT_TRUE(std::filesystem::is_directory(game + "/save"));
}

TEST(StartupRun, SpriteSetsExpandAtStart) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    harness::GameSources sources = demoLike();
    // The second face is written in capitals and with a position, to show that keywords ignore
    // case and that the position is carried along.
    sources.scripts["_sprset"] = "#RULE\n#RULE_SPR\n{\nprefix:MA,CHR\\\nbody:a,ma_a\nface:1,ma_f1\nFACE:2,MA_F2,10,20\n}\n";
    ASSERT_EQ(harness::buildGame(game, sources), "");
    auto run = harness::runGame(game, 1);
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<std::string> expected = {"#MAA1", "CHR\\MA_A", "CHR\\MA_F1", "#MAA2", "CHR\\MA_A", "CHR\\MA_F2,10,20"};
    EXPECT_EQ(run.state["spriteSets"].get<std::vector<std::string>>(), expected);
}

// Matches do not overlap, since the search goes on behind the last one. The part must not be
// empty: the position would then never advance and the loop would not end.
size_t countOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

TEST(StartupRun, QuietEndsKeepStatusZeroAndSayWhatHappened) {
    testing_support::TempDir dir;
    std::string empty = dir / "empty";
    std::filesystem::create_directories(empty);
    auto run = testing_support::runCommand(testing_support::shellQuote(ORBE_EXE) + " --headless --game " +
                                           testing_support::shellQuote(empty));
    EXPECT_EQ(run.status, 0) << run.output;
    // The whole output is compared, so nothing else may be printed. The path goes through
    // canonical() because the message names the folder with symbolic links resolved.
    EXPECT_EQ(run.output, "orbe: there is no _CONFIG.ORB in " + std::filesystem::canonical(empty).string() +
                              "; nothing to play (run orbe in a game folder, or give --game DIR)\n");

    // A second windowed copy: the lock is taken before any window opens.
    std::string game = dir / "game";
    ASSERT_EQ(harness::buildGame(game, demoLike()), "");
    // The test plays the first copy by holding the lock file itself. The name must match the one
    // the program uses inside XDG_RUNTIME_DIR, which is set to this folder below.
    std::string lock = dir / "ORBE_EXEC";
    // O_CLOEXEC keeps the descriptor out of the started program, so the lock belongs to the test
    // alone and ends with the close after the command.
    int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    // LOCK_NB makes a lock held elsewhere fail the test at once instead of blocking it.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    run = testing_support::runCommand("XDG_RUNTIME_DIR=" + testing_support::shellQuote(dir.path.string()) + " " +
                                      testing_support::shellQuote(ORBE_EXE) + " --game " +
                                      testing_support::shellQuote(game));
    ::close(fd);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output,
              "orbe: another copy of orbe is already running in a window (it holds " + lock + "); ending\n");
}

TEST(StartupRun, OutputsThatCannotBeWrittenEndWithStatusOne) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    ASSERT_EQ(harness::buildGame(game, demoLike()), "");
    // The parent folders are missing as well, so opening a file there fails whatever the user's
    // rights are.
    std::string nowhere = game + "/no/such/folder";
    struct Case {
        std::string args;
        const char* says;
    } cases[] = {
        {"--screenshot 1:" + nowhere + "/shot.png", "orbe: cannot write the screenshot "},
        {"--screenshot last:" + nowhere + "/last.png", "orbe: cannot write the screenshot "},
        {"--audio-out " + nowhere + "/sound.wav", "orbe: cannot write the sound output "},
        {"--audio-out " + game, "orbe: cannot write the sound output "},   // a folder
    };
    for (const Case& c : cases) {
        // A failed output must not cut the run short: it is reported and turns the status to 1,
        // but all three frames are played.
        auto run = harness::runGame(game, 3, "", c.args);
        EXPECT_EQ(run.status, 1) << c.args << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << ": " << run.output;
        EXPECT_EQ(run.state["frameCounter"], 3) << c.args;   // the run itself played to its end
    }
    // The state dump too: its message was there, the status was 0.
    auto run = testing_support::runCommand(testing_support::shellQuote(ORBE_EXE) +
                                           " --headless --fixed-clock --frames 2 --game " +
                                           testing_support::shellQuote(game) + " --dump-state " + nowhere +
                                           "/state.json");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("orbe: cannot write the state dump "), std::string::npos) << run.output;
    // Written outputs keep status 0.
    auto good =
        harness::runGame(game, 3, "", "--screenshot 1:" + game + "/shot.png --audio-out " + game + "/sound.wav");
    EXPECT_EQ(good.status, 0) << good.output;
    // Success is silent, so any output at all would fail here.
    EXPECT_EQ(good.output, "");
}

// The script makes missingPictures + 1 errors: one for each BG, numbered so that a test can tell
// them apart, and one for the RETURN. It replaces the idle loop of demoLike().
harness::GameSources gameWithErrors(int missingPictures) {
    harness::GameSources sources = demoLike();
    std::string script;
    for (int i = 0; i < missingPictures; ++i) script += "@BG NOSUCH" + std::to_string(i) + ",0\n";
    sources.scripts["_start"] = script + "@RETURN\n";   // a return with nothing to return to: a nesting error
    return sources;
}

// Errors in a script leave the status at 0. What changes between the three runs is where they are
// told: in a summary, one by one, or in a summary that also points to the log.
TEST(StartupRun, ReportedErrorsAreSummedUpAtTheEndWithoutVerbose) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    ASSERT_EQ(harness::buildGame(game, gameWithErrors(1)), "");
    auto run = harness::runGame(game, 10);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("orbe: the game reported 2 errors:\n"
                              "orbe:   _START.S(0): GRA:NOSUCH0 がない\n"
                              "orbe:   _START.S(1): ネストエラーでリターンできない\n"
                              "orbe: run with --verbose to see each error as it happens "
                              "(or --dump-state PATH to keep them)\n"),
              std::string::npos)
        << run.output;

    // With --verbose each error was printed as it came, and there is no summary.
    run = harness::runGame(game, 10, "", "--verbose");
    EXPECT_NE(run.output.find("GRA:NOSUCH0 がない"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("the game reported"), std::string::npos) << run.output;

    // With the error log on, the summary says where it is.
    kit::SettingsStore store{game + "/registry.ini"};
    // The switch is stored after the first two runs, so that it affects only the third.
    kit::settingsWriteInt(store, "Software\\Vantorel\\ORBE", "OB_LOG_ERR", 1);
    run = harness::runGame(game, 10);
    EXPECT_NE(run.output.find("orbe: every error is in the error log " + std::filesystem::canonical(game).string() +
                              "/_LOG_ERR.TXT\n"),
              std::string::npos)
        << run.output;
}

TEST(StartupRun, TheSummaryShowsTheFirstFiveErrorsAndCountsAll) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    ASSERT_EQ(harness::buildGame(game, gameWithErrors(7)), "");
    auto run = harness::runGame(game, 30);
    ASSERT_EQ(run.status, 0) << run.output;
    // Seven pictures and the RETURN make 8 errors. The five shown are NOSUCH0 to NOSUCH4, so
    // NOSUCH5 is the first that must be absent.
    EXPECT_NE(run.output.find("orbe: the game reported 8 errors; the first 5:\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("GRA:NOSUCH4 がない"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("GRA:NOSUCH5 がない"), std::string::npos) << run.output;
    // The three spaces after the colon mark the indented error lines, so the heading and the
    // closing hint are not counted.
    EXPECT_EQ(countOf(run.output, "orbe:   "), 5u) << run.output;
}

TEST(StartupRun, WithoutASoundDeviceAWindowSaysSoOnceAndPlaysOn) {
    // The game needs a real window here, because a headless run would not look for a sound device.
    // Where no virtual display can be started the test is skipped instead of failing.
    if (!harness::virtualDisplayAvailable()) GTEST_SKIP() << "xvfb-run is not installed";
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    ASSERT_EQ(harness::buildGame(game, demoLike()), "");
    // ALSA with a device that does not exist: the look-up fails the way it does on a machine without a sound card.
    auto run = testing_support::runCommand(
        "SDL_AUDIODRIVER=alsa AUDIODEV=orbe_no_such_device XDG_RUNTIME_DIR=" + testing_support::shellQuote(game) +
        " ORBE_REGISTRY=" + testing_support::shellQuote(game + "/registry.ini") +
        " xvfb-run -a -s '-screen 0 1280x1024x24' " + testing_support::shellQuote(ORBE_EXE) + " --game " +
        testing_support::shellQuote(game) + " --frames 5");
    EXPECT_EQ(run.status, 0) << run.output;
    // Lines that begin this way come from the ALSA library itself and must not reach the player;
    // the program's own message stands in for them.
    EXPECT_EQ(run.output.find("ALSA lib"), std::string::npos) << run.output;
    EXPECT_EQ(countOf(run.output, "orbe: no sound device could be opened ("), 1u) << run.output;
    EXPECT_NE(run.output.find("); playing without sound\n"), std::string::npos) << run.output;
}

}  // namespace
