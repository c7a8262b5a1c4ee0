/*
 * Finds the command that a source line begins with and turns its parameter text into the numbers
 * stored after the opcode. findCommand or findBlockForm picks a CommandAlias; writeCommandOperands
 * then puts the opcode and lets writeOperands choose, by the alias's form, which fields are read
 * and in what order. The values collect in a Writer, which knows nothing of byte widths;
 * putOperands applies those afterwards from the opcode's layout. The order of the put calls
 * therefore has to match operandLayout.
 */
#include "script/command_table.h"

#include <string>
#include <vector>

#include "script/compiled_script.h"
#include "script/cp932_text.h"
#include "script/expression_compiler.h"
#include "script/operand_layout.h"
#include "script/script_messages.h"

namespace script {
namespace {

using F = OperandForm;


constexpr int kSpriteFields = 6;        // SPR: p0..p5
constexpr int kBringFields = 4;         // BRING: p0..p3
constexpr int kObjFields = 6;           // OBJ: object number and five values
constexpr int kObjMinimumFields = 3;
constexpr int kSetSprFields = 5;
constexpr int kChangeWindowWords = 10;  // CHG_TW: p1..p10
constexpr int kEmptyLayoutValue = 0x7FFF;  // SET_SPR: leave this entry unchanged
constexpr int kRollDefaultSpeed = 40;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Gathers the operand values of a command in record order; their byte layout
// comes from the opcode's operand layout.
struct Writer {
    std::string_view p;   // parameter text
    TextTable& texts;
    const ErrorSink& errors;
    int line;
    std::vector<int32_t> values;

