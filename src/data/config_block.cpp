/*
 * Converts the 4096-byte configuration block to and from lines of text, and reads single values
 * from it by field id. The field table in the header drives both directions: configFields expands
 * it into a list sorted by offset, the writer walks that list and dumps the non-zero gaps between
 * fields, and the parser looks up each line's name in it. The two directions must stay matched,
 * because the writer leaves out zero gaps and the parser relies on starting from a zeroed block.
 */
#include "data/config_block.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "kit/byte_order.h"
#include "kit/text_encoding.h"

namespace data {

using kit::readU16;
using kit::readU32;
using kit::writeU16;
using kit::writeU32;

namespace {

using F = FieldType;

// A field's elements as the text form writes them.
uint32_t elementBits(const ConfigBlock& block, size_t at, FieldType type) {
    // Narrow elements come back zero-extended; elementValue applies the sign afterwards.
    switch (fieldTypeWidth(type)) {
    case 2: return readU16(block.data() + at);
    case 4: return readU32(block.data() + at);
    default: return block[at];
    }
}

// The value of an element: the signed types extend their sign.
int32_t elementValue(uint32_t bits, FieldType type) {
    // The bits 0xFFFE give -2 as Int16 but 65534 as Uint16. A Hex32 with its top bit set comes out
    // negative.
    switch (type) {
    case F::Int16: return int16_t(bits);
    case F::Int8: return int8_t(bits);
    default: return int32_t(bits);
    }
}

std::string fieldName(const ConfigRow& row, int repetition) {
    // A name with a percent sign is itself the format string, so it must hold exactly one %d.
    // NAME%d with firstNumber 1 gives NAME3 for repetition 2.
    if (!std::strchr(row.name, '%')) return row.name;
    char buf[64];
    std::snprintf(buf, sizeof buf, row.name, row.firstNumber + repetition);
    return buf;
}

std::string escapeText(const std::string& utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        // Escaping works on UTF-8, where a quote or backslash byte is never part of a longer
        // character. In Shift-JIS a backslash byte can be the second half of one.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string hexBytes(const uint8_t* p, size_t n) {
    std::string out;
    // Room for a space, two digits and the NUL.
    char buf[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "%s%02X", i ? " " : "", p[i]);
        out += buf;
    }
    return out;
}

// The text of a Text field: quoted UTF-8 when the bytes convert both ways and
// nothing follows the first NUL; otherwise every byte in hex.
std::string textFieldValue(const ConfigBlock& block, const ConfigField& f) {
    const uint8_t* p = block.data() + f.offset;
    size_t len = 0;
    while (len < f.count && p[len]) ++len;
    bool tailClean = true;
    // Bytes after the first NUL would be lost in quoted form, since applyField pads with zeros.
    for (size_t i = len; i < f.count; ++i) tailClean = tailClean && p[i] == 0;
    // Control characters would break the line: such texts are kept in hex.
    for (size_t i = 0; i < len; ++i) tailClean = tailClean && p[i] >= 0x20 && p[i] != 0x7F;
    std::string bytes(reinterpret_cast<const char*>(p), len);
    std::string utf8, back;
    // CP932 has more than one code for some characters, so a text can convert to UTF-8 and return
    // as different bytes. Comparing the round trip sends such texts to hex, which keeps the block
    // byte-exact.
    if (tailClean && kit::convertText(bytes, kit::Encoding::Cp932, kit::Encoding::Utf8, utf8) &&
        kit::convertText(utf8, kit::Encoding::Utf8, kit::Encoding::Cp932, back) && back == bytes)
        return escapeText(utf8);
    return "hex: " + hexBytes(p, f.count);
}

std::string numberFieldValue(const ConfigBlock& block, const ConfigField& f) {
    std::string out;
    // Width of one element, recovered from the whole field: 12 Int16 elements take 24 bytes, so 2
    // each.
    size_t width = fieldByteWidth(f) / f.count;
    for (size_t i = 0; i < f.count; ++i) {
        uint32_t bits = elementBits(block, f.offset + i * width, f.type);
        char buf[24];
        if (f.type == F::Hex32) std::snprintf(buf, sizeof buf, "0x%06X", bits);
        else std::snprintf(buf, sizeof buf, "%d", elementValue(bits, f.type));
        out += (i ? ", " : "") + std::string(buf);
    }
    return out;
}

std::string trim(const std::string& s) {
    // The carriage return is in the set so that lines ending in CR LF parse like those ending in
    // LF.
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return std::string();
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

bool parseHexBytes(const std::string& text, std::vector<uint8_t>& out) {
    std::istringstream in(text);
    std::string tok;
    out.clear();
    while (in >> tok) {
        // Each token must be exactly two digits, so "A" and "0x0A" are refused. Empty text
        // succeeds with no bytes, and applyField then catches the wrong count.
        if (tok.size() != 2 || !std::isxdigit(static_cast<unsigned char>(tok[0])) ||
            !std::isxdigit(static_cast<unsigned char>(tok[1])))
            return false;
        out.push_back(static_cast<uint8_t>(std::strtoul(tok.c_str(), nullptr, 16)));
    }
    return true;
}

bool parseQuoted(const std::string& text, std::string& out) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
    out.clear();
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == '\\') {
            // A backslash may not escape the closing quote. In a four-character value of quote, a,
            // backslash, quote, the backslash is at index 2, and 2 + 2 reaches the size, so the
            // text is refused as unterminated.
            if (i + 2 >= text.size()) return false;
            ++i;
        }
        out += text[i];
    }
    return true;
}

