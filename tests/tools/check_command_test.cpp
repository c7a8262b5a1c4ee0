// orbe-tool new, build and check: a new game builds and checks clean, each
// seeded mistake is found at its file and line, and the demo checks clean.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "test_support.h"
#include "tool_run.h"

namespace {

namespace fs = std::filesystem;
using testing_support::shellQuote;
using tool_run::has;
using tool_run::tool;

// Runs the orbe-tool commands on throwaway games and checks their exit status and messages. A
// NewGame creates a game in its own temporary folder, this function plants a mistake by replacing
// the first match of a text in one file, and buildAndCheck then builds the game and returns what
// the check said. The order matters, because a game has to be built before it can be checked. A
// text that is not found fails the test, so a changed template cannot turn a case into a check of
// an intact game.
void replaceIn(const fs::path& path, const std::string& from, const std::string& to) {
    std::string text = testing_support::readText(path.string());
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << path << " has no " << from;
    text.replace(at, from.size(), to);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// The folder is declared before the game path because the path is derived from it. "mygame" does
// not exist yet when the command runs, as a new game needs a new or empty folder.
struct NewGame {
    testing_support::TempDir dir;
    fs::path game = dir.path / "mygame";
    NewGame() { EXPECT_EQ(tool("new " + shellQuote(game.string())).status, 0); }
    // The build is expected to succeed even with a mistake planted: finding it is the work of the
    // check, whose streams are returned.
    tool_run::Streams buildAndCheck() {
        tool_run::Streams built = tool("build " + shellQuote(game.string()));
        EXPECT_EQ(built.status, 0) << built.err;
        return tool("check " + shellQuote(game.string()));
    }
};

TEST(Check, ANewGameBuildsAndChecksClean) {
    NewGame g;
    tool_run::Streams s = g.buildAndCheck();
    EXPECT_EQ(s.status, 0) << s.out << s.err;
    // The whole output is compared, so a stray extra line fails the test as well.
    EXPECT_EQ(s.out, g.game.string() + ": 0 errors, 0 warnings\n");
}

TEST(Check, EachSeededMistakeIsFoundAtItsFileAndLine) {
    const std::string start = "scripts/_start.S";
    // Each finding is joined to the game folder with a slash, so it must start with a relative
    // path. The status is 1 for errors and 0 where there is only a warning.
    struct Case {
        const char* name;
        std::string file, from, to;
        std::string finding;   // after "GAME/"
        int status;
    } cases[] = {
        {"missing picture", start, "@BG BG_START,2", "@BG BG_STRAT,2",
         "scripts/_start.S:6: error: no picture named BG_STRAT: add BG_STRAT.png to pictures/", 1},
        {"misspelt label", start, "@GO START", "@GO STRAT",
         "scripts/_start.S:36: error: script _START has no label STRAT", 1},
        {"missing script", start, "@GO START", "@CALL EPILOGUE", "scripts/_start.S:36: error: no script named EPILOGUE", 1},
        {"missing sound effect", start, "@WIN_OPEN 0", "@SE DOOR", "scripts/_start.S:7: error: no sound effect named DOOR", 1},
        {"missing music", start, "@WIN_OPEN 0", "@MUSIC 7",
         "scripts/_start.S:7: error: no music track 7 (BGM07.OGG in ob_ogm.orb)", 1},
        {"missing voice tag", start, "どちらへ進みますか？", "[cv GUIDE01]どちらへ進みますか？",
         "scripts/_start.S:13: error: no voice named GUIDE01", 1},
        {"window of size 0", "_CONFIG.txt", "34,25,3,760,170,", "34,25,3,0,0,",
         "_CONFIG.txt:14: error: message_window_geometry gives the window a size of 0 x 0, so no text can show", 1},
        {"text area outside the window", "_CONFIG.txt", "700,110,30,46", "700,110,90,46",
         "_CONFIG.txt:14: error: message_window_geometry puts the text area (700 x 110 at 90,46) outside the 760 x 170 window",
         1},
        {"line too long", start, "はじめまして。", "はじめまして。とても長い一行です。とても長い一行です。とても長い一行です。とても長い一行です。"
                                          "とても長い一行です。とても長い一行です。とても長い一行です。",
         "scripts/_start.S:9: error: this line needs 4 rows, but the window shows 3 lines of 25 characters", 1},
        {"choice without an option", start, "<右の道\n\t!V20=1\n<左の道\n\t!V20=2\n", "",
         "scripts/_start.S:15: error: this choice offers no option", 1},
        {"label nothing jumps to", start, ":START\n", ":START\n:LATER\n",
         "scripts/_start.S:6: warning: nothing jumps to the label LATER", 0},
    };
    // The expected numbers follow from the replacements. The long line has at least 7 + 7 * 10 =
    // 77 characters, which at 25 a row needs 4 rows. The text area moved to x 90 ends at 90 + 700
    // = 790, past the window's 760, while at 30 it ended at 730.
    for (const Case& c : cases) {
        // A fresh game for each case keeps one mistake from showing up in the findings of the
        // next.
        NewGame g;
        replaceIn(g.game / c.file, c.from, c.to);
        tool_run::Streams s = g.buildAndCheck();
        EXPECT_EQ(s.status, c.status) << c.name << ": " << s.out << s.err;
        EXPECT_TRUE(has(s.out, (g.game / c.finding).string())) << c.name << ":\n" << s.out << s.err;
    }
}

TEST(Check, TheDemoChecksClean) {
    fs::path demo = fs::path(ORBE_BINARY_DIR) / "demo";
    // One file of the built demo stands for the whole: without it the test is skipped, not failed.
    if (!fs::exists(demo / "ob_cv.orb")) GTEST_SKIP() << "the demo is not built";
    fs::path sources = fs::path(ORBE_SOURCE_DIR) / "games" / "demo";
    // The demo's sources and its built files lie in different folders, so the built one is named
    // separately.
    tool_run::Streams s = tool("check " + shellQuote(sources.string()) + " --game " + shellQuote(demo.string()));
    EXPECT_EQ(s.status, 0) << s.out << s.err;
    EXPECT_TRUE(has(s.out, ": 0 errors, 0 warnings")) << s.out;
}

TEST(Check, NewAndBuildSayWhatIsWrongWithTheFolder) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path / "used");
    // Opening for writing creates an empty file, which is enough to make the folder count as used.
    std::FILE* f = std::fopen((dir.path / "used" / "notes.txt").c_str(), "wb");
    std::fclose(f);
    tool_run::Streams s = tool("new " + shellQuote((dir.path / "used").string()));
    EXPECT_EQ(s.status, 1);
    EXPECT_TRUE(has(s.err, "is not empty: a new game goes into a new or empty folder")) << s.err;

    // The same folder serves again: it holds only the notes, so the build finds no configuration.
    s = tool("build " + shellQuote((dir.path / "used").string()));
    EXPECT_EQ(s.status, 1);
    EXPECT_TRUE(has(s.err, "has no _CONFIG.txt (orbe-tool new DIR shows the layout)")) << s.err;

    // This game is created but deliberately not built, so the check has to refuse it.
    NewGame g;
    s = tool("check " + shellQuote(g.game.string()));
    EXPECT_EQ(s.status, 1);
    EXPECT_TRUE(has(s.err, "build the game first")) << s.err;
}

}  // namespace
