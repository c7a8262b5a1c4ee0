// Game folders with damaged, missing or special files, run as a player meets
// them: the engine never waits on a FIFO, and says what is wrong.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>

#include "data/archive_format.h"
#include "data/archive_writer.h"
#include "game_harness.h"
#include "kit/files.h"

namespace {

namespace fs = std::filesystem;
using testing_support::shellQuote;

harness::GameSources idleGame(const std::string& start = "") {
    harness::GameSources sources;
    sources.scripts["_start"] = start + "!V1=1\n:IDLE\n@VSYNC\n@GO IDLE\n";
    return sources;
}

// A FIFO under the name of the installation file or of the glyph cache: the
// run ends or starts at once, never waiting for a writer that never comes,
// and says what it found. (timeout ends a run that would hang; its status is 124.)
TEST(DamagedFilesRun, AFifoInPlaceOfAGameFileIsReportedNotWaitedOn) {
    struct Case {
        const char* file;
        int status;             // 1: the start fails cleanly; 0: the game starts without the file
        const char* reported;   // on standard error (--verbose)
    } cases[] = {
        {"_CONFIG.ORB", 1, "orbe: _CONFIG.ORB is not a regular file"},
        {"_FONTSET.ORB", 0, "_FONTSET.ORB is not a regular file"},
    };
    testing_support::TempDir dir;
    for (const Case& c : cases) {
        std::string game = dir / c.file;
        ASSERT_EQ(harness::buildGame(game, idleGame()), "") << c.file;
        fs::remove(game + "/" + c.file);   // the built installation file makes way
        ASSERT_EQ(::mkfifo((game + "/" + c.file).c_str(), 0600), 0) << c.file;
        auto started = std::chrono::steady_clock::now();
        auto r = testing_support::runCommand("ORBE_REGISTRY=" + shellQuote(game + "/registry.ini") + " timeout 60 " +
                                             shellQuote(ORBE_EXE) + " --headless --verbose --game " + shellQuote(game) +
                                             " --fixed-clock --frames 3");
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        EXPECT_EQ(r.status, c.status) << c.file << ": " << r.output;
        EXPECT_NE(r.output.find(c.reported), std::string::npos) << c.file << ": " << r.output;
        if (c.status == 1) {
            EXPECT_LT(seconds, 1.0) << c.file;
        }
    }
}

// Music and movie archives that are damaged or missing: the game plays on in
// silence, but each archive is reported once (a damaged one at start-up, a
// missing one when first asked for), and so is each name that is nowhere.
TEST(DamagedFilesRun, DamagedAndMissingMusicAndMovieArchivesAreReportedOnce) {
    std::vector<uint8_t> movieArchive;
    ASSERT_TRUE(data::buildArchive(data::kKindUnchecked, 'N', data::RecordLayout::Plain,
                                   {{"OTHER", std::vector<uint8_t>(64, 1)}}, movieArchive));
    struct Case {
        const char* what;
        std::string script;
        bool zeroedBgm, moviesThere;
        std::vector<std::string> reported;
    } cases[] = {
        {"zeroed ob_bgm.orb, no ob_anim.orb", "", true, false, {"ob_bgm.orb が壊れている"}},
        {"asked for", "@MUSIC 3\n@MUSIC 4\n@ANIM GONE\n@ANIM GONE\n@ANIM AWAY\n", true, false,
         {"ob_bgm.orb が壊れている", "ob_anim.orb がない"}},
        {"no music archive at all", "@MUSIC 3\n@MUSIC 4\n", false, false, {"ob_bgm.orb, ob_ogm.orb がない"}},
        {"movie not in the archive", "@ANIM GONE\n@ANIM GONE\n@ANIM AWAY\n", false, true,
         {"ANIM: GONE がない", "ANIM: AWAY がない"}},
    };
    testing_support::TempDir dir;
    int n = 0;
    for (const Case& c : cases) {
        std::string game = dir / std::to_string(n++);
        ASSERT_EQ(harness::buildGame(game, idleGame(c.script)), "") << c.what;
        if (c.zeroedBgm) {
            ASSERT_TRUE(kit::writeWholeFile(game + "/ob_bgm.orb", std::vector<uint8_t>(4096, 0)));
        }
        if (c.moviesThere) {
            ASSERT_TRUE(kit::writeWholeFile(game + "/ob_anim.orb", movieArchive));
        }
        auto run = harness::runGame(game, 60);
        ASSERT_EQ(run.status, 0) << c.what << ": " << run.output;
        EXPECT_EQ(run.state["banks"]["V"][1], 1) << c.what << ": the game went on";
        EXPECT_EQ(harness::errorTexts(run), c.reported) << c.what;
    }
}

}  // namespace
