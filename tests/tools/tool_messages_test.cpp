// What orbe-tool tells an author: English messages with the engine's own text
// quoted, files that are no archive named as such, and save dumps that show
// colours, the page-text copies and the thumbnail.
#include <gtest/gtest.h>

#include <memory>

#include "data/save_slot_file.h"
#include "data/system_data_file.h"
#include "kit/files.h"
#include "kit/image.h"
#include "kit/png_io.h"
#include "test_support.h"
#include "tool_run.h"

namespace {

using testing_support::shellQuote;

using tool_run::has;
using tool_run::Streams;
using tool_run::tool;

// Checks messages and save dumps against files made on the spot: scripts, hand-built archive
// bytes, and save slots written through the engine's own writer. The archive tests cover both
// refusals and the one case that is read despite a wrong start. The save tests share one prepared
// slot, change it where needed, write it and read the dump or the PNG back. The assertion in this
// helper ends only the helper, so a failed write is reported while the calling test goes on.
void writeBytes(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(kit::writeWholeFile(path, std::vector<uint8_t>(bytes.begin(), bytes.end())));
}

TEST(ToolMessages, AMissingPictureIsToldInEnglishWithTheEnginesTextQuoted) {
    testing_support::TempDir dir;
    Streams s = tool("picture " + shellQuote(dir.path.string()) + " NOSUCH -o " + shellQuote(dir / "out.png"));
    EXPECT_EQ(s.status, 1);
    EXPECT_TRUE(has(s.err, "orbe-tool: " + dir.path.string() +
                               ": no picture named NOSUCH (the engine reports \"GRA:NOSUCH がない\")"))
        << s.err;
    EXPECT_FALSE(has(s.err, "orbe-tool: GRA:NOSUCH")) << s.err;   // the bare engine text of before
    EXPECT_EQ(s.out, "");
}

TEST(ToolMessages, ACharacterShiftJisCannotHoldIsToldInEnglish) {
    testing_support::TempDir dir;
    writeBytes(dir / "_DEF.S", "");
    writeBytes(dir / "A.S", "@VSYNC\n\xF0\x9F\x98\x80\n");   // an emoji on line 2
    Streams s = tool("compile --encoding utf-8 " + shellQuote(dir.path.string()));
    EXPECT_EQ(s.status, 1) << s.err;
    // The two line numbers count differently: the tool's own prefix starts at 1 and gives 2 for
    // the emoji, while the engine's quoted text starts at 0 and gives 1.
    EXPECT_TRUE(has(s.err, ":2: A.S(1):(COMPILE) a character that Shift-JIS (CP932) cannot hold")) << s.err;
}

TEST(ToolMessages, AFileThatIsNoArchiveIsToldApartFromADamagedOne) {
    testing_support::TempDir dir;
    // Puts a _CONFIG.ORB into the folder, which the first case below uses as a real engine file
    // that is nevertheless no archive.
    ASSERT_TRUE(testing_support::buildConfig(dir.path.string(), "screen_size_preset = 1\n"));
    // "OB", kind '1', records of 40 bytes, 50 of them, and no table behind.
    std::string damaged = std::string("OB\0001", 4) + std::string("\x28\x00\x32\x00", 4) + std::string(8, '\0');
    // The file ends after its 16 header bytes, while the table it promises would take 50 times 40,
    // or 2000 bytes more. Its start is right, so it must be called damaged and not foreign.
    writeBytes(dir / "damaged.orb", damaged);
    writeBytes(dir / "notes.txt", "These are notes about the game, not an archive.\n");
    writeBytes(dir / "short.orb", "OB1");
    struct Case {
        std::string file;
        const char* says;
    } cases[] = {
        {"_CONFIG.ORB", "not an archive (it does not start with \"OB\")"},
        {"notes.txt", "not an archive (it does not start with \"OB\")"},
        {"short.orb", "not an archive (too short for an archive header)"},
        {"damaged.orb", "the record table is damaged or reaches past the end of the file"},
    };
    for (const Case& c : cases) {
        // Both commands must give the same words for the same file.
        for (const std::string& command : {std::string("list "), std::string("extract ")}) {
            std::string args = command + shellQuote(dir / c.file);
            // extract needs an entry name and an output file; without them it would stop at a
            // usage error with status 2 before opening the archive.
            if (command == "extract ") args += " X -o " + shellQuote(dir / "x");
            Streams s = tool(args);
            EXPECT_EQ(s.status, 1) << args;
            EXPECT_TRUE(has(s.err, "orbe-tool: " + dir / c.file + ": " + c.says)) << args << ": " << s.err;
            EXPECT_EQ(s.out, "") << args;
        }
    }
    // The engine reads music archives without looking at the magic: one whose table names entries is listed.
    std::string record = std::string("M01") + std::string(29, '\0') + std::string("\x04\0\0\0\x38\0\0\0", 8);
    // One 40-byte record follows the 16-byte header: a 32-byte name field, then size 4 and offset
    // 0x38. 16 + 40 = 56 = 0x38, which is where the four bytes "WADY" begin, so the listing must
    // read "M01 56 4". A wrong length in any piece would shift the data away from its offset.
    writeBytes(dir / "bgm.orb", std::string("XXN\0\x28\0\x01\0", 8) + std::string(8, '\0') + record + "WADY");
    Streams s = tool("list " + shellQuote(dir / "bgm.orb"));
    EXPECT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(s.out, "NAME OFFSET SIZE\nM01 56 4\n");
    EXPECT_TRUE(has(s.err, "warning: does not start with \"OB\"; read as a music or movie archive")) << s.err;
}

// A slot whose S bank holds colours and whose skipped texts copy the page, as the engine writes it.
std::unique_ptr<data::SlotFile> colouredSlot() {
    auto slot = std::make_unique<data::SlotFile>();
    slot->header.script = "MAIN";
    slot->header.pageText = "page";
    // All the skipped texts equal the page text, which the dump must fold into a single count of
    // 5.
    slot->header.skippedTexts.fill("page");
    slot->banks.S[30] = -1;                // white
    slot->banks.S[31] = -4144960;          // 0xFFC0C0C0
    slot->banks.S[33] = 0x00123456;
    slot->banks.S[15] = 0x01FF8000;        // an orange filter in mode 1
    slot->banks.S[800] = 2;                // no colour
    // Four by three pixels of four bytes each, 48 in all; the thumbnail tests depend on this size.
    slot->thumbnail.assign(4 * 3 * 4, 0);
    return slot;
}

TEST(SaveDumpColours, ColourVariablesShowTheirColourBesideTheNumber) {
    testing_support::TempDir dir;
    std::string path = dir / "save01.sav";
    ASSERT_TRUE(data::writeSlotFile(path, *colouredSlot()));
    Streams s = tool("save dump " + shellQuote(path));
    EXPECT_EQ(s.status, 0) << s.err;
    // The newline ending each expected line matters: "S800 = 2" directly followed by it proves
    // that no colour was added. For S15, 33521664 is 0x01FF8000, whose top byte gives mode 1 and
    // whose lower three give #FF8000.
    for (const char* line : {"S30 = -1 (#FFFFFF)\n", "S31 = -4144960 (#C0C0C0)\n", "S33 = 1193046 (#123456)\n",
                             "S15 = 33521664 (#FF8000, mode 1)\n", "S800 = 2\n"})
        EXPECT_TRUE(has(s.out, line)) << line << s.out;
}

TEST(SaveDumpColours, SkippedTextsThatCopyThePageAreCountedNotRepeated) {
    testing_support::TempDir dir;
    std::string path = dir / "save01.sav";
    auto slot = colouredSlot();
    ASSERT_TRUE(data::writeSlotFile(path, *slot));
    Streams s = tool("save dump " + shellQuote(path));
    EXPECT_TRUE(has(s.out, "pageText = \"page\"\n")) << s.out;
    EXPECT_TRUE(has(s.out, "skippedText = 5 copies of pageText (readers skip them)\n")) << s.out;
    EXPECT_FALSE(has(s.out, "skippedText[")) << s.out;
    // A file whose skipped texts hold something else shows it.
    slot->header.skippedTexts[2] = "other";
    // Writes over the same file with one text changed, so the count must drop from 5 to 4 and the
    // odd text must appear under its own index, 2.
    ASSERT_TRUE(data::writeSlotFile(path, *slot));
    s = tool("save dump " + shellQuote(path));
    EXPECT_TRUE(has(s.out, "skippedText = 4 copies of pageText (readers skip them)\n")) << s.out;
    EXPECT_TRUE(has(s.out, "skippedText[2] = \"other\"\n")) << s.out;
}

TEST(SaveDumpThumbnail, WritesTheThumbnailAsPngAtTheGamesSize) {
    testing_support::TempDir dir;
    ASSERT_TRUE(testing_support::buildConfig(dir.path.string(), "thumbWidth = 4\nthumbHeight = 3\n"));
    // The save lies one folder below the configuration, and the first round below gives no size,
    // so the tool has to find 4 x 3 from the game's own configuration.
    std::filesystem::create_directories(dir / "save");
    auto slot = colouredSlot();
    // Every pixel gets its own values, so a swapped channel or a misplaced row shows up. Pixel 1
    // is blue 20, green 101, red 254. The largest product, 11 * 20 = 220, still fits a byte.
    for (size_t i = 0; i < 12; ++i) {   // blue, green, red and a fourth byte that readers ignore
        slot->thumbnail[i * 4] = uint8_t(i * 20);
        slot->thumbnail[i * 4 + 1] = uint8_t(100 + i);
        slot->thumbnail[i * 4 + 2] = uint8_t(255 - i);
        slot->thumbnail[i * 4 + 3] = 7;
    }
    std::string path = dir / "save/save05.sav";
    ASSERT_TRUE(data::writeSlotFile(path, *slot));
    for (const std::string& size : {std::string(), std::string(" --thumb-size 4x3")}) {
        std::string png = dir / "thumb.png";
        // Removed before each round, or the second could pass by reading the picture the first one
        // left.
        std::filesystem::remove(png);
        Streams s = tool("save dump " + shellQuote(path) + size + " --thumbnail " + shellQuote(png));
        EXPECT_EQ(s.status, 0) << size << ": " << s.err;
        EXPECT_TRUE(has(s.out, "thumbnail = 4 x 3 (48 bytes)\n")) << s.out;
        kit::Image image;
        ASSERT_TRUE(kit::readPngFile(png, image)) << size;
        ASSERT_EQ(image.width, 4);
        ASSERT_EQ(image.height, 3);
        // The slot stores blue first, while the expected pixel is built from red, green and blue
        // in that order; the fourth byte, 7, must not affect the result.
        for (size_t i = 0; i < 12; ++i)
            EXPECT_EQ(image.pixels[i], kit::bgra(uint8_t(255 - i), uint8_t(100 + i), uint8_t(i * 20))) << i;
    }
}

TEST(SaveDumpThumbnail, SaysWhyNoThumbnailWasWritten) {
    testing_support::TempDir dir;
    // No configuration is built in this folder, so the size cannot be found for this slot. The
    // case about an unwritable path therefore gives --thumb-size, to get past that check and reach
    // the write.
    ASSERT_TRUE(data::writeSlotFile(dir / "lone.sav", *colouredSlot()));
    auto system = std::make_unique<data::SystemData>();
    std::vector<uint8_t> systemBytes = data::encodeSystemData(*system);
    ASSERT_TRUE(kit::writeWholeFile(dir / "save00.sav", systemBytes));
    struct Case {
        std::string args;
        int status;
        const char* says;
    } cases[] = {
        {"save dump " + shellQuote(dir / "lone.sav") + " --thumbnail " + shellQuote(dir / "t.png"), 1,
         "the thumbnail's size is not known: give --thumb-size WxH"},
        {"save dump " + shellQuote(dir / "save00.sav") + " --thumbnail " + shellQuote(dir / "t.png"), 1,
         "the system-data file holds no thumbnail"},
        {"save dump " + shellQuote(dir / "lone.sav") + " --thumb-size 4x3 --thumbnail " +
             shellQuote(dir / "no/such/folder/t.png"),
         1, "cannot write the thumbnail"},
        {"save dump " + shellQuote(dir / "lone.sav") + " --thumbnail", 2, "--thumbnail wants OUT.png"},
    };
    // The first three are failures of a valid request and end with 1; the last lacks the option's
    // value, a usage error, and ends with 2.
    for (const Case& c : cases) {
        Streams s = tool(c.args);
        EXPECT_EQ(s.status, c.status) << c.args;
        EXPECT_TRUE(has(s.err, c.says)) << c.args << ": " << s.err;
    }
    // The refused requests must not leave an empty or partial picture behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "t.png"));
}

}  // namespace
