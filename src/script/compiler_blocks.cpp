// Braces, the pending list and the block forms SELECT, CLICKMAP, SWITCH, CJMP.
// Declared in script/compiler_state.h, shared by the compiler's passes.

#include "script/compiler_state.h"
#include "script/cp932_text.h"
#include "script/expression_compiler.h"
#include "script/script_messages.h"

namespace script {
namespace {

constexpr char kMarkCircle[] = "\x81\x9c";   // ● starts an option like "<"
constexpr int kMaxOptions = kMaxPending;     // more can never be pending at once

// Strips blanks, then tabs, in the same order as compileScriptLine. A blank after the tabs stays:
// " \t <" becomes " <".
std::string_view trimLeading(std::string_view line) {
    size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    line.remove_prefix(start);
    start = line.find_first_not_of('\t');
    return start == std::string_view::npos ? std::string_view() : line.substr(start);
}

// options and endLine are indices into state.lines; endLine stays -1 when no closing "}" lies
// within the scanned lines.
struct BlockScan {
    int options[kMaxOptions];
    int optionCount = 0;
    bool tooMany = false;
    int endLine = -1;
};

// Looks ahead for the options at the form's own level and the "}" that closes it.
BlockScan scanBlock(const CompilerState& state) {
    BlockScan scan;
    const std::vector<std::string>& lines = *state.lines;
    int depth = 0;
    size_t last = std::min(lines.size(), size_t(state.line) + 1 + kMaxBlockScanLines);
    // Traced on "{", "<a", "{", "<b", "}", "}": the depth runs 1, 1, 2, 2, 1, 0, so only "<a" is
    // an option of this form and the last line is endLine. A "}" before any "{" takes the depth to
    // -1 and ends the scan without an endLine.
    for (size_t j = size_t(state.line) + 1; j < last; ++j) {
        std::string_view line = trimLeading(lines[j]);
        if (startsWith(line, "{")) {
            ++depth;
        } else if (startsWith(line, "}")) {
            if (--depth <= 0) {
                if (depth == 0) scan.endLine = int(j);
                break;
            }
        } else if (depth == 1 && (startsWith(line, "<") || startsWith(line, kMarkCircle))) {
            if (scan.optionCount < kMaxOptions) scan.options[scan.optionCount++] = int(j);
            else scan.tooMany = true;
        }
    }
    return scan;
}

// Does not check for room: the caller compares pendingCount with kMaxPending first.
void addPending(CompilerState& state, int line, int position) {
    state.pending[state.pendingCount++] = PendingSlot{line, position};
}

}  // namespace

// Runs after the line's automatic wait is written and before its own record, so a slot receives
// the position of that own record. Slots for other lines are moved down in place; kept never
// passes i, so no unread slot is overwritten.
void resolvePending(CompilerState& state) {
    int kept = 0;
    for (int i = 0; i < state.pendingCount; ++i) {
        const PendingSlot& slot = state.pending[i];
        if (slot.line == state.line) writeCodeWord(state, slot.position, state.position);
        else state.pending[kept++] = slot;
    }
    state.pendingCount = kept;
}

void compileBlockOpen(CompilerState& state, RecordBody& body) {
    if (state.depth >= kMaxNesting) {
        reportCompileError(state, kMsgNestingTooDeep + state.lineText);
        putByte(body.writer, 0);
        return;
    }
    int level = state.depth;
    putByte(body.writer, kKindBlockOpen);
    putByte(body.writer, state.blockType[level]);
    // With the record at position 100, the end word sits at 100 + 3 + 2 = 105 and the first record
    // inside the block starts at 107.
    state.openEndSlot[level] = state.position + kRecordHeaderSize + body.writer.length;
    putWord(body.writer, 0);  // patched at the matching "}"
    state.afterOpen[level] = state.position + kRecordHeaderSize + body.writer.length;
    ++state.depth;
}

void compileBlockClose(CompilerState& state, RecordBody& body) {
    if (state.depth == 0) {
        reportCompileError(state, kMsgUnbalancedBlock + state.lineText);
        putByte(body.writer, 0);
        return;
    }
    int level = --state.depth;
    uint8_t type = state.blockType[level];
    putByte(body.writer, kKindBlockClose);
    putByte(body.writer, type);
    // A loop goes back to its LOOP record, which holds the condition; other blocks get the
    // position just after "{".
    putWord(body.writer, type == kBlockLoop ? state.loopStart[level] : state.afterOpen[level]);
    // The "{" record's end is just after this record, which is written next at state.position.
    writeCodeWord(state, state.openEndSlot[level], state.position + kRecordHeaderSize + body.writer.length);
}

void compileBlockForm(CompilerState& state, std::string_view upperText, const CommandAlias& form, RecordBody& body) {
    std::string_view head = upperText.substr(form.name.size());
    // The separator may be a double-byte character, hence charLength.
    if (!head.empty()) head.remove_prefix(std::min(head.size(), charLength(head, 0)));  // one separator
    std::string operand = removeBlanksAndTabs(head);
    putByte(body.writer, form.opcode);
    if (form.opcode == kOpSelect) {
        putWord(body.writer, variableOperandCode(operand));
        // The text before a choice stays on screen: its wait becomes a no-op.
        if (state.autoWaitKindPosition >= 0 && state.autoWaitKindPosition < state.position)
            state.code[state.autoWaitKindPosition] = kKindNothing;
    } else if (form.opcode == kOpClickMap) {
        putWord(body.writer, textOperand(state.texts, operand, *state.errors, state.line));
    } else if (form.opcode == kOpComputedJump) {
        putWord(body.writer, variableOperandCode(operand.empty() ? "S6" : operand));
    }
    state.blockType[state.depth] = kBlockForm;

    BlockScan scan = scanBlock(state);
    int needed = scan.optionCount + (scan.endLine >= 0 ? 1 : 0);
    // Checked before any slot is added, so a refused form leaves the pending list as it was. Its
    // record still gets an option count of 0 and an end word.
    if (scan.tooMany || state.pendingCount + needed > kMaxPending) {
        reportCompileError(state, kMsgTooManyPending);
        putByte(body.writer, 0);
        putWord(body.writer, 0);
        return;
    }
    int recordBody = state.position + kRecordHeaderSize;
    putByte(body.writer, scan.optionCount);
    // For SELECT at position 100 the body starts at 103, and opcode, variable and count take 4
    // bytes: the option words lie at 107, 109 and so on, followed by the end word.
    for (int i = 0; i < scan.optionCount; ++i) {
        addPending(state, scan.options[i], recordBody + body.writer.length);
        putWord(body.writer, 0);
    }
    if (scan.endLine >= 0) addPending(state, scan.endLine, recordBody + body.writer.length);
    putWord(body.writer, 0);
}

}  // namespace script
