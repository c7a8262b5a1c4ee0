/*
 * Cuts definition lines into fields and turns their text into numbers, with helpers for splitting,
 * upper-casing, path spelling and checksums. The field functions all rest on the scan in
 * locateField, so they agree on which fields exist. Each call scans again from the start of the
 * line and keeps no state between calls.
 */
#include "data/definition_text.h"

#include <array>

#include "kit/files.h"

namespace data {

namespace {

// Both separators lie below 0x40, where no Shift-JIS trail byte falls, so the byte-wise scans
// cannot cut a two-byte character.
bool isSeparator(char c) { return c == ',' || c == ':'; }

// Finds field n; false when it does not exist.
bool locateField(std::string_view line, int n, size_t& begin, size_t& end) {
    if (line.empty() || n < 0) return false;
    size_t pos = 0;
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    for (int skipped = 0; skipped < n; ++skipped) {
        while (pos < line.size() && !isSeparator(line[pos])) ++pos;
        if (pos >= line.size()) return false;
        ++pos;
    }
    // A line that ends right after the n-th separator (or holds only blanks) has no field n.
    if (pos >= line.size()) return false;
    // An empty field between separators does exist: for "a,,b" and n = 1, begin and end are both
    // 2.
    begin = pos;
    while (pos < line.size() && !isSeparator(line[pos])) ++pos;
    end = pos;
    return true;
}

constexpr std::array<uint32_t, 256> makeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        // Eight one-bit steps: 128 shifts down to 1 in seven, and the eighth gives 0xEDB88320.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = makeCrcTable();

}  // namespace

std::string_view fieldView(std::string_view line, int n, bool* fieldExists) {
    size_t begin = 0, end = 0;
    bool found = locateField(line, n, begin, end);
    if (fieldExists != nullptr) *fieldExists = found;
    return found ? line.substr(begin, end - begin) : std::string_view();
}

std::string field(std::string_view line, int n) { return std::string(fieldView(line, n)); }

std::string fieldOrEnd(std::string_view line, int n) {
    size_t begin = 0, end = 0;
    if (!locateField(line, n, begin, end)) return std::string(kEndOfLine);
    return std::string(line.substr(begin, end - begin));
}

int32_t numberField(std::string_view line, int n) { return parseNumber(field(line, n)); }

int32_t parseNumber(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    bool negative = false;
    if (pos < text.size() && text[pos] == '-') {
        negative = true;
        ++pos;
    }
    uint32_t base = 10;
    if (pos < text.size() && text[pos] == '$') {
        base = 16;
        ++pos;
    }
    uint32_t value = 0;
    for (; pos < text.size(); ++pos) {
        char c = text[pos];
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = uint32_t(c - '0');
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = uint32_t(c - 'A' + 10);
        else
            break;
        value = value * base + digit;
    }
    // Negating as unsigned keeps wrapping defined: "-$80000000" gives the lowest int32_t, and
    // "$FFFFFFFF" gives -1.
    return int32_t(negative ? 0u - value : value);
}

std::vector<std::string> splitText(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + 1)
        parts.emplace_back(text.substr(start, at - start));
    // Only the last part is dropped when empty; "a,,b" still gives three parts.
    if (start < text.size()) parts.emplace_back(text.substr(start));
    return parts;
}

std::string upperCase(std::string_view text) {
    std::string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        uint8_t c = uint8_t(out[i]);
        if (isLeadByte(c)) {
            ++i;
            continue;
        }
        if (c >= 'a' && c <= 'z') out[i] = char(c - 'a' + 'A');
    }
    return out;
}

std::string longPath(const std::string& path) {
    if (path.empty()) return path;
    char last = path.back();
    if (last == '\\' || last == '/') {
        // Looks the path up without its trailing separator and puts that back afterwards: "c:\"
        // becomes "c:", then "C:", then "C:\".
        std::string inner = path.substr(0, path.size() - 1);
        if (inner.empty()) return path;
        return longPath(inner) + last;
    }
    if (path.size() == 2 && path[1] == ':') return upperCase(path);
    if (!kit::fileExists(path) && !kit::directoryExists(path)) return path;
    return kit::resolvePath(path);
}

uint32_t crc32Update(const uint8_t* bytes, size_t length, uint32_t value) {
    // Feeding the result of one call in as the next value gives the same checksum as one call over
    // the joined bytes.
    for (size_t i = 0; i < length; ++i) value = kCrcTable[(value ^ bytes[i]) & 0xFF] ^ (value >> 8);
    return value;
}

}  // namespace data
