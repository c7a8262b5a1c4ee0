// What orbe-tool adds to the compiler's own words: an English line that says
// what to do under each engine error, and the checks of a source that the
// engine's compiler cannot make (the file's encoding, the text mode it needs,
// a calculation with nothing to assign).
#pragma once

#include <string>
#include <vector>

namespace tool {

// The English line that goes beneath an engine error text (CP932 bytes); ""
// when there is nothing to add.
std::string adviceFor(const std::string& engineText);

// How a source file's bytes read.
enum class SourceEncoding {
    Ascii,      // one-byte characters only: the same either way
    Utf8,       // valid UTF-8 with characters beyond ASCII, not plausible Shift-JIS
    ShiftJis,   // anything else
};
SourceEncoding guessEncoding(const std::string& bytes);

// The 0-based line of the first line that ends a page (a line holding only a
// backslash after its blanks), or -1.
int firstPageEndLine(const std::string& cp932Source);

// The 0-based lines of calculations with nothing after "=" ("!V30="), which
// would silently store 0.
std::vector<int> emptyAssignmentLines(const std::string& cp932Source);

}  // namespace tool
