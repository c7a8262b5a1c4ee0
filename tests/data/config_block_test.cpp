/*
 * Checks the config block in both its forms, raw bytes and editable text. The field table is
 * tested for layout, then blocks go through configBlockToText and back through configBlockFromText
 * and must return unchanged. Faulty text must be refused with an exact message, and input shorter
 * than a block must be padded with zeros. Last, the demo game's own text is built as a real
 * sample.
 */
#include <gtest/gtest.h>

#include <random>

#include "data/config_block.h"
#include "kit/files.h"

namespace {

TEST(ConfigBlock, FieldsDoNotOverlapAndStayInsideTheBlock) {
    size_t end = 0;
    for (const data::ConfigField& f : data::configFields()) {
        // Fields must be listed in ascending offset order, because end holds only the end of the
        // field before. Gaps are allowed: after a field at 10 that is 2 bytes wide, the next may
        // start at 12 or later.
        EXPECT_GE(f.offset, end) << f.name;
        end = f.offset + data::fieldByteWidth(f);
        EXPECT_LE(end, data::kConfigBlockSize) << f.name;
    }
}

TEST(ConfigBlock, DumpThenBuildGivesTheSameBytes) {
    // Any bytes survive: random noise in every field, in the reserved bytes and in text tails.
    std::mt19937 random(1234);
    // The generator lives outside the loop with a fixed seed, so rounds 1 to 3 get different noise
    // but each run of the test repeats it.
    for (int round = 0; round < 4; ++round) {
        data::ConfigBlock block{};
        for (auto& b : block) b = static_cast<uint8_t>(round == 0 ? 0 : random());
        if (round == 1) {
            const char caption[] = "\x83\x51\x81\x5B\x83\x80";   // ゲーム, then zeros
            // The noise must be cleared first: the caption fills only 6 of these 64 bytes, and the
            // check below expects it as quoted text.
            std::fill(block.begin() + 64, block.begin() + 128, 0);
            std::copy(caption, caption + 6, block.begin() + 64);
        }
        std::string text = data::configBlockToText(block);
        data::ConfigBlock back{};
        std::string error;
        ASSERT_TRUE(data::configBlockFromText(text, back, error)) << error;
        EXPECT_EQ(back, block) << "round " << round;
        if (round == 1) {
            EXPECT_NE(text.find("windowCaption = \"ゲーム\""), std::string::npos);
        }
    }
}

TEST(ConfigBlock, TextBuildReportsTheFaultyLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"screenWidth = 800\nnope = 1\n", "line 2: unknown field \"nope\""},
        {"screenWidth = 70000\n", "line 1: screenWidth: 70000 is out of range -32768..32767"},
        {"key_locks = 1, 2\n", "line 1: key_locks: expected 6 numbers"},
        {"windowCaption = unquoted\n", "line 1: windowCaption: expected a quoted text or hex: bytes"},
        {"registryKey = \"0123456789012345678901234567890123\"\n",
         "line 1: registryKey: the text is longer than 32 bytes"},
        {"\n# fine\nscreenHeight\n", "line 3: expected name = value"},
        {"reserved_5000 = hex: 01\n", "line 1: bad reserved bytes"},
        // An offset so large that offset + length wraps around (a fuzzer's find).
        {"reserved_18446744073709551615 = hex: 01 02\n", "line 1: bad reserved bytes"},
        {"reserved_204000000000000000000000000000000 = hex: 01 02\n", "line 1: bad reserved bytes"},
    };
    for (const Case& c : cases) {
        data::ConfigBlock block{};
        std::string error;
        EXPECT_FALSE(data::configBlockFromText(c.text, block, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(ConfigBlock, ShortFileReadsAsZeroFilled) {
    // An empty file is the shortest: every byte zero (and no copy from a null pointer).
    EXPECT_EQ(data::configBlockFromBytes({}), data::ConfigBlock{});
    data::ConfigBlock block = data::configBlockFromBytes({0x20, 0x03, 0x58});
    EXPECT_EQ(block[0], 0x20);
    EXPECT_EQ(block[2], 0x58);
    for (size_t i = 3; i < block.size(); ++i) ASSERT_EQ(block[i], 0) << i;
    // The low byte comes first: 0x20 + 0x03 * 256 = 800.
    EXPECT_EQ(data::blockInt16(block, 0), 800);
    EXPECT_EQ(data::blockInt16(block, 4095), 0);   // a value across the end reads as zero
}

TEST(ConfigBlock, DemoSourceBuilds) {
    std::string text;
    // Read when the test runs, so the source tree must still be there.
    ASSERT_TRUE(kit::readWholeFile(std::string(ORBE_SOURCE_DIR) + "/games/demo/_CONFIG.txt", text));
    data::ConfigBlock block{};
    std::string error;
    ASSERT_TRUE(data::configBlockFromText(text, block, error)) << error;
    EXPECT_EQ(block[520], 1);   // 800 x 600
}

}  // namespace
