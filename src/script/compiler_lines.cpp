// One script line: macros, automatic waits, line kinds, commands and IF forms.
// Declared in script/compiler_state.h, shared by the compiler's passes.

#include "script/command_table.h"
#include "script/compiler_state.h"
#include "script/cp932_text.h"
#include "script/expression_compiler.h"
#include "script/script_messages.h"

namespace script {
namespace {

constexpr char kMarkCircle[] = "\x81\x9c";         // ● starts an option like "<"
constexpr char kOpenNameBracket[] = "\x81\x79";    // 【
constexpr char kCloseNameBracket[] = "\x81\x7a";   // 】
constexpr char kFullWidthYen[] = "\x81\x8f";       // ￥ continues a text line
constexpr char kFullWidthDollar[] = "\x81\x90";    // ＄
constexpr char kFullWidthZero[] = "\x82\x4f";      // ０ (１ ２ ３ follow it)

// Each macro replaces its first match once, in list order, and later macros see the result: with
// #A giving "#B" and then #B giving "x", "#A" ends as "x"; in the opposite order it ends as "#B".
void applyMacros(std::string& line, const MacroList& macros) {
    for (const auto& [name, value] : macros.entries) {
        size_t at = findText(line, name);
        if (at != std::string::npos) line.replace(at, name.size(), value);
    }
}

size_t commentStart(std::string_view text, size_t from) {
    return std::min(text.find(";;", from), text.find("//", from));
}

// Searches from the second byte, so a line that begins with ";;" is not cut to nothing and stays a
// comment line.
void cutTrailingComment(std::string& text) {
    size_t cut = commentStart(text, 1);
    if (cut != std::string::npos) text.resize(cut);
}

// A command line ends at a ";;" or "//" comment, with two exceptions: the
// address of WEB is its whole parameter text ("http://..." must not lose what
// follows its scheme), and the command after IF's "@" is cut on its own, so a
// WEB there keeps its address too.
void cutCommandComment(std::string& text) {
    size_t cut = commentStart(text, 0);
    if (cut == std::string::npos) return;
    const CommandAlias* command = findCommand(upperCase(std::string_view(text).substr(0, cut)));
    if (command != nullptr && command->form == OperandForm::Web) return;
    if (command != nullptr && command->form == OperandForm::Condition) {
        // An "@" before the marker leaves the text whole, because compileCommandText runs this
        // function again on the part after it. An "@" inside the comment does not count.
        size_t inlineCommand = findText(text, "@");
        if (inlineCommand != std::string::npos && inlineCommand < cut) return;
    }
    text.resize(cut);
}

void applyNameBracket(std::string& text, int bracketMode) {
    if (bracketMode == 0 || !startsWith(text, kOpenNameBracket)) return;
    if (bracketMode == 2) {
        text.insert(0, ">");
        return;
    }
    // Each bracket is 2 bytes. "【Ann】Hi" becomes ">Ann" and what follows the closing bracket is
    // dropped; without one the rest of the line is the name.
    size_t close = findText(text, kCloseNameBracket, 2);
    std::string name = text.substr(2, close == std::string::npos ? std::string::npos : close - 2);
    text = ">" + name;
}

uint16_t intern(CompilerState& state, std::string_view text) {
    return internText(state.texts, text, *state.errors, state.line);
}

void compileTextLine(CompilerState& state, std::string text, RecordBody& body) {
    bool continues = false;
    // In CP932 the byte of "\" can also be the second half of a double-byte character, and such a
    // line must not lose it.
    if (endsWithSingleByte(text, '\\')) {
        text.pop_back();
        continues = true;
    } else if (text.size() >= 2 && text.compare(text.size() - 2, 2, kFullWidthYen) == 0 &&
               findText(text, kFullWidthYen, text.size() - 2) == text.size() - 2) {
        text.resize(text.size() - 2);
        continues = true;
    }
    putByte(body.writer, kKindText);
    putWord(body.writer, intern(state, text));
    // The wait is not written here but by compileScriptLine on the next line, whose number it then
    // carries. A continued line owes none, yet still counts as text for the blank line of text
    // mode 2.
    state.previousWasText = true;
    state.waitOwed = !continues;
}

void compileLabel(CompilerState& state, const std::string& name, RecordBody& body) {
    putByte(body.writer, kKindLabel);
    for (size_t i = 0; i < state.labelNames.size(); ++i) {
        if (state.labelNames[i] != name) continue;
        reportCompileError(state, kMsgDuplicateLabel + name);
        putByte(body.writer, int(i));  // the first definition keeps its position
        return;
    }
    if (state.labelNames.size() >= size_t(kMaxLabels)) {
        reportCompileError(state, kMsgTooManyLabels + name);
        return;
    }
    // The number is the index in both labelNames and labelOffsets, so the two must grow together.
    // The limit above keeps it within one byte. A label at position 100 gets the offset 105.
    int number = int(state.labelNames.size());
    putByte(body.writer, number);
    // The label stands for the record after its own: this one is 3 + 2 bytes.
    state.labelOffsets[number] = uint16_t(state.position + kRecordHeaderSize + body.writer.length);
    state.labelNames.push_back(name);
}

void compileOption(CompilerState& state, const std::string& text, RecordBody& body) {
    std::string_view condition;
    std::string_view optionText = std::string_view(text).substr(1);
    bool hasCondition = optionText.size() > 0 && optionText[0] == '(';
    if (hasCondition) {
        // "<(S1>2)Stay" gives the condition "S1>2" and the text "Stay". The first ")" ends the
        // condition; without one the whole rest is the condition and the text is empty.
        size_t close = findText(optionText, ")");
        condition = optionText.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
        optionText = close == std::string_view::npos ? std::string_view() : optionText.substr(close + 1);
    }
    putByte(body.writer, kKindOption);
    putWord(body.writer, textOperand(state.texts, optionText, *state.errors, state.line));
    if (hasCondition) compileExpression(condition, body.writer, *state.errors, state.line);
    else writeAlwaysTrue(body.writer);
}

void compileSpeaker(CompilerState& state, const std::string& text, RecordBody& body) {
    std::string_view name = std::string_view(text).substr(1);
    int slot = -1;
    if (name.size() == 2 && name[0] == '$' && name[1] >= '0' && name[1] <= '3') slot = name[1] - '0';
    // Compared as unsigned bytes, since char may be signed: "＄２" ends in 0x51, and 0x51 - 0x4F
    // gives slot 2. "$4" is no slot and becomes a speaker name.
    if (name.size() == 4 && startsWith(name, kFullWidthDollar) && uint8_t(name[2]) == uint8_t(kFullWidthZero[0]) &&
        uint8_t(name[3]) >= uint8_t(kFullWidthZero[1]) && uint8_t(name[3]) <= uint8_t(kFullWidthZero[1]) + 3)
        slot = uint8_t(name[3]) - uint8_t(kFullWidthZero[1]);
    if (slot >= 0) {
        putByte(body.writer, kKindSpeakerSlot);
        putByte(body.writer, slot);
    } else {
        putByte(body.writer, kKindSpeakerName);
        putWord(body.writer, textOperand(state.texts, name, *state.errors, state.line));
    }
}

void compileMacroLine(CompilerState& state, const std::string& text, RecordBody& body) {
    putByte(body.writer, kKindComment);
    putWord(body.writer, intern(state, text));
    // The macro works from the next line on, as this line's macros were applied before. A line
    // without a tab is only kept as a comment.
    size_t tab = text.find('\t');
    if (tab != std::string::npos) state.scriptMacros.entries.emplace_back(text.substr(0, tab), text.substr(tab + 1));
}

void compileFailedCommand(CompilerState& state, std::string_view upper, std::string_view commandText,
                          RecordBody& body) {
    // The error shows the upper-cased text after the comment cut, while the record keeps the
    // command text as it came in, tabs and comment included.
    reportCompileError(state, kMsgSyntax + std::string(upper));
    body.clear();
    putByte(body.writer, kKindFailedLine);
    putWord(body.writer, intern(state, commandText));
}

// IF: the condition, then an optional second record on the same line.
void compileIf(CompilerState& state, std::string_view parameters, std::string_view asWritten, RecordBody& body,
               int inlineDepth) {
    putByte(body.writer, kOpIf);
    compileExpression(parameters, body.writer, *state.errors, state.line);
    // Marks the level the next "{" will open; compileBlockOpen copies this type into its record.
    state.blockType[state.depth] = kBlockIf;
    size_t at = findText(asWritten, "@");
    size_t bang = findText(parameters, "!");
    if (at == std::string_view::npos && bang == std::string_view::npos) return;
    // The IF record must be written first, as body is reused for the second one, which
    // compileScriptLine commits at its end. Both carry the same source line.
    if (!commitRecord(state, body)) return;
    body.clear();
    if (at != std::string_view::npos) {
        compileCommandText(state, asWritten.substr(at + 1), body, inlineDepth + 1);
    } else {
        putByte(body.writer, kKindCalculation);
        compileExpression(parameters.substr(bang + 1), body.writer, *state.errors, state.line);
    }
}

// Keeps where GO, JMP, CHAIN and CALL lead, for the tools' label check.
void recordJump(CompilerState& state, uint8_t opcode, std::string_view parameters) {
    if (opcode != kOpGo && opcode != kOpJump && opcode != kOpCall) return;
    JumpTarget jump;
    jump.line = state.line;
    if (opcode == kOpGo) {
        jump.label = std::string(parameters);
    } else {
        // "SUB:TOP" gives script SUB and label TOP; "SUB" alone leaves the label empty, which
        // undefinedLabelJumps skips.
        size_t colon = parameters.find(':');
        jump.script = std::string(parameters.substr(0, colon));
        if (colon != std::string_view::npos) jump.label = std::string(parameters.substr(colon + 1));
    }
    state.jumps.push_back(std::move(jump));
}

void compileLoop(CompilerState& state, std::string_view parameters, RecordBody& body) {
    state.blockType[state.depth] = kBlockLoop;
    // The position of the LOOP record itself, which is not yet committed, so the closing "}" leads
    // back to where the condition stands.
    state.loopStart[state.depth] = state.position;
    putByte(body.writer, kOpLoop);
    if (parameters.empty()) writeAlwaysTrue(body.writer);
    else compileExpression(parameters, body.writer, *state.errors, state.line);
}

}  // namespace

void compileCommandText(CompilerState& state, std::string_view commandText, RecordBody& body, int inlineDepth) {
    std::string text = removeAll(commandText, '\t');
    cutCommandComment(text);
    std::string upper = upperCase(text);
    // Block forms are tried first and get the text with its blanks, because they strip one
    // separator themselves.
    if (const CommandAlias* form = findBlockForm(upper)) {
        compileBlockForm(state, upper, *form, body);
        return;
    }
    const CommandAlias* command = findCommand(upper);
    if (command == nullptr || inlineDepth > kMaxInlineCommands) {
        compileFailedCommand(state, upper, commandText, body);
        return;
    }
    std::string asWritten = removeBlanksAndTabs(std::string_view(text).substr(command->name.size()));
    std::string parameters = upperCase(asWritten);
    switch (command->form) {
        case OperandForm::Condition:
            // The command after "@" keeps its blanks: take it from the text as written.
            compileIf(state, parameters, std::string_view(text).substr(command->name.size()), body,
                      inlineDepth);
            return;
        case OperandForm::Loop: compileLoop(state, parameters, body); return;
        default: break;
    }
    // The block after ELSE has the same type as one after IF; without this the next "{" would take
    // the type left over from an earlier block at this level.
    if (command->opcode == kOpElse) state.blockType[state.depth] = kBlockIf;
    if (writeCommandOperands(*command, OperandInput{parameters, asWritten}, body.writer, state.texts, *state.errors,
                             state.line))
        recordJump(state, command->opcode, parameters);
}

void compileScriptLine(CompilerState& state, const std::string& rawLine) {
    std::string text = rawLine;
    // Macro names include their "#", so a line without one needs no search. The given macros go
    // first: their values may use macros of the script, but not the other way round.
    if (text.find('#') != std::string::npos) {
        applyMacros(text, *state.defMacros);
        applyMacros(text, state.scriptMacros);
    }
    // Cleared for each line, so that SELECT can only turn off a wait written for its own line.
    state.autoWaitKindPosition = -1;
    if (state.waitOwed) {
        state.waitOwed = false;
        RecordBody wait;
        putByte(wait.writer, state.settings.textMode == 0 ? kKindPageEnd : kKindNothing);
        // Taken before commitRecord moves position: it points at the kind byte of the wait record.
        state.autoWaitKindPosition = state.position + kRecordHeaderSize;
        if (!commitRecord(state, wait)) return;
    }
    resolvePending(state);

    size_t start = text.find_first_not_of(' ');
    start = start == std::string::npos ? text.size() : start;
    size_t afterTabs = text.find_first_not_of('\t', start);
    text.erase(0, afterTabs == std::string::npos ? text.size() : afterTabs);
    // Such a line counts as blank, so in text mode 2 it can end the page.
    if (startsWith(text, "//")) text.clear();
    state.lineText = text;

    // Saved and cleared before compiling, and set again only by compileTextLine: of two blank
    // lines after a text, only the first ends the page in mode 2.
    bool previousWasText = state.previousWasText;
    state.previousWasText = false;
    RecordBody body;
    if (text.empty()) {
        bool endsPage = state.settings.textMode == 2 && previousWasText;
        putByte(body.writer, endsPage ? kKindPageEnd : kKindBlank);
        commitRecord(state, body);
        return;
    }
    // Command lines cut their comment themselves, knowing the command.
    if (text[0] != '@' && text[0] != '*') cutTrailingComment(text);
    if (startsWith(text, kMarkCircle)) text.replace(0, 2, "<");
    applyNameBracket(text, state.settings.bracketMode);
    state.lineText = text;

    // text is never empty here: the comment cut spares the first byte, and the marker steps put
    // "<" or ">" in front. For the page end, the click wait and the braces, the rest of the line
    // is ignored.
    switch (text[0]) {
        case ';': case '/':
            putByte(body.writer, kKindComment);
            putWord(body.writer, intern(state, text));
            break;
        case '#': compileMacroLine(state, text, body); break;
        case ':': compileLabel(state, text.substr(1), body); break;
        case '@': case '*': compileCommandText(state, std::string_view(text).substr(1), body, 0); break;
        case '!':
            putByte(body.writer, kKindCalculation);
            compileExpression(std::string_view(text).substr(1), body.writer, *state.errors, state.line);
            break;
        case '<': compileOption(state, text, body); break;
        case '>': compileSpeaker(state, text, body); break;
        case '\\': putByte(body.writer, kKindPageEnd); break;
        case '=': putByte(body.writer, kKindClickWait); break;
        case '{': compileBlockOpen(state, body); break;
        case '}': compileBlockClose(state, body); break;
        default: compileTextLine(state, text, body); break;
    }
    commitRecord(state, body);
}

}  // namespace script
