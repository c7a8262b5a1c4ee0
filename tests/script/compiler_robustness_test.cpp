// Bad input: the compiler reports and stays inside its buffers.
#include <gtest/gtest.h>

#include <random>

#include "script_test_helpers.h"

namespace {

using namespace script_test;

TEST(CompilerRobustness, OverlongLinesBecomeFailedRecords) {
    Compiled text = compileUtf8(std::string(5000, 'a') + "\n");
    EXPECT_TRUE(text.result.written);
    EXPECT_TRUE(text.errors.empty());   // a text line is one index, whatever its length
    Compiled command = compileUtf8("@FLAGSET2 V,1," + repeat("1,", 200) + "\n");
    ASSERT_EQ(command.errors.size(), 1u);
    EXPECT_EQ(command.errors[0].text, sjis("コマンドが長すぎる"));
    std::vector<Record> list = recordsOf(command);
    EXPECT_EQ(list[0].body[0], 14);   // a failed line, so the length byte stays true
    EXPECT_EQ(list[1].body, (Bytes{31}));
    Compiled expression = compileUtf8("!V1=" + repeat("V2+", 200) + "1\n");
    EXPECT_EQ(expression.errors.size(), 1u);
    EXPECT_EQ(recordsOf(expression)[0].body[0], 14);
}

TEST(CompilerRobustness, CodePastItsBufferWritesNoImage) {
    // Each "@CLS" line is a 4-byte record: 15000 of them cannot fit 60000 bytes with the end.
    Compiled compiled = compileUtf8(repeat("@CLS\n", 15000));
    EXPECT_FALSE(compiled.result.written);
    ASSERT_EQ(compiled.errors.size(), 1u);
    EXPECT_EQ(compiled.errors[0].text, sjis("スクリプトが長すぎる"));
    EXPECT_EQ(compiled.errors[0].line, 14999);
    Compiled fits = compileUtf8(repeat("@CLS\n", 14998));   // with "@end": 59996 bytes and the 0
    EXPECT_TRUE(fits.result.written);
    EXPECT_EQ(fits.result.script.code.size(), 59997u);
}

TEST(CompilerRobustness, DeepInlineIfChainsStop) {
    Compiled compiled = compileUtf8(repeat("@IF V1=1 ", 100) + "@CLS\n");
    EXPECT_TRUE(compiled.result.written);
    EXPECT_FALSE(compiled.errors.empty());
}

TEST(CompilerRobustness, BinaryGarbageCompilesWithoutFault) {
    std::mt19937 generator(7);
    for (int round = 0; round < 200; ++round) {
        std::string source(1 + generator() % 4000, '\0');
        for (char& c : source) c = char(generator());
        // Some rounds are built from the characters the compiler reacts to.
        if (round % 2 == 1) {
            const char alphabet[] = "@*!<>{}:#;/\\=\n\tVQ0123$[]&|()SELECTIF \x81\x9c\x81\x79\x81\x7a";
            for (char& c : source) c = alphabet[generator() % (sizeof alphabet - 1)];
        }
        std::vector<CollectedError> errors;
        script::ErrorSink sink{collect, &errors};
        script::MacroList macros = script::loadMacroFile("#DEF\n#A\t#A#A\n#V\t{\n");
        script::CompileResult result = script::compileScript(source, macros, {round % 3, round % 3}, sink);
        if (!result.written) continue;
        std::vector<uint8_t> image = script::writeCompiledScript(result.script);
        script::CompiledScript back;
        ASSERT_TRUE(script::readCompiledScript(image.data(), image.size(), back));
        // Every record lies inside the code area and the area ends in its 0 byte.
        const std::vector<uint8_t>& code = result.script.code;
        int64_t pos = 0;
        script::RecordView record;
        while (pos < int64_t(code.size()) - 1 && script::readRecordAt(code, pos, record)) pos = record.end;
        EXPECT_EQ(pos, int64_t(code.size()) - 1);
        EXPECT_EQ(code.back(), 0);
    }
}

}  // namespace
