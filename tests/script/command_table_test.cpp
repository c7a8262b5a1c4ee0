// The one table of commands as the compiler and the interpreter walk it, the
// record reader both sides share, and the bounded operand access of a command.
#include <gtest/gtest.h>

#include <string>

#include "script/command_descriptions.h"
#include "script/command_table.h"
#include "script/compiled_script.h"
#include "script/operand_layout.h"

namespace {

using namespace script;

TEST(CommandTable, EverySourceNameLeadsToItsOwnRow) {
    for (const CommandAlias& alias : kCommandAliases) {
        std::string text(alias.name);
        SCOPED_TRACE(text);
        // As written, and with parameters after it: the search stops at this name.
        for (const std::string& line : {text, text + "X,1"}) {
            const CommandAlias* found = findCommand(line);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found, &alias);
        }
        const CommandDescription* row = describeCommand(alias.opcode);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->form, alias.form);
        EXPECT_EQ(operandLayout(alias.opcode), row->layout);
        EXPECT_EQ(findBlockForm(text) != nullptr, alias.form == OperandForm::BlockForm);
    }
    // The names that share a row tell it apart by their first operand.
    EXPECT_EQ(findCommand("JMP A")->lead, 0);
    EXPECT_EQ(findCommand("CHAIN A")->lead, 1);
    EXPECT_EQ(findCommand("OBJ_OUT 1")->lead, 1);
    EXPECT_EQ(findCommand("OBJ_MOV 1")->lead, 2);
    EXPECT_EQ(findCommand("GRA X")->opcode, kOpBg);
    // A name is found before the longer names it starts, never instead of them.
    EXPECT_EQ(findCommand("GAMEINIT")->opcode, kOpGameInit);
    EXPECT_EQ(findCommand("GAME")->opcode, kOpGame);
    EXPECT_EQ(findCommand("EOC"), nullptr);
}

TEST(CommandTable, EveryOpcodeHasOneRowAndNoOtherByteHasOne) {
    int rows = 0;
    for (int byte = 0; byte < 256; ++byte) {
        const CommandDescription* row = describeCommand(uint8_t(byte));
        if (row == nullptr) continue;
        ++rows;
        EXPECT_EQ(row->opcode, byte);
        EXPECT_GE(byte, kFirstOpcode);
    }
    EXPECT_EQ(rows, int(std::size(kCommandDescriptions)));
}

TEST(RecordReader, ReadsOnlyRecordsThatLieInsideTheCode) {
    struct Case {
        const char* name;
        std::vector<uint8_t> code;
        int64_t position;
        bool header;   // readRecordHeader
        bool whole;    // readRecordAt
    };
    const Case cases[] = {
        {"a record and the closing byte", {7, 1, 2, 16, 9, 0}, 0, true, true},
        {"an empty body", {1, 0, 0, 0}, 0, true, true},
        {"a body that ends with the code", {1, 0, 1, 4}, 0, true, true},
        {"a body one byte past the code", {1, 0, 2, 4}, 0, true, false},
        {"a header cut short", {1, 0}, 0, false, false},
        {"the closing byte", {1, 0, 0, 0}, 3, false, false},
        {"a position past the code", {1, 0, 0, 0}, 9, false, false},
        {"a negative position", {1, 0, 0, 0}, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordView record;
        EXPECT_EQ(readRecordHeader(c.code, c.position, record), c.header);
        RecordView whole;
        EXPECT_EQ(readRecordAt(c.code, c.position, whole), c.whole);
        if (!c.header) continue;
        EXPECT_EQ(record.line, c.code[c.position] | c.code[c.position + 1] << 8);
        EXPECT_EQ(record.length, c.code[c.position + 2]);
        EXPECT_EQ(record.body, c.position + kRecordHeaderSize);
        EXPECT_EQ(record.end, record.body + record.length);
    }
}

TEST(Command, OperandsPastTheLastReadAsZeroAndTheEmptyText) {
    Command c;
    c.values = {5, -3};
    c.texts = {"", "name"};
    EXPECT_EQ(c.value(0), 5);
    EXPECT_EQ(c.value(1), -3);
    EXPECT_EQ(c.value(2), 0);
    EXPECT_EQ(c.text(1), "name");
    EXPECT_EQ(c.text(2), "");
    EXPECT_EQ(Command{}.value(0), 0);
    EXPECT_EQ(Command{}.text(0), "");
}

}  // namespace
