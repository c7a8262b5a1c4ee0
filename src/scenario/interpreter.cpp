/*
 * Runs scenario scripts one record at a time. interpreterStep checks that nothing holds the
 * script, bounds the record at the slot's position and passes it to runKind, runControl or
 * runCommand, whose result says whether the frame ends. Handlers read operands through
 * readPosition up to recordEnd, and the slot then goes on after the record or wherever a jump sent
 * it. The scenario slot holds the main script, while the definition slot holds a sub-run that
 * takes over as long as S[kSubRun] is set. Call and block depths live in InterpreterState and are
 * copied to the S bank, so code that changes them has to keep both in step.
 */
#include "scenario/interpreter.h"

#include "data/archive_set.h"
#include "kit/byte_order.h"
#include "data/definition_text.h"
#include "engine/engine.h"
#include "engine/error_report.h"
#include "graphics/manga_symbols.h"
#include "graphics/movies.h"
#include "graphics/picture_cache.h"
#include "screens/choices.h"
#include "screens/gallery.h"
#include "screens/save_data.h"
#include "scenario/command_dispatch.h"
#include "scenario/roll.h"
#include "debug/debug_logs.h"
#include "script/g_bank.h"
#include "script/operand_layout.h"
#include "script/s_bank.h"
#include "text/message_window.h"
#include "text/quick_buttons.h"
#include "text/text_flow.h"

