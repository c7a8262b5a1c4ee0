// The compiled script image (`CompiledScript`): the byte layout shared by the
// compiler, orbe-tool (pack reads the line count) and the engine's loader and
// interpreter. Little-endian throughout.
//
//   offset 0  u32  size of everything after the header: code length
//                  + 2 x label count + every text and label name plus its NUL
//   offset 4  u32  code length (records, then one 0 byte)
//   offset 8  u16  number of texts
//   offset 10 u16  number of labels
//   offset 12 u16  number of source lines (the archive's read-flag base adds these up)
//   offset 14 u16  0
//   offset 16      code area; then u16 label offsets; then the NUL-terminated
//                  texts in index order; then the NUL-terminated label names.
//
// A record in the code area: u16 source line (0-based), u8 body length, body.
// The body starts with a record kind (0..14) or a command opcode (kFirstOpcode and up).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/byte_order.h"
#include "script/command_descriptions.h"   // the opcodes

namespace script {

constexpr int kHeaderSize = 16;
constexpr int kRecordHeaderSize = 3;     // line (2) and body length (1)
constexpr int kMaxBodyLength = 255;      // the length is one byte
constexpr int kCodeBufferSize = 60000;   // the compiler builds the code area in this buffer
constexpr int kMaxLabels = 256;          // label numbers are one byte
constexpr int kMaxTexts = 0xFFFF;        // text indices are 16 bits and 0xFFFF means none
constexpr uint16_t kNoText = 0xFFFF;
constexpr uint16_t kNoVariable = 0xFFFF; // an empty variable-or-number operand

// Record kinds below the first opcode.
enum RecordKind : uint8_t {
    kKindNothing = 0,       // automatic no-op after a text line (text modes 1 and 2)
    kKindText = 1,          // s: message text
    kKindComment = 2,       // s: comment or macro line kept as text
    kKindBlank = 3,
    kKindPageEnd = 4,       // wait for a click, then a new page
    kKindClickWait = 5,     // wait for a click on the same page
    kKindCalculation = 6,   // e
    kKindLabel = 7,         // b: label number
    kKindBlockOpen = 8,     // b type, w end position
    kKindBlockClose = 9,    // b type, w jump position
    kKindOption = 10,       // s option text, e condition
    kKindSpeakerSlot = 12,  // b: player-name slot 0..3
    kKindSpeakerName = 13,  // s: name
    kKindFailedLine = 14,   // s: the line that did not compile
};
static_assert(kKindFailedLine < kFirstOpcode);

// The operands of an option record after its kind byte (letters in operand_layout.h).
constexpr const char kOptionLayout[] = "se";

// Block types written with "{" and "}".
enum BlockType : uint8_t { kBlockForm = 0, kBlockIf = 1, kBlockLoop = 2 };

// Expression token code. A byte below kTokenNumber8 starts a variable
// reference (code = high byte x 256 + low byte).
enum ExpressionToken : uint8_t {
    kTokenNumber8 = 0xEB,    // + 1 byte
    kTokenNumber16 = 0xEC,   // + 2 bytes little-endian, signed
    kTokenNumber32 = 0xED,   // + 4 bytes little-endian, signed
    kTokenAdd = 0xEE, kTokenSubtract = 0xEF, kTokenMultiply = 0xF0, kTokenDivide = 0xF1,
    kTokenRemainder = 0xF4,
    kTokenEqual = 0xF5, kTokenNotEqual = 0xF6, kTokenGreater = 0xF7, kTokenGreaterEqual = 0xF8,
    kTokenLess = 0xF9, kTokenLessEqual = 0xFA,
    kTokenAnd = 0xFB, kTokenOr = 0xFC,
    kTokenOpenBracket = 0xFD, kTokenCloseBracket = 0xFE,
    kTokenEnd = 0xFF,
};

// The parts of a compiled image.
struct CompiledScript {
    std::vector<uint8_t> code;             // records and the closing 0 byte
    std::vector<uint16_t> labelOffsets;    // at most kMaxLabels
    std::vector<std::string> texts;        // at most kMaxTexts
    std::vector<std::string> labelNames;   // one per label
    uint16_t lineCount = 0;
};

struct CompiledScriptHeader {
    uint32_t totalSize = 0;
    uint32_t codeLength = 0;
    uint16_t textCount = 0;
    uint16_t labelCount = 0;
    uint16_t lineCount = 0;
};

// One record of a code area.
struct RecordView {
    int32_t line = 0;     // source line (0-based)
    int32_t length = 0;   // body length
    int32_t body = 0;     // position of the body's first byte: the record kind or opcode
    int32_t end = 0;      // position after the body, where the next record starts
};

// Only the header of the record at position: false when that runs past the
// code; the body may (end says where it would stop). Inline: the interpreter
// reads thousands of records a frame.
inline bool readRecordHeader(const std::vector<uint8_t>& code, int64_t position, RecordView& record) {
    if (position < 0 || position + kRecordHeaderSize > int64_t(code.size())) return false;
    record.line = kit::readU16(code.data() + position);
    record.length = code[size_t(position) + 2];
    record.body = int32_t(position + kRecordHeaderSize);
    record.end = record.body + record.length;
    return true;
}

// The record at position: false when its header or its body runs past the code.
inline bool readRecordAt(const std::vector<uint8_t>& code, int64_t position, RecordView& record) {
    return readRecordHeader(code, position, record) && record.end <= int64_t(code.size());
}

// Reads the 16-byte header; false when fewer bytes are given.
bool readCompiledScriptHeader(const uint8_t* data, size_t size, CompiledScriptHeader& header);
// Serialises an image. Label names beyond the offsets table (or the reverse) are not written.
std::vector<uint8_t> writeCompiledScript(const CompiledScript& script);
// Parses an image with every count and offset checked against size; false on damage.
bool readCompiledScript(const uint8_t* data, size_t size, CompiledScript& script);

}  // namespace script
