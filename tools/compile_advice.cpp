// Declared in compile_advice.h.
#include "compile_advice.h"

#include <cstdint>
#include <cstring>

#include "kit/text_encoding.h"
#include "script/compiler.h"
#include "script/script_messages.h"

namespace tool {

namespace {

struct Advice {
    const char* engineText;   // the start of the engine's text
    const char* english;
};

constexpr Advice kAdvice[] = {
    {script::kMsgSyntax,
     "no command has this name: check its spelling (orbe-tool doc commands lists them all)"},
    {script::kMsgBadParameter, "BG, GRA and BGKEEP need a picture name: @BG NAME[,TRANSITION]"},
    {script::kMsgVariableOutOfRange,
     "the index is past the end of its bank (orbe-tool doc banks gives each bank's range)"},
    {script::kMsgDuplicateLabel, "this label is defined twice in the script: rename one of them"},
    {script::kMsgTooManyLabels, "a script holds at most 256 labels: split it into several scripts"},
    {script::kMsgNestingTooDeep, "blocks nest at most 9 deep: move the inner part to a label or another script"},
    {script::kMsgUnbalancedBlock, "every { needs a } after it: count the braces of this script"},
    {script::kMsgRecordTooLong, "the line compiles to more than 255 bytes: split it into two lines"},
    {script::kMsgScriptTooLong,
     "the compiled script is larger than 60000 bytes: split it and CALL or JMP from one part to the next"},
    {script::kMsgTooManyPending, "too many choice options are open at once: split the choice"},
    {script::kMsgTooManyTexts, "the script has too many different texts: split it into several scripts"},
};

bool startsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// Lead bytes that Shift-JIS text rarely uses (level-2 kanji and beyond) but
// that begin every UTF-8 kana and kanji.
bool rareShiftJisLead(uint8_t byte) { return byte >= 0xE0 && byte <= 0xEF; }

// Leading blanks and tabs off, and a ";;" or "//" comment after the first character.
std::string statementOf(const std::string& line) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) return "";
    std::string text = line.substr(start);
    for (const char* mark : {";;", "//"}) {
        size_t at = text.find(mark, 1);
        if (at != std::string::npos) text.erase(at);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    return text;
}

// The lines before the first definition section header: the ones that are
// compiled as script lines.
std::vector<std::string> scriptLines(const std::string& cp932Source) {
    std::vector<std::string> lines = script::splitSourceLines(cp932Source);
    for (size_t i = 0; i < lines.size(); ++i)
        if (startsWith(lines[i], "#RULE_")) {
            lines.resize(i);
            break;
        }
    return lines;
}

}  // namespace

std::string adviceFor(const std::string& engineText) {
    for (const Advice& a : kAdvice)
        if (startsWith(engineText, a.engineText)) return a.english;
    return "";
}

SourceEncoding guessEncoding(const std::string& bytes) {
    if (startsWith(bytes, "\xEF\xBB\xBF")) return SourceEncoding::Utf8;
    bool wide = false;
    for (char c : bytes) wide = wide || (uint8_t(c) & 0x80) != 0;
    if (!wide) return SourceEncoding::Ascii;
    if (!kit::isValidUtf8(bytes)) return SourceEncoding::ShiftJis;
    // Valid UTF-8: still Shift-JIS when it reads as Shift-JIS without the
    // lead bytes that UTF-8 Japanese is made of.
    std::string unused;
    bool readsAsShiftJis = kit::convertText(bytes, kit::Encoding::Cp932, kit::Encoding::Utf8, unused);
    bool rareLeads = false;
    for (char c : bytes) rareLeads = rareLeads || rareShiftJisLead(uint8_t(c));
    return readsAsShiftJis && !rareLeads ? SourceEncoding::ShiftJis : SourceEncoding::Utf8;
}

int firstPageEndLine(const std::string& cp932Source) {
    std::vector<std::string> lines = scriptLines(cp932Source);
    for (size_t i = 0; i < lines.size(); ++i)
        if (statementOf(lines[i]) == "\\") return int(i);
    return -1;
}

std::vector<int> emptyAssignmentLines(const std::string& cp932Source) {
    std::vector<int> found;
    std::vector<std::string> lines = scriptLines(cp932Source);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string text = statementOf(lines[i]);
        if (text.size() > 1 && text[0] == '!' && text.back() == '=') found.push_back(int(i));
    }
    return found;
}

}  // namespace tool
