// save dump: a slot file or the system-data file in readable form, for authors
// and for bug reports. Only what is set is printed: texts that are not empty,
// variables that are not zero, marks as ranges.
// Declared in tool_commands.h with the other subcommands.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/config_block.h"
#include "data/save_slot_file.h"
#include "data/system_data_file.h"
#include "kit/files.h"
#include "kit/image.h"
#include "kit/png_io.h"
#include "kit/text_encoding.h"
#include "script/s_bank.h"
#include "tool_commands.h"

namespace tool {

namespace {

// The same text goes to standard output when help is asked for and to standard error, through
// usage(), when the arguments are wrong.
const char kUsage[] = "usage: orbe-tool save dump FILE [--thumb-size WxH] [--thumbnail OUT.png]\n"
                      "  FILE is a slot file (saveNN.sav) or the system-data file (save00.sav);\n"
                      "  --thumb-size checks a slot file against the game's thumbnail size\n"
                      "  --thumbnail writes the slot's thumbnail as PNG; its size is --thumb-size or\n"
                      "  the game's (_CONFIG.ORB in the folder above the save folder, or beside the file)\n";

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// "160x120" -> 160, 120.
bool parseThumbSize(const std::string& text, int& width, int& height) {
    size_t x = text.find_first_of("xX");
    // Digits are needed on both sides of the x, so "x120" and "160x" are refused here, before
    // anything is converted.
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    char* end = nullptr;
    // Base 10 matters: "0x10" is read as 0 wide and 10 high, not as a hexadecimal number.
    long w = std::strtol(text.c_str(), &end, 10);
    // The first number must end exactly at the x, which refuses text such as "16a0x120".
    if (end != text.c_str() + x) return false;
    long h = std::strtol(text.c_str() + x + 1, &end, 10);
    // The second number must reach the end of the text. Signs are looked for by hand because
    // strtol accepts them.
    if (*end != '\0' || text[0] == '-' || text[x + 1] == '-' || text[x + 1] == '+') return false;
    // The clamp comes before the conversion to int, where a huge number could wrap to a small one:
    // 4294967456 would turn into 160. It relies on validThumbnailSize refusing 99999. width and
    // height are set only after this test, so a refused text leaves them as they were.
    if (!data::validThumbnailSize(int(std::min(w, 99999L)), int(std::min(h, 99999L)))) return false;
    width = int(w);
    height = int(h);
    return true;
}

// Gives for example "hex: 83 41". The loop variable is unsigned so that 0x83 prints as two digits;
// a negative char would be widened to FFFFFF83, which does not fit the buffer of a space, two
// digits and the closing NUL.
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
    // Bytes are taken as unsigned so that the parts of a multi-byte UTF-8 character, all 0x80 or
    // above, fail the control-character test and are copied unchanged. With a signed char they
    // would be negative and come out as escapes.
    for (unsigned char c : utf8) {
        if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '"' || c == '\\') out += std::string("\\") + char(c);
        else if (c < 0x20 || c == 0x7F) {
            // Control characters without a short form of their own land here: a carriage return
            // prints as \x0D.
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

// Prints one line for each value that is not zero, such as "V12 = 5". first is added to the index
// so that an array holding only the later part of a bank still shows the bank's own numbers: with
// first 100, element 3 prints as number 103. The cast to int lets one format serve banks of
// different element types.
template <class Array>
void printNonZero(char letter, size_t first, const Array& values) {
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] != 0) std::printf("%c%zu = %d\n", letter, first + i, int(values[i]));
}

// The S variables that hold a colour (0xRRGGBB in the low bytes); the colour
// filter keeps its mode in the top byte.
constexpr int kColourVariables[] = {script::kColourFilter,      script::kTextColour,         script::kReadTextColour,
                                    script::kChoiceColour,      script::kChoiceHoverColour,  script::kBacklogTextColour,
                                    script::kLoadSlotTextColour, script::kSaveSlotTextColour};

bool isColourVariable(size_t index) {
    for (int colour : kColourVariables)
        if (size_t(colour) == index) return true;
    return false;
}

// The S bank; colours also as #RRGGBB beside the number.
template <class Array>
void printSBank(const Array& S) {
    for (size_t i = 0; i < S.size(); ++i) {
        // Zero is left out before the colour test, so a colour variable set to plain black does
        // not show.
        if (S[i] == 0) continue;
        if (!isColourVariable(i)) {
            std::printf("S%zu = %d\n", i, int(S[i]));
            continue;
        }
        // The value is made unsigned so that the shift and the mask also work on a negative
        // number. A colour filter of 50298880 is 0x02FF8000 and prints as "50298880 (#FF8000, mode
        // 2)".
        uint32_t v = uint32_t(S[i]);
        std::printf("S%zu = %d (#%06X", i, int(S[i]), v & 0xFFFFFF);
        if (i == size_t(script::kColourFilter)) std::printf(", mode %u", (v >> 24) & 7);
        std::printf(")\n");
    }
}

// Set bits as "0-15, 200, 300-301" and how many there are.
std::string bitRanges(const uint8_t* bytes, size_t byteCount) {
    // Bit k is bit k % 8 of byte k / 8, counted from the lowest bit. The bytes 07 80 hold bits 0,
    // 1, 2 and 15 and give "0-2, 15 (4 set)". No set bit, or no bytes at all, gives "none".
    std::string out;
    size_t count = 0;
    size_t bits = byteCount * 8;
    for (size_t k = 0; k < bits;) {
        if (!((bytes[k / 8] >> (k % 8)) & 1)) {
            ++k;
            continue;
        }
        // After the inner loop k stands one past the run, so the run has k - start bits and its
        // last one is k - 1. A run may cross byte borders. A run of one bit is printed without a
        // dash.
        size_t start = k;
        while (k < bits && ((bytes[k / 8] >> (k % 8)) & 1)) ++k;
        count += k - start;
        if (!out.empty()) out += ", ";
        out += std::to_string(start);
        if (k - 1 > start) out += "-" + std::to_string(k - 1);
    }
    return out.empty() ? std::string("none") : out + " (" + std::to_string(count) + " set)";
}

// A negative thumbWidth means that the thumbnail's size is unknown; then only its byte count is
// printed.
void dumpSlot(const data::SlotFile& slot, size_t fileSize, int thumbWidth, int thumbHeight) {
    std::printf("kind = slot file (%zu bytes)\n", fileSize);
    if (thumbWidth >= 0)
        std::printf("thumbnail = %d x %d (%zu bytes)\n", thumbWidth, thumbHeight, slot.thumbnail.size());
    else
        std::printf("thumbnail = %zu bytes\n", slot.thumbnail.size());
    // The engine fills the skipped texts with copies of the page text, which
    // readers skip: copies are counted, not printed again.
    int pageCopies = 0;
    const std::string& pageText = slot.header.pageText;
    // The callback gets each header text with its item and its index. The index is shown only for
    // items that occur more than once, so a single text prints as "name" and a repeated one as
    // "name[2]".
    data::forEachHeaderText(slot.header, [&](const data::SlotHeaderItem& item, int index, const std::string& text) {
        std::string name = item.name;
        // These two are printed even when empty, so a dump always shows them.
        bool always = name == "caption" || name == "script";
        // An empty skipped text is not counted as a copy even when the page text is empty too; the
        // next test drops it. A skipped text that differs from the page text is printed like any
        // other.
        if (name == "skippedText" && text == pageText && !text.empty()) {
            ++pageCopies;
            return;
        }
        if (text.empty() && !always) return;
        printText(item.count == 1 ? name : name + "[" + std::to_string(index) + "]", text);
    });
    if (pageCopies > 0)
        std::printf("skippedText = %d copies of pageText (readers skip them)\n", pageCopies);
    std::printf("backlogEntries = %zu (newest first)\n", slot.header.backlog.size());
    for (size_t i = 0; i < slot.header.backlog.size(); ++i) {
        // Unlike most header texts, the four texts of a backlog page are printed even when empty,
        // so every page takes four lines. Index 0 is the newest page.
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
    printSBank(b.S);
    // The flat index is shown as a group of 100 and a place in it, without padding: index 205
    // prints as L2.5 and index 250 as L2.50.
    for (size_t i = 0; i < b.L.size(); ++i)
        if (b.L[i] != 0) std::printf("L%zu.%zu = %d\n", i / 100, i % 100, int(b.L[i]));
}

// Prints the data whether or not the checksums agree; dump turns a mismatch into the exit status
// afterwards.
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

// The thumbnail size of the game a save file belongs to: _CONFIG.ORB in the
// folder above the save folder, or beside the file.
bool gameThumbnailSize(const std::string& savePath, int& width, int& height) {
    // For "game/save/save01.sav" the folders tried are "game" and then "game/save". For a bare
    // file name both are empty and stand for the current folder.
    std::filesystem::path folder = std::filesystem::path(savePath).parent_path();
    for (const std::filesystem::path& dir : {folder.parent_path(), folder}) {
        std::vector<uint8_t> bytes;
        std::string config = (dir.empty() ? std::filesystem::path("_CONFIG.ORB") : dir / "_CONFIG.ORB").string();
        // A file that is missing or has another size than a configuration block does not end the
        // search; the next folder is tried.
        if (!kit::readWholeFile(config, bytes) || bytes.size() != data::kConfigBlockSize) continue;
        data::ConfigBlock block = data::configBlockFromBytes(bytes);
        width = data::fieldValue(block, data::ConfigFieldId::ThumbWidth);
        height = data::fieldValue(block, data::ConfigFieldId::ThumbHeight);
        // The first block of the right size decides. If its thumbnail size is not valid the search
        // ends with false, and width and height have already been overwritten, so the caller must
        // not use them then.
        return data::validThumbnailSize(width, height);
    }
    return false;
}

bool writeThumbnail(const data::SlotFile& slot, int width, int height, const std::string& out) {
    kit::Image image = kit::makeImage(width, height, false);
    const std::vector<uint8_t>& b = slot.thumbnail;
    // Each pixel takes four stored bytes, and the first three are handed over in reverse order.
    // The loop ends with the shorter of image and data, so a short thumbnail is not read past its
    // end and the remaining pixels keep what makeImage gave them.
    for (size_t i = 0; i < image.pixels.size() && i * 4 + 3 < b.size(); ++i)
        image.pixels[i] = kit::bgra(b[i * 4 + 2], b[i * 4 + 1], b[i * 4]);   // the fourth byte is not read
    if (kit::writePngFile(image, out)) return true;
    std::fprintf(stderr, "orbe-tool: %s: cannot write the thumbnail\n", out.c_str());
    return false;
}

int dump(const std::string& path, int thumbWidth, int thumbHeight, const std::string& thumbnailOut) {
    std::vector<uint8_t> bytes;
    if (!kit::readWholeFile(path, bytes)) {
        std::fprintf(stderr, "orbe-tool: %s: cannot read the file\n", path.c_str());
        return 1;
    }
    // The length alone tells the two kinds apart: exactly kSystemDataSize bytes is system data,
    // and anything else is tried as a slot file.
    if (bytes.size() == data::kSystemDataSize) {
        data::SystemData d;
        data::SystemDataRead result = data::decodeSystemData(bytes.data(), bytes.size(), d);
        uint32_t stored = data::storedSystemDataChecksum(bytes.data());
        uint32_t computed = data::systemDataChecksum(bytes.data());
        // The dump comes before the result is tested, so a file with a wrong checksum can still be
        // looked at; the command then ends with 1.
        dumpSystemData(d, stored, computed);
        if (!thumbnailOut.empty()) {
            std::fprintf(stderr, "orbe-tool: %s: the system-data file holds no thumbnail\n", path.c_str());
            return 1;
        }
        if (result == data::SystemDataRead::Read) return 0;
        std::fprintf(stderr,
                     "orbe-tool: %s: the checksum does not match; the engine clears this data and zeroes the "
                     "settings\n",
                     path.c_str());
        return 1;
    }
    // A size from --thumb-size wins. The game's configuration is asked only when a picture is
    // wanted and no size was given. It fills thumbWidth and thumbHeight, so the slot is then held
    // to that size just as if it had been typed.
    if (!thumbnailOut.empty() && thumbWidth < 0 && !gameThumbnailSize(path, thumbWidth, thumbHeight)) {
        std::fprintf(stderr,
                     "orbe-tool: %s: the thumbnail's size is not known: give --thumb-size WxH (no _CONFIG.ORB "
                     "found above the save folder or beside the file)\n",
                     path.c_str());
        return 1;
    }
    size_t thumbnailBytes = 0;
    if (thumbWidth >= 0) {
        // With a known size the thumbnail has a fixed length: at 4 bytes a pixel, 160x120 takes
        // 76800 bytes. decodeSlotFile gets this number along with the real file size.
        thumbnailBytes = data::slotThumbnailBytes(thumbWidth, thumbHeight);
    } else if (bytes.size() >= data::kSlotFixedBytes) {
        // Without a size, all bytes beyond the fixed part are taken as the thumbnail. The test
        // above keeps this unsigned subtraction from wrapping on a short file.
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
    // When a picture is wanted, the steps above have made sure that the size is known and not
    // negative. The text is already printed, so a failed write changes only the exit status.
    if (!thumbnailOut.empty() && !writeThumbnail(*slot, thumbWidth, thumbHeight, thumbnailOut)) return 1;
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
    // -1 marks a size that was not given. Zero cannot serve for this because it is within the
    // accepted range.
    int thumbWidth = -1, thumbHeight = -1;
    std::string thumbnailOut;
    // Counting starts behind the word "dump". Options and the file may come in any order, and a
    // repeated option replaces the earlier value.
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--thumb-size") {
            if (i + 1 >= args.size() || !parseThumbSize(args[i + 1], thumbWidth, thumbHeight)) {
                std::fprintf(stderr, "orbe-tool: save dump: --thumb-size wants WIDTHxHEIGHT, each 0 to %d\n",
                             data::kMaxThumbnailSide);
                return 2;
            }
            ++i;
        } else if (args[i] == "--thumbnail") {
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "orbe-tool: save dump: --thumbnail wants OUT.png\n");
                return 2;
            }
            thumbnailOut = args[++i];
        } else if (path.empty()) {
            path = args[i];
        } else {
            return usage();
        }
    }
    if (path.empty()) return usage();
    return dump(path, thumbWidth, thumbHeight, thumbnailOut);
}

}  // namespace tool
