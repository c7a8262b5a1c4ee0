#include "script/cp932_text.h"

#include "data/definition_text.h"

namespace script {

std::string upperCase(std::string_view text) { return data::upperCase(text); }

size_t findText(std::string_view text, std::string_view needle, size_t from) {
    if (needle.empty()) return from <= text.size() ? from : std::string_view::npos;
    size_t i = 0;
    while (i < text.size()) {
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
    return last != std::string_view::npos && last == text.size() - 1 && text[last] == c;
}

std::string_view field(std::string_view line, int n, bool* fieldExists) {
    if (fieldExists != nullptr) *fieldExists = false;
    size_t pos = 0;
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    if (pos >= line.size() || n < 0) return {};
    for (int skipped = 0; skipped < n; ++skipped) {
        size_t sep = line.find_first_of(",:", pos);
        if (sep == std::string_view::npos) return {};
        pos = sep + 1;
    }
    if (pos >= line.size()) return {};
    if (fieldExists != nullptr) *fieldExists = true;
    size_t end = line.find_first_of(",:", pos);
    return line.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
}

int32_t parseNumber(std::string_view text) { return data::parseNumber(text); }

}  // namespace script
