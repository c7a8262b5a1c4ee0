#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "data/definition_text.h"
#include "kit/files.h"

namespace {

struct FieldCase {
    const char* line;
    int n;
    const char* field;
    const char* fieldOrEnd;
};

TEST(DefinitionText, FieldsSplitAtCommaAndColon) {
    const FieldCase cases[] = {
        {"GRA:bg01,10,20", 0, "GRA", "GRA"},
        {"GRA:bg01,10,20", 1, "bg01", "bg01"},
        {"GRA:bg01,10,20", 3, "20", "20"},
        {"GRA:bg01,10,20", 4, "", "_EOL_"},
        {"TYPE:", 1, "", "_EOL_"},          // a line ending in a separator has no field after it
        {"TYPE:,5", 1, "", ""},             // two separators in a row: an empty field that exists
        {"TYPE:,5", 2, "5", "5"},
        {"   \tGRA:x", 0, "GRA", "GRA"},    // leading blanks of the line are dropped
        {"A:B C,D", 1, "B C", "B C"},       // blanks inside a field stay
        {"A:B C,D", 2, "D", "D"},
        {"A: B", 1, " B", " B"},            // and so do blanks at the start of a later field
        {"", 0, "", "_EOL_"},
        {"   ", 0, "", "_EOL_"},
        {"X", -1, "", "_EOL_"},
        // Shift-JIS text passes through whole: 0x82 0xA0 is one character.
        {"\x82\xa0\x82\xa2:\x8a\xbf", 1, "\x8a\xbf", "\x8a\xbf"},
    };
    for (const FieldCase& c : cases) {
        EXPECT_EQ(data::field(c.line, c.n), c.field) << '"' << c.line << "\" field " << c.n;
        EXPECT_EQ(data::fieldOrEnd(c.line, c.n), c.fieldOrEnd) << '"' << c.line << "\" field " << c.n;
    }
}

TEST(DefinitionText, Numbers) {
    const std::pair<const char*, int32_t> cases[] = {
        {"12px", 12},  {"-7", -7},   {"$1F", 31},   {"-$10", -16},        {"+5", 0},
        {" 42", 42},   {"\t42", 42}, {"x", 0},      {"$ff", 255},         {"12.5", 12},
        {"", 0},       {"   ", 0},   {"-", 0},      {"$", 0},             {"$FFFFFFFF", -1},
        {"4294967296", 0},  // wraps as 32-bit arithmetic
        {"2147483647", 2147483647}, {"-2147483648", INT32_MIN}, {"$7g", 7}, {"0x10", 0},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(data::parseNumber(text), value) << '"' << text << '"';
    EXPECT_EQ(data::numberField("POS:$10,-3", 1), 16);
    EXPECT_EQ(data::numberField("POS:$10,-3", 2), -3);
    EXPECT_EQ(data::numberField("POS:$10,-3", 3), 0);
}

TEST(DefinitionText, UpperCaseLeavesShiftJisAlone) {
    EXPECT_EQ(data::upperCase("bg01_a"), "BG01_A");
    // 0x82 0x61 is a full-width letter whose second byte looks like "a".
    EXPECT_EQ(data::upperCase("a\x82\x61z"), "A\x82\x61Z");
}

TEST(DefinitionText, Crc32WithoutInversion) {
    const uint8_t abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(data::crc32Update(abc, 3, 0), 0xCA6598D0u);
    // With the usual inversion done by the caller it is the standard CRC-32.
    EXPECT_EQ(~data::crc32Update(abc, 3, 0xFFFFFFFFu), 0x352441C2u);
    // Updating in pieces is the same as at once.
    EXPECT_EQ(data::crc32Update(abc + 1, 2, data::crc32Update(abc, 1, 0)), 0xCA6598D0u);
    EXPECT_EQ(data::crc32Update(abc, 0, 1234), 1234u);
}

TEST(DefinitionText, LongPathSpellsComponentsAsStored) {
    kit::TempDirectory temp;
    std::string root = kit::tempDirectoryPath(temp);
    ASSERT_FALSE(root.empty());
    std::filesystem::create_directories(root + "/Save/Data");
    std::ofstream(root + "/Save/Data/File.TXT") << "x";
    EXPECT_EQ(data::longPath(root + "/save/data/file.txt"), root + "/Save/Data/File.TXT");
    EXPECT_EQ(data::longPath(root + "\\SAVE\\DATA\\"), root + "/Save/Data\\");
    EXPECT_EQ(data::longPath(root + "/save/missing.txt"), root + "/save/missing.txt");
    EXPECT_EQ(data::longPath(""), "");
    EXPECT_EQ(data::longPath("c:"), "C:");
    kit::removeTempDirectory(temp);
}

}  // namespace
