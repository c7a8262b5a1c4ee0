/*
 * Compiles one script source into a CompiledScript in a single pass over its lines. compileScript
 * splits the source and sets state.line before each line; the section mode then decides whether
 * the line goes to the section store or to compileScriptLine. Records enter the code area through
 * commitRecord, which advances state.position, and operands known only later are patched with
 * writeCodeWord. When the code area fills up, the pass stops and no image is made; otherwise
 * finishImage takes the parts out of the state.
 */
#include "script/compiler.h"

#include "kit/byte_order.h"
#include "script/compiler_state.h"
#include "script/cp932_text.h"
#include "script/script_messages.h"

namespace script {
namespace {

struct SectionHeader {
    const char* text;
    int mode;
    bool stored;
};

// Matched whole, so "#RULE_SPR" does not catch "#RULE_SPR2". Where stored is false the header
// itself is left out of the texts, but the lines under it are still stored.
constexpr SectionHeader kSectionHeaders[] = {
    {"#RULE_SPR2", kSectionSprites, true},   {"#RULE_BG2", kSectionSprites, true},
    {"#RULE_SPR", kSectionSprites, false},   {"#RULE_BG", kSectionSprites, false},
    {"#RULE_MAP_OLD", kSectionMap, true},    {"#RULE_ETC", kSectionOther, true},
    {"#RULE_VIEWER", kSectionViewer, true},  {"#RULE_DIC", kSectionDictionary, true},
};

// No header leads back to kSectionNone: after the first one, no later line reaches
// compileScriptLine.
bool switchSection(CompilerState& state, const std::string& line) {
    for (const SectionHeader& header : kSectionHeaders) {
        if (line != header.text) continue;
        state.sectionMode = header.mode;
        if (header.stored) addNewText(state.texts, line, *state.errors, state.line);
        return true;
    }
    return false;
}

// Definition lines are only stored, in order, for the readers of the file.
void storeSectionLine(CompilerState& state, const std::string& line) {
    if (line.empty()) {
        if (state.sectionMode == kSectionDictionary) addNewText(state.texts, "", *state.errors, state.line);
        return;
    }
    if (line[0] == ';') return;
    std::string text = removeAll(upperCase(line), '\t');
    // npos is the largest size_t, so min picks the earlier marker or the only one: "AB;;C//D" is
    // cut to "AB".
    size_t cut = std::min(text.find(";;"), text.find("//"));
    if (cut != std::string::npos) text.resize(cut);
    if (!text.empty()) addNewText(state.texts, text, *state.errors, state.line);
}

struct CountingSink {
    const ErrorSink* inner;
    int count;
};

void countAndForward(void* context, int kind, int line, const std::string& text) {
    auto* counting = static_cast<CountingSink*>(context);
    ++counting->count;
    reportError(*counting->inner, kind, line, text);
}

// Moves the texts out of the state, so it can run only once per state. The label offsets are cut
// to the number of names, which keeps the two lists the same length.
CompiledScript finishImage(CompilerState& state, size_t lineCount) {
    CompiledScript script;
    script.code.assign(state.code.begin(), state.code.begin() + state.position);
    script.code.push_back(0);
    script.labelOffsets.assign(state.labelOffsets.begin(), state.labelOffsets.begin() + state.labelNames.size());
    script.labelNames = state.labelNames;
    script.texts = std::move(state.texts.texts);
    script.lineCount = uint16_t(lineCount > 0xFFFF ? 0xFFFF : lineCount);
    return script;
}

}  // namespace

std::vector<std::string> splitSourceLines(std::string_view source) {
    std::vector<std::string> lines;
    std::string current;
    for (size_t i = 0; i < source.size(); ++i) {
        char c = source[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(current));
            current.clear();
            // CR LF counts as one break; without this skip it would add an empty line and shift
            // the line numbers after it.
            if (c == '\r' && i + 1 < source.size() && source[i + 1] == '\n') ++i;
        } else if (c != '\0') {
            current.push_back(c);
        }
    }
    // A last line without a break is kept only when it holds something: "a\n" gives one line,
    // "a\n\n" gives two.
    if (!current.empty()) lines.push_back(std::move(current));
    return lines;
}