namespace scenario {

using namespace script;  // the language types the interpreter runs
using engine::engineErrorSink;
using engine::reportScriptError;

namespace {

// Error texts in the engine's words (Shift-JIS).
const char kMsgScript[] = "\x83\x58\x83\x4e\x83\x8a\x83\x76\x83\x67";                  // スクリプト
const char kMsgMissing[] = "\x82\xaa\x82\xc8\x82\xa2";                                 // がない
const char kMsgLabel[] = "\x83\x89\x83\x78\x83\x8b:";                                   // ラベル:
const char kMsgBlockNesting[] =                                                          // ブロックネストエラー。停止します。
    "\x83\x75\x83\x8d\x83\x62\x83\x4e\x83\x6c\x83\x58\x83\x67\x83\x47\x83\x89\x81\x5b\x81\x42"
    "\x92\xe2\x8e\x7e\x82\xb5\x82\xdc\x82\xb7\x81\x42";
const char kMsgCannotReturn[] =                                                          // ネストエラーでリターンできない
    "\x83\x6c\x83\x58\x83\x67\x83\x47\x83\x89\x81\x5b\x82\xc5\x83\x8a\x83\x5e\x81\x5b\x83\x93"
    "\x82\xc5\x82\xab\x82\xc8\x82\xa2";
const char kMsgCallTooDeep[] =                                                           // コールが深すぎる
    "\x83\x52\x81\x5b\x83\x8b\x82\xaa\x90\x5b\x82\xb7\x82\xac\x82\xe9";
const char kMsgDamagedRecord[] =                                                         // スクリプトが壊れている
    "\x83\x58\x83\x4e\x83\x8a\x83\x76\x83\x67\x82\xaa\x89\xf3\x82\xea\x82\xc4\x82\xa2\x82\xe9";
const char kMsgRanOffEnd[] =                                                             // スクリプトの終わりに達した
    "\x83\x58\x83\x4e\x83\x8a\x83\x76\x83\x67\x82\xcc\x8f\x49\x82\xed\x82\xe8\x82\xc9\x92\x42\x82\xb5\x82\xbd";
const char kMsgBadTextIndex[] =                                                          // テキスト番号が範囲外
    "\x83\x65\x83\x4c\x83\x58\x83\x67\x94\xd4\x8d\x86\x82\xaa\x94\xcd\x88\xcd\x8a\x4f";

std::string missingScriptParens(const std::string& name) { return std::string(kMsgScript) + "(" + name + ")" + kMsgMissing; }

// Handlers that change either depth call this afterwards; the interpreter itself works from
// InterpreterState and does not read these copies back.
void mirrorDepths(Engine& e) {
    e.banks.S[kCallDepth] = e.interp.callDepth;
    e.banks.S[kNestingDepth] = e.interp.nestingDepth;
}

// Only the game mode changes here, so the handlers that halt also return kStepEndFrame to leave
// the running frame.
void halt(Engine& e) { e.dispatch.gameMode = engine::kModeHalted; }

// The step does not run while something else holds the script.
bool stepHeld(Engine& e) {
    const auto& d = e.dispatch;
    const auto& S = e.banks.S;
    if (graphics::mangaHoldsScript(e)) return true;
    // In roll mode the wait state does not hold the script.
    if (d.waitState != engine::kWaitNone && d.gameMode != engine::kModeRoll) return true;
    if (graphics::fullScreenMovieShown(e)) return true;
    // With the setting at 0, any transition state but none holds the script; with it at 1, the
    // states below kTransitionSprite do; with other values transitions do not hold it.
    if (S[kRunDuringSpriteTransition] == 0 && d.transitionState != engine::kTransitionNone) return true;
    if (S[kRunDuringSpriteTransition] == 1 && d.transitionState < engine::kTransitionSprite) return true;
    return text::windowFading(e);
}

// The read-text colour of a message or speaker line, with the skip rules.
int32_t readColour(Engine& e, const ScriptSlot& slot) {
    InterpreterState& st = e.interp;
    auto& S = e.banks.S;
    const auto& G = e.banks.G;
    int64_t index = int64_t(slot.line) + st.readFlagBase;
    int32_t colour = S[kTextColour];
    // Marking ahead of the test makes a line inside the table count as read even the first time it
    // is shown.
    if (S[kMarkReadFirst] != 0) setReadMark(st, index, true);
    // While skipping by this flag, the line is reported as unread and the skip mode is left alone,
    // but the line is still marked.
    if (e.quickButtons.skipWhileCtrl) {
        S[kLineRead] = 0;
        if (testReadMark(st, index)) {
            if (G[kSecondFont] != 0) colour = S[kReadTextColour];
        } else {
            setReadMark(st, index, true);
        }
        return colour;
    }
    // A script without a read-mark base has no marks to test: its lines count as read and keep the
    // normal colour.
    if (st.readFlagBase < 0) {
        S[kLineRead] = 1;
        return colour;
    }
    // Kept so that the quick buttons are refreshed only when the read state really changes.
    int32_t previous = S[kLineRead];
    if (testReadMark(st, index)) {
        if (G[kSecondFont] != 0) colour = S[kReadTextColour];
        S[kLineRead] = 1;
        if (G[kSkipKey] == kSkipKeyFollowsButton) {
            // Skipping follows the skip button over read text.
            text::setSkipMode(e, e.quickButtons.skipArmed);
        }
    } else {
        S[kLineRead] = 0;
        if (G[kSkipKey] < kSkipKeySkipsAll) {
            text::setSkipMode(e, false);   // skipping stops at unread text
        }
    }
    if (S[kLineRead] != previous) text::quickButtonsRefresh(e);
    // Marked only after the test above, so the first showing still gets the unread colour and the
    // unread skip rule.
    setReadMark(st, index, true);
    return colour;
}

// Moves the read position somewhere else than past the record.
void jumpTo(InterpreterState& st, int32_t target) {
    // readPosition also moves while operands are read, so the jumped flag is what tells
    // finishRecord that the position is a target. interpreterStep clears it before each record.
    st.readPosition = target;
    st.jumped = true;
}

// Where the slot goes on: past the record, or where a command sent it.
void finishRecord(Engine& e, ScriptSlot& slot) {
    slot.position = e.interp.jumped ? e.interp.readPosition : e.interp.recordEnd;
}

// Normally lets the next record run in the same frame; S[kFramePerRecord] makes each record that
// ends here take a frame of its own.
int32_t ordinaryEnd(Engine& e, ScriptSlot& slot) {
    finishRecord(e, slot);
    return e.banks.S[kFramePerRecord] != 0 ? kStepEndFrame : kStepDone;
}

int32_t endFrame(Engine& e, ScriptSlot& slot) {
    finishRecord(e, slot);
    return kStepEndFrame;
}

// Operand reading, never past the record being run.
struct Operands {
    Engine& e;
    ScriptSlot& slot;
    uint8_t byte() {
        auto& st = e.interp;
        // Past the record's end the operands read as zeros and the position stays put, so a record
        // cut short cannot take bytes from the next one.
        if (st.readPosition + 1 > st.recordEnd) return 0;
        return slot.code[st.readPosition++];
    }
    uint16_t word() {
        // Elements of a braced list are evaluated left to right, so the first byte read is raw[0].
        // Two byte() calls as function arguments would have no such order.
        const uint8_t raw[2] = {byte(), byte()};
        return kit::readU16(raw);
    }
    std::string text() {
        bool ok = true;
        std::string t = slotText(slot, word(), ok);
        if (!ok) reportScriptError(e, kErrorKindScript, kMsgBadTextIndex);
        return t;
    }
    // Evaluates the expression at the read position, never past the record.
    bool expression(EvaluationMode mode) {
        auto& st = e.interp;
        // With no bytes left, the expression is false and nothing is evaluated.
        if (st.readPosition >= st.recordEnd) return false;
        ErrorSink sink = engineErrorSink(e);
        ExpressionContext context{e.banks, st.random, sink};
        EvaluationResult r = evaluateExpression(slot.code.data() + st.readPosition,
                                                size_t(st.recordEnd - st.readPosition), mode, context);
        // The evaluator reports how many bytes it used, which puts the next operand read right
        // behind the expression.
        st.readPosition += static_cast<int32_t>(r.length);
        return r.value;
    }
    bool condition() { return expression(EvaluationMode::Condition); }
    // The operands of a command by its opcode's layout.
    Command operands(uint8_t opcode) {
        // The opcode must have a row, as describeCommand's result is used untested. This holds for
        // runControl, which is entered only after interpreterStep has found the row.
        Command c;
        c.opcode = opcode;
        if (!readOperands(slot, e.interp.readPosition, e.interp.recordEnd, describeCommand(opcode)->layout, c))
            reportScriptError(e, kErrorKindScript, kMsgBadTextIndex);
        return c;
    }
};

void showSpeaker(Engine& e, ScriptSlot& slot, const std::string& name) {
    // This does more than pick a colour: it marks the speaker's line as read and can switch
    // skipping on or off.
    int32_t colour = readColour(e, slot);
    text::showSpeakerName(e, name, colour);
    e.interp.currentSpeaker = name;
}

int32_t runKind(Engine& e, ScriptSlot& slot, uint8_t kind) {
    InterpreterState& st = e.interp;
    auto& d = e.dispatch;
    Operands in{e, slot};
    switch (kind) {
    case kKindText: {
        std::string line = text::expandNamePlaceholders(e, in.text());
        // A roll takes the line over completely: no read mark is set, currentText keeps its value,
        // and the frame ends.
        if (d.gameMode == engine::kModeRoll) {
            rollText(e, line);
            return endFrame(e, slot);
        }
        st.currentText = line;
        // Must come before the skipMode test below, because readColour may stop skipping at an
        // unread line or start it at a read one.
        int32_t colour = readColour(e, slot);
        if (e.quickButtons.skipMode) d.runOnCount = 1;
        text::showMessageLine(e, line, colour);
        return ordinaryEnd(e, slot);
    }
    case kKindComment:
        in.word();
        d.runOnCount = 1;   // comments cost no time
        return ordinaryEnd(e, slot);
    case kKindBlank:
        if (d.gameMode == engine::kModeRoll) rollText(e, std::string());
        return ordinaryEnd(e, slot);
    case kKindPageEnd:
        // The countdown is based on the characters shown since the last wait, so it has to start
        // before the count is cleared.
        if (e.settings.textMode == 1 || e.settings.textMode == 2) text::startAutoCountdown(e, st.charactersSinceWait);
        st.charactersSinceWait = 0;
        d.waitState = engine::kWaitPageClick;
        return endFrame(e, slot);
    case kKindClickWait:
        d.waitState = engine::kWaitClick;
        text::startAutoCountdown(e, kAutoCountdownClickWait);
        st.charactersSinceWait = 0;
        return endFrame(e, slot);
    case kKindCalculation: in.expression(EvaluationMode::Calculation); return ordinaryEnd(e, slot);
    case kKindLabel: in.byte(); return ordinaryEnd(e, slot);
    case kKindBlockOpen: {
        in.byte();
        uint16_t end = in.word();
        // A failed condition skips the whole block in one jump. The depth is not raised, because
        // the jump also passes the "}" that would lower it. kIfSkippedBlock tells a following ELSE
        // that its branch is to run.
        if (st.ifState == kIfSkipNext) {
            jumpTo(st, end);   // past the block's "}"
            st.ifState = kIfSkippedBlock;
        } else {
            ++st.nestingDepth;
        }
        mirrorDepths(e);
        return ordinaryEnd(e, slot);
    }
    case kKindBlockClose: {
        uint8_t type = in.byte();
        uint16_t jump = in.word();
        // A "}" with no open block would take the depth below zero, so the script stops here.
        if (st.nestingDepth < 1) {
            reportScriptError(e, kErrorKindScript, kMsgBlockNesting);
            halt(e);
            return endFrame(e, slot);
        }
        --st.nestingDepth;
        if (type == kBlockLoop) jumpTo(st, jump);   // the LOOP record tests again
        mirrorDepths(e);
        return ordinaryEnd(e, slot);
    }
    case kKindOption: screens::jumpToChoiceBlockEnd(e); return ordinaryEnd(e, slot);
    case kKindSpeakerSlot: {
        uint8_t n = in.byte();
        // Slots 0 to 3 name the configured speakers; a larger number shows an empty name.
        showSpeaker(e, slot, n < 4 ? e.settings.names[n] : std::string());
        return ordinaryEnd(e, slot);
    }
    case kKindSpeakerName: showSpeaker(e, slot, text::expandNamePlaceholders(e, in.text())); return ordinaryEnd(e, slot);
    case kKindFailedLine: in.word(); return ordinaryEnd(e, slot);
    default: return ordinaryEnd(e, slot);
    }
}

// Takes the top call frame back: the caller's script at its return position.
int32_t returnFromCall(Engine& e, ScriptSlot& slot) {
    InterpreterState& st = e.interp;
    auto& S = e.banks.S;
    // An END in a sub-run only closes the sub-run. CALL2 had already moved the scenario slot past
    // its own record, so the next step continues there without a call frame.
    if (!st.subRunName.empty() || S[kSubRun] != 0) {
        st.subRunName.clear();
        S[kSubRun] = 0;
        return kStepDone;
    }
    // In replay, returning from the outermost call ends the replay instead of going back to the
    // caller.
    if (st.callDepth == 1 && S[kGameState] == kGameStateReplay) {
        screens::endReplay(e);
        return endFrame(e, slot);
    }
    screens::clearSaveThumbnailName(e);
    if (st.callDepth == 0) {
        reportScriptError(e, kErrorKindScript, kMsgCannotReturn);
        halt(e);
        return endFrame(e, slot);
    }
    // The depth drops before the caller is loaded, so the call path that loadScript logs no longer
    // names the frame just taken.
    CallFrame frame = st.callStack[--st.callDepth];
    st.nestingDepth = frame.depth;
    mirrorDepths(e);
    // The position belongs to the caller's script, so it is applied only once that script is in
    // the slot.
    if (loadScript(e, frame.name, kScenarioSlot)) st.slots[kScenarioSlot].position = frame.position;
    return kStepEndFrame;
}

void resetLayoutDefaults(Engine& e) { engine::rederiveLayoutValues(e); }

// The commands whose row names the control flow as owner.
int32_t runControl(Engine& e, ScriptSlot& slot, uint8_t opcode, int32_t ifStateAtStart) {
    InterpreterState& st = e.interp;
    auto& S = e.banks.S;
    Operands in{e, slot};
    switch (opcode) {
    // IF moves nothing by itself. It leaves a state that the next record meets: a block is jumped
    // over whole, and another record is passed over by interpreterStep.
    case kOpIf: st.ifState = in.condition() ? kIfRun : kIfSkipNext; return ordinaryEnd(e, slot);
    // After IF with a false condition, the block's "{" leaves kIfSkippedBlock, so ELSE sets kIfRun
    // and its block runs. If the condition was true and the state is still kIfRun, ELSE sets
    // kIfSkipNext and its block is jumped.
    case kOpElse: st.ifState = ifStateAtStart == kIfSkippedBlock ? kIfRun : kIfSkipNext; return ordinaryEnd(e, slot);
    case kOpLoop: {
        // An empty condition (only the end token) always holds.
        bool empty = st.readPosition < st.recordEnd && slot.code[st.readPosition] == kTokenEnd;
        // The end token is consumed here because the evaluator, which would have stepped over it,
        // is not called.
        bool holds = empty ? (in.byte(), true) : in.condition();
        st.ifState = holds ? kIfRun : kIfSkipNext;
        return ordinaryEnd(e, slot);
    }
    case kOpGo: {
        std::string name = in.operands(opcode).texts[0];
        int32_t label = findLabel(slot, name);
        // An unknown label is reported and the script goes on with the next record.
        if (label < 0) {
            reportScriptError(e, kErrorKindScript, kMsgLabel + name);
            return ordinaryEnd(e, slot);
        }
        jumpTo(st, slot.labels[label]);
        // GO may leave any number of blocks, so the depth returns to that at the script's start: 0
        // without a caller, or 2 if it was called from inside two blocks.
        st.nestingDepth = st.callDepth > 0 ? st.callStack[st.callDepth - 1].depth : 0;
        mirrorDepths(e);
        return ordinaryEnd(e, slot);
    }
    case kOpJump: {
        Command c = in.operands(opcode);
        int32_t variant = c.values[0];
        const std::string& target = c.texts[1];
        if (S[kGameState] == kGameStateReplay) {
            screens::endReplay(e);
            return endFrame(e, slot);
        }
        // Done before loading, so that a failed jump continues after this record.
        finishRecord(e, slot);
        if (variant == 0) {
            graphics::emptyPictureCache(e);
            graphics::rebuildGraphics(e, 0);
        }
        // jumpToScript has set the new slot position, but ordinaryEnd would overwrite it with the
        // old record's end. Passing it through jumpTo makes finishRecord keep it.
        if (jumpToScript(e, target, false)) jumpTo(st, st.slots[kScenarioSlot].position);
        resetLayoutDefaults(e);
        return ordinaryEnd(e, st.slots[kScenarioSlot]);
    }
    case kOpCall: {
        std::string target = in.operands(opcode).texts[0];
        // Must precede jumpToScript, which saves the slot's position as the return address.
        // Otherwise the return would run this CALL again.
        finishRecord(e, slot);
        if (jumpToScript(e, target, true)) jumpTo(st, st.slots[kScenarioSlot].position);
        resetLayoutDefaults(e);
        return ordinaryEnd(e, st.slots[kScenarioSlot]);
    }
    case kOpEnd: finishRecord(e, slot); return returnFromCall(e, slot);
    case kOpCall2: {
        std::string target = in.operands(opcode).texts[0];
        // The scenario script stays loaded during the sub-run and resumes from this position.
        finishRecord(e, slot);
        size_t colon = target.find(':');
        // Without a colon, find gives npos and the whole text is the script name.
        std::string name = target.substr(0, colon);
        st.subRunName = target;
        if (!loadScript(e, name, kDefinitionSlot)) {
            reportScriptError(e, kErrorKindScript, missingScriptParens(name));
            st.subRunName.clear();
            return kStepDone;
        }
        ScriptSlot& sub = st.slots[kDefinitionSlot];
        if (colon != std::string::npos) {
            int32_t label = findLabel(sub, target.substr(colon + 1));
            // A label that is not found starts the sub-run at its beginning, without an error.
            sub.position = label >= 0 ? sub.labels[label] : 0;
        }
        // Set only after the load has succeeded, since from here on each step runs the definition
        // slot.
        S[kSubRun] = 1;
        return kStepDone;
    }
    case kOpBreak: screens::jumpToChoiceBlockEnd(e); return ordinaryEnd(e, slot);
    case kOpStop:
        text::setSkipMode(e, false);
        return endFrame(e, slot);
    case kOpVsync: e.dispatch.runOnCount = 0; return endFrame(e, slot);
    case kOpGame:
    case kOpMaintenance: return endFrame(e, slot);
    case kOpReadFlag: {
        Command c = in.operands(opcode);
        int32_t on = c.values[0], first = c.values[1], last = c.values[2];
        // The bounds are positions in the whole mark table, not lines of this script. The 64-bit
        // counter can pass last even at the largest 32-bit value, and the table size cuts off
        // longer ranges.
        for (int64_t i = std::max(first, 0); i <= last && i < int64_t(kReadMarkBytes) * 8; ++i)
            setReadMark(st, i, on != 0);
        screens::writeSystemData(e);
        return ordinaryEnd(e, slot);
    }
    default: return ordinaryEnd(e, slot);
    }
}

}  // namespace

const ScriptSlot& scenarioSlot(const Engine& engine) { return engine.interp.slots[kScenarioSlot]; }

// Code that needs the script being executed must ask here, since scenarioSlot still gives the main
// script during a sub-run.
const ScriptSlot& runningSlot(const Engine& e) {
    return e.interp.slots[e.banks.S[kSubRun] != 0 ? kDefinitionSlot : kScenarioSlot];
}

namespace {

// Bit k of a mark table: byte k / 8, value 1 << (k mod 8); indices outside are ignored.
template <size_t N>
bool testBit(const std::array<uint8_t, N>& bits, int64_t i) {
    // Mark 13 is bit 5 of byte 1. The range tests come first so that the array is not read for an
    // index outside it.
    return i >= 0 && i < int64_t(N) * 8 && (bits[i >> 3] >> (i & 7)) & 1;
}

template <size_t N>
void setBit(std::array<uint8_t, N>& bits, int64_t i, bool on) {
    if (i < 0 || i >= int64_t(N) * 8) return;
    uint8_t bit = static_cast<uint8_t>(1u << (i & 7));
    bits[i >> 3] = on ? (bits[i >> 3] | bit) : (bits[i >> 3] & ~bit);
}

}  // namespace

bool testReadMark(const InterpreterState& st, int64_t i) { return testBit(st.readMarks, i); }
void setReadMark(InterpreterState& st, int64_t i, bool on) { setBit(st.readMarks, i, on); }
bool testSeenMark(const InterpreterState& st, int64_t i) { return testBit(st.seenMarks, i); }
void setSeenMark(InterpreterState& st, int64_t i, bool on) { setBit(st.seenMarks, i, on); }

bool loadScript(Engine& e, const std::string& name, int32_t slotIndex) {
    if (slotIndex < 0 || slotIndex >= kSlotCount) return false;
    std::string upper = data::upperCase(name);
    std::vector<uint8_t> bytes;
    int32_t readFlagBase = -1;
    // The script is built in a local slot and moved in only when complete, so a failed load leaves
    // the slot's present script untouched.
    ScriptSlot loaded;
    if (!data::readScriptEntry(e.archives, upper, bytes, readFlagBase) ||
        !loadSlotFromImage(loaded, upper, bytes.data(), bytes.size())) {
        reportScriptError(e, kErrorKindScript, kMsgScript + upper + kMsgMissing);
        return false;
    }
    e.interp.slots[slotIndex] = std::move(loaded);
    // Loading the definition slot keeps the scenario script's read-mark base and adds no line to
    // the sequence log.
    if (slotIndex == kScenarioSlot) {
        e.interp.readFlagBase = readFlagBase;
        std::string path;
        // For a script called from A and then B, the logged path is A→B→ followed by the script's
        // own name.
        for (int32_t i = 0; i < e.interp.callDepth; ++i) path += e.interp.callStack[i].name + "\x81\xa8";   // →
        debug::recordSequenceLine(e, path + upper);
    }
    return true;
}

bool jumpToScript(Engine& e, const std::string& text, bool call) {
    InterpreterState& st = e.interp;
    std::string upper = data::upperCase(text);
    size_t colon = upper.find(':');
    std::string name = upper.substr(0, colon);
    e.banks.S[kColourFilter] = 0;
    e.banks.S[kClicksIgnored] = 0;
    bool pushed = false;
    if (call) {
        // Tested before anything is pushed or loaded, so a call that is too deep leaves the
        // present script and its frames in place.
        if (st.callDepth >= kCallStackDepth) {
            reportScriptError(e, kErrorKindScript, kMsgCallTooDeep);
            return false;
        }
        const ScriptSlot& current = st.slots[kScenarioSlot];
        // The saved position is the return address, so the caller must already have moved the slot
        // past the CALL record. The nesting depth is carried into the called script, and a return
        // restores it.
        st.callStack[st.callDepth++] = {current.name, current.position, st.nestingDepth};
        pushed = true;
    } else {
        // A plain jump forgets all callers, so an END in the target has nowhere to return to.
        st.callDepth = 0;
        st.nestingDepth = 0;
    }
    mirrorDepths(e);
    if (!loadScript(e, name, kScenarioSlot)) {
        // Takes back the frame pushed above; otherwise the next END would return to a call that
        // never happened.
        if (pushed) --st.callDepth;
        mirrorDepths(e);
        reportScriptError(e, kErrorKindScript, missingScriptParens(name));
        return false;
    }
    ScriptSlot& slot = st.slots[kScenarioSlot];
    slot.position = 0;
    if (colon != std::string::npos) {
        int32_t label = findLabel(slot, upper.substr(colon + 1));
        // A missing label is reported, but the jump still counts as done and the script starts at
        // its first record.
        if (label >= 0)
            slot.position = slot.labels[label];
        else
            reportScriptError(e, kErrorKindScript, kMsgLabel + upper.substr(colon + 1));
    }
    // A pending skip from the old script would otherwise swallow the first record of the new one.
    st.ifState = kIfRun;
    e.dispatch.waitState = engine::kWaitNone;
    return true;
}

bool jumpToLabel(Engine& e, const std::string& name) {
    ScriptSlot& slot = e.interp.slots[kScenarioSlot];
    int32_t label = findLabel(slot, name);
    if (label < 0) {
        reportScriptError(e, kErrorKindScript, kMsgLabel + name);
        return false;
    }
    // Sets the slot directly. During a running record this would be overwritten when the record
    // finishes; continueAt is the way to move the script then.
    slot.position = slot.labels[label];
    return true;
}

void seekToLine(Engine& e, int32_t line) {
    ScriptSlot& slot = e.interp.slots[kScenarioSlot];
    int64_t pos = 0;
    RecordView record;
    while (readRecordHeader(slot.code, pos, record) && record.line < line) pos = record.end;
    slot.position = static_cast<int32_t>(std::min<int64_t>(pos, int64_t(slot.code.size())));
}

void clearCallStack(Engine& e) {
    e.interp.callDepth = 0;
    e.interp.nestingDepth = 0;
    mirrorDepths(e);
}

int32_t interpreterStep(Engine& e, int32_t slotIndex) {
    InterpreterState& st = e.interp;
    auto& S = e.banks.S;
    // A held script ends the frame with its position unchanged, so the same record is tried again
    // at the next step.
    if (stepHeld(e)) return kStepEndFrame;
    // A running sub-run takes precedence over the slot the caller asked for.
    if (S[kSubRun] != 0) slotIndex = kDefinitionSlot;
    if (slotIndex < 0 || slotIndex >= kSlotCount) return kStepEndFrame;
    ScriptSlot& slot = st.slots[slotIndex];
    if (!slot.loaded) return kStepEndFrame;
    int64_t pos = slot.position;
    S[kRecordStart] = static_cast<int32_t>(pos);
    // A record must lie wholly inside the code; running off the end or into a
    // damaged record stops the script instead of reading past it.
    RecordView record;
    if (!readRecordAt(slot.code, pos, record)) {
        // The error text depends on where reading failed: with at most one byte left the script
        // has run out, and anywhere earlier the record is damaged.
        bool atEnd = pos >= int64_t(slot.code.size()) - 1;
        reportScriptError(e, kErrorKindScript, atEnd ? kMsgRanOffEnd : kMsgDamagedRecord);
        halt(e);
        return kStepEndFrame;
    }
    slot.line = record.line;
    // These three fields describe the record to the handlers and must be set before any of them
    // runs; a jumped flag left from the last record would send this one to a wrong place.
    st.readPosition = record.body;
    st.jumped = false;
    st.recordEnd = record.end;
    // A record without a body has no kind byte to read, so it counts as kKindNothing.
    uint8_t kind = record.length > 0 ? slot.code[st.readPosition++] : uint8_t(kKindNothing);
    // Skips the single record after a failed condition. A block open goes on to runKind instead,
    // because only it knows where its block ends.
    if (st.ifState == kIfSkipNext && kind != kKindBlockOpen) {
        st.ifState = kIfRun;
        slot.position = st.recordEnd;
        return kStepDone;
    }
    // The read position follows the operands; records whose operands are not all
    // read still end after their last byte.
    int32_t ifStateAtStart = st.ifState;
    if (kind < kFirstOpcode) {
        int32_t result = runKind(e, slot, kind);
        return result;
    }
    const CommandDescription* command = describeCommand(kind);
    // An opcode without a row also goes to runCommand, which passes over the record.
    if (command != nullptr && command->owner == CommandOwner::ControlFlow)
        return runControl(e, slot, kind, ifStateAtStart);
    return runCommand(e, slot, kind);
}

// Calling this counts as showing the line: it sets the read mark and may change the skip mode, so
// it belongs once to each line shown.
int32_t readTextColour(Engine& e, const ScriptSlot& slot) { return readColour(e, slot); }

// For units called while a record runs: the target takes effect when that record finishes.
void continueAt(Engine& e, int32_t position) { jumpTo(e.interp, position); }

// For use between steps: a record still running would replace this position when it finishes.
void resumeAt(Engine& e, int32_t position) { e.interp.slots[kScenarioSlot].position = position; }

// Returns the new depth, which leaveBlocksTo can later undo by being given the depth before it.
int32_t enterBlock(Engine& e) {
    e.banks.S[kNestingDepth] = ++e.interp.nestingDepth;
    return e.interp.nestingDepth;
}

void leaveBlocksTo(Engine& e, int32_t depth) {
    e.interp.nestingDepth = depth;
    e.banks.S[kNestingDepth] = depth;
}

void countShownCharacters(Engine& e, int32_t count) { e.interp.charactersSinceWait += count; }

void seedRandom(Engine& e, uint64_t seed) { script::seedRandom(e.interp.random, seed); }

void forgetTitle(Engine& e) { e.interp.titleText.clear(); }

void clearMarks(Engine& e) {
    e.interp.readMarks.fill(0);
    e.interp.seenMarks.fill(0);
}

void mergeMarks(Engine& e, const std::array<uint8_t, kReadMarkBytes>& readMarks,
                const std::array<uint8_t, kSeenMarkBytes>& seenMarks) {
    // Marks are only added, never cleared, so lines read since the other tables were made stay
    // read.
    for (size_t i = 0; i < readMarks.size(); ++i) e.interp.readMarks[i] |= readMarks[i];
    for (size_t i = 0; i < seenMarks.size(); ++i) e.interp.seenMarks[i] |= seenMarks[i];
}

void restoreResumePoint(Engine& e, const ResumePoint& point) {
    InterpreterState& st = e.interp;
    // The frames go in before loading, because loadScript builds the logged call path from them.
    st.callStack = point.calls;
    st.callDepth = point.callDepth;   // the sequence log shows the call path of the loaded script
    loadScript(e, point.script, kScenarioSlot);
    st.callDepth = point.callDepth;
    st.nestingDepth = point.nestingDepth;
    // Conditions, sub-runs and their names are not part of the resume point, so the script
    // restarts with none pending.
    st.ifState = kIfRun;
    st.subRunName.clear();
    e.banks.S[kSubRun] = 0;
    ScriptSlot& slot = st.slots[kScenarioSlot];
    slot.position = point.position;
    RecordView record;
    // A script changed since the save: go on at the line after the saved one.
    if (point.line != 0 && readRecordHeader(slot.code, slot.position, record) && record.line != point.line)
        seekToLine(e, point.line + 1);
    // A LOAD command is a record being run: it must go on here, not after itself.
    jumpTo(st, slot.position);
}

void restoreShownTexts(Engine& e, const std::string& title, const std::string& text, const std::string& speaker,
                       const std::string& voice) {
    // Only the remembered values change; nothing is drawn or played here.
    InterpreterState& st = e.interp;
    st.titleText = title;
    st.currentText = text;
    st.currentSpeaker = speaker;
    st.currentVoice = voice;
}

}  // namespace scenario
