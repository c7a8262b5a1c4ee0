// orbe-tool compile on a folder of sources: outputs, modes, encodings, errors.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "kit/files.h"
#include "script/compiled_script.h"
#include "script_test_helpers.h"

namespace {

namespace fs = std::filesystem;
using namespace script_test;

// Runs the built tool as a child process on a scratch folder and judges it from outside, by exit
// status, printed messages and the images left on disk. The fixture prepares the folder and a
// macro file, a test adds its sources, run launches the tool, and read or recordsOfFile brings an
// image back as bytes or as decoded records. Sources have to be written before run is called,
// because the tool takes its input from the folder.
struct ToolRun {
    int status = -1;
    std::string output;   // standard error and output together
};

struct CompileToolFixture : ::testing::Test {
    fs::path dir;

    void SetUp() override {
        dir = fs::path(ORBE_BINARY_DIR) / "script-tool-test" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Images left by an earlier run would satisfy the checks that a file exists and break
        // those that it does not.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The first line of a macro file defines nothing, so "#DEF" fills it and #PIC, on the
        // second, becomes bg01.
        write("_DEF.S", sjis("#DEF\n#PIC\tbg01\n"));
    }
    void write(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the tool starts.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) {
        std::string bytes;
        kit::readWholeFile((dir / name).string(), bytes);
        return bytes;
    }
    ToolRun run(const std::string& arguments) {
        ToolRun result;
        // The shell splits this string at blanks, so one argument can carry options, folder and
        // script names together.
        std::string command = std::string(ORBE_TOOL_EXE) + " compile " + arguments + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[512];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
        // The pipe is read to its end first; closing it earlier could cut off a tool that is still
        // writing.
        int status = pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }
    std::vector<Record> recordsOfFile(const std::string& name) {
        std::string bytes = read(name);
        script::CompiledScript script;
        // An unreadable image gives an empty list, which then fails the comparison of kinds in the
        // test.
        if (!script::readCompiledScript(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), script))
            return {};
        return records(script.code);
    }
};

TEST_F(CompileToolFixture, CompilesEverySourceBesideItself) {
    write("a.s", sjis("@BG #PIC\nこんにちは\n"));
    write("B.S", "\xEF\xBB\xBF" "\xE3\x81\x82\n");   // UTF-8 with a byte-order mark: "あ"
    ToolRun result = run(dir.string());
    EXPECT_EQ(result.status, 0) << result.output;
    ASSERT_TRUE(fs::exists(dir / "a.CMP"));
    ASSERT_TRUE(fs::exists(dir / "B.CMP"));
    EXPECT_TRUE(fs::exists(dir / "_DEF.CMP"));

    // The same source and macros compiled in-process give the expected image. The script uses
    // #PIC, so a tool that ignored _DEF.S would write a different text.
    script::CompileResult expected = script::compileScript(read("a.s"), script::loadMacroFile(read("_DEF.S")), {}, {});
    std::string bytes = read("a.CMP");
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), script::writeCompiledScript(expected.script));

    std::string b = read("B.CMP");
    script::CompiledScript compiled;
    ASSERT_TRUE(script::readCompiledScript(reinterpret_cast<const uint8_t*>(b.data()), b.size(), compiled));
    // The text is stored in CP932 whatever the source's encoding, and the byte-order mark is not
    // part of it.
    EXPECT_EQ(compiled.texts[0], sjis("あ"));
}

TEST_F(CompileToolFixture, ModesFromOptionsOrConfig) {
    write("T.S", "a\nb\n\n");
    std::string config(4096, '\0');
    // Byte 524 of the configuration selects text mode 2: no-ops after the texts and a wait (4) at
    // the blank line.
    config[524] = 2;
    write("_CONFIG.ORB", config);
    EXPECT_EQ(run("--config " + (dir / "_CONFIG.ORB").string() + " " + dir.string() + " t").status, 0);
    EXPECT_EQ(kinds(recordsOfFile("T.CMP")), (std::vector<int>{1, 0, 1, 0, 4, 31}));
    // The option wins over the configuration: in mode 0 both texts get their own wait and the
    // blank line gives 3.
    EXPECT_EQ(run("--config " + (dir / "_CONFIG.ORB").string() + " --text-mode 0 " + dir.string() + " T").status, 0);
    EXPECT_EQ(kinds(recordsOfFile("T.CMP")), (std::vector<int>{1, 4, 1, 4, 3, 31}));
}

