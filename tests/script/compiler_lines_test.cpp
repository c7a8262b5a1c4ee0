// Line kinds and command operands, byte for byte.
#include <gtest/gtest.h>

#include "script/compiled_script.h"
#include "script_test_helpers.h"

namespace {

using namespace script_test;

// Compiles short sources and compares what comes out: record bodies, the text table, labels,
// errors and finally the whole binary image. Most tests go through compileUtf8, which takes the
// source with optional settings and macros, and then pick records from the list by index. That
// index equals the source line only while no line adds a record of its own, as a text does with
// its automatic wait. Operands name their texts by index into the shared text table, so the order
// in which texts first appear matters to the expected bytes.
struct CommandCase {
    const char* source;          // one line, UTF-8
    Bytes body;                  // the first record's body
    std::vector<std::string> texts;   // the whole text table (UTF-8)
};

// The table holds CP932 and the cases are written in UTF-8, so the texts are converted before the
// comparison.
std::vector<std::string> textsUtf8(const Compiled& compiled) {
    std::vector<std::string> out;
    for (const std::string& t : compiled.result.script.texts) out.push_back(kit::cp932ToUtf8(t));
    return out;
}

// Each line is compiled by itself, so its texts are numbered from 0. Only the first record is
// compared, because the added "@end" puts another after it.
TEST(CompilerCommands, RecordsMatchTheCommandTable) {
    // Words are stored low byte first: 300 is 0x2C, 1 and -3 is 0xFD, 0xFF. READFLAG numbers take
    // four bytes, so 70000 is 0x70, 0x11, 1, 0. BG's number has one byte: 128 stays 128, larger
    // ones are squeezed, 129 to 128 and 1000 to 137, and 20000 stops at 255. A skipped parameter
    // of SET_SPR is kept as 0x7FFF, while FLAGSET2 ends its list at the gap, so the 9 after it is
    // dropped and the count is 2.
    const CommandCase cases[] = {
        // The trailing blank of "SE " and "CALL " keeps the longer names from matching them.
        {"@SE bell", {21, 0, 0}, {"BELL"}},
        {"@SELOOP rain,2", {22, 0, 0, 2}, {"RAIN"}},
        {"@SEOFF 3", {23, 3}, {}},
        {"@CALL sub", {27, 0, 0}, {"SUB"}},
        {"@CALL2 sub", {108, 0, 0}, {"SUB"}},
        // Lower case and blanks inside the name and before the comma.
        {"@bg  bg 01 , 2", {16, 2, 0, 0}, {"BG01"}},
        {"*gra x,0", {16, 0, 0, 0}, {"X"}},
        {"@BG x,1000", {16, 137, 0, 0}, {"X"}},
        {"@BG x,128", {16, 128, 0, 0}, {"X"}},
        {"@BG x,129", {16, 128, 0, 0}, {"X"}},
        {"@BG x,20000", {16, 255, 0, 0}, {"X"}},
        {"@BG x", {16, 1, 0, 0}, {"X"}},
        {"@BG x,", {16, 1, 0, 0}, {"X"}},
        {"@BGKEEP y,5", {17, 5, 0, 0}, {"Y"}},
        // WEB keeps its letters; its blanks go like every parameter's.
        {"@WEB www.Example.com/Page Name", {70, 0, 0}, {"www.Example.com/PageName"}},
        {"@WEB ", {70, 0xFF, 0xFF}, {}},
        // The address is the whole parameter text: "//" and ";;" in it are no comment.
        {"@WEB http://Example.com/A b", {70, 0, 0}, {"http://Example.com/Ab"}},
        {"@WEB https://Example.com/x;;y", {70, 0, 0}, {"https://Example.com/x;;y"}},
        // Every other command still ends at a comment.
        {"@SE bell//http://Example.com", {21, 0, 0}, {"BELL"}},
        // An absent parameter never makes a text.
        {"@SE ", {21, 0xFF, 0xFF}, {}},
        {"@OVR ", {56, 1, 0xFF, 0xFF}, {}},
        {"@MUSIC -3", {25, 0xFD, 0xFF}, {}},
        {"@JMP scene02:start", {26, 0, 0, 0}, {"SCENE02:START"}},
        {"@CHAIN scene02", {26, 1, 0, 0}, {"SCENE02"}},
        {"@UNTIL CV", {39, 1}, {}},
        {"@UNTIL SE", {39, 2}, {}},
        {"@UNTIL", {39, 0}, {}},
        {"@SPR a,-,3,b", {18, 3, 3, 0, 0, 1, 0, 2, 0}, {"A", "-", "B"}},
        {"@SPR a", {18, 1, 1, 0, 0}, {"A"}},
        {"@CLRS", {19, 1}, {}},
        {"@CLRB 20", {19, 20}, {}},
        {"@UPDATE", {79, 0}, {}},
        {"@BRING SLOW,3,4", {43, 2, 2, 3, 4}, {}},
        {"@OBJ_DEL -1", {60, 255}, {}},
        {"@OBJ_DEL 7", {60, 7}, {}},
        {"@DEL_CHAR -2", {88, 255}, {}},
        {"@OBJ_IN 2,100,10,20,300", {61, 0, 2, 100, 0, 10, 0, 20, 0, 0x2C, 1}, {}},
        {"@OBJ_MOV 1,1,2,3,4", {61, 2, 1, 1, 0, 2, 0, 3, 0, 4, 0}, {}},
        {"@OBJ 3,V5,12", {73, 3, 0x3F, 0xD7, 5, 0, 0x48, 0xD7}, {}},   // 55100 + n for numbers
        {"@WATCH ON", {57, 255}, {}},
        {"@WATCH OFF", {57, 254}, {}},
        {"@WATCH 2,F7", {57, 2, 0x47, 0x9C}, {}},
        {"@SET_SPR X:1,,3", {104, 0, 3, 1, 0, 0xFF, 0x7F, 3, 0}, {}},
        {"@SET_SPR A,5", {104, 2, 1, 5, 0}, {}},
        {"@SET_SPR R", {104, 3}, {}},
        {"@SET_SPR 9,8", {104, 0, 2, 9, 0, 8, 0}, {}},
        {"@FLAGSET F,10,20,1", {111, 1, 10, 0, 20, 0, 1, 0}, {}},
        {"@FLAGSET S,1,2,3", {111, 3, 1, 0, 2, 0, 3, 0}, {}},
        {"@FLAGSET X,1,2,3", {111, 0, 1, 0, 2, 0, 3, 0}, {}},
        {"@FLAGSET2 V,100,1,2,,9", {112, 2, 2, 100, 0, 1, 0, 2, 0}, {}},
        {"@BG_ANIM !sky,2", {105, 0, 0, 2, 0}, {"SKY"}},
        {"@BG_ANIM sky", {105, 0, 0, 1, 1}, {"SKY"}},
        {"@FACE f01,3", {71, 3, 0, 0}, {"F01"}},
        {"@FACE f01,x", {71, 1, 0, 0}, {"F01"}},
        {"@FACE", {71, 1, 0xFF, 0xFF}, {}},
        {"@SETNAME ", {53, 0xFF, 0xFF, 0}, {}},
        {"@SCROLL pic,2", {75, 0, 0, 2, 1}, {"PIC"}},
        {"@ROLLMODE 1,2,3", {76, 1, 2, 0, 3, 0, 40}, {}},
        {"@IN_SPR 1,2,3", {80, 1, 2, 0, 3, 0, 0, 0}, {}},
        {"@READFLAG 1,70000,-1", {102, 1, 0x70, 0x11, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF}, {}},
        {"@SEENFLAG 1,a,b", {103, 1, 0, 0, 1, 0}, {"A", "B"}},
        {"@MAINTENANCE 5", {66, 5}, {}},
        {"@TW_SET 1", {69, 1}, {}},
        {"@ELSE", {30}, {}},
        {"@RETURN", {31}, {}},
        {"@LOOP", {41, 0, 0, 0xF5, 0, 0, 0xFF}, {}},
        {"@SAVECTRL 2;;comment", {45, 2}, {}},
        {"@SLEEP \t500//note", {38, 0xF4, 0x01}, {}},
    };
    for (const CommandCase& c : cases) {
        Compiled compiled = compileUtf8(c.source);
        SCOPED_TRACE(c.source);
        ASSERT_TRUE(compiled.result.written);
        EXPECT_TRUE(compiled.errors.empty());
        std::vector<Record> list = recordsOf(compiled);
        ASSERT_GE(list.size(), 1u);
        EXPECT_EQ(list[0].body, c.body);
        std::vector<std::string> texts = textsUtf8(compiled);
        // The whole table is compared, so a text made by mistake fails too: "@SE " has to leave it
        // empty.
        EXPECT_EQ(texts, c.texts);
    }
}

// The second SETNAME gets index 1 although its text equals entry 0; the search for an equal text
// is left out for this command alone among those used here.
TEST(CompilerCommands, SetNameAlwaysMakesANewText) {
    Compiled compiled = compileUtf8("@SETNAME who,1\n@SETNAME who,2\n@SE who\n");
    std::vector<Record> list = recordsOf(compiled);
    EXPECT_EQ(list[0].body, (Bytes{53, 0, 0, 1}));
    EXPECT_EQ(list[1].body, (Bytes{53, 1, 0, 2}));
    EXPECT_EQ(list[2].body, (Bytes{21, 0, 0}));   // an ordinary operand shares the first entry
    EXPECT_EQ(compiled.result.script.texts.size(), 2u);
}

// Sharing works across commands: CV finds the entry that SE made.
TEST(CompilerCommands, EqualTextsShareOneEntry) {
    Compiled compiled = compileUtf8("@SE a\n@SE a\n@CV a\n");
    std::vector<Record> list = recordsOf(compiled);
    EXPECT_EQ(list[1].body, (Bytes{21, 0, 0}));
    EXPECT_EQ(list[2].body, (Bytes{20, 0, 0}));
    EXPECT_EQ(compiled.result.script.texts.size(), 1u);
}

TEST(CompilerCommands, UnknownCommandAndMissingPictureAreReported) {
    Compiled compiled = compileUtf8("@xyz 1\n@BG \n@BG\n@EOC\n");
    std::vector<Record> list = recordsOf(compiled);
    // Each of the four lines gives one error, and compiling goes on after it.
    ASSERT_EQ(compiled.errors.size(), 4u);
    // The message shows the command in upper case, while the text kept in the record has the
    // letters as written.
    EXPECT_EQ(compiled.errors[0].text, "Syntax: XYZ 1");
    EXPECT_EQ(compiled.errors[0].kind, 2);
    EXPECT_EQ(compiled.errors[0].line, 0);
    EXPECT_EQ(list[0].body, (Bytes{14, 0, 0}));
    EXPECT_EQ(compiled.result.script.texts[0], "xyz 1");   // the line without its first character
    EXPECT_EQ(compiled.errors[1].text, sjis("パラメータ不正"));
    // "BG " matches with its blank, but no picture follows, so the record is a bare header with an
    // empty body.
    EXPECT_TRUE(list[1].body.empty());
    EXPECT_EQ(compiled.errors[2].text, "Syntax: BG");       // no blank: "BG " does not match
    EXPECT_EQ(compiled.errors[3].text, "Syntax: EOC");      // the end marker is no command
}

TEST(CompilerLines, LineKinds) {
    // The text line comes last because its automatic wait would shift the index of the records
    // after it. Text indexes run through the whole script: 0 is the kept comment, 1 and 2 are
    // names, 3 and 4 are options, and 5 is the last line.
    Compiled compiled = compileUtf8(
        "; kept comment\n"
        "// dropped comment\n"
        ":START\n"
        "!V1=2\n"
        "\\\n"
        "=\n"
        ">$1\n"
        ">＄２\n"
        ">太郎\n"
        ">$4\n"
        "<(V1=1)はい\n"
        "●(V1=1)はい\n"
        "<いいえ\n"
        "<\n"
        "  \t  text after blanks and a tab;;gone\n");
    std::vector<Record> list = recordsOf(compiled);
    ASSERT_GE(list.size(), 15u);
    EXPECT_EQ(list[0].body, (Bytes{2, 0, 0}));
    // A dropped comment still makes a record, so its line is not lost from the list.
    EXPECT_EQ(list[1].body, (Bytes{3}));
    EXPECT_EQ(list[2].body, (Bytes{7, 0}));
    EXPECT_EQ(list[3].body, (Bytes{6, 0, 1, 0xF5, 0xEB, 2, 0xFF}));
    EXPECT_EQ(list[4].body, (Bytes{4}));
    EXPECT_EQ(list[5].body, (Bytes{5}));
    EXPECT_EQ(list[6].body, (Bytes{12, 1}));
    // The full-width "＄２" counts as "$2".
    EXPECT_EQ(list[7].body, (Bytes{12, 2}));
    EXPECT_EQ(list[8].body, (Bytes{13, 1, 0}));
    EXPECT_EQ(list[9].body, (Bytes{13, 2, 0}));   // "$4" is a name, not a slot
    EXPECT_EQ(list[10].body, (Bytes{10, 3, 0, 0, 1, 0xF5, 0xEB, 1, 0xFF}));
    EXPECT_EQ(list[11].body, list[10].body);      // "●" is "<"
    // An option without a condition gets V0=V0, which holds whatever V0 contains; an empty @LOOP
    // does the same.
    EXPECT_EQ(list[12].body, (Bytes{10, 4, 0, 0, 0, 0xF5, 0, 0, 0xFF}));
    // An option without words makes no text and stores 0xFFFF as its index.
    EXPECT_EQ(list[13].body, (Bytes{10, 0xFF, 0xFF, 0, 0, 0xF5, 0, 0, 0xFF}));
    EXPECT_EQ(list[14].body, (Bytes{1, 5, 0}));
    // The two blanks and then the tab are stripped once, in that order, so the two blanks after
    // the tab remain.
    EXPECT_EQ(compiled.result.script.texts[5], "  text after blanks and a tab");   // blanks, then tabs
    EXPECT_EQ(compiled.result.script.labelNames, (std::vector<std::string>{"START"}));
    // The kept comment takes 6 bytes, the dropped one 4 and the label 5, so START points at 15.
    EXPECT_EQ(compiled.result.script.labelOffsets[0], 3 + 3 + 4 + 5);   // the record after the label
    EXPECT_TRUE(compiled.errors.empty());
}

TEST(CompilerLines, NameBracketModes) {
    const char* source = "【太郎】「やあ」\n";
    script::CompileSettings settings;
    settings.bracketMode = 0;
    // In mode 0 the brackets mean nothing, and the line becomes an ordinary text record.
    EXPECT_EQ(recordsOf(compileUtf8(source, settings))[0].body[0], 1);
    settings.bracketMode = 1;
    Compiled bare = compileUtf8(source, settings);
    // Modes 1 and 2 give the same name record and differ only in the text behind index 0: the bare
    // name or the whole line.
    EXPECT_EQ(recordsOf(bare)[0].body, (Bytes{13, 0, 0}));
    EXPECT_EQ(bare.result.script.texts[0], sjis("太郎"));
    settings.bracketMode = 2;
    Compiled whole = compileUtf8(source, settings);
    EXPECT_EQ(recordsOf(whole)[0].body, (Bytes{13, 0, 0}));
    EXPECT_EQ(whole.result.script.texts[0], sjis("【太郎】「やあ」"));
}

// One source under one text mode; the opcodes alone are compared, since the modes differ in the
// records added after texts and at blank lines.
struct TextModeCase {
    int textMode;
    const char* source;
    std::vector<int> kinds;   // without the final END
};

TEST(CompilerLines, AutomaticWaitsFollowTheTextMode) {
    // Mode 0 puts a wait (4) after a text unless a backslash or full-width "￥" continues the line.
    // Modes 1 and 2 put a no-op there and leave the wait to the blank line, which gives 3 in mode
    // 1 and 4 in mode 2. In mode 2 a blank line with no text before it gives 3, as the last case
    // shows.
    const TextModeCase cases[] = {
        {0, "a\nb\nc\n", {1, 4, 1, 4, 1, 4}},
        {0, "a\\\nb\\\nc\n", {1, 1, 1, 4}},
        {0, "a￥\nb\n", {1, 1, 4}},
        {0, "表\n", {1, 4}},   // its second byte is 0x5C, not a continuation mark
        {1, "a\nb\n\n", {1, 0, 1, 0, 3}},
        {2, "a\nb\n\n", {1, 0, 1, 0, 4}},
        {2, "a\\\nb\n\n", {1, 1, 0, 4}},
        {2, "\n@CLS\n\n", {3, 84, 3}},
    };
    for (const TextModeCase& c : cases) {
        SCOPED_TRACE(c.source);
        script::CompileSettings settings;
        settings.textMode = c.textMode;
        Compiled compiled = compileUtf8(c.source, settings);
        std::vector<int> got = kinds(recordsOf(compiled));
        ASSERT_FALSE(got.empty());
        // The END record is checked here and then removed, so the table need not repeat it.
        EXPECT_EQ(got.back(), 31);
        got.pop_back();
        EXPECT_EQ(got, c.kinds);
    }
    // The continuation mark is cut from the stored text, but "表" must keep both bytes; a search
    // byte by byte would cut the character in half.
    Compiled table = compileUtf8("a\\\n表\n");
    EXPECT_EQ(table.result.script.texts[0], "a");
    EXPECT_EQ(table.result.script.texts[1], sjis("表"));
}

TEST(CompilerLines, MacrosFromDefAndFromTheScript) {
    script::MacroList macros = script::loadMacroFile(sjis(
        "#first line never defines\tx\n"
        "#HERO\t>太郎\n"
        "#BLANK value\n"      // a blank instead of a tab defines nothing
        "#PIC\tbg01\n"));
    // Only lines with a tab after the name count, and the entries keep the order of the file.
    ASSERT_EQ(macros.entries.size(), 2u);
    EXPECT_EQ(macros.entries[0].first, "#HERO");
    EXPECT_EQ(macros.entries[1].first, "#PIC");
    Compiled compiled = compileUtf8("#HERO\n#BLANK\n@BG #PIC\n#LOCAL\t@SE x\n#LOCAL\n", {}, macros);
    std::vector<Record> list = recordsOf(compiled);
    // A macro can stand for a whole line: "#HERO" turns into ">太郎" before the kind of line is
    // decided, so a name record results.
    EXPECT_EQ(list[0].body[0], 13);
    EXPECT_EQ(compiled.result.script.texts[list[0].body[1]], sjis("太郎"));
    EXPECT_EQ(list[1].body[0], 2);   // "#BLANK" stays a comment
    // It also works inside a command, where "#PIC" is replaced in the operand of @BG.
    EXPECT_EQ(list[2].body[0], 16);
    EXPECT_EQ(list[3].body[0], 2);   // a script macro line is kept as text
    EXPECT_EQ(list[4].body[0], 21);  // and defines a macro for the lines after it
}

TEST(CompilerLines, DefinitionSections) {
    // A first line "#RULE" switches the rest of the script to definitions, which go into the text
    // table and make no records.
    Compiled plain = compileUtf8("#RULE\n#RULE_SPR\nname, a ,b\t;;x\n;skip\n\nname, a ,b\n");
    // This section leaves out its own heading, the comment and the blank line. Definitions are put
    // in upper case and keep inner blanks, and equal lines are stored twice, unlike command
    // operands.
    EXPECT_EQ(plain.result.script.texts, (std::vector<std::string>{"#RULE", "NAME, A ,B", "NAME, A ,B"}));
    Compiled stored = compileUtf8("#RULE\n#RULE_SPR2\nx\n");
    // With "#RULE_SPR2" the heading is stored as a text as well.
    EXPECT_EQ(stored.result.script.texts, (std::vector<std::string>{"#RULE", "#RULE_SPR2", "X"}));
    // Definition files get no "@end"; the only record is the "#RULE" comment.
    EXPECT_EQ(kinds(recordsOf(stored)), (std::vector<int>{2}));
    Compiled dictionary = compileUtf8("#RULE\n#RULE_DIC\na\n\nb//c\n");
    // A dictionary keeps its blank line as an empty text, while a comment is still cut from the
    // end of a line.
    EXPECT_EQ(dictionary.result.script.texts, (std::vector<std::string>{"#RULE", "#RULE_DIC", "A", "", "B"}));
}

TEST(CompilerLines, ImageLayout) {
    Compiled compiled = compileUtf8(":L1\nhello\n@GO L1\n");
    ASSERT_TRUE(compiled.result.written);
    std::vector<uint8_t> image = script::writeCompiledScript(compiled.result.script);
    const script::CompiledScript& s = compiled.result.script;
    // :L1 (5) + text (6) + wait (4) + GO (6) + END (4) + the closing 0 byte.
    ASSERT_EQ(s.code.size(), 26u);
    EXPECT_EQ(s.code.back(), 0);
    EXPECT_EQ(s.lineCount, 4);   // three lines and the added "@end"
    script::CompiledScriptHeader header;
    ASSERT_TRUE(script::readCompiledScriptHeader(image.data(), image.size(), header));
    EXPECT_EQ(header.codeLength, 26u);
    EXPECT_EQ(header.textCount, 2);
    EXPECT_EQ(header.labelCount, 1);
    EXPECT_EQ(header.lineCount, 4);
    // After the code come 2 bytes for the label offset, then "hello", "L1" and the label name
    // "L1", each with a closing zero: 6, 3 and 3 bytes, 40 in all.
    EXPECT_EQ(header.totalSize, 26u + 2 + 6 + 3 + 3);
    // The total leaves out the 16 header bytes, so the image is 56 bytes long.
    EXPECT_EQ(image.size(), 16u + header.totalSize);
    EXPECT_EQ(image[14], 0);
    EXPECT_EQ(image[15], 0);
    script::CompiledScript back;
    ASSERT_TRUE(script::readCompiledScript(image.data(), image.size(), back));
    EXPECT_EQ(back.code, s.code);
    EXPECT_EQ(back.texts, s.texts);
    // The label record fills the first 5 bytes, and its offset survives the round trip.
    EXPECT_EQ(back.labelOffsets, (std::vector<uint16_t>{5}));
    EXPECT_EQ(back.labelNames, s.labelNames);
    // Any shorter length has to be refused, from zero bytes up to one byte missing. The loop comes
    // last because it reuses the script that was compared above.
    for (size_t cut = 0; cut < image.size(); ++cut)
        EXPECT_FALSE(script::readCompiledScript(image.data(), cut, back)) << cut;
}

}  // namespace
