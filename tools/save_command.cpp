// save dump: a slot file or the system-data file in readable form, for authors
// and for bug reports. Only what is set is printed: texts that are not empty,
// variables that are not zero, marks as ranges.
// Declared in tool_commands.h with the other subcommands.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data/save_slot_file.h"
#include "data/system_data_file.h"
#include "kit/files.h"
#include "kit/text_encoding.h"
#include "tool_commands.h"

namespace tool {

namespace {

const char kUsage[] = "usage: orbe-tool save dump FILE [--thumb-size WxH]\n"
                      "  FILE is a slot file (saveNN.sav) or the system-data file (save00.sav);\n"
                      "  --thumb-size checks a slot file against the game's thumbnail size\n";

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// "160x120" -> 160, 120.
bool parseThumbSize(const std::string& text, int& width, int& height) {
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    char* end = nullptr;
    long w = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() + x) return false;
    long h = std::strtol(text.c_str() + x + 1, &end, 10);
    if (*end != '\0' || text[0] == '-' || text[x + 1] == '-' || text[x + 1] == '+') return false;
    if (!data::validThumbnailSize(int(std::min(w, 99999L)), int(std::min(h, 99999L)))) return false;
    width = int(w);
    height = int(h);
    return true;
}

std::string hexBytes(const std::string& bytes) {
    std::string out = "hex:";
    char buffer[4];
    for (unsigned char c : bytes) {
        std::snprintf(buffer, sizeof buffer, " %02X", c);
        out += buffer;
    }
    return out;
}

// A text as quoted UTF-8 with C escapes, or its bytes in hex when they are not CP932.
std::string shown(const std::string& bytes) {
    std::string utf8;
    if (!kit::convertText(bytes, kit::Encoding::Cp932, kit::Encoding::Utf8, utf8)) return hexBytes(bytes);
    std::string out = "\"";
    for (unsigned char c : utf8) {
        if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '"' || c == '\\') out += std::string("\\") + char(c);
        else if (c < 0x20 || c == 0x7F) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
            out += buffer;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

void printText(const std::string& name, const std::string& text) {
    std::printf("%s = %s\n", name.c_str(), shown(text).c_str());
}

template <class Array>
void printNonZero(char letter, size_t first, const Array& values) {
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] != 0) std::printf("%c%zu = %d\n", letter, first + i, int(values[i]));
}

// Set bits as "0-15, 200, 300-301" and how many there are.
std::string bitRanges(const uint8_t* bytes, size_t byteCount) {
    std::string out;
    size_t count = 0;
    size_t bits = byteCount * 8;
    for (size_t k = 0; k < bits;) {
        if (!((bytes[k / 8] >> (k % 8)) & 1)) {
            ++k;
            continue;
        }
        size_t start = k;
        while (k < bits && ((bytes[k / 8] >> (k % 8)) & 1)) ++k;
        count += k - start;
        if (!out.empty()) out += ", ";
        out += std::to_string(start);
        if (k - 1 > start) out += "-" + std::to_string(k - 1);
    }
    return out.empty() ? std::string("none") : out + " (" + std::to_string(count) + " set)";
}

void dumpSlot(const data::SlotFile& slot, size_t fileSize, int thumbWidth, int thumbHeight) {
    std::printf("kind = slot file (%zu bytes)\n", fileSize);
    if (thumbWidth >= 0)
        std::printf("thumbnail = %d x %d (%zu bytes)\n", thumbWidth, thumbHeight, slot.thumbnail.size());
    else
        std::printf("thumbnail = %zu bytes\n", slot.thumbnail.size());
    data::forEachHeaderText(slot.header, [](const data::SlotHeaderItem& item, int index, const std::string& text) {
        bool always = std::string(item.name) == "caption" || std::string(item.name) == "script";
        if (text.empty() && !always) return;
        printText(item.count == 1 ? item.name : std::string(item.name) + "[" + std::to_string(index) + "]", text);
    });
    std::printf("backlogEntries = %zu (newest first)\n", slot.header.backlog.size());
    for (size_t i = 0; i < slot.header.backlog.size(); ++i) {
        const data::BacklogPage& page = slot.header.backlog[i];
        std::string prefix = "backlog[" + std::to_string(i) + "].";
        printText(prefix + "speakerAndVoices", page.speakerAndVoices);
        printText(prefix + "background", page.background);
        printText(prefix + "sprites", page.sprites);
        printText(prefix + "pageText", page.pageText);
    }
    const data::SlotBanks& b = slot.banks;
    printNonZero('V', 0, b.V);
    printNonZero('B', 0, b.B);
    printNonZero('F', 0, b.F);
    printNonZero('D', 0, b.D);
    printNonZero('R', 0, b.R);
    printNonZero('S', 0, b.S);
    for (size_t i = 0; i < b.L.size(); ++i)
        if (b.L[i] != 0) std::printf("L%zu.%zu = %d\n", i / 100, i % 100, int(b.L[i]));
}

