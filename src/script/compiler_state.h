// Compiler state for one file and the procedures the compiler's files share.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "script/byte_writer.h"
#include "script/compiled_script.h"
#include "script/compiler.h"
#include "script/text_table.h"

namespace script {

constexpr int kMaxNesting = 9;          // "{" nine deep compiles, the tenth is an error
constexpr int kNestingLevels = kMaxNesting + 1;
constexpr int kMaxPending = 100;        // option and end positions waiting for their line
constexpr int kMaxInlineCommands = 32;  // "IF ... @IF ... @..." chained on one line
// A line that is compiled writes at least a 4-byte record, so a block end
// further away than this can never be reached inside the code area.
constexpr int kMaxBlockScanLines = kCodeBufferSize / 4;

enum SectionMode { kSectionNone = 0, kSectionSprites, kSectionMap, kSectionOther, kSectionViewer, kSectionDictionary };

struct PendingSlot {
    int line;       // source line whose record start goes into the slot
    int position;   // code position of the 16-bit slot
};

struct CompilerState {
    CompileSettings settings;
    const MacroList* defMacros = nullptr;
    const ErrorSink* errors = nullptr;
    const std::vector<std::string>* lines = nullptr;

    std::array<uint8_t, kCodeBufferSize> code{};
    int position = 0;
    bool codeFull = false;

    TextTable texts;
    std::array<uint16_t, kMaxLabels> labelOffsets{};
    std::vector<std::string> labelNames;   // at most kMaxLabels
    MacroList scriptMacros;
    int sectionMode = kSectionNone;

    int depth = 0;
    std::array<uint8_t, kNestingLevels> blockType{};
    std::array<int, kNestingLevels> loopStart{};
    std::array<int, kNestingLevels> afterOpen{};
    std::array<int, kNestingLevels> openEndSlot{};

    std::array<PendingSlot, kMaxPending> pending{};
    int pendingCount = 0;

    bool previousWasText = false;
    bool waitOwed = false;
    int autoWaitKindPosition = -1;   // kind byte of this line's automatic wait record, or -1

    std::vector<JumpTarget> jumps;   // GO, JMP, CHAIN and CALL targets, in source order

    int line = 0;                    // current source line
    std::string lineText;            // current line after trimming, for error texts
};

// A record body under construction.
struct RecordBody {
    std::array<uint8_t, kMaxBodyLength> bytes{};
    ByteWriter writer{bytes.data(), kMaxBodyLength, 0, false};

    RecordBody() = default;
    RecordBody(const RecordBody&) = delete;   // writer points into bytes
    RecordBody& operator=(const RecordBody&) = delete;
    void clear() {
        writer.length = 0;
        writer.overflow = false;
    }
};

void reportCompileError(CompilerState& state, const std::string& text);
// Appends one record (line, length, body); a body too long becomes a failed-line record.
// Returns false when the code area is full (reported once; compiling stops).
bool commitRecord(CompilerState& state, RecordBody& body);
void writeCodeWord(CompilerState& state, int position, int value);

// Per-line compiling (compiler_lines.cpp).
void compileScriptLine(CompilerState& state, const std::string& rawLine);
// Command text after "@" or "*" (compiler_lines.cpp); depth counts inline "@" commands.
void compileCommandText(CompilerState& state, std::string_view commandText, RecordBody& body, int inlineDepth);

// Blocks (compiler_blocks.cpp).
void resolvePending(CompilerState& state);
void compileBlockOpen(CompilerState& state, RecordBody& body);
void compileBlockClose(CompilerState& state, RecordBody& body);
// A block form whose name (findBlockForm) starts upperText.
void compileBlockForm(CompilerState& state, std::string_view upperText, const CommandAlias& form, RecordBody& body);

}  // namespace script
