#include "data/config_block.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "kit/text_encoding.h"

namespace data {

namespace {

using F = FieldType;

void add(std::vector<ConfigField>& t, const char* name, uint16_t offset, FieldType type, uint16_t count = 1) {
    t.push_back({name, offset, type, count});
}

// Names that are built at run time (layout entries) need storage that outlives the table.
const char* keep(std::vector<std::string>& names, std::string name) {
    names.push_back(std::move(name));
    return names.back().c_str();
}

std::vector<ConfigField> buildFields() {
    static std::vector<std::string> names;   // filled once, read-only afterwards
    names.reserve(400);
    std::vector<ConfigField> t;
    add(t, "game_name", 0, F::Text, 64);
    add(t, "windowCaption", 64, F::Text, 64);
    add(t, "registryKey", 128, F::Text, 32);
    add(t, "registrySection", 160, F::Text, 32);
    for (int i = 0; i < 4; ++i) add(t, keep(names, "NAME" + std::to_string(i + 1)), 192 + 16 * i, F::Text, 16);
    add(t, "spare_text_256", 256, F::Text, 128);
    add(t, "music_loop_start", 384, F::Uint16, 32);
    add(t, "screenWidth", 512, F::Int16);
    add(t, "screenHeight", 514, F::Int16);
    add(t, "font_type", 516, F::Uint8);
    add(t, "prefer_meiryo", 517, F::Uint8);
    add(t, "message_font_size", 518, F::Uint8);
    add(t, "screen_size_preset", 520, F::Uint8);
    add(t, "spare_521", 521, F::Uint8);
    add(t, "indent", 522, F::Uint8);
    add(t, "derived_counts", 523, F::Uint8);
    add(t, "text_mode", 524, F::Uint8);
    add(t, "centred_names", 525, F::Uint8);
    add(t, "name_bracket_mode", 526, F::Uint8);
    add(t, "windowSizeMode", 527, F::Uint8);
    add(t, "message_window_geometry", 528, F::Int16, 12);
    add(t, "sprite_anchor_mode", 552, F::Uint8);
    add(t, "sprite_anchor_percent", 553, F::Uint8);
    add(t, "sprite_anchor_offset", 554, F::Uint8);
    add(t, "face_anchor_x", 555, F::Uint8);
    add(t, "face_anchor_y", 556, F::Uint8);
    add(t, "face_base_x", 557, F::Int8);
    add(t, "face_base_y", 558, F::Int8);
    add(t, "face_narrows_text", 559, F::Uint8);
    add(t, "name_face_window_geometry", 560, F::Int16, 12);
    add(t, "ruby_size", 584, F::Uint8);
    add(t, "click_icon_ping_pong", 588, F::Uint8);
    add(t, "click_icon_frames", 589, F::Uint8);
    add(t, "click_icon_delay", 590, F::Uint8);
    add(t, "name_inside_text", 591, F::Uint8);
    add(t, "window_positions", 592, F::Int16, 8);
    add(t, "right_click_sub_mode", 609, F::Uint8);
    add(t, "config_screen_option", 610, F::Uint8);
    add(t, "heart_bitmap", 612, F::Uint8);
    add(t, "volume_layout", 613, F::Uint8);
    add(t, "replay_quick_buttons", 614, F::Uint8);
    add(t, "click_icon_position", 616, F::Int16, 2);
    add(t, "spare_620", 620, F::Int16);
    add(t, "quick_button_zoom", 622, F::Uint8);
    add(t, "quick_button_screen_relative", 623, F::Uint8);
    add(t, "quick_button_positions", 624, F::Int16, 32);
    add(t, "spare_688", 688, F::Int16);
    add(t, "standard_positions_mode", 704, F::Uint8);
    add(t, "standard_positions", 706, F::Int16, 15);
    add(t, "layout_72", 736, F::Int16, 4);
    add(t, "layout_230", 744, F::Int16, 4);
    for (int i = 0; i < 32; ++i) add(t, keep(names, "layout_" + std::to_string(i)), 760 + 8 * i, F::Int16, 4);
    add(t, "layout_71", 1016, F::Int16, 4);
    for (int i = 0; i < 16; ++i) {
        uint16_t at = static_cast<uint16_t>(1024 + 12 * i);
        add(t, keep(names, "layout_" + std::to_string(32 + i) + "_name"), at, F::Text, 4);
        add(t, keep(names, "layout_" + std::to_string(32 + i)), at + 4, F::Int16, 4);
    }
    for (int g = 0; g < 4; ++g) {
        uint16_t at = static_cast<uint16_t>(1216 + 34 * g);
        add(t, keep(names, "layout_group_" + std::to_string(g) + "_variable"), at, F::Uint16);
        for (int k = 0; k < 4; ++k)
            add(t, keep(names, "layout_" + std::to_string(48 + 4 * g + k)), at + 2 + 8 * k, F::Int16, 4);
    }
    for (int i = 0; i < 7; ++i) add(t, keep(names, "layout_" + std::to_string(82 + i)), 1352 + 8 * i, F::Int16, 4);
    for (int i = 0; i < 7; ++i) add(t, keep(names, "layout_" + std::to_string(64 + i)), 1408 + 8 * i, F::Int16, 4);
    add(t, "sound_option", 1464, F::Uint8);
    const char* slot[] = {"slotWidth", "slotHeight", "slotOriginX", "slotOriginY",
                          "slotStepX", "slotStepY",  "slotTextX",   "slotTextY"};
    for (int i = 0; i < 8; ++i) add(t, slot[i], 1472 + 2 * i, F::Int16);
    const char* page[] = {"pageButtonWidth", "pageButtonHeight", "pageButtonX",
                          "pageButtonY",     "pageButtonStepX",  "pageButtonStepY"};
    for (int i = 0; i < 6; ++i) add(t, page[i], 1488 + 2 * i, F::Int16);
    add(t, "thumbInSlot", 1500, F::Uint8);
    const char* thumb[] = {"thumbWidth", "thumbHeight", "thumbX", "thumbY"};
    for (int i = 0; i < 4; ++i) add(t, thumb[i], 1504 + 2 * i, F::Int16);
    add(t, "closeButtonRect", 1512, F::Int16, 4);
    add(t, "deleteButtonRect", 1520, F::Int16, 4);
    const char* slotBytes[] = {"slotColumns", "slotRows", "savePages", "autoSavePage", "quickSavePage",
                               "slotColumnMajor", "commentWrap", "commentLinePitch"};
    for (int i = 0; i < 8; ++i) add(t, slotBytes[i], 1528 + i, F::Uint8);
    add(t, "spare_1536", 1536, F::Uint8, 6);
    add(t, "config_defaults_1544", 1544, F::Uint8, 6);
    const char* panel[] = {"panelYesOffsetX", "panelYesOffsetY", "panelNoOffsetX", "panelNoOffsetY",
                           "choice_list_value", "spare_1562", "panelTextTop"};
    for (int i = 0; i < 7; ++i) add(t, panel[i], 1552 + 2 * i, F::Int16);
    const char* defaults[] = {"default_CFG_SCR", "default_G66_right_click", "default_G63_voice_after_click",
                              "default_G54", "default_G55", "default_G56_wheel_backlog",
                              "default_SOUND_GLOBAL", "spare_1575", "default_G48", "default_G47", "default_G46",
                              "default_G69_auto_speed", "default_G58_text_speed", "default_G65_skip_key"};
    for (int i = 0; i < 14; ++i) add(t, defaults[i], 1568 + i, F::Uint8);
    add(t, "spare_1584", 1584, F::Uint8, 16);
    for (int i = 0; i < 9; ++i) add(t, keep(names, "layout_" + std::to_string(73 + i)), 1600 + 8 * i, F::Int16, 4);
    add(t, "config_screen_values", 1672, F::Int16, 6);
    const char* rects[] = {"copyButtonRect", "moveButtonRect", "prevPageButtonRect",
                           "nextPageButtonRect", "toSaveButtonRect", "toLoadButtonRect"};
    for (int i = 0; i < 6; ++i) add(t, rects[i], 1696 + 8 * i, F::Int16, 4);
    const char* pos[] = {"commentX", "commentY", "dateX", "dateY", "timeX", "timeY"};
    for (int i = 0; i < 6; ++i) add(t, pos[i], 1744 + 2 * i, F::Int16);
    add(t, "commentTextSize", 1758, F::Uint8);
    add(t, "dateTextSize", 1759, F::Uint8);
    add(t, "latestMarkX", 1760, F::Int16);
    add(t, "latestMarkY", 1762, F::Int16);
    add(t, "layout_228", 1776, F::Int16, 4);
    add(t, "layout_229", 1784, F::Int16, 4);
    add(t, "backlog_geometry", 1792, F::Int16, 14);
    add(t, "backlog_option", 1820, F::Uint8);
    add(t, "colours", 1824, F::Hex32, 8);
    add(t, "key_locks", 1856, F::Uint8, 6);
    add(t, "choice_centre_y", 1872, F::Int16);
    add(t, "choice_left_x", 1874, F::Int16);
    add(t, "choice_gap", 1876, F::Uint8);
    add(t, "spare_1877", 1877, F::Uint8);
    for (int i = 0; i < 4; ++i) add(t, keep(names, "layout_" + std::to_string(231 + i)), 1888 + 8 * i, F::Int16, 4);
    add(t, "config_values", 2016, F::Uint8, 32);
    return t;
}

std::string escapeText(const std::string& utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string hexBytes(const uint8_t* p, size_t n) {
    std::string out;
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
    for (size_t i = len; i < f.count; ++i) tailClean = tailClean && p[i] == 0;
    // Control characters would break the line: such texts are kept in hex.
    for (size_t i = 0; i < len; ++i) tailClean = tailClean && p[i] >= 0x20 && p[i] != 0x7F;
    std::string bytes(reinterpret_cast<const char*>(p), len);
    std::string utf8, back;
    if (tailClean && kit::convertText(bytes, kit::Encoding::Cp932, kit::Encoding::Utf8, utf8) &&
        kit::convertText(utf8, kit::Encoding::Utf8, kit::Encoding::Cp932, back) && back == bytes)
        return escapeText(utf8);
    return "hex: " + hexBytes(p, f.count);
}

std::string numberFieldValue(const ConfigBlock& block, const ConfigField& f) {
    std::string out;
    size_t width = fieldByteWidth(f) / f.count;
    for (size_t i = 0; i < f.count; ++i) {
        size_t at = f.offset + i * width;
        char buf[24];
        switch (f.type) {
        case F::Int16: std::snprintf(buf, sizeof buf, "%d", blockInt16(block, at)); break;
        case F::Uint16: std::snprintf(buf, sizeof buf, "%u", blockUint16(block, at)); break;
        case F::Uint8: std::snprintf(buf, sizeof buf, "%u", block[at]); break;
        case F::Int8: std::snprintf(buf, sizeof buf, "%d", static_cast<int8_t>(block[at])); break;
        case F::Int32: std::snprintf(buf, sizeof buf, "%d", blockInt32(block, at)); break;
        case F::Hex32: std::snprintf(buf, sizeof buf, "0x%06X", static_cast<uint32_t>(blockInt32(block, at))); break;
        default: buf[0] = 0;
        }
        out += (i ? ", " : "") + std::string(buf);
    }
    return out;
}

std::string trim(const std::string& s) {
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
            if (i + 2 >= text.size()) return false;
            ++i;
        }
        out += text[i];
    }
    return true;
}

void putLittle(ConfigBlock& block, size_t at, uint32_t v, size_t width) {
    for (size_t k = 0; k < width; ++k) block[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

// Writes one field from its text value; false with the reason.
bool applyField(const ConfigField& f, const std::string& value, ConfigBlock& block, std::string& why) {
    size_t width = fieldByteWidth(f);
    if (f.type == F::Text || f.type == F::Bytes) {
        std::vector<uint8_t> bytes;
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
        case F::Hex32: lo = INT32_MIN; hi = UINT32_MAX; break;
        default: break;
        }
        if (v < lo || v > hi) {
            why = items[i] + " is out of range " + std::to_string(lo) + ".." + std::to_string(hi);
            return false;
        }
        putLittle(block, f.offset + i * each, static_cast<uint32_t>(v), each);
    }
    return true;
}

}  // namespace

const std::vector<ConfigField>& configFields() {
    static const std::vector<ConfigField> fields = buildFields();
    return fields;
}

size_t fieldByteWidth(const ConfigField& f) {
    switch (f.type) {
    case F::Text:
    case F::Bytes:
    case F::Uint8:
    case F::Int8: return f.count;
    case F::Int16:
    case F::Uint16: return 2u * f.count;
    case F::Int32:
    case F::Hex32: return 4u * f.count;
    }
    return 0;
}

ConfigBlock configBlockFromBytes(const std::vector<uint8_t>& bytes) {
    ConfigBlock block{};
    std::memcpy(block.data(), bytes.data(), std::min(bytes.size(), block.size()));
    return block;
}

int16_t blockInt16(const ConfigBlock& b, size_t at) {
    return at + 2 <= b.size() ? static_cast<int16_t>(b[at] | (b[at + 1] << 8)) : 0;
}
uint16_t blockUint16(const ConfigBlock& b, size_t at) {
    return at + 2 <= b.size() ? static_cast<uint16_t>(b[at] | (b[at + 1] << 8)) : 0;
}
int32_t blockInt32(const ConfigBlock& b, size_t at) {
    if (at + 4 > b.size()) return 0;
    return static_cast<int32_t>(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
                                uint32_t(b[at + 3]) << 24);
}
uint8_t blockByte(const ConfigBlock& b, size_t at) { return at < b.size() ? b[at] : 0; }

std::string blockText(const ConfigBlock& b, size_t at, size_t width) {
    std::string out;
    for (size_t i = 0; i < width && at + i < b.size() && b[at + i]; ++i) out += static_cast<char>(b[at + i]);
    return out;
}

std::string configBlockToText(const ConfigBlock& block) {
    std::string out = "# _CONFIG.ORB, one field a line; numbers little-endian as the engine reads them.\n"
                      "# Texts are quoted UTF-8 (stored as Shift-JIS) or hex: with every byte.\n";
    size_t covered = 0;
    auto reserved = [&](size_t from, size_t to) {
        // Keep reserved bytes that are not zero, in runs of at most 16.
        for (size_t at = from; at < to; at += 16) {
            size_t n = std::min<size_t>(16, to - at);
            bool zero = true;
            for (size_t k = 0; k < n; ++k) zero = zero && block[at + k] == 0;
            if (!zero) out += "reserved_" + std::to_string(at) + " = hex: " + hexBytes(block.data() + at, n) + "\n";
        }
    };
    for (const ConfigField& f : configFields()) {
        if (f.offset > covered) reserved(covered, f.offset);
        std::string value = f.type == F::Text || f.type == F::Bytes ? textFieldValue(block, f) : numberFieldValue(block, f);
        out += std::string(f.name) + " = " + value + "\n";
        covered = f.offset + fieldByteWidth(f);
    }
    reserved(covered, block.size());
    return out;
}

bool configBlockFromText(const std::string& text, ConfigBlock& block, std::string& error) {
    block.fill(0);
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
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
            unsigned long at = std::strtoul(name.c_str() + 9, &end, 10);
            std::vector<uint8_t> bytes;
            if (*end != '\0' || value.rfind("hex:", 0) != 0 || !parseHexBytes(value.substr(4), bytes) ||
                at + bytes.size() > block.size()) {
                error = "line " + std::to_string(number) + ": bad reserved bytes";
                return false;
            }
            std::memcpy(block.data() + at, bytes.data(), bytes.size());
            continue;
        }
        const ConfigField* field = nullptr;
        for (const ConfigField& f : configFields())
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
