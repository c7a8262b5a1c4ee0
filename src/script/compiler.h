// The script compiler: one source file (CP932 bytes) to one compiled image.
// A pure library: the caller reads the files and receives the errors.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script/compiled_script.h"
#include "script/error_sink.h"

namespace script {

struct CompileSettings {
    int textMode = 0;      // byte 524 of _CONFIG.ORB: 0 page per line, 1 no automatic wait, 2 blank line ends the page
    int bracketMode = 0;   // byte 526: 0 "【" lines are text, 1 "【name】" is a speaker line, 2 ">" is put in front
};

// Macros: (name, value) pairs; the name includes its "#".
struct MacroList {
    std::vector<std::pair<std::string, std::string>> entries;
};

// The macros of the macro file "_DEF": every line after the first that
// begins with "#" and holds a tab (name before the first tab, value after it).
MacroList loadMacroFile(std::string_view source);

// Splits a source into lines (CR LF, LF or CR); NUL bytes are dropped, as a
// text in the image cannot hold one.
std::vector<std::string> splitSourceLines(std::string_view source);

// Where a GO, JMP, CHAIN or CALL line sends the script, upper-cased as the
// interpreter compares it: GO names a label of the same script (script
// empty); the others name a script and, after ":", optionally a label.
struct JumpTarget {
    int line = 0;          // 0-based source line
    std::string script;
    std::string label;
};

struct CompileResult {
    bool written = false;   // false: the code area overflowed and there is no image
    int errorCount = 0;     // errors reported (kind 2) while compiling
    CompiledScript script;
    // Every jump of the source, for tools that check where they lead (a label
    // that does not exist is no error to the engine: it reports it when run).
    std::vector<JumpTarget> jumps;
};

// The jumps of a result that name a label its own script does not define;
// ownName is the script's name (any case), which JMP and CALL may name too.
std::vector<JumpTarget> undefinedLabelJumps(const CompileResult& result, std::string_view ownName);

// Compiles one source. Errors go to errors as kind 2 with the 0-based line.
CompileResult compileScript(std::string_view source, const MacroList& defMacros, const CompileSettings& settings,
                            const ErrorSink& errors);

}  // namespace script