void putElement(ConfigBlock& block, size_t at, uint32_t v, size_t width) {
    // Stores only the low bytes of v, the inverse of elementBits: -2 arrives as 0xFFFFFFFE and a
    // two-byte element keeps 0xFFFE. The caller has checked the range.
    switch (width) {
    case 2: writeU16(block.data() + at, uint16_t(v)); break;
    case 4: writeU32(block.data() + at, v); break;
    default: block[at] = uint8_t(v);
    }
}

// Writes one field from its text value; false with the reason.
bool applyField(const ConfigField& f, const std::string& value, ConfigBlock& block, std::string& why) {
    size_t width = fieldByteWidth(f);
    if (f.type == F::Text || f.type == F::Bytes) {
        std::vector<uint8_t> bytes;
        // A quoted text starts with a quote, so this prefix cannot be confused with one. Hex must
        // give the full width, with no padding: a NAME field needs 16 bytes.
        if (value.rfind("hex:", 0) == 0) {
            if (!parseHexBytes(value.substr(4), bytes) || bytes.size() != width) {
                why = "expected " + std::to_string(width) + " hexadecimal bytes";
                return false;
            }
        } else {
            std::string utf8, cp932;
            if (!parseQuoted(value, utf8)) {
                why = "expected a quoted text or hex: bytes";
                return false;
            }
            if (!kit::convertText(utf8, kit::Encoding::Utf8, kit::Encoding::Cp932, cp932)) {
                why = "the text has characters with no Shift-JIS form";
                return false;
            }
            // The limit applies to the converted bytes, not to characters. A text may fill the
            // field exactly and then has no NUL; the readers stop at the field width.
            if (cp932.size() > width) {
                why = "the text is longer than " + std::to_string(width) + " bytes";
                return false;
            }
            bytes.assign(cp932.begin(), cp932.end());
            bytes.resize(width, 0);
        }
        std::memcpy(block.data() + f.offset, bytes.data(), width);
        return true;
    }
    std::vector<std::string> items;
    std::string item;
    std::istringstream in(value);
    while (std::getline(in, item, ',')) items.push_back(trim(item));
    if (items.size() != f.count) {
        why = "expected " + std::to_string(f.count) + (f.count == 1 ? " number" : " numbers");
        return false;
    }
    size_t each = width / f.count;
    for (size_t i = 0; i < items.size(); ++i) {
        char* end = nullptr;
        // Base 0 accepts the 0x form written for Hex32 as well as decimal, and also reads a
        // leading zero as octal: 010 is 8. A number too big for long long is clamped to its limit,
        // which the range check then refuses.
        long long v = std::strtoll(items[i].c_str(), &end, 0);
        if (items[i].empty() || *end != '\0') {
            why = "\"" + items[i] + "\" is not a number";
            return false;
        }
        long long lo = 0, hi = 0;
        switch (f.type) {
        case F::Int16: lo = -32768; hi = 32767; break;
        case F::Uint16: lo = 0; hi = 65535; break;
        case F::Uint8: lo = 0; hi = 255; break;
        case F::Int8: lo = -128; hi = 127; break;
        case F::Int32: lo = INT32_MIN; hi = INT32_MAX; break;
        // Takes both the signed and the unsigned spelling of 32 bits: -1 and 0xFFFFFFFF store the
        // same bytes.
        case F::Hex32: lo = INT32_MIN; hi = UINT32_MAX; break;
        default: break;
        }
        if (v < lo || v > hi) {
            why = items[i] + " is out of range " + std::to_string(lo) + ".." + std::to_string(hi);
            return false;
        }
        // Elements are stored as they are parsed, so a bad third number leaves the first two
        // already written.
        putElement(block, f.offset + i * each, static_cast<uint32_t>(v), each);
    }
    return true;
}

}  // namespace

std::vector<ConfigField> configFields() {
    // One entry per repetition: NAME1 to NAME4 land at 192, 208, 224 and 240. Sorting then puts
    // layout_32_name (1024) before layout_32 (1028) and layout_33_name (1036), an order
    // configBlockToText needs to find the gaps.
    std::vector<ConfigField> fields;
    for (const ConfigRow& row : config_rows::kRows)
        for (int r = 0; r < row.repeat; ++r)
            fields.push_back({fieldName(row, r), static_cast<uint16_t>(row.offset + r * row.stride), row.type, row.count});
    // Repeated rows interleave (a name, then its rectangle): the text form goes by offset.
    std::stable_sort(fields.begin(), fields.end(),
                     [](const ConfigField& a, const ConfigField& b) { return a.offset < b.offset; });
    return fields;
}

size_t fieldByteWidth(const ConfigField& f) { return fieldTypeWidth(f.type) * f.count; }

