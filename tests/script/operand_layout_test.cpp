// The compiler and the interpreter agree on every opcode's operands: a line
// compiled with distinct values decodes, through the interpreter's reader,
// into exactly those values and uses up its record.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "script/operand_layout.h"
#include "script_test_helpers.h"

namespace {

using namespace script;
using namespace script_test;

// Operands as words: numbers as they are, texts quoted.
std::string render(const Command& c) {
    // Values and texts run in parallel, one entry of each per operand, so index i reads both. The
    // words come out in the order the layout was read, which is the order the expected strings in
    // the table use.
    std::string out;
    for (size_t i = 0; i < c.values.size(); ++i) {
        if (i) out += ' ';
        // A text that reads empty falls back to its number, so an index that finds no text shows
        // as a bare 7 instead of a quoted word. The short-record test relies on this.
        out += c.texts[i].empty() ? std::to_string(c.values[i]) : "\"" + c.texts[i] + "\"";
    }
    return out;
}

// Splits at whitespace only and ignores quotes, so a text with a blank inside would count as two
// words.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// "*" stands for a value the compiler computes (block positions).
bool matches(const std::string& decoded, const std::string& expected) {
    std::vector<std::string> d = words(decoded), x = words(expected);
    // Comparing the counts first makes a missing or extra operand a mismatch, keeps x[i] in range
    // below, and lets each "*" stand for exactly one word: "3 2 * * *" needs five words, the first
    // two being 3 and 2.
    if (d.size() != x.size()) return false;
    for (size_t i = 0; i < d.size(); ++i)
        if (x[i] != "*" && x[i] != d[i]) return false;
    return true;
}

struct LayoutCase {
    const char* source;   // the first record is the command
    uint8_t opcode;
    // Expected words in record order, which can differ from source order: "@BG bg01,3" stores the
    // 3 before the name.
    const char* operands;
};

TEST(OperandLayout, WhatTheCompilerWritesTheInterpreterReads) {
    // An opcode that has a layout needs at least one row here, or the loop at the end of the test
    // fails. Commands sharing an opcode are told apart by a leading value, as with 0 for @JMP and
    // 1 for @CHAIN. Differing operand values within a row make a swapped pair visible.
    const LayoutCase cases[] = {
        {"@BG bg01,3", kOpBg, "3 \"BG01\""},
        {"@GRA g,200", kOpBg, "129 \"G\""},
        {"@BGKEEP k,5", kOpBgKeep, "5 \"K\""},
        {"@SPR a,7,b", kOpSpr, "7 2 \"A\" \"B\""},
        {"@CLRS 4", kOpClearSprites, "4"},
        {"@CLRB 6", kOpClearSprites, "6"},
        {"@CV v1", kOpVoice, "\"V1\""},
        {"@SE s1", kOpSe, "\"S1\""},
        {"@SELOOP rain,2", kOpSeLoop, "\"RAIN\" 2"},
        {"@SEOFF 3", kOpSeOff, "3"},
        {"@XFADE 1", kOpXfade, ""},
        {"@MUSIC -3", kOpMusic, "-3"},
        {"@JMP s2", kOpJump, "0 \"S2\""},
        {"@CHAIN s3", kOpJump, "1 \"S3\""},
        {"@CALL sub", kOpCall, "\"SUB\""},
        {"@GO lab\n*lab", kOpGo, "\"LAB\""},
        {"@IF V1==2", kOpIf, ""},
        {"@ELSE", kOpElse, ""},
        {"@END", kOpEnd, ""},
        {"@RETURN", kOpEnd, ""},
        {"@STOP", kOpStop, ""},
        {"@SELECT V3\n{\n<A\n<B\n}", kOpSelect, "3 2 * * *"},
        {"@CLICKMAP cm\n{\n<A\n}", kOpClickMap, "\"CM\" 1 * *"},
        {"@SHAKE 1,-2,3", kOpShake, "1 -2 3"},
        {"@WIN_OPEN 500", kOpWinOpen, "500"},
        {"@WIN_CLOSE 7", kOpWinClose, "7"},
        {"@SLEEP 1000", kOpSleep, "1000"},
        {"@UNTIL SE", kOpUntil, "2"},
        {"@GAMEINIT", kOpGameInit, ""},
        {"@LOOP V1<3", kOpLoop, ""},
        {"@SWITCH\n{\n<A\n}", kOpSwitch, "1 * *"},
        {"@BRING FAST,3,4", kOpBring, "0 2 3 4"},
        {"@TITLE Hello", kOpTitle, "\"HELLO\""},
        {"@SAVECTRL 2", kOpSaveCtrl, "2"},
        {"@MASK m1", kOpMask, "\"M1\""},
        {"@MAP m2", kOpMap, "\"M2\""},
        {"@DBG_MODE 1", kOpDebugMode, "1"},
        {"@GAMECLR", kOpGameClear, ""},
        {"@EXITGAME", kOpExitGame, ""},
        {"@LOAD 4", kOpLoad, "4"},
        {"@CJMP V2\n{\n<A\n}", kOpComputedJump, "2 1 * *"},
        {"@SETNAME who,1", kOpSetName, "\"WHO\" 1"},
        {"@CONFIG", kOpConfig, ""},
        {"@VIEWER 2", kOpViewer, "2"},
        {"@OVR o1,12", kOpOverlay, "12 \"O1\""},
        {"@WATCH 2,F7", kOpWatch, "2 40007"},
        {"@WATCH ON", kOpWatch, "255"},
        {"@OBJ_SET 1,pic,10,-20,30", kOpObjSet, "1 \"PIC\" 10 -20 30"},
        {"@OBJ_DEL 7", kOpObjDel, "7"},
        {"@OBJ_IN 2,100,10,20,300", kOpObjMove, "0 2 100 10 20 300"},
        {"@OBJ_OUT 3,1,2,3,4", kOpObjMove, "1 3 1 2 3 4"},
        {"@OBJ_MOV 4,5,6,7,8", kOpObjMove, "2 4 5 6 7 8"},
        {"@ANIM mov", kOpAnim, "\"MOV\""},
        {"@MAINTENANCE 5", kOpMaintenance, "5"},
        {"@BREAK", kOpBreak, ""},
        {"@MAKE_MASK 3", kOpMakeMask, "3"},
        {"@TW_SET 1", kOpTwSet, "1"},
        {"@WEB www.Example.com", kOpWeb, "\"www.Example.com\""},
        {"@FACE f01,3", kOpFace, "3 \"F01\""},
        {"@VSYNC", kOpVsync, ""},
        {"@OBJ 3,V5,12", kOpObj, "3 55103 5 55112"},
        {"@SPECIAL 9", kOpSpecial, "9"},
        {"@SCROLL pic,2,3", kOpScroll, "\"PIC\" 2 3"},
        {"@ROLLMODE 1,2,3,4", kOpRollMode, "1 2 3 4"},
        {"@GRA_ENTRY e1", kOpGraEntry, "\"E1\""},
        {"@GAME", kOpGame, ""},
        {"@UPDATE 9", kOpUpdate, "9"},
        {"@IN_SPR 1,2,-3,4", kOpInSpr, "1 2 -3 4"},
        {"@OUT_SPR 2,3,4,5", kOpOutSpr, "2 3 4 5"},
        {"@MOV_SPR 3,4,5,6", kOpMovSpr, "3 4 5 6"},
        {"@CLICK", kOpClick, ""},
        {"@CLS", kOpCls, ""},
        {"@POS_SPR 4,5,6,7", kOpPosSpr, "4 5 6 7"},
        {"@MFADE 300,mk", kOpMaskFade, "300 \"MK\""},
        {"@CHAR 1,c,2,3", kOpChar, "1 \"C\" 2 3"},
        {"@DEL_CHAR 2", kOpDelChar, "2"},
        {"@MEMCLR", kOpMemClear, ""},
        {"@MULTI m", kOpMulti, "\"M\""},
        {"@CHG_TW w,1,2,3,4,5,6,7,8,9,10", kOpChangeWindow, "\"W\" 1 2 3 4 5 6 7 8 9 10"},
        {"@TW_MODE 2", kOpTwMode, "2"},
        {"@TRANS_SPR 1,2", kOpTransSpr, "1 2"},
        {"@ZOOM_SPR 1,150,-5", kOpZoomSpr, "1 150 -5"},
        {"@DICT 12", kOpDict, "12"},
        {"@SAVE_THMB th", kOpSaveThumb, "\"TH\""},
        {"@LPSEFO 100,2", kOpLoopSeFadeOut, "100 2"},
        {"@BGZOOM 1,2,3,4", kOpBgZoom, "1 2 3 4"},
        {"@LPSEFI lp,100,3", kOpLoopSeFadeIn, "\"LP\" 100 3"},
        {"@LPSEXF lp,50", kOpLoopSeCross, "\"LP\" 50"},
        {"@READFLAG 1,70000,-1", kOpReadFlag, "1 70000 -1"},
        {"@SEENFLAG 1,a,b", kOpSeenFlag, "1 \"A\" \"B\""},
        {"@SET_SPR X:1,,3", kOpSetSpr, "0 3 1 32767 3"},
        {"@SET_SPR R", kOpSetSpr, "3"},
        {"@BG_ANIM !sky,2", kOpBgAnim, "\"SKY\" 2 0"},
        {"@BGCV bv", kOpBgVoice, "\"BV\""},
        {"@EXIT_KAISO", kOpExitKaiso, ""},
        {"@CALL2 sub", kOpCall2, "\"SUB\""},
        {"@MANPU m,2", kOpManpu, "\"M\" 2"},
        {"@SELTREE t", kOpSelTree, "\"T\""},
        {"@FLAGSET F,10,20,1", kOpFlagSet, "1 10 20 1"},
        {"@FLAGSET2 V,100,1,2", kOpFlagSet2, "2 2 100 1 2"},
        {"@FULLOPEN", kOpFullOpen, ""},
    };
    // Filled only by rows whose record carries the expected opcode; rows that share an opcode
    // collapse into one entry.
    std::set<int> covered;
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.source);
        Compiled compiled = compileUtf8(c.source);
        // A written result does not mean an error-free line, since a failed line still becomes a
        // record. The opcode check below is what catches that.
        ASSERT_TRUE(compiled.result.written);
        // Going through the image and the loader gives the slot its text table, which the reader
        // needs to turn text indices into names.
        std::vector<uint8_t> image = writeCompiledScript(compiled.result.script);
        ScriptSlot slot;
        ASSERT_TRUE(loadSlotFromImage(slot, "t", image.data(), image.size()));
        std::vector<Record> list = records(slot.code);
        ASSERT_FALSE(list.empty());
        ASSERT_FALSE(list[0].body.empty());
        ASSERT_EQ(list[0].body[0], c.opcode);
        covered.insert(c.opcode);