void dumpSystemData(const data::SystemData& d, uint32_t stored, uint32_t computed) {
    std::printf("kind = system data (%zu bytes)\n", data::kSystemDataSize);
    if (stored == computed)
        std::printf("checksum = 0x%08X (matches)\n", stored);
    else
        std::printf("checksum = 0x%08X (does not match: the bytes give 0x%08X)\n", stored, computed);
    std::printf("reservedWord = %u\n", d.reservedWord);
    std::printf("readMarks = %s\n", bitRanges(d.readMarks.data(), d.readMarks.size()).c_str());
    std::printf("seenMarks = %s\n", bitRanges(d.seenMarks.data(), d.seenMarks.size()).c_str());
    std::printf("reservedFlags = %s\n", bitRanges(d.reservedFlags.data(), d.reservedFlags.size()).c_str());
    printNonZero('E', 0, d.E);
    printNonZero('G', 0, d.G);
    printNonZero('B', data::kSharedBFirst, d.sharedB);
}

int dump(const std::string& path, int thumbWidth, int thumbHeight) {
    std::vector<uint8_t> bytes;
    if (!kit::readWholeFile(path, bytes)) {
        std::fprintf(stderr, "orbe-tool: %s: cannot read the file\n", path.c_str());
        return 1;
    }
    if (bytes.size() == data::kSystemDataSize) {
        data::SystemData d;
        data::SystemDataRead result = data::decodeSystemData(bytes.data(), bytes.size(), d);
        uint32_t stored = data::storedSystemDataChecksum(bytes.data());
        uint32_t computed = data::systemDataChecksum(bytes.data());
        dumpSystemData(d, stored, computed);
        if (result == data::SystemDataRead::Read) return 0;
        std::fprintf(stderr,
                     "orbe-tool: %s: the checksum does not match; the engine clears this data and zeroes the "
                     "settings\n",
                     path.c_str());
        return 1;
    }
    size_t thumbnailBytes = 0;
    if (thumbWidth >= 0) {
        thumbnailBytes = data::slotThumbnailBytes(thumbWidth, thumbHeight);
    } else if (bytes.size() >= data::kSlotFixedBytes) {
        thumbnailBytes = bytes.size() - data::kSlotFixedBytes;
    } else {
        std::fprintf(stderr,
                     "orbe-tool: %s: %zu bytes is neither the system-data file (%zu bytes) nor a slot file (%zu bytes "
                     "and 4 for each thumbnail pixel)\n",
                     path.c_str(), bytes.size(), data::kSystemDataSize, data::kSlotFixedBytes);
        return 1;
    }
    auto slot = std::make_unique<data::SlotFile>();
    std::string why;
    data::SlotRead result = data::decodeSlotFile(bytes.data(), bytes.size(), thumbnailBytes, *slot, &why);
    if (result != data::SlotRead::Read) {
        std::fprintf(stderr, "orbe-tool: %s: %s: %s\n", path.c_str(), data::slotReadText(result), why.c_str());
        return 1;
    }
    dumpSlot(*slot, bytes.size(), thumbWidth, thumbHeight);
    return 0;
}

}  // namespace

int runSaveCommand(const Args& args, const ToolOptions&) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.empty() || args[0] != "dump") return usage();
    std::string path;
    int thumbWidth = -1, thumbHeight = -1;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--thumb-size") {
            if (i + 1 >= args.size() || !parseThumbSize(args[i + 1], thumbWidth, thumbHeight)) {
                std::fprintf(stderr, "orbe-tool: save dump: --thumb-size wants WIDTHxHEIGHT, each 0 to %d\n",
                             data::kMaxThumbnailSide);
                return 2;
            }
            ++i;
        } else if (path.empty()) {
            path = args[i];
        } else {
            return usage();
        }
    }
    if (path.empty()) return usage();
    return dump(path, thumbWidth, thumbHeight);
}

}  // namespace tool