MacroList loadMacroFile(std::string_view source) {
    MacroList macros;
    std::vector<std::string> lines = splitSourceLines(source);
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        size_t tab = line.find('\t');
        if (line.empty() || line[0] != '#' || tab == std::string::npos) continue;
        macros.entries.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
    return macros;
}

void reportCompileError(CompilerState& state, const std::string& text) {
    reportError(*state.errors, kErrorKindCompile, state.line, text);
}

void writeCodeWord(CompilerState& state, int position, int value) {
    if (position < 0 || position + 1 >= state.position) return;  // only inside records already written
    kit::writeU16(state.code.data() + position, uint16_t(value));
}

// An overflowed body is replaced by a failed-line record that keeps the source line as its text.
// False means the code area is full; codeFull then stays set and later calls are refused.
bool commitRecord(CompilerState& state, RecordBody& body) {
    if (state.codeFull) return false;
    if (body.writer.overflow) {
        reportCompileError(state, kMsgRecordTooLong);
        uint16_t text = internText(state.texts, state.lineText, *state.errors, state.line);
        body.clear();
        putByte(body.writer, kKindFailedLine);
        putWord(body.writer, text);
    }
    // Example: at position 59990 a body of 6 bytes ends at 59999 and fits, one of 7 does not.
    int length = body.writer.length;
    // One byte stays free for the 0 that ends the code area.
    if (state.position + kRecordHeaderSize + length > kCodeBufferSize - 1) {
        reportCompileError(state, kMsgScriptTooLong);
        state.codeFull = true;
        return false;
    }
    uint8_t* out = state.code.data() + state.position;
    kit::writeU16(out, uint16_t(state.line));
    out[2] = uint8_t(length);
    std::copy(body.bytes.begin(), body.bytes.begin() + length, out + kRecordHeaderSize);
    state.position += kRecordHeaderSize + length;
    return true;
}

CompileResult compileScript(std::string_view source, const MacroList& defMacros, const CompileSettings& settings,
                            const ErrorSink& errors) {
    std::vector<std::string> lines = splitSourceLines(source);
    // Also makes sure lines is never empty, which lines.back() below needs. The added line counts
    // in the image's line count.
    if (lines.empty() || !startsWith(lines[0], "#RULE")) lines.push_back("@end");

    auto state = std::make_unique<CompilerState>();
    state->settings = settings;
    state->defMacros = &defMacros;
    CountingSink counting{&errors, 0};
    ErrorSink countingSink{countAndForward, &counting};
    state->errors = &countingSink;
    state->lines = &lines;

    for (size_t i = 0; i < lines.size() && !state->codeFull; ++i) {
        state->line = int(i);
        if (switchSection(*state, lines[i])) continue;
        if (state->sectionMode != kSectionNone) storeSectionLine(*state, lines[i]);
        else compileScriptLine(*state, lines[i]);
    }

    CompileResult result;
    if (!state->codeFull && state->depth != 0) {
        state->line = int(lines.size()) - 1;
        reportCompileError(*state, std::string(kMsgUnbalancedBlock) + lines.back());
    }
    // Copied after the last possible report. The jumps are handed over even when there is no
    // image.
    result.errorCount = counting.count;
    result.jumps = std::move(state->jumps);
    if (state->codeFull) return result;
    result.script = finishImage(*state, lines.size());
    result.written = true;
    return result;
}

// Label names are stored as written while jumps are upper-cased, so the names are upper-cased here
// to compare. Jumps into other scripts are skipped, since their labels are not in this result.
std::vector<JumpTarget> undefinedLabelJumps(const CompileResult& result, std::string_view ownName) {
    std::string own = upperCase(ownName);
    std::vector<JumpTarget> out;
    for (const JumpTarget& jump : result.jumps) {
        if (jump.label.empty() || (!jump.script.empty() && jump.script != own)) continue;
        bool defined = false;
        for (const std::string& name : result.script.labelNames) defined = defined || upperCase(name) == jump.label;
        if (!defined) out.push_back(jump);
    }
    return out;
}

}  // namespace script
