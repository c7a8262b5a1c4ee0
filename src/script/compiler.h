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

struct CompileResult {
    bool written = false;   // false: the code area overflowed and there is no image
    int errorCount = 0;     // errors reported (kind 2) while compiling
    CompiledScript script;
};

// Compiles one source. Errors go to errors as kind 2 with the 0-based line.
CompileResult compileScript(std::string_view source, const MacroList& defMacros, const CompileSettings& settings,
                            const ErrorSink& errors);

}  // namespace script
