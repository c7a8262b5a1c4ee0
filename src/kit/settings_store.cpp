/*
 * Reads and writes named text and integer values in an INI-style UTF-8 file, while callers pass
 * and receive CP932 strings. Nothing is cached: each read or write loads the file again, so a
 * lookup sees the latest saved contents. Reads share one lookup that scans line by line and tracks
 * the current section, and they return the caller's fallback when it fails. Writes edit the list
 * of lines and save the whole file, which keeps unrelated lines and their order.
 */
#include "kit/settings_store.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "kit/files.h"
#include "kit/text_encoding.h"

namespace kit {

namespace {

// Strips carriage returns too, so lines from CRLF files compare equal to LF ones.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return std::string();
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// A final newline adds no extra empty element, so "a\n\nb\n" gives "a", "", "b" and repeated saves
// don't grow the file.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Spaces inside the brackets stay part of the name: "[ a ]" yields " a ", which does not match
// "a".
bool isSection(const std::string& line, std::string& name) {
    std::string t = trim(line);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
    name = t.substr(1, t.size() - 2);
    return true;
}

// Splits at the first '=', so "a = b=c" gives key "a" and value "b=c". An empty value is accepted,
// an empty key is not.
bool isValue(const std::string& line, std::string& key, std::string& value) {
    size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    key = trim(line.substr(0, eq));
    value = trim(line.substr(eq + 1));
    return !key.empty();
}

// Finds the value's text (UTF-8 as stored); false when absent or unreadable.
bool findValue(const SettingsStore& store, const std::string& section, const std::string& name, std::string& out) {
    std::string text;
    if (store.path.empty() || !readWholeFile(store.path, text) || !isValidUtf8(text)) return false;
    std::string wantSection = cp932ToUtf8(section);
    std::string wantName = cp932ToUtf8(name);
    std::string current;
    bool inSection = false;
    bool found = false;
    for (const std::string& line : splitLines(text)) {
        std::string sec, key, value;
        if (isSection(line, sec)) {
            inSection = sec == wantSection;
        } else if (inSection && isValue(line, key, value) && key == wantName) {
            out = value;
            found = true;   // the last occurrence wins
        }
    }
    return found;
}

}  // namespace

std::string defaultSettingsPath() {
    if (const char* p = std::getenv("ORBE_REGISTRY"); p && *p) return p;
    std::string base;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = std::string(h) + "/.config";
    else
        base = ".";
    return base + "/orbe/registry.ini";
}

// Accepts signed and unsigned 32-bit ranges. Base 0 also takes prefixed forms: "0x10" is 16 and
// "010" is 8. On failure value is left untouched.
bool parseSettingsInt(const std::string& text, int32_t& value) {
    std::string t = trim(text);
    if (t.empty()) return false;
    // strtoll does not clear errno on success, so an older error would otherwise look like an
    // overflow.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(t.c_str(), &end, 0);
    if (errno != 0 || end == t.c_str() || *end != '\0' || v < INT32_MIN || v > UINT32_MAX) return false;
    // Values above INT32_MAX keep their bit pattern: "0xFFFFFFFF" becomes -1.
    value = static_cast<int32_t>(static_cast<uint32_t>(v));
    return true;
}

std::string settingsReadText(const SettingsStore& store, const std::string& section, const std::string& name,
                             const std::string& fallback) {
    std::string value;
    if (!findValue(store, section, name, value)) return fallback;
    std::string out;
    // Stored text that fails conversion to CP932 also gives the fallback.
    if (!convertText(value, Encoding::Utf8, Encoding::Cp932, out)) return fallback;
    return out;
}

int32_t settingsReadInt(const SettingsStore& store, const std::string& section, const std::string& name,
                        int32_t fallback) {
    std::string value;
    int32_t number = 0;
    if (!findValue(store, section, name, value) || !parseSettingsInt(value, number)) return fallback;
    return number;
}

bool settingsWriteText(const SettingsStore& store, const std::string& section, const std::string& name,
                       const std::string& value) {
    if (store.path.empty()) return false;
    std::string text;
    readWholeFile(store.path, text);   // a missing file starts empty
    std::string wantSection = cp932ToUtf8(section);
    std::string wantName = cp932ToUtf8(name);
    std::string newLine = wantName + "=" + cp932ToUtf8(value);
    std::vector<std::string> lines = splitLines(text);
    bool inSection = false;
    // One past the section's last non-blank line, or -1 if the section is absent. For "[a]",
    // "x=1", "", "[b]" it is 2 for section a, so a new key lands before the blank line.
    long sectionEnd = -1;
    long valueLine = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string sec, key, v;
        if (isSection(lines[i], sec)) {
            inSection = sec == wantSection;
            if (inSection) sectionEnd = static_cast<long>(i) + 1;
        } else if (inSection) {
            if (!trim(lines[i]).empty()) sectionEnd = static_cast<long>(i) + 1;
            // Keeps the last match, the same occurrence that findValue returns.
            if (isValue(lines[i], key, v) && key == wantName) valueLine = static_cast<long>(i);
        }
    }
    if (valueLine >= 0) {
        lines[valueLine] = newLine;
    } else if (sectionEnd >= 0) {
        lines.insert(lines.begin() + sectionEnd, newLine);
    } else {
        // Separates the new section from preceding text with one blank line.
        if (!lines.empty() && !trim(lines.back()).empty()) lines.emplace_back();
        lines.push_back("[" + wantSection + "]");
        lines.push_back(newLine);
    }
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::path(store.path).parent_path();
    // The error_code form keeps file system errors from throwing; the result comes from the write
    // below.
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    return writeWholeFile(store.path, out);
}

bool settingsWriteInt(const SettingsStore& store, const std::string& section, const std::string& name,
                      int32_t value) {
    return settingsWriteText(store, section, name, std::to_string(value));
}

}  // namespace kit
