/*
 * Tests a settings store that keeps integers and texts in an INI-like file, by section and name.
 * The fixture gives each test its own directory and a store that knows only the file's path. Tests
 * write through the store or put raw text in place, then check both the values read and, through
 * fileText(), the file itself.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "kit/files.h"
#include "kit/settings_store.h"

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run at the same time out of each
        // other's files.
        dir = std::filesystem::temp_directory_path() / ("orbe-settings-" + std::to_string(::getpid()) + "-" +
                                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        store.path = (dir / "registry.ini").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string fileText() {
        std::string text;
        kit::readWholeFile(store.path, text);
        return text;
    }
    std::filesystem::path dir;
    kit::SettingsStore store;
};

const char* kSection = "Software\\Vantorel\\ORBE";

TEST_F(SettingsStoreTest, MissingFileGivesDefaultsAndIsNotCreated) {
    EXPECT_EQ(kit::settingsReadInt(store, kSection, "OB_LOG_INIT", 7), 7);
    EXPECT_EQ(kit::settingsReadText(store, kSection, "GAME_SET_DIR", "x"), "x");
    // The directory does exist, so a read that tried to create the file would succeed and be
    // caught here.
    EXPECT_FALSE(std::filesystem::exists(store.path));
}

TEST_F(SettingsStoreTest, WritesAndReadsBackIntegersAndShiftJisTexts) {
    ASSERT_TRUE(kit::settingsWriteInt(store, kSection, "OB_LOG_ERR", -5));
    // "自動" in Shift-JIS is stored as UTF-8 in the file and read back as Shift-JIS.
    ASSERT_TRUE(kit::settingsWriteText(store, kSection, "GAME_SET_DIR", "\x8E\xA9\x93\xAE"));
    ASSERT_TRUE(kit::settingsWriteInt(store, "Software\\Game\\Sec", "CFG_SCR", 2));
    EXPECT_EQ(kit::settingsReadInt(store, kSection, "OB_LOG_ERR", 0), -5);
    EXPECT_EQ(kit::settingsReadText(store, kSection, "GAME_SET_DIR", ""), "\x8E\xA9\x93\xAE");
    EXPECT_EQ(kit::settingsReadInt(store, "Software\\Game\\Sec", "CFG_SCR", 0), 2);
    EXPECT_EQ(kit::settingsReadInt(store, "Software\\Game\\Sec", "OB_LOG_ERR", 9), 9);   // sections stay apart
    EXPECT_NE(fileText().find("GAME_SET_DIR=自動"), std::string::npos);
    // Overwriting keeps one line per value.
    ASSERT_TRUE(kit::settingsWriteInt(store, kSection, "OB_LOG_ERR", 3));
    EXPECT_EQ(kit::settingsReadInt(store, kSection, "OB_LOG_ERR", 0), 3);
    std::string text = fileText();
    // The first and last match are the same only if the name occurs once; the read of 3 above
    // rules out that it is absent.
    EXPECT_EQ(text.find("OB_LOG_ERR"), text.rfind("OB_LOG_ERR"));
}

TEST_F(SettingsStoreTest, DamagedFileFallsBackToDefaultsAndIsNotRewrittenOnRead) {
    // The first heading lacks its bracket and abc is no number, so OB_LOG_INIT has no usable
    // value. In the sound section, 12x must not pass as 12, an empty value is not 0, and =3 has no
    // name. FS_X comes last to show that bad lines do not stop the reading, and that 0x10 is taken
    // as hexadecimal.
    const std::string damaged = "garbage line\n[Software\\Vantorel\\ORBE\nOB_LOG_INIT=abc\n"
                                "[Software\\Vantorel\\ORBE]\nOB_LOG_SEQ=12x\nOB_LOG_ERR=\n=3\nFS_X=0x10\n";
    ASSERT_TRUE(kit::writeWholeFile(store.path, damaged));
    EXPECT_EQ(kit::settingsReadInt(store, kSection, "OB_LOG_INIT", 4), 4);
    EXPECT_EQ(kit::settingsReadInt(store, kSection, "OB_LOG_SEQ", 5), 5);
    EXPECT_EQ(kit::settingsReadInt(store, kSection, "OB_LOG_ERR", 6), 6);
    EXPECT_EQ(kit::settingsReadInt(store, kSection, "FS_X", 0), 16);
    EXPECT_EQ(fileText(), damaged);
    // A file that is not UTF-8 at all reads as defaults.
    ASSERT_TRUE(kit::writeWholeFile(store.path, std::string("[Software\\Vantorel\\ORBE]\nOB_LOG_INIT=1\n\xFF\xFE")));
    // OB_LOG_INIT=1 is well formed, yet the default 0 comes back: bad bytes on a later line rule
    // out the whole file.
    EXPECT_EQ(kit::settingsReadInt(store, kSection, "OB_LOG_INIT", 0), 0);
}

TEST_F(SettingsStoreTest, WritingKeepsTheOtherLines) {
    const std::string before = "; a comment\n[Other]\nA=1\n";
    ASSERT_TRUE(kit::writeWholeFile(store.path, before));
    ASSERT_TRUE(kit::settingsWriteInt(store, "Other", "B", 2));
    // B joins the existing section after A, with no second heading, and the comment line stays.
    EXPECT_EQ(fileText(), "; a comment\n[Other]\nA=1\nB=2\n");
}

}  // namespace