TEST_F(CompileToolFixture, ErrorsNameFileAndLineAndFailTheRun) {
    // The line an editor shows (from 1) leads; the engine's own text (from 0) follows.
    write("E.S", "ok\n@NOPE\n");
    ToolRun result = run(dir.string() + " E");
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.output.find((dir / "E.S").string() + ":2: E.S(1):(COMPILE) Syntax: NOPE"), std::string::npos)
        << result.output;
    EXPECT_FALSE(fs::exists(dir / "E.CMP"));   // a failed compile writes nothing

    // An image compiled before the error stays as it was.
    write("E.S", "ok\n");
    ASSERT_EQ(run(dir.string() + " E").status, 0);
    std::string good = read("E.CMP");
    write("E.S", "ok\n@NOPE\n");
    EXPECT_NE(run(dir.string() + " E").status, 0);
    EXPECT_EQ(read("E.CMP"), good);

    write("U.S", "fine\n\xF0\x9F\x98\x80\n");   // an emoji has no CP932 form
    result = run("--encoding utf-8 " + dir.string() + " U");
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.output.find(":2: U.S(1):(COMPILE)"), std::string::npos) << result.output;
    EXPECT_FALSE(fs::exists(dir / "U.CMP"));

    result = run(dir.string() + " MISSING");
    EXPECT_NE(result.status, 0);

    // F.S uses no macro, yet the run fails without the folder's macro file.
    fs::remove(dir / "_DEF.S");
    write("F.S", "x\n");
    result = run(dir.string() + " F");
    EXPECT_NE(result.status, 0);
    EXPECT_FALSE(fs::exists(dir / "F.CMP"));
}

TEST_F(CompileToolFixture, JumpsToLabelsTheScriptLacksAreWarnings) {
    write("L.S",
          ":Here\n"
          "@GO here\n"             // 2: defined (names compare in upper case)
          "@GO NOWHERE\n"          // 3: warned
          "@JMP L:GONE\n"          // 4: its own name: warned
          "@CALL l:HERE\n"         // 5: defined
          "@CHAIN other:X\n"       // 6: another script's label: not known here
          "@JMP other\n"           // 7: no label at all
          "@IF V1=1 @GO LOST\n");  // 8: warned
    ToolRun result = run(dir.string() + " L");
    EXPECT_EQ(result.status, 0) << result.output;   // warnings do not fail the compile
    EXPECT_TRUE(fs::exists(dir / "L.CMP"));
    std::string path = (dir / "L.S").string();
    EXPECT_NE(result.output.find(path + ":3: warning: this script has no label NOWHERE"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find(path + ":4: warning: this script has no label GONE"), std::string::npos);
    EXPECT_NE(result.output.find(path + ":8: warning: this script has no label LOST"), std::string::npos);
    // Neither "here" nor "l:HERE" is warned about: label and script name both match regardless of
    // case.
    EXPECT_EQ(result.output.find("label HERE"), std::string::npos);
    EXPECT_EQ(result.output.find(":6:"), std::string::npos);
    EXPECT_EQ(result.output.find(":7:"), std::string::npos);
}

TEST_F(CompileToolFixture, ChangedOnlySkipsUpToDateImages) {
    write("C.S", "x\n");
    ASSERT_EQ(run(dir.string() + " C").status, 0);
    // The marker is no valid image, so its survival or loss shows whether the tool wrote the file.
    write("C.CMP", "kept");
    auto now = fs::file_time_type::clock::now();
    // Times are set by hand because files written moments apart may carry the same time stamp.
    fs::last_write_time(dir / "C.S", now - std::chrono::hours(1));
    fs::last_write_time(dir / "C.CMP", now);
    ASSERT_EQ(run("--changed-only " + dir.string()).status, 0);
    EXPECT_EQ(read("C.CMP"), "kept");
    // The image keeps its time, so the source is now an hour newer and has to be compiled again.
    fs::last_write_time(dir / "C.S", now + std::chrono::hours(1));
    ASSERT_EQ(run("--changed-only " + dir.string()).status, 0);
    EXPECT_NE(read("C.CMP"), "kept");
}

}  // namespace
