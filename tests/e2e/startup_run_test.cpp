// The start-up sequence as a player meets it: logs, fatal messages and set definitions.
#include <gtest/gtest.h>

#include "game_harness.h"
#include "kit/settings_store.h"

namespace {

std::string section() { return "Software\\ORBE\\Demo"; }

harness::GameSources demoLike() {
    harness::GameSources sources;
    sources.config = "registryKey = \"ORBE\"\nregistrySection = \"Demo\"\nscreen_size_preset = 1\n";
    sources.scripts["_start"] = ":IDLE\n@VSYNC\n@GO IDLE\n";
    return sources;
}

TEST(StartupRun, StartupLogEndsAtTheStepThatFailed) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    ASSERT_EQ(harness::buildGame(game, demoLike()), "");
    std::filesystem::remove(game + "/ob_gra.orb");
    kit::SettingsStore store{game + "/registry.ini"};
    kit::settingsWriteInt(store, section(), "INIT_LOG", 1);
    auto run = harness::runGame(game, 5);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("起動に必要なファイルがみつかりません。"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("orbe: cannot start the game: ob_gra.orb is missing"), std::string::npos);
    std::string log = testing_support::readText(game + "/起動ログ.txt");
    ASSERT_FALSE(log.empty());
    // The log is Shift-JIS, one step a line.
    std::string last = "FAT\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x8a\x4a\x8e\x6e\r\n";   // FAT読み込み開始
    EXPECT_EQ(log.substr(log.size() - last.size()), last);
    EXPECT_EQ(run.state["frameCounter"], 0);   // no frame ran
}

TEST(StartupRun, FailedStartsEndWithStatusOneAndSayWhatWasMissing) {
    harness::GameSources noStart = demoLike();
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
        std::string game = dir / c.what;
        ASSERT_EQ(harness::buildGame(game, c.sources), "") << c.what;
        if (*c.removed) std::filesystem::remove(game + "/" + c.removed);
        auto run = harness::runGame(game, 5, "", c.args);
        EXPECT_EQ(run.status, 1) << c.what << ": " << run.output;
        EXPECT_NE(run.output.find("起動に必要なファイルがみつかりません。"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("orbe: cannot start the game: "), std::string::npos) << c.what << ": " << run.output;
        EXPECT_NE(run.output.find(c.missing), std::string::npos) << c.what << ": " << run.output;
        EXPECT_EQ(run.state["frameCounter"], 0) << c.what;
    }
}

TEST(StartupRun, HoldingShiftClearsFullScreen) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    ASSERT_EQ(harness::buildGame(game, demoLike()), "");
    kit::SettingsStore store{game + "/registry.ini"};
    kit::settingsWriteInt(store, section(), "CFG_SCR", 1);
    auto run = harness::runGame(game, 5, "0 keydown shift\n");
    EXPECT_NE(run.output.find("全画面モードを解除しました。"), std::string::npos) << run.output;
    EXPECT_EQ(kit::settingsReadInt(store, section(), "CFG_SCR", 9), 0);
    EXPECT_EQ(run.state["frameCounter"], 0);
}

TEST(StartupRun, SequenceAndErrorLogsAreWrittenAtShutdown) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    harness::GameSources sources = demoLike();
    sources.scripts = {{"_start", "@JMP A\n"}, {"A", "@CALL B\n@GO NOLABEL\n:IDLE\n@VSYNC\n@GO IDLE\n"},
                       {"B", "@RETURN\n"}};
    ASSERT_EQ(harness::buildGame(game, sources), "");
    kit::SettingsStore store{game + "/registry.ini"};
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
    EXPECT_TRUE(std::filesystem::is_directory(game + "/save"));
}

TEST(StartupRun, SpriteSetsExpandAtStart) {
    testing_support::TempDir dir;
    std::string game = dir.path.string();
    harness::GameSources sources = demoLike();
    sources.scripts["_sprset"] = "#RULE\n#RULE_SPR\n{\nprefix:MA,CHR\\\nbody:a,ma_a\nface:1,ma_f1\nFACE:2,MA_F2,10,20\n}\n";
    ASSERT_EQ(harness::buildGame(game, sources), "");
    auto run = harness::runGame(game, 1);
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<std::string> expected = {"#MAA1", "CHR\\MA_A", "CHR\\MA_F1", "#MAA2", "CHR\\MA_A", "CHR\\MA_F2,10,20"};
    EXPECT_EQ(run.state["spriteSets"].get<std::vector<std::string>>(), expected);
}

}  // namespace
