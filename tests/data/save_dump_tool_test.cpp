// orbe-tool save dump on slot files and system-data files, good and damaged.
#include <gtest/gtest.h>

#include <memory>

#include "data/save_slot_file.h"
#include "data/system_data_file.h"
#include "kit/files.h"
#include "test_support.h"

namespace {

using testing_support::runCommand;
using testing_support::shellQuote;

// Callers add their arguments as raw shell text, so they quote file paths themselves with
// shellQuote while options such as --thumb-size stay bare. The tests then compare the returned
// exit status and the printed output.
testing_support::RunResult dump(const std::string& arguments) {
    return runCommand(shellQuote(ORBE_TOOL_EXE) + " save dump " + arguments);
}

// The added newline fixes the end of the match but not its start: "F7 = 1" is not found in "F7 =
// 10", yet it would be found at the end of a longer line.
bool has(const std::string& output, const std::string& line) { return output.find(line + "\n") != std::string::npos; }

TEST(SaveDumpTool, PrintsWhatASlotHolds) {
    testing_support::TempDir dir;
    auto slot = std::make_unique<data::SlotFile>();
    slot->header.caption = data::slotCaption({2024, 5, 1, 9, 5, 7}, "\x91\xE6\x88\xEA\x98\x62");   // 第一話
    slot->header.script = "MAIN";
    slot->header.sprites[2] = "CHR_A";
    slot->header.backlog = {{"hello", "BG01", "", "who,"}};
    // A 4 x 3 picture at 4 bytes a pixel, 48 bytes, which must agree with the --thumb-size 4x3
    // given below.
    slot->thumbnail.assign(4 * 3 * 4, 0x40);
    slot->banks.V[12] = -3;
    slot->banks.F[7] = 1;
    slot->banks.S[800] = 2;
    // The tool shows this index in two parts, L1.5, which fits 105 = 1 * 100 + 5.
    slot->banks.L[105] = 9;
    std::string path = dir / "save07.sav";
    ASSERT_TRUE(data::writeSlotFile(path, *slot));

    // The same file is dumped without and with the picture's size. Without it the tool can tell
    // only the byte count of the thumbnail.
    for (const std::string& extra : {std::string(), std::string(" --thumb-size 4x3")}) {
        auto r = dump(shellQuote(path) + extra);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_TRUE(has(r.output, "caption = \"2024/05/01 09:05:07\\n第一話\"")) << r.output;
        EXPECT_TRUE(has(r.output, "script = \"MAIN\""));
        EXPECT_TRUE(has(r.output, "sprite[2] = \"CHR_A\""));
        EXPECT_EQ(r.output.find("sprite[1]"), std::string::npos);   // empty texts are left out
        EXPECT_TRUE(has(r.output, "backlogEntries = 1 (newest first)"));
        EXPECT_TRUE(has(r.output, "backlog[0].pageText = \"hello\""));
        for (const char* line : {"V12 = -3", "F7 = 1", "S800 = 2", "L1.5 = 9"}) EXPECT_TRUE(has(r.output, line)) << line;
        // Values left at zero are not listed, so V0 must not show up.
        EXPECT_EQ(r.output.find("V0 ="), std::string::npos);
        EXPECT_TRUE(has(r.output, extra.empty() ? "thumbnail = 48 bytes" : "thumbnail = 4 x 3 (48 bytes)"));
    }
}

TEST(SaveDumpTool, PrintsSystemDataAndReportsDamage) {
    testing_support::TempDir dir;
    auto d = std::make_unique<data::SystemData>();
    // Marks are counted from the lowest bit: 0x0F gives marks 0 to 3, and bit 0 of the second byte
    // is mark 8, so 5 are set.
    d->readMarks[0] = 0x0F;
    d->readMarks[1] = 0x01;
    d->E[999] = 1;
    d->G[46] = 4;
    d->sharedB[0] = 3;
    std::vector<uint8_t> image = data::encodeSystemData(*d);
    std::string path = dir / "save00.sav";
    ASSERT_TRUE(kit::writeWholeFile(path, image));
    auto r = dump(shellQuote(path));
    EXPECT_EQ(r.status, 0) << r.output;
    for (const char* line : {"kind = system data (78629 bytes)", "readMarks = 0-3, 8 (5 set)", "seenMarks = none",
                             "E999 = 1", "G46 = 4", "B20000 = 3"})
        EXPECT_TRUE(has(r.output, line)) << line << "\n" << r.output;

    // This is the lowest byte of G[0], which the checksum covers. The file keeps its size, so the
    // checksum is what gives the damage away.
    image[68225] ^= 1;
    ASSERT_TRUE(kit::writeWholeFile(path, image));
    r = dump(shellQuote(path));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("does not match"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("zeroes the settings"), std::string::npos) << r.output;
}

TEST(SaveDumpTool, RefusesWhatIsNotASaveFile) {
    testing_support::TempDir dir;
    std::string small = dir / "small.sav";
    ASSERT_TRUE(kit::writeWholeFile(small, std::string(1000, '\0')));
    std::string slot = dir / "save01.sav";
    ASSERT_TRUE(data::writeSlotFile(slot, data::SlotFile{}));
    std::string broken = dir / "save02.sav";
    // 100018 bytes is the size of a slot file with an empty thumbnail, so the length passes and
    // the caption without a NUL is what gets reported.
    std::vector<uint8_t> bytes(100018, 'A');
    ASSERT_TRUE(kit::writeWholeFile(broken, bytes));
    // Status 1 stands for a file that cannot be used, 2 for a mistake in the command line itself.
    struct Case {
        std::string arguments;
        int status;
        const char* message;
    } cases[] = {
        {shellQuote(small), 1, "1000 bytes is neither the system-data file"},
        {shellQuote(dir / "none.sav"), 1, "cannot read the file"},
        {shellQuote(slot) + " --thumb-size 2x2", 1, "the file has the wrong size"},
        {shellQuote(broken), 1, "caption: no NUL inside the header"},
        {shellQuote(slot) + " --thumb-size 2y2", 2, "--thumb-size wants WIDTHxHEIGHT"},
        {"", 2, "usage: orbe-tool save dump FILE"},
    };
    for (const Case& c : cases) {
        auto r = dump(c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.arguments << "\n" << r.output;
    }
}

}  // namespace
