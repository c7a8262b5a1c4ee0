// What `orbe-tool compile` says beyond the engine's own words: the encoding
// a source needs, page ends compiled without a text mode, "!V30=" with nothing
// to store, and the English line beneath each engine error.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "test_support.h"
#include "tool_run.h"

namespace {

namespace fs = std::filesystem;
using testing_support::shellQuote;
using tool_run::has;
using tool_run::tool;

// Runs the tool on small script folders built in temporary directories and judges it by exit
// status, standard error and whether A.CMP appears. The table test compiles one script per case.
// The demo test compiles the same copied scripts twice, first with bare options and then with an
// encoding and a text mode. Files are written in binary mode, so the exact bytes of each encoding
// reach the compiler. Each call of the tool helper runs the command twice, taking the status from
// the first run and the error text from the second, so messages must not depend on A.CMP being
// absent.
void write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Both pages hold the same five characters, so only the encoding differs between cases: three
// bytes each here (15 and a newline), two bytes each in Shift-JIS (10 and a newline). Escapes keep
// the bytes fixed whatever encoding this source file is saved in.
const std::string kUtf8Page = "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF\n";   // こんにちは
const std::string kShiftJisPage = "\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD\n";                 // こんにちは

TEST(CompileAdvice, EachFindingIsToldWithItsLineAndStatus) {
    struct Case {
        const char* name;
        std::string source;
        std::string options;
        int status;
        std::string says;       // "" when nothing beyond a clean compile is said
        bool compiled;
    } cases[] = {
        {"utf8 as shift-jis", kUtf8Page, "", 0,
         "A.S:1: warning: this file is UTF-8 but is compiled as Shift-JIS (CP932), so its text would come out garbled: "
         "compile it with --encoding utf-8", true},
        {"utf8 as utf8", kUtf8Page, "--encoding utf-8", 0, "", true},
        {"utf8 read by its bytes", kUtf8Page, "--encoding auto", 0, "", true},
        {"shift-jis as utf8", kShiftJisPage, "--encoding utf-8", 1,
         "A.S:1: error: this file is not UTF-8 (it reads as Shift-JIS): compile it without --encoding utf-8", false},
        {"shift-jis as shift-jis", kShiftJisPage, "", 0, "", true},
        {"page end without a text mode", "@VSYNC\n" + kShiftJisPage + "\\\n", "", 0,
         "A.S:3: warning: this line ends a page, but no --config was given, so text mode 0 is assumed", true},
        {"page end with a text mode", "@VSYNC\n" + kShiftJisPage + "\\\n", "--text-mode 1", 0, "", true},
        {"nothing to store", "!V1=1\n!V30=\n", "", 1,
         "A.S:2: error: nothing after \"=\": this calculation would store 0", false},
        {"nothing to store before a comment", "!V30= ;; later\n", "", 1, "A.S:1: error: nothing after \"=\"", false},
        {"a value to store", "!V30=0 ;; x=\n", "", 0, "", true},
        {"an engine error and what to do", "@NOPE\n", "", 1,
         "A.S:1: A.S(0):(COMPILE) Syntax: NOPE\n    no command has this name: check its spelling", false},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so an A.CMP left by an earlier case cannot satisfy or spoil
        // the check at the end.
        testing_support::TempDir dir;
        write(dir.path / "_DEF.S", "");
        write(dir.path / "A.S", c.source);
        tool_run::Streams s = tool("compile " + c.options + " " + shellQuote(dir.path.string()) + " A");
        EXPECT_EQ(s.status, c.status) << c.name << ": " << s.err;
        // An empty expectation is strict: one stray warning fails the case. Otherwise only a part
        // is matched, and it must begin with the full path of the script, so further text may
        // follow.
        if (c.says.empty())
            EXPECT_EQ(s.err, "") << c.name;
        else
            EXPECT_TRUE(has(s.err, dir.path.string() + "/" + c.says)) << c.name << ": " << s.err;
        // Warnings still leave a compiled file, while errors leave none.
        EXPECT_EQ(fs::exists(dir.path / "A.CMP"), c.compiled) << c.name;
    }
}

TEST(CompileAdvice, TheDemosOwnScriptsCompiledAsTheReadmeOnceShowedAreWarnedAbout) {
    // The demo's sources are UTF-8 and end pages with backslash lines: the
    // compile line without --encoding and --config is the one authors copied.
    testing_support::TempDir dir;
    fs::path demo = fs::path(ORBE_SOURCE_DIR) / "games" / "demo" / "scripts";
    for (const char* name : {"_DEF.S", "chapter1.S"}) fs::copy_file(demo / name, dir.path / name);
    tool_run::Streams s = tool("compile " + shellQuote(dir.path.string()) + " chapter1");
    std::string path = (dir.path / "chapter1.S").string();
    EXPECT_TRUE(has(s.err, path + ":1: warning: this file is UTF-8")) << s.err;
    EXPECT_TRUE(std::regex_search(s.err, std::regex(path + ":[0-9]+: warning: this line ends a page"))) << s.err;

    tool_run::Streams fine = tool("compile --encoding utf-8 --text-mode 1 " + shellQuote(dir.path.string()) + " chapter1");
    EXPECT_EQ(fine.status, 0) << fine.err;
    // Only the two warnings are ruled out here, not other output, unlike the empty standard error
    // asked of the clean cases above.
    EXPECT_FALSE(has(fine.err, "warning: this file is UTF-8")) << fine.err;
    EXPECT_FALSE(has(fine.err, "ends a page")) << fine.err;
}

}  // namespace
