// Braces, labels, the block forms and the one-line IF forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "script_test_helpers.h"

namespace {

using namespace script_test;

// Compiles short scripts in memory and compares the records byte for byte, mainly to pin the jump
// targets that the compiler can fill in only once it has met a later line. Targets are offsets
// from the start of the code, stored low byte first, and a record takes three header bytes plus
// its body. The tests look records up by index or by source line, both counted from 0. Errors are
// collected while compiling goes on, so a faulty script still yields records to check.
TEST(CompilerBlocks, BracesArePatchedForLoopAndIf) {
    Compiled compiled = compileUtf8(
        "@LOOP V1<3\n"   // 0: [0, 10)
        "{\n"            // 1: [10, 17)
        "!V1=V1+1\n"     // 2: [17, 30)
        "}\n"            // 3: [30, 37)
        "@IF V2=1\n"     // 4: [37, 47)
        "{\n"            // 5: [47, 54)
        "}\n");          // 6: [54, 61)
    std::vector<Record> list = recordsOf(compiled);
    ASSERT_GE(list.size(), 7u);
    // The condition follows the opcode: 0, 1 is V1, 0xF9 is "<", 0xEB, 3 is the number 3, and 0xFF
    // ends it.
    EXPECT_EQ(list[0].body, (Bytes{41, 0, 1, 0xF9, 0xEB, 3, 0xFF}));
    // The "}" starts at 30 and takes 3 + 4 bytes, so the target is 37, where the IF record begins.
    EXPECT_EQ(list[1].body, (Bytes{8, 2, 37, 0}));    // end: after the "}"
    EXPECT_EQ(list[3].body, (Bytes{9, 2, 0, 0}));     // a loop jumps back to its LOOP record
    EXPECT_EQ(list[5].body, (Bytes{8, 1, 61, 0}));
    EXPECT_EQ(list[6].body, (Bytes{9, 1, 54, 0}));    // other blocks: to just after the "{"
    EXPECT_TRUE(compiled.errors.empty());
}

TEST(CompilerBlocks, SelectCountsOnlyOptionsAtItsOwnLevel) {
    Compiled compiled = compileUtf8(
        "質問\n"          // 0
        "@SELECT V3\n"    // 1
        "{\n"             // 2
        "<A\n"            // 3
        "@IF V1=1\n"      // 4
        "{\n"             // 5
        "<B\n"            // 6: nested, not counted
        "}\n"             // 7
        "●C\n"            // 8
        "}\n");           // 9
    std::vector<Record> list = recordsOf(compiled);
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ(list[1].body, (Bytes{0}));   // the text's wait became a no-op before the choice
    // The no-op carries the line of the @SELECT, not that of the text it follows.
    EXPECT_EQ(list[1].line, 1);
    const Bytes& select = list[2].body;
    // Opcode, variable word, option count, one word for each of the two options, and the end word:
    // 10 bytes.
    ASSERT_EQ(select.size(), 1u + 2 + 1 + 2 * 2 + 2);
    EXPECT_EQ(select[0], 33);
    EXPECT_EQ(word(select, 1), 3);
    EXPECT_EQ(select[3], 2);
    EXPECT_EQ(word(select, 4), offsetOfLine(list, 3));
    EXPECT_EQ(word(select, 6), offsetOfLine(list, 8));
    // The end slot names the "}" record itself, while the target in a "{" lies just after the "}".
    EXPECT_EQ(word(select, 8), offsetOfLine(list, 9));
    EXPECT_TRUE(compiled.errors.empty());
}

TEST(CompilerBlocks, BlockFormHeads) {
    struct Case {
        const char* source;
        Bytes head;
    };
    // A head stops before the option offsets and the end slot. A missing operand is 0xFFFF for
    // SELECT and CLICKMAP; SWITCH has no operand word, so its count follows the opcode directly.
    const Case cases[] = {
        {"@SELECT\n{\n}\n", {33, 0xFF, 0xFF, 0}},
        {"@SELECT 5\n{\n}\n", {33, 0x41, 0xD7, 0}},     // 55100 + 5
        {"@clickmap map1\n{\n}\n", {34, 0, 0, 0}},
        {"@CLICKMAP\n{\n}\n", {34, 0xFF, 0xFF, 0}},
        {"@SWITCH\n{\n<A\n}\n", {42, 1}},
        {"@CJMP\n{\n}\n", {52, 0x0E, 0xCF, 0}},         // S6
        {"@CJMP:V2\n{\n}\n", {52, 2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Compiled compiled = compileUtf8(c.source);
        std::vector<Record> list = recordsOf(compiled);
        Bytes head(list[0].body.begin(), list[0].body.begin() + c.head.size());
        EXPECT_EQ(head, c.head);
        // The end slot points at the closing "}".
        int endLine = int(std::count(c.source, c.source + std::strlen(c.source), '\n')) - 1;
        // The end slot is the last word of the body, however many option offsets come before it.
        EXPECT_EQ(word(list[0].body, list[0].body.size() - 2), offsetOfLine(list, endLine));
        EXPECT_TRUE(compiled.errors.empty());
    }
}

TEST(CompilerBlocks, OneLineIfForms) {
    Compiled command = compileUtf8("@IF V1=1 @BG bg01,2\n");
    std::vector<Record> list = recordsOf(command);
    ASSERT_GE(list.size(), 2u);
    // Both records keep the number of the one source line they came from.
    EXPECT_EQ(list[0].line, 0);
    EXPECT_EQ(list[1].line, 0);
    EXPECT_EQ(list[0].body, (Bytes{29, 0, 1, 0xF5, 0xEB, 1, 0xFF}));
    EXPECT_EQ(list[1].body, (Bytes{16, 2, 0, 0}));

    Compiled calculation = compileUtf8("@IF (V1=1) !V2=V2+1\n");
    list = recordsOf(calculation);
    // The parentheses leave no trace: the bytes equal those of the bare condition above.
    EXPECT_EQ(list[0].body, (Bytes{29, 0, 1, 0xF5, 0xEB, 1, 0xFF}));
    EXPECT_EQ(list[1].line, 0);
    EXPECT_EQ(list[1].body, (Bytes{6, 0, 2, 0xF5, 0, 2, 0xEE, 0xEB, 1, 0xFF}));

    // The command after "@" cuts its own comment: a WEB address keeps its "//".
    Compiled web = compileUtf8("@IF V1=1 @WEB http://Example.com/A\n@IF V1=1 @SE bell // note\n");
    list = recordsOf(web);
    // Two lines give four records, an IF and its command for each, so the commands are at 1 and 3.
    ASSERT_GE(list.size(), 4u);
    EXPECT_EQ(list[1].body, (Bytes{70, 0, 0}));
    EXPECT_EQ(kit::cp932ToUtf8(web.result.script.texts[0]), "http://Example.com/A");
    EXPECT_EQ(list[3].body, (Bytes{21, 1, 0}));
    EXPECT_EQ(web.result.script.texts[1], "BELL");

    Compiled plain = compileUtf8("@IF V1=1&V2>=3\n");
    list = recordsOf(plain);
    EXPECT_EQ(list[0].body, (Bytes{29, 0, 1, 0xF5, 0xEB, 1, 0xFB, 0, 2, 0xF8, 0xEB, 3, 0xFF}));
    EXPECT_EQ(list[1].body, (Bytes{31}));   // the "@end" line
}

TEST(CompilerBlocks, NineNestedBracesCompileTheTenthIsAnError) {
    Compiled nine = compileUtf8(repeat("{\n", 9) + repeat("}\n", 9));
    EXPECT_TRUE(nine.errors.empty());
    Compiled ten = compileUtf8(repeat("{\n", 10) + repeat("}\n", 10));
    ASSERT_EQ(ten.errors.size(), 2u);
    EXPECT_EQ(ten.errors[0].line, 9);
    EXPECT_EQ(ten.errors[0].text, sjis("ブロックネストが10段を超えた。{"));
    // The refused brace still leaves a record, a no-op, so later records keep their places in the
    // list.
    EXPECT_EQ(recordsOf(ten)[9].body, (Bytes{0}));
    EXPECT_EQ(ten.errors[1].line, 19);   // the tenth "}" finds no open block
    EXPECT_EQ(ten.errors[1].text, sjis("ブロック { } がおかしい。}"));
}

TEST(CompilerBlocks, UnbalancedBraces) {
    Compiled extraClose = compileUtf8("}\n");
    ASSERT_EQ(extraClose.errors.size(), 1u);
    EXPECT_EQ(recordsOf(extraClose)[0].body, (Bytes{0}));
    Compiled open = compileUtf8("{\ntext\n");
    ASSERT_EQ(open.errors.size(), 1u);
    EXPECT_EQ(open.errors[0].line, 2);
    EXPECT_EQ(open.errors[0].text, sjis("ブロック { } がおかしい。@end"));
    EXPECT_TRUE(open.result.written);
    // A block form without its closing brace: the options are still patched, the end stays 0.
    Compiled select = compileUtf8("@SELECT\n{\n<A\n<B\n");
    ASSERT_EQ(select.errors.size(), 1u);
    std::vector<Record> list = recordsOf(select);
    // The count is at 3, the two option offsets at 4 and 6, and the end slot at 8.
    EXPECT_EQ(list[0].body[3], 2);
    EXPECT_EQ(word(list[0].body, 4), offsetOfLine(list, 2));
    EXPECT_EQ(word(list[0].body, 6), offsetOfLine(list, 3));
    EXPECT_EQ(word(list[0].body, 8), 0);
}

TEST(CompilerBlocks, Labels) {
    Compiled duplicate = compileUtf8(":A\n@CLS\n:A\n");
    ASSERT_EQ(duplicate.errors.size(), 1u);
    EXPECT_EQ(duplicate.errors[0].text, sjis("重複定義A"));
    // The first definition stands: its record takes 3 + 2 bytes, so the label points at 5, and the
    // second ":A" reuses index 0.
    EXPECT_EQ(duplicate.result.script.labelOffsets, (std::vector<uint16_t>{5}));
    EXPECT_EQ(recordsOf(duplicate)[2].body, (Bytes{7, 0}));

    std::string many;
    for (int i = 0; i < 257; ++i) many += ":L" + std::to_string(i) + "\n";
    Compiled full = compileUtf8(many);
    ASSERT_EQ(full.errors.size(), 1u);
    // Labels L0 to L255 fill the table, since a label record holds its index in one byte; L256 is
    // the first refused.
    EXPECT_EQ(full.errors[0].line, 256);
    EXPECT_EQ(full.errors[0].text, sjis("ラベル数が256超L256"));
    EXPECT_EQ(full.result.script.labelNames.size(), 256u);
    std::vector<Record> list = recordsOf(full);
    EXPECT_EQ(list[255].body, (Bytes{7, 255}));
    EXPECT_EQ(list[256].body, (Bytes{7}));
    // A label points at the record after its own, here that of the refused label, which has an
    // opcode but no index.
    EXPECT_EQ(full.result.script.labelOffsets[255], list[256].offset);
}

TEST(CompilerBlocks, PendingListHoldsAHundredPositions) {
    std::string fits = "@SELECT\n{\n" + repeat("<x\n", 99) + "}\n";
    Compiled ok = compileUtf8(fits);
    EXPECT_TRUE(ok.errors.empty());
    // Of the hundred places 99 are left for options, so the hundredth option below is one too
    // many.
    EXPECT_EQ(recordsOf(ok)[0].body[3], 99);

    std::string over = "@SELECT\n{\n" + repeat("<x\n", 100) + "}\n";
    Compiled tooMany = compileUtf8(over);
    ASSERT_EQ(tooMany.errors.size(), 1u);
    EXPECT_EQ(tooMany.errors[0].text, sjis("選択肢が多すぎる"));
    // On overflow no option is patched in: the count stays 0, no offsets are added, and the end
    // slot is 0 too.
    EXPECT_EQ(recordsOf(tooMany)[0].body, (Bytes{33, 0xFF, 0xFF, 0, 0, 0}));
    EXPECT_TRUE(tooMany.result.written);
}

}  // namespace
