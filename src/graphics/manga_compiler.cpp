// Compiling the symbols' command lines into byte code.
#include "graphics/manga_program.h"

#include <cstdint>

namespace graphics {

namespace {

// LoopEnd reads nothing from the text: its two bytes are the remembered start of the loop.
enum class Operand { None, Byte, Word, LoopEnd };

// The default is used when the letter stands alone, so "M" compiles as kMangaZoomOneToOne.
struct CommandRow {
    char letter;
    uint8_t absolute, relative;   // the same op when the command has one
    Operand operand;
    int32_t defaultValue;
};

// Letters match exactly, in upper case. Where both ops are the same, a plus sign changes nothing:
// "W+5" and "W5" give the same bytes.
constexpr CommandRow kCommands[] = {
    {'E', kMangaOpEnd, kMangaOpEnd, Operand::None, 0},
    {'P', kMangaOpFrame, kMangaOpFrameBy, Operand::Byte, 0},
    {'X', kMangaOpX, kMangaOpXBy, Operand::Word, 0},
    {'Y', kMangaOpY, kMangaOpYBy, Operand::Word, 0},
    {'F', kMangaOpOpacity, kMangaOpOpacityBy, Operand::Byte, 0},
    {'R', kMangaOpRotation, kMangaOpRotationBy, Operand::Byte, 0},
    {'W', kMangaOpWait, kMangaOpWait, Operand::Byte, 0},
    {'T', kMangaOpDefaultWait, kMangaOpDefaultWait, Operand::Byte, kMangaDefaultWait},
    {'[', kMangaOpLoopA, kMangaOpLoopA, Operand::Word, 0},
    {']', kMangaOpLoopAEnd, kMangaOpLoopAEnd, Operand::LoopEnd, 0},
    {'{', kMangaOpLoopB, kMangaOpLoopB, Operand::Word, 0},
    {'}', kMangaOpLoopBEnd, kMangaOpLoopBEnd, Operand::LoopEnd, 0},
    {'M', kMangaOpZoom, kMangaOpZoomBy, Operand::Word, kMangaZoomOneToOne},
    {'H', kMangaOpHold, kMangaOpHold, Operand::None, 0},
    {'~', kMangaOpYield, kMangaOpYield, Operand::None, 0},
    {'U', kMangaOpLayer, kMangaOpLayer, Operand::Byte, 0},
    {'Q', kMangaOpShake, kMangaOpShake, Operand::Byte, 0},
    {'S', kMangaOpSound, kMangaOpSound, Operand::Byte, 0},
};

const CommandRow* findCommand(char letter) {
    for (const CommandRow& row : kCommands)
        if (row.letter == letter) return &row;
    return nullptr;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// Decimal digits, or "$" and hexadecimal digits; anything else is not a number.
bool parseMagnitude(std::string_view text, int64_t& out) {
    // At most 8 digits are taken, which keeps the result far inside 64 bits. "$1F" gives 1 * 16 +
    // 15 = 31; lower-case hexadecimal digits are refused.
    int64_t base = 10;
    if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 8) return false;
    out = 0;
    for (char c : text) {
        int64_t digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return false;
        out = out * base + digit;
    }
    return true;
}

// A leading "+" or "-" makes a value relative, so "X-5" means five less, while "X=-5" sets minus
// five.
struct Value {
    int64_t number = 0;
    bool relative = false;
};

// "", "n", "=n", "+n" or "-n"; false for anything else.
bool parseValue(std::string_view text, int32_t defaultValue, Value& out) {
    out = Value{};
    if (text.empty()) {
        out.number = defaultValue;
        return true;
    }
    char sign = text.front();
    if (sign == '=' || sign == '+' || sign == '-') text.remove_prefix(1);
    // "=" takes a number as every definition line writes it, with its own "-".
    bool negative = sign == '-';
    // Only "=" may be followed by a second sign; "+-5" fails in parseMagnitude.
    if (sign == '=' && !text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    if (!parseMagnitude(text, out.number)) return false;
    out.relative = sign == '+' || sign == '-';
    if (negative) out.number = -out.number;
    return true;
}

// The ranges join the signed and unsigned readings of the same bytes: as a Byte, -1 and 255 are
// both stored as 0xFF.
bool fits(Operand operand, int64_t n) {
    switch (operand) {
    case Operand::Byte: return n >= -128 && n <= 255;
    case Operand::Word: return n >= -32768 && n <= 65535;
    case Operand::None:
    case Operand::LoopEnd: return true;
    }
    return false;
}

int32_t operandBytes(Operand operand) {
    switch (operand) {
    case Operand::Byte: return 1;
    case Operand::Word:
    case Operand::LoopEnd: return 2;
    case Operand::None: return 0;
    }
    return 0;
}

// Room for n more bytes, the closing op 0 kept free.
bool hasRoom(const MangaProgram& p, int32_t n) { return p.length + n <= kMangaProgramBytes - 1; }

// Does not check for space, so hasRoom must be asked first. A negative value keeps its low byte in
// two's complement: -5 is stored as 0xFB.
void put(MangaProgram& p, int64_t byte) { p.code[size_t(p.length++)] = static_cast<uint8_t>(byte & 0xFF); }

// An unknown or malformed command: op 0 in its place.
MangaCompile putEnd(MangaProgram& p) {
    if (!hasRoom(p, 1)) {
        // The flag stays set until the program is cleared, and compileMangaLine then refuses every
        // further line.
        p.full = true;
        return MangaCompile::Full;
    }
    put(p, kMangaOpEnd);
    return MangaCompile::BadCommand;
}

MangaCompile compileCommand(std::string_view text, MangaProgram& p) {
    // A bare number is short for P: "12" compiles like "P12", and the whole text is then the
    // value.
    bool frameNumber = text.front() >= '0' && text.front() <= '9';
    const CommandRow* row = findCommand(frameNumber ? 'P' : text.front());
    if (!row) return putEnd(p);
    std::string_view rest = trimmed(frameNumber ? text : text.substr(1));
    Value value;
    int64_t operand = 0;
    if (row->operand == Operand::LoopEnd) {
        // One start is kept for each kind of bracket, that of the latest opening, so a loop inside
        // another needs the other kind.
        operand = row->letter == ']' ? p.loopStartA : p.loopStartB;
        if (operand < 0) return putEnd(p);   // a loop end with no loop opened before it
    } else if (row->operand != Operand::None) {
        if (!parseValue(rest, row->defaultValue, value) || !fits(row->operand, value.number)) return putEnd(p);
        operand = value.number;
    }
    int32_t size = 1 + operandBytes(row->operand);
    // Room for the op and its operand is checked together, so a command is never written in part.
    if (!hasRoom(p, size)) {
        p.full = true;
        return MangaCompile::Full;
    }
    put(p, value.relative ? row->relative : row->absolute);
    // Low byte first: 300 is 0x012C and is written as 0x2C, 0x01.
    for (int32_t i = 0; i < operandBytes(row->operand); ++i) put(p, operand >> (8 * i));
    // Taken after the operand is written, so the start is the first byte of the loop's body: a
    // "[3" written at 10 fills bytes 10 to 12 and its start is 13.
    if (row->letter == '[') p.loopStartA = p.length;
    if (row->letter == '{') p.loopStartB = p.length;
    return MangaCompile::Ok;
}

}  // namespace

// Needed before another symbol is compiled, because length, loop starts and the full flag carry
// over from line to line; that also lets a loop open on one line and close on a later one.
void clearMangaProgram(MangaProgram& program) { program = MangaProgram{}; }

// A bad command does not stop the line: the commands after it are still compiled and BadCommand is
// returned at the end. Only a full program stops at once, keeping what was already written.
MangaCompile compileMangaLine(std::string_view line, MangaProgram& p) {
    if (p.full) return MangaCompile::Full;
    MangaCompile result = MangaCompile::Ok;
    for (;;) {
        size_t comma = line.find(',');
        std::string_view text = trimmed(line.substr(0, comma));
        // Empty pieces are skipped, so "X1,,Y2" gives two commands and a blank line gives Ok.
        if (!text.empty()) {
            MangaCompile one = compileCommand(text, p);
            if (one == MangaCompile::Full) return one;
            if (one != MangaCompile::Ok) result = one;
        }
        if (comma == std::string_view::npos) break;
        line.remove_prefix(comma + 1);
    }
    return result;
}

void finishMangaProgram(MangaProgram& program) {
    // compileMangaLine keeps this byte free; a program filled some other way loses its last byte.
    if (program.length >= kMangaProgramBytes) program.length = kMangaProgramBytes - 1;
    // The closing op counts in length, so this belongs after the last line; anything compiled
    // later would land behind it.
    program.code[size_t(program.length++)] = kMangaOpEnd;
}

}  // namespace graphics
