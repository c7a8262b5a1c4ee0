// The command table: the vocabulary of "@" / "*" lines, in the order in which
// it is searched, and how each command's parameter text becomes operands.
#pragma once

#include <cstdint>
#include <string_view>

#include "script/byte_writer.h"
#include "script/error_sink.h"
#include "script/text_table.h"

namespace script {

// How the parameters of a command become operand values; see command_table.cpp.
enum class OperandForm : uint8_t {
    None, Background, Overlay, Sprites, Transition1, Transition0, TextAll, TextP0, TextP0ByteP1,
    ByteP0, WordP0, LeadByteTextAll, Condition, Loop, BlockForm, Shake, Until, Bring, SetName,
    Watch, ObjSet, ByteP0Negative255, ObjMove, ByteAll, Web, Face, Obj, Scroll, RollMode, SpriteMove,
    PosSpr, MaskFade, Char, ChangeWindow, TwoBytes, ZoomSpr, LoopSeFadeOut, BgZoom, LoopSeFadeIn,
    LoopSeCross, ReadFlag, SeenFlag, SetSpr, BgAnim, FlagSet, FlagSet2,
};

struct CommandEntry {
    const char* name;   // as matched, trailing blank included where there is one
    uint8_t opcode;
    OperandForm form;
    int8_t lead;        // a constant first operand byte (JMP/CHAIN, OBJ_IN/OUT/MOV), or -1
};

// The first entry whose name is a prefix of the upper-cased command text,
// or nullptr (the end marker "EOC" is no command).
const CommandEntry* findCommand(std::string_view upperText);

struct OperandInput {
    std::string_view parameters;   // blanks and tabs removed, upper-cased
    std::string_view asWritten;    // blanks and tabs removed, letters as written (WEB)
};

// Writes the opcode and operands of a plain command into body, laid out by
// the opcode's operand layout (operand_layout.h). Forms that the compiler
// handles itself (Condition, Loop, BlockForm) are not written here. Returns
// false for "パラメータ不正" (already reported; the body stays empty), or when
// the operands do not fit the layout.
bool writeCommandOperands(const CommandEntry& command, const OperandInput& input, ByteWriter& body,
                          TextTable& texts, const ErrorSink& errors, int line);

// The first operand of WATCH ON and WATCH OFF; smaller values name a list entry.
constexpr int kWatchOn = 255;
constexpr int kWatchOff = 254;

// A transition number as stored in one byte.
uint8_t transitionCode(int32_t n);

}  // namespace script