    std::string_view at(int n) const { return field(p, n); }
    bool exists(int n) const {
        bool found = false;
        field(p, n, &found);
        return found;
    }
    int32_t number(int n) const { return parseNumber(at(n)); }
    int32_t numberOr(int n, int32_t fallback) const { return at(n).empty() ? fallback : number(n); }
    void put(int32_t v) { values.push_back(v); }
    void putNumber(int n) { put(number(n)); }
    void text(std::string_view t) { put(textOperand(texts, t, errors, line)); }
    void textField(int n) { text(at(n)); }
};

// A field that starts with a digit is the transition wherever it stands, and the last such field
// wins; the others are sprite names in their written order. "A,B,3" gives 3, 2, then the texts A
// and B. The count has to precede the names because their number varies.
void writeSprites(Writer& out) {
    int32_t transition = 1;
    std::string_view names[kSpriteFields];
    int count = 0;
    for (int i = 0; i < kSpriteFields && out.exists(i); ++i) {
        std::string_view f = out.at(i);
        if (!f.empty() && isDigit(f[0])) transition = parseNumber(f);
        else names[count++] = f;
    }
    out.put(transition);
    out.put(count);
    for (int i = 0; i < count; ++i) out.text(names[i]);
}

// FAST gives mode 0, SLOW 2 and neither 1; the word takes up one of the four fields. "FAST,10,20"
// becomes 0, 2, 10, 20.
void writeBring(Writer& out) {
    int mode = 1;
    int32_t values[kBringFields];
    int count = 0;
    for (int i = 0; i < kBringFields && out.exists(i); ++i) {
        std::string_view f = out.at(i);
        if (f == "FAST") mode = 0;
        else if (f == "SLOW") mode = 2;
        else values[count++] = parseNumber(f);
    }
    out.put(mode);
    out.put(count);
    for (int i = 0; i < count; ++i) out.put(values[i]);
}

void writeObj(Writer& out) {
    int count = 0;
    while (count < kObjFields && out.exists(count)) ++count;
    // At least three operands are written, so a shorter list is filled up with the codes of empty
    // fields.
    if (count < kObjMinimumFields) count = kObjMinimumFields;
    out.put(count);
    for (int i = 0; i < count; ++i) out.put(variableOperandCode(out.at(i)));
}

// The kind is 0 for X, 1 for Y, 2 for A, and 0 again without a letter; R writes 3 alone, with no
// count after it. "X,100,,300" gives 0, 3, 100, 0x7FFF, 300, so the second position stays
// unchanged.
void writeSetSpr(Writer& out) {
    std::string_view rest = out.p;
    int kind = 0;
    char letter = rest.empty() ? '\0' : rest[0];
    if (letter == 'X' || letter == 'Y' || letter == 'A') {
        kind = letter == 'X' ? 0 : letter == 'Y' ? 1 : 2;
        rest.remove_prefix(1);
        if (!rest.empty() && (rest[0] == ',' || rest[0] == ':')) rest.remove_prefix(1);
    } else if (letter == 'R') {
        out.put(3);
        return;
    }
    out.put(kind);
    int count = 0;
    bool found = false;
    while (count < kSetSprFields && (field(rest, count, &found), found)) ++count;
    out.put(count);
    for (int i = 0; i < count; ++i) {
        std::string_view f = field(rest, i);
        out.put(f.empty() ? kEmptyLayoutValue : parseNumber(f));
    }
}

int bankByte(std::string_view p0) {
    char c = p0.empty() ? '\0' : p0[0];
    return c == 'F' ? 1 : c == 'V' ? 2 : c == 'S' ? 3 : 0;  // "E" and anything else: 0
}

// The count is stored before the first index, although the source has no count. "F,10,1,2" becomes
// 1, 2, 10, 1, 2. An empty value ends the list, so later ones are not read.
void writeFlagSet2(Writer& out) {
    out.put(bankByte(out.at(0)));
    int count = 0;
    while (count <= kMaxBodyLength / 2 && !out.at(2 + count).empty()) ++count;  // more cannot fit a record
    out.put(count);
    out.putNumber(1);
    for (int i = 0; i < count; ++i) out.putNumber(2 + i);
}

// The operand values of a command, in the order of its opcode's layout.
void writeOperands(const CommandAlias& command, Writer& out, const OperandInput& input) {
    // A lead of 0 or more is a fixed first operand that comes from the alias, not from the
    // parameter text; a negative lead means there is none.
    if (command.lead >= 0) out.put(command.lead);
    switch (command.form) {
        // The transition is stored ahead of the picture, the reverse of the written order, and is
        // 1 when left out.
        case F::Background: case F::Overlay: out.put(out.numberOr(1, 1)); out.textField(0); break;
        case F::Sprites: writeSprites(out); break;
        case F::Transition1: out.put(out.numberOr(0, 1)); break;
        case F::Transition0: out.put(out.numberOr(0, 0)); break;
        case F::TextAll: case F::LeadByteTextAll: out.text(out.p); break;
        case F::TextP0: out.textField(0); break;
        case F::TextP0ByteP1: out.textField(0); out.putNumber(1); break;
        case F::ByteP0: case F::WordP0: out.putNumber(0); break;
        case F::Shake: for (int i = 0; i < 3; ++i) out.putNumber(i); break;
        case F::Until: out.put(out.at(0) == "CV" ? 1 : out.at(0) == "SE" ? 2 : 0); break;
        case F::Bring: writeBring(out); break;
        case F::SetName: {
            std::string_view name = out.at(0);
            out.put(name.empty() ? kNoText : addNewText(out.texts, name, out.errors, out.line));
            out.putNumber(1);
            break;
        }
        case F::Watch:
            if (out.p == "ON") out.put(kWatchOn);
            else if (out.p == "OFF") out.put(kWatchOff);
            else { out.putNumber(0); out.put(variableOperandCode(out.at(1))); }
            break;
        case F::ObjSet: out.putNumber(0); out.textField(1); for (int i = 2; i <= 4; ++i) out.putNumber(i); break;
        case F::ByteP0Negative255: out.put(out.number(0) < 0 ? 255 : out.number(0)); break;
        case F::ObjMove: for (int i = 0; i <= 4; ++i) out.putNumber(i); break;
        case F::ByteAll: out.put(parseNumber(out.p)); break;
        case F::Web: out.text(input.asWritten); break;
        case F::Face: {
            std::string_view p1 = out.at(1);
            out.put(!p1.empty() && isDigit(p1[0]) ? parseNumber(p1) : 1);
            out.textField(0);
            break;
        }
        case F::Obj: writeObj(out); break;
        case F::Scroll: out.textField(0); out.putNumber(1); out.put(out.numberOr(2, 1)); break;
        case F::RollMode: {
            int32_t speed = out.number(3);
            for (int i = 0; i < 3; ++i) out.putNumber(i);
            // An explicit 0 is treated like a missing field: both give 40.
            out.put(speed == 0 ? kRollDefaultSpeed : speed);
            break;
        }
        case F::SpriteMove: case F::PosSpr: for (int i = 0; i < 4; ++i) out.putNumber(i); break;
        case F::MaskFade: out.putNumber(0); out.textField(1); break;
        case F::Char: out.putNumber(0); out.textField(1); out.putNumber(2); out.putNumber(3); break;
        case F::ChangeWindow: out.textField(0); for (int i = 1; i <= kChangeWindowWords; ++i) out.putNumber(i); break;
        case F::TwoBytes: out.putNumber(0); out.putNumber(1); break;
        case F::ZoomSpr: for (int i = 0; i < 3; ++i) out.putNumber(i); break;
        case F::LoopSeFadeOut: out.putNumber(0); out.putNumber(1); break;
        case F::BgZoom: for (int i = 0; i < 4; ++i) out.putNumber(i); break;
        case F::LoopSeFadeIn: out.textField(0); out.putNumber(1); out.putNumber(2); break;
        case F::LoopSeCross: out.textField(0); out.putNumber(1); break;
        case F::ReadFlag: for (int i = 0; i < 3; ++i) out.putNumber(i); break;
        case F::SeenFlag: out.putNumber(0); out.textField(1); out.textField(2); break;
        case F::SetSpr: writeSetSpr(out); break;
        case F::BgAnim: {
            std::string_view p0 = out.at(0);
            // The "!" is only a marker, so it is cut from the name before the text is stored and
            // survives as the last operand: "!OP,2" gives the text OP, 2, 0.
            bool bang = !out.p.empty() && out.p[0] == '!';
            if (!p0.empty() && p0[0] == '!') p0.remove_prefix(1);
            out.text(p0);
            out.put(out.numberOr(1, 1));
            out.put(bang ? 0 : 1);
            break;
        }
        case F::FlagSet: out.put(bankByte(out.at(0))); for (int i = 1; i <= 3; ++i) out.putNumber(i); break;
        case F::FlagSet2: writeFlagSet2(out); break;
        // These forms are listed instead of using a default, so that a compiler can warn when a
        // new OperandForm has no case here.
        case F::None: case F::Condition: case F::Loop: case F::BlockForm: break;
    }
}

}  // namespace

// Since the first prefix match wins, a longer name must stand before any shorter name it begins
// with: an OBJ placed ahead of OBJ_IN would take its lines.
const CommandAlias* findCommand(std::string_view upperText) {
    for (const CommandAlias& alias : kCommandAliases)
        if (startsWith(upperText, alias.name)) return &alias;
    return nullptr;
}

const CommandAlias* findBlockForm(std::string_view upperText) {
    for (const CommandAlias& alias : kCommandAliases)
        if (alias.form == F::BlockForm && startsWith(upperText, alias.name)) return &alias;
    return nullptr;
}

// Up to 128 a number keeps its low byte; above that it is stored in steps of a hundred, capped at
// 255. So 150 becomes 128, 1000 becomes 137, and 12800 and above become 255.
uint8_t transitionCode(int32_t n) {
    if (n <= 128) return uint8_t(n & 0xFF);
    int32_t code = 127 + n / 100;
    return uint8_t(code > 255 ? 255 : code);
}

bool writeCommandOperands(const CommandAlias& command, const OperandInput& input, ByteWriter& body,
                          TextTable& texts, const ErrorSink& errors, int line) {
    // Tested before the opcode is put, so that a background without a picture leaves the body
    // untouched.
    if (command.form == F::Background && field(input.parameters, 0).empty()) {
        reportError(errors, kErrorKindCompile, line, kMsgBadParameter);
        return false;
    }
    putByte(body, command.opcode);
    Writer out{input.parameters, texts, errors, line, {}};
    writeOperands(command, out, input);
    return putOperands(body, operandLayout(command.opcode), out.values);
}

}  // namespace script
