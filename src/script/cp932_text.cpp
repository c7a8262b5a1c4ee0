/*
 * Two searches step through the text by charLength, so they stop only where a character begins;
 * two filters copy it byte by byte and leave some bytes out.
 */
#include "script/cp932_text.h"

namespace script {

size_t findText(std::string_view text, std::string_view needle, size_t from) {
    if (needle.empty()) return from <= text.size() ? from : std::string_view::npos;
    size_t i = 0;
    while (i < text.size()) {
        // The walk starts at 0 even when from is larger, since character starts are known only
        // from the beginning.
        if (i >= from && text.compare(i, needle.size(), needle) == 0) return i;
        i += charLength(text, i);
    }
    return std::string_view::npos;
}

std::string removeAll(std::string_view text, char c) {
    std::string out;
    out.reserve(text.size());
    for (char x : text)
        if (x != c) out.push_back(x);
    return out;
}

std::string removeBlanksAndTabs(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char x : text)
        if (x != ' ' && x != '\t') out.push_back(x);
    return out;
}

bool endsWithSingleByte(std::string_view text, char c) {
    size_t i = 0;
    size_t last = std::string_view::npos;
    while (i < text.size()) {
        last = i;
        i += charLength(text, i);
    }
    // A double-byte last character starts before the final byte and fails here; empty text leaves
    // last at npos.
    return last != std::string_view::npos && last == text.size() - 1 && text[last] == c;
}

}  // namespace script