ConfigBlock configBlockFromBytes(const std::vector<uint8_t>& bytes) {
    ConfigBlock block{};
    // An empty file has no data pointer to copy from: it reads as all zeros.
    if (!bytes.empty()) std::memcpy(block.data(), bytes.data(), std::min(bytes.size(), block.size()));
    return block;
}

int16_t blockInt16(const ConfigBlock& b, size_t at) {
    // The last offset that yields a value is 4094.
    return at + 2 <= b.size() ? static_cast<int16_t>(readU16(b.data() + at)) : 0;
}

int32_t fieldValue(const ConfigBlock& block, ConfigFieldId id, int element, int repetition) {
    const ConfigRow& row = configRow(id);
    if (element < 0 || element >= row.count || repetition < 0 || repetition >= row.repeat) return 0;
    // Repetition 1, element 2 of NamedLayouts is at 1028 + 12 + 4 = 1044.
    size_t at = fieldOffset(id, element, repetition);
    if (at + fieldTypeWidth(row.type) > block.size()) return 0;
    return elementValue(elementBits(block, at, row.type), row.type);
}

std::string fieldText(const ConfigBlock& block, ConfigFieldId id, int repetition) {
    const ConfigRow& row = configRow(id);
    if (repetition < 0 || repetition >= row.repeat) return std::string();
    size_t at = fieldOffset(id, 0, repetition);
    std::string out;
    // Returns the bytes as stored, without converting them to UTF-8. The count bound ends a text
    // that fills its field and has no NUL.
    for (size_t i = 0; i < row.count && at + i < block.size() && block[at + i]; ++i)
        out += static_cast<char>(block[at + i]);
    return out;
}

std::string configBlockToText(const ConfigBlock& block) {
    std::string out = "# _CONFIG.ORB, one field a line; numbers little-endian as the engine reads them.\n"
                      "# Texts are quoted UTF-8 (stored as Shift-JIS) or hex: with every byte.\n";
    // End of the last field written. Anything between it and the next field's offset is a gap,
    // such as byte 519 between message_font_size and screen_size_preset.
    size_t covered = 0;
    auto reserved = [&](size_t from, size_t to) {
        // Keep reserved bytes that are not zero, in runs of at most 16.
        for (size_t at = from; at < to; at += 16) {
            size_t n = std::min<size_t>(16, to - at);
            bool zero = true;
            for (size_t k = 0; k < n; ++k) zero = zero && block[at + k] == 0;
            // The name carries the run's decimal offset, which is all the parser needs to put the
            // bytes back.
            if (!zero) out += "reserved_" + std::to_string(at) + " = hex: " + hexBytes(block.data() + at, n) + "\n";
        }
    };
    for (const ConfigField& f : configFields()) {
        if (f.offset > covered) reserved(covered, f.offset);
        std::string value = f.type == F::Text || f.type == F::Bytes ? textFieldValue(block, f) : numberFieldValue(block, f);
        out += std::string(f.name) + " = " + value + "\n";
        covered = f.offset + fieldByteWidth(f);
    }
    // The last field ends at 2016 + 32 = 2048, so this covers the upper half of the block.
    reserved(covered, block.size());
    return out;
}

bool configBlockFromText(const std::string& text, ConfigBlock& block, std::string& error) {
    // Fields and reserved runs that the text does not mention stay zero. On failure the block
    // keeps whatever earlier lines wrote, so use it only after a true result.
    block.fill(0);
    const std::vector<ConfigField> fields = configFields();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string t = trim(line);
        // A # starts a comment only at the beginning of a line; later on it belongs to the value.
        if (t.empty() || t[0] == '#') continue;
        // Splits at the first equals sign, so a quoted text may contain more of them.
        size_t eq = t.find('=');
        if (eq == std::string::npos) {
            error = "line " + std::to_string(number) + ": expected name = value";
            return false;
        }
        std::string name = trim(t.substr(0, eq));
        std::string value = trim(t.substr(eq + 1));
        std::string why;
        if (name.rfind("reserved_", 0) == 0) {
            char* end = nullptr;
            // Skips the nine characters of the prefix and reads the rest as a decimal offset.
            unsigned long at = std::strtoul(name.c_str() + 9, &end, 10);
            std::vector<uint8_t> bytes;
            if (*end != '\0' || value.rfind("hex:", 0) != 0 || !parseHexBytes(value.substr(4), bytes) ||
                at > block.size() || bytes.size() > block.size() - at) {   // no sum that could wrap
                error = "line " + std::to_string(number) + ": bad reserved bytes";
                return false;
            }
            std::memcpy(block.data() + at, bytes.data(), bytes.size());
            continue;
        }
        const ConfigField* field = nullptr;
        for (const ConfigField& f : fields)
            if (name == f.name) field = &f;
        if (!field) {
            error = "line " + std::to_string(number) + ": unknown field \"" + name + "\"";
            return false;
        }
        if (!applyField(*field, value, block, why)) {
            error = "line " + std::to_string(number) + ": " + name + ": " + why;
            return false;
        }
    }
    return true;
}

}  // namespace data
