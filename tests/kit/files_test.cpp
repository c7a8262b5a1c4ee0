#include <gtest/gtest.h>

#include <filesystem>

#include "kit/files.h"

namespace {

TEST(Files, EnginePathsAreFoundCaseInsensitively) {
    auto dir = std::filesystem::temp_directory_path() / ("orbe-files-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Save");
    ASSERT_TRUE(kit::writeWholeFile((dir / "Save" / "Save01.SAV").string(), std::string("x")));
    std::string resolved = kit::resolvePath(dir.string() + "\\save\\SAVE01.sav");
    EXPECT_EQ(resolved, (dir / "Save" / "Save01.SAV").string());
    EXPECT_TRUE(kit::fileExists(dir.string() + "/SAVE/save01.sav"));
    EXPECT_FALSE(kit::fileExists(dir.string() + "/SAVE/save02.sav"));
    // A missing name keeps its spelling so it can be created.
    EXPECT_EQ(kit::resolvePath(dir.string() + "/save/New.txt"), (dir / "Save" / "New.txt").string());
    std::filesystem::remove_all(dir);
}

TEST(Files, TempDirectoryIsPrivateAndRemoved) {
    kit::TempDirectory temp;
    std::string path = kit::tempDirectoryPath(temp);
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::others_all,
              std::filesystem::perms::none);
    kit::writeWholeFile(path + "/a", std::string("1"));
    kit::removeTempDirectory(temp);
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
