// The interpreter on hand-made compiled images: read marks and damaged code.
#include "engine_fixture.h"
#include "engine/set_definitions.h"
#include "scenario/interpreter.h"

namespace {

using Interpreter = EngineFixture;

constexpr uint8_t kText = 1;
constexpr uint8_t kEndFrame = 78;

std::vector<uint8_t> textRecord(uint16_t index) { return {kText, uint8_t(index), uint8_t(index >> 8)}; }

TEST_F(Interpreter, ReadTextStopsSkippingOnlyAtUnreadLines) {
    // Lines 0 and 1 are text; line 0 was read before.
    loadRecords({textRecord(0), textRecord(0), {kEndFrame}}, {"hello"});
    e().interp.readFlagBase = 100;
    scenario::setReadMark(e().interp, 100, true);
    e().quickButtons.skipMode = true;
    e().banks.S[8] = 1;
    EXPECT_EQ(scenario::interpreterStep(e()), scenario::kStepDone);
    EXPECT_TRUE(e().quickButtons.skipMode);   // read: skipping goes on
    EXPECT_EQ(e().banks.S[809], 1);
    EXPECT_EQ(e().dispatch.runOnCount, 1);    // text costs no time while skipping
    EXPECT_EQ(scenario::interpreterStep(e()), scenario::kStepDone);
    EXPECT_FALSE(e().quickButtons.skipMode);  // unread: skipping stops
    EXPECT_EQ(e().banks.S[8], 0);
    EXPECT_EQ(e().banks.S[809], 0);
    EXPECT_TRUE(scenario::testReadMark(e().interp, 101));   // and now it is read
    EXPECT_EQ(e().messageWindow.lines.size(), 2u);   // both lines reached the window
}

// The colour a line is shown in and whether skipping goes on over it, by the
// player's settings (G54 read text in its own colour, G65 what skipping skips)
// and whether the line was read before.
struct ReadTextCase {
    const char* name;
    int32_t readColourSetting;   // G54
    int32_t skipSetting;         // G65: 0 or 1 stop at unread text, 2 skip everything
    bool heldCtrl;               // skipping by holding Ctrl
    bool read;
    int32_t colour;
    bool skipAfter;
};

constexpr int32_t kTextColour = 30;       // S30: the colour of text
constexpr int32_t kReadTextColour = 31;   // S31: the colour of read text

// Test listings name a case by its name, not by its bytes.
void PrintTo(const ReadTextCase& c, std::ostream* os) { *os << c.name; }

class ReadTextColourAndSkipRules : public EngineFixture, public ::testing::WithParamInterface<ReadTextCase> {};

TEST_P(ReadTextColourAndSkipRules, OneLine) {
    const ReadTextCase& c = GetParam();
    loadRecords({textRecord(0)}, {"x"});
    e().interp.readFlagBase = 0;
    e().banks.S[30] = kTextColour;
    e().banks.S[31] = kReadTextColour;
    e().banks.G[54] = c.readColourSetting;
    e().banks.G[65] = c.skipSetting;
    e().quickButtons.skipMode = true;
    e().quickButtons.skipWhileCtrl = c.heldCtrl;
    if (c.read) scenario::setReadMark(e().interp, 0, true);
    EXPECT_EQ(scenario::readTextColour(e(), e().interp.slots[0]), c.colour);
    EXPECT_EQ(e().quickButtons.skipMode, c.skipAfter);
    EXPECT_TRUE(scenario::testReadMark(e().interp, 0));   // shown once, read from now on
}

INSTANTIATE_TEST_SUITE_P(
    Interpreter, ReadTextColourAndSkipRules,
    ::testing::Values(
        ReadTextCase{"ReadInItsOwnColour", 1, 0, false, true, kReadTextColour, true},
        ReadTextCase{"ReadInTheTextColour", 0, 0, false, true, kTextColour, true},
        ReadTextCase{"UnreadStopsSkipping", 1, 0, false, false, kTextColour, false},
        ReadTextCase{"UnreadStopsSkippingAlsoWithSetting1", 0, 1, false, false, kTextColour, false},
        ReadTextCase{"SkipEverythingGoesOnOverUnread", 0, 2, false, false, kTextColour, true},
        ReadTextCase{"HeldCtrlGoesOnOverUnread", 1, 0, true, false, kTextColour, true},
        ReadTextCase{"HeldCtrlKeepsTheReadColour", 1, 0, true, true, kReadTextColour, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Interpreter, NegativeReadFlagBaseCountsEveryLineAsRead) {
    loadRecords({textRecord(0), textRecord(0)}, {"x"});
    e().interp.readFlagBase = -1;
    e().quickButtons.skipMode = true;
    scenario::interpreterStep(e());
    scenario::interpreterStep(e());
    EXPECT_EQ(e().banks.S[809], 1);
    EXPECT_TRUE(e().quickButtons.skipMode);
}

struct DamagedCode {
    const char* name;
    std::vector<uint8_t> code;   // the whole code area
    std::vector<std::string> texts;
    int32_t ifState = scenario::kIfRun;
};

void PrintTo(const DamagedCode& c, std::ostream* os) { *os << c.name; }

class DamagedCodeIsReportedAndStopsSafely : public EngineFixture,
                                            public ::testing::WithParamInterface<DamagedCode> {};

TEST_P(DamagedCodeIsReportedAndStopsSafely, Run) {
    const DamagedCode& c = GetParam();
    script::CompiledScript image;
    image.code = c.code;
    image.texts = c.texts;
    std::vector<uint8_t> bytes = script::writeCompiledScript(image);
    ASSERT_TRUE(script::loadSlotFromImage(e().interp.slots[0], "BAD", bytes.data(), bytes.size()));
    e().interp.ifState = c.ifState;
    for (int i = 0; i < 8 && e().dispatch.gameMode != engine::kModeHalted; ++i) scenario::interpreterStep(e());
    EXPECT_FALSE(e().errors.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Interpreter, DamagedCodeIsReportedAndStopsSafely,
    ::testing::Values(DamagedCode{"LengthPastTheCode", {0, 0, 200, 6}, {}},
                      DamagedCode{"HeaderCutShort", {0, 0}, {}},
                      DamagedCode{"TextIndexPastTheTable", {0, 0, 3, kText, 5, 0, 0}, {"only"}},
                      DamagedCode{"OperandsCutShort", {0, 0, 1, 16, 0}, {}},   // BG without its operands
                      DamagedCode{"ExpressionWithoutItsEnd", {0, 0, 3, 6, 0xEC, 1, 0}, {}},
                      // A skipped block whose end lies past the code.
                      DamagedCode{"BlockEndPastTheCode", {0, 0, 4, 8, 1, 0xFF, 0xFF, 0, 0, 1, 1, 0}, {},
                                  scenario::kIfSkipNext}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Interpreter, BlockFormsCutShortArePassedOver) {
    // Each block form's record ends before its operands do: no block is
    // entered, nothing opens and the script goes on after the record.
    const std::vector<std::vector<uint8_t>> cutShort = {
        {script::kOpSelect, 0xFF, 0xFF, 2, 9, 0, 12},   // two options, one and a half positions
        {script::kOpClickMap, 0, 0, 1, 9, 0},           // no block end
        {script::kOpSwitch},                            // not even a count
        {script::kOpComputedJump, 0xFF},                // the variable cut in half
    };
    for (const auto& body : cutShort) {
        SCOPED_TRACE(int(body[0]));
        loadRecords({body, {kEndFrame}}, {"MAP"});
        auto mode = e().dispatch.gameMode;
        size_t errors = e().errors.errors.size();
        scenario::interpreterStep(e());
        EXPECT_EQ(scenarioPosition(), script::kRecordHeaderSize + int32_t(body.size()));
        EXPECT_EQ(e().interp.nestingDepth, 0);
        EXPECT_EQ(e().dispatch.gameMode, mode);
        EXPECT_EQ(e().errors.errors.size(), errors);
    }
}

TEST_F(Interpreter, DamagedImagesDoNotLoad) {
    script::CompiledScript image;
    image.code = {0, 0, 1, 78, 0};
    image.texts = {"a"};
    image.labelOffsets = {4};
    image.labelNames = {"L"};
    std::vector<uint8_t> bytes = script::writeCompiledScript(image);
    script::ScriptSlot slot;
    ASSERT_TRUE(script::loadSlotFromImage(slot, "ok", bytes.data(), bytes.size()));
    for (size_t cut : {size_t(0), size_t(10), size_t(16), bytes.size() - 1}) {
        EXPECT_FALSE(script::loadSlotFromImage(slot, "cut", bytes.data(), cut)) << cut;
        EXPECT_FALSE(slot.loaded);
    }
    std::vector<uint8_t> huge = bytes;
    huge[4] = 0xFF;   // a code length past the file
    huge[5] = 0xFF;
    EXPECT_FALSE(script::loadSlotFromImage(slot, "huge", huge.data(), huge.size()));
}

TEST_F(Interpreter, LabelOffsetsOutsideTheCodeStopSafely) {
    script::CompiledScript image;
    image.code = {0, 0, 3, 28, 0, 0, 0};   // GO to text 0
    image.texts = {"FAR"};
    image.labelOffsets = {60000};
    image.labelNames = {"FAR"};
    std::vector<uint8_t> bytes = script::writeCompiledScript(image);
    script::ScriptSlot& slot = e().interp.slots[0];
    if (!script::loadSlotFromImage(slot, "BAD", bytes.data(), bytes.size())) return;   // refused at load: fine
    scenario::interpreterStep(e());
    scenario::interpreterStep(e());
    EXPECT_EQ(e().dispatch.gameMode, engine::kModeHalted);
    EXPECT_FALSE(e().errors.errors.empty());
}

TEST_F(Interpreter, CallsBeyondTenLevelsAreRefused) {
    for (int i = 0; i < scenario::kCallStackDepth; ++i) e().interp.callStack[i].name = "X";
    e().interp.callDepth = scenario::kCallStackDepth;
    EXPECT_FALSE(scenario::jumpToScript(e(), "ANY", true));
    EXPECT_EQ(e().interp.callDepth, scenario::kCallStackDepth);
    EXPECT_FALSE(e().errors.errors.empty());
}

TEST(SetDefinitions, ExpansionCases) {
    struct Case {
        std::vector<std::string> texts;
        std::vector<std::string> expected;
    } cases[] = {
        {{"#RULE", "{", "PREFIX:MA,CHR\\", "BODY:A,MA_A", "FACE:1,MA_F1", "FACE:2,MA_F2,10,20", "}"},
         {"#MAA1", "CHR\\MA_A", "CHR\\MA_F1", "#MAA2", "CHR\\MA_A", "CHR\\MA_F2,10,20"}},
        {{"#RULE", "#RULE_SPR", "; note", "a // b"}, {"#RULE_SPR"}},
        {{"x", "{", "prefix:p,", "body:b,file,0,0", "parts:t,", "}"}, {"#PBT", "FILE", ""}},
        {{"x", "{", "PREFIX:P,S\\", "BODY:B,BF", "FACE:F,FF", "PARTS:T1,", "PARTS:T2,TF", "}"},
         {"#PBFT1", "S\\BF", "S\\FF", "#PBFT2", "S\\BF", "S\\FF", "S\\TF"}},
        {{"x", "{", "BODY:B,BF", "FACE:F,FF", "PARTS:T,TF", "PARTS2:U,", "}"}, {"#BFTU", "BF", "FF", "TF"}},
        {{"x", "{", "BODY:B,BF", "}", "inside? no: outside"}, {"INSIDE? NO: OUTSIDE"}},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::expandSetDefinitions(c.texts), c.expected) << c.texts[2];
}

}  // namespace