        const char* layout = operandLayout(c.opcode);
        ASSERT_NE(layout, nullptr);
        // The operands start one byte after the header because the first body byte is the opcode.
        // The reader advances this position as it consumes them.
        int32_t position = list[0].offset + kRecordHeaderSize + 1;
        // One past the record's last byte: a body of 5 bytes leaves 4 for operands.
        int32_t end = list[0].offset + kRecordHeaderSize + int32_t(list[0].body.size());
        Command command;
        EXPECT_TRUE(readOperands(slot, position, end, layout, command));
        EXPECT_TRUE(matches(render(command), c.operands)) << render(command) << " (layout " << layout << ")";
        // The reader stops in front of an expression, so bytes must remain here, while any other
        // layout has to use up the record exactly.
        if (std::string(layout).find('e') != std::string::npos) {
            // IF and LOOP: the condition follows, evaluated in place up to its end token.
            ASSERT_LT(position, end);
            EXPECT_EQ(slot.code[end - 1], kTokenEnd);
        } else {
            // The reader's return value does not reveal leftover bytes; only the position does.
            EXPECT_EQ(position, end) << "the record holds more than its layout";
        }
    }
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
    for (int opcode = 0; opcode < 256; ++opcode) {
        if (operandLayout(uint8_t(opcode)) != nullptr) {
            EXPECT_TRUE(covered.count(opcode)) << "opcode " << opcode;
        }
    }
}

