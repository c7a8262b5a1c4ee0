#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "kit/files.h"
#include "kit/mapped_file.h"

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

// A folder with one old file in it, to be replaced.
struct AtomicWriteFolder {
    std::filesystem::path dir;
    std::string target;
    AtomicWriteFolder() {
        dir = std::filesystem::temp_directory_path() /
              ("orbe-atomic-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        target = (dir / "save03.sav").string();
        kit::writeWholeFile(target, std::string("old save"));
    }
    ~AtomicWriteFolder() { std::filesystem::remove_all(dir); }
    std::string contents() const {
        std::string bytes;
        kit::readWholeFile(target, bytes);
        return bytes;
    }
    size_t entries() const { return size_t(std::distance(std::filesystem::directory_iterator(dir), {})); }
};

int failingRename(const char*, const char*) { return -1; }

// In a child process: a file-size limit makes the write fail part way, as a
// full disk would. Exits 0 when the write reported the failure.
void writeUnderAFileSizeLimit(const std::string& target) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::vector<uint8_t> bytes(100000, 1);
    std::_Exit(kit::writeFileAtomically(target, bytes) ? 1 : 0);
}

TEST(Files, AtomicWriteReplacesTheOldFileOrLeavesItWhole) {
    AtomicWriteFolder folder;
    std::vector<uint8_t> bytes(100000, 0x5A);
    // The write is complete, but the rename fails (as after a crash between the two).
    EXPECT_FALSE(kit::writeFileAtomically(folder.target, bytes, failingRename));
    EXPECT_EQ(folder.contents(), "old save");
    EXPECT_EQ(folder.entries(), 1u);   // no temporary file is left behind

    // A folder that does not exist: nothing can be written, and that is reported.
    EXPECT_FALSE(kit::writeFileAtomically((folder.dir / "none" / "save01.sav").string(), bytes));

    ASSERT_TRUE(kit::writeFileAtomically(folder.target, bytes));
    std::string now = folder.contents();
    EXPECT_EQ(now, std::string(100000, 'Z'));
    EXPECT_EQ(folder.entries(), 1u);
    EXPECT_TRUE(kit::writeFileAtomically(folder.target, nullptr, 0));
    EXPECT_EQ(std::filesystem::file_size(folder.target), 0u);
}

TEST(Files, AtomicWriteCutShortByAFullDiskLeavesTheOldFile) {
    AtomicWriteFolder folder;
    EXPECT_EXIT(writeUnderAFileSizeLimit(folder.target), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(folder.contents(), "old save");
    EXPECT_EQ(folder.entries(), 1u);
}

// A FIFO (or any special file) under a game file's name is refused at once by
// every reader, never waited on; a directory is refused too.
TEST(Files, ReadersOpenOnlyRegularFilesAndNeverWait) {
    AtomicWriteFolder folder;
    std::string fifo = (folder.dir / "_CONFIG.ORB").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string directory = (folder.dir / "folder").string();
    std::filesystem::create_directory(directory);
    for (const std::string& path : {fifo, directory}) {
        std::vector<uint8_t> bytes;
        uint8_t byte = 0;
        kit::MappedFile mapped;
        EXPECT_FALSE(kit::readWholeFile(path, bytes)) << path;
        EXPECT_FALSE(kit::readFileAt(path, 0, &byte, 1)) << path;
        EXPECT_FALSE(mapped.open(path)) << path;
        EXPECT_EQ(kit::openRegularFile(path), nullptr) << path;
        EXPECT_EQ(errno, EINVAL) << path;
    }
    EXPECT_EQ(kit::pathKind(fifo), kit::PathKind::Other);
    EXPECT_EQ(kit::pathKind(directory), kit::PathKind::Directory);
    EXPECT_EQ(kit::pathKind(folder.target), kit::PathKind::Regular);
    EXPECT_EQ(kit::pathKind((folder.dir / "none").string()), kit::PathKind::None);
    std::string bytes;
    EXPECT_TRUE(kit::readWholeFile(folder.target, bytes));
    EXPECT_EQ(bytes, "old save");
    kit::MappedFile mapped;
    ASSERT_TRUE(mapped.open(folder.target));
    EXPECT_EQ(mapped.size(), 8u);
}

TEST(Files, CopiesUnderAFreeNameNeverWriteOverAnOlderOne) {
    AtomicWriteFolder folder;
    std::string first = folder.target + ".damaged";
    const std::vector<uint8_t> copies[] = {{1}, {2, 2}, {3, 3, 3}};
    const char* names[] = {".damaged", ".damaged.1", ".damaged.2"};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(kit::writeCopyUnderFreeName(first, copies[i]), folder.target + names[i]);
    for (size_t i = 0; i < 3; ++i) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(kit::readWholeFile(folder.target + names[i], bytes));
        EXPECT_EQ(bytes, copies[i]) << names[i];
    }
    // A folder that is not there: nothing written, nothing claimed.
    EXPECT_EQ(kit::writeCopyUnderFreeName((folder.dir / "none" / "x").string(), copies[0]), "");
}

}  // namespace