TEST(OperandLayout, ShortRecordReadsZerosAndNeverPastItsEnd) {
    // Only the code is filled in and the text table stays empty, so any text index is past its
    // end.
    ScriptSlot slot;
    // BRING with a count of three but one value, then the next record's bytes.
    slot.code = {kOpBring, 1, 3, 9, 0x55, 0x55};
    int32_t position = 1;
    Command command;
    // The end is 4, exclusive, so the two 0x55 bytes are out of bounds. Kind 1, count 3 and the
    // value 9 are present; the two values still owed by the count read as 0.
    EXPECT_TRUE(readOperands(slot, position, 4, operandLayout(kOpBring), command));
    EXPECT_EQ(command.values, (std::vector<int32_t>{1, 3, 9, 0, 0}));
    EXPECT_EQ(position, 4);

    // WATCH ON stops at "?"; a text index past the table reads empty and is reported.
    slot.code = {kOpWatch, 255, kOpSe, 7, 0};
    position = 1;
    command = Command{};
    // Only the 255 lies before the end at 2. The optional part after "?" is then left out
    // entirely, not filled with zeros as in the BRING record.
    EXPECT_TRUE(readOperands(slot, position, 2, operandLayout(kOpWatch), command));
    EXPECT_EQ(command.values, (std::vector<int32_t>{255}));
    // Position 3 skips the kOpSe byte at 2; the operand is the bytes 7 and 0, low byte first,
    // giving index 7.
    position = 3;
    command = Command{};
    EXPECT_FALSE(readOperands(slot, position, 5, operandLayout(kOpSe), command));
    EXPECT_EQ(render(command), "7");
}

TEST(OperandLayout, ValuesThatDoNotFitTheLayoutAreRefused) {
    struct Case {
        const char* layout;
        // A flat list that includes the counts: in {5, 2, 0, 1} the 2 announces the two values
        // after it, so {5, 2, 0} is one short.
        std::vector<int32_t> values;
        bool fits;
    } cases[] = {
        {"bww", {1, 2, 3}, true},
        {"bww", {1, 2}, false},
        {"bww", {1, 2, 3, 4}, false},
        {"t#b*s", {5, 2, 0, 1}, true},
        {"t#b*s", {5, 2, 0}, false},
        {"t#b*s", {5, 300}, false},   // a count is one byte
        {"b?v", {255}, true},
        {"b?v", {2, 40007}, true},
        {"e", {}, false},             // expressions are the compiler's own
    };
    for (const Case& c : cases) {
        // Far larger than any row needs, so a refusal comes from the values and not from lack of
        // room.
        uint8_t buffer[64];
        ByteWriter body{buffer, sizeof buffer, 0, false};
        // Only the verdict is compared; the bytes written are not examined here.
        EXPECT_EQ(putOperands(body, c.layout, c.values), c.fits) << c.layout << " with " << c.values.size();
    }
}

}  // namespace
