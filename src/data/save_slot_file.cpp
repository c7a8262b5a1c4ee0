/*
 * Turns the values of a saved game into the bytes of one slot file and back. The bytes are a
 * fixed-size header of NUL-ended texts with a backlog count, then the raw thumbnail, then the bank
 * blocks, whose offsets count from the end of the thumbnail. The thumbnail's length is not looked
 * up in the file: the decoding caller supplies it, and the total size must match before decoding
 * starts. Whole-file reads and writes wrap the in-memory codec, while the caption and thumbnail
 * readers take just their own bytes and skip that size check.
 */
#include "data/save_slot_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "data/file_closer.h"
#include "kit/byte_order.h"
#include "kit/files.h"

namespace data {

using kit::readI32;
using kit::readU16;
using kit::writeU16;
using kit::writeU32;

// Only the year is unpadded: 2024, 3, 7, 9, 5, 2 gives "2024/03/07 09:05:02" and a line break. The
// break stays when the title is dropped, so the caption still has its first line ended.
std::string slotCaption(const SaveTime& t, const std::string& title) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%d/%02d/%02d %02d:%02d:%02d\n", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return std::string(stamp) + (title == "0" ? std::string() : title);
}

std::string slotFileName(int slot) {
    if (slot < 1 || slot > kSlotCount) return {};
    // The fixed parts and the NUL take 9 of the 16 bytes, which leaves room for seven digits; slot
    // 7 gives "save07.sav".
    char name[16];
    std::snprintf(name, sizeof name, "save%02d.sav", slot);
    return name;
}

const char* slotReadText(SlotRead result) {
    switch (result) {
    case SlotRead::Read: return "read";
    case SlotRead::Missing: return "no such file";
    case SlotRead::WrongSize: return "the file has the wrong size";
    case SlotRead::BadHeader: return "the text header is damaged";
    }
    // Reached only by a value that is none of the enumerators, such as one made by a cast.
    return "?";
}

namespace {

// ---- header writing ----

// Appends a text up to its first NUL, then the NUL.
void putText(std::vector<uint8_t>& buffer, const std::string& text) {
    // Bytes behind an embedded NUL must not be written: the reader would take them for the next
    // text, and all later texts would shift by one place.
    size_t length = std::strlen(text.c_str());
    buffer.insert(buffer.end(), text.begin(), text.begin() + std::ptrdiff_t(length));
    buffer.push_back(0);
}

// Names a text for error messages: an item with one text gives its bare name, the third text of a
// longer item gives the name and "[2]".
std::string itemName(const SlotHeaderItem& item, int index) {
    return item.count == 1 ? item.name : std::string(item.name) + "[" + std::to_string(index) + "]";
}

// ---- header reading ----

struct TextReader {
    // Borrowed, and must stay readable for kSlotHeaderSize bytes while the reader is in use.
    const uint8_t* block;
    // Offset of the next unread text. It moves only after a successful read.
    size_t at = kSlotFirstTextOffset;

    // The next NUL-ended text; false when its NUL is not inside the block.
    bool next(std::string& text) {
        // A text whose NUL is the block's last byte leaves at equal to kSlotHeaderSize, so the
        // next read stops here.
        if (at >= kSlotHeaderSize) return false;
        const void* nul = std::memchr(block + at, 0, kSlotHeaderSize - at);
        if (!nul) return false;
        size_t end = size_t(static_cast<const uint8_t*>(nul) - block);
        text.assign(reinterpret_cast<const char*>(block + at), end - at);
        // Steps over the NUL, so even an empty text uses one byte. A two-byte text at offset 2 has
        // its NUL at 4, and the next text starts at 5.
        at = end + 1;
        return true;
    }
};

void setWhy(std::string* why, const std::string& text) {
    if (why) *why = text;
}

// The first test must come first: it keeps the sum of thumbnail and fixed bytes from wrapping
// round to a small number that a short file could match.
bool sizeFits(size_t size, size_t thumbnailBytes) {
    return thumbnailBytes <= SIZE_MAX - kSlotFixedBytes && size == slotFileSize(thumbnailBytes);
}

// Repeats the overflow guard of sizeFits, because that guard may be the very reason for the
// refusal; the message then says "more" instead of a wrapped number.
SlotRead wrongSize(size_t size, size_t thumbnailBytes, std::string* why) {
    std::string expected = thumbnailBytes <= SIZE_MAX - kSlotFixedBytes
                               ? std::to_string(slotFileSize(thumbnailBytes))
                               : std::string("more");
    setWhy(why, std::to_string(size) + " bytes where a slot file with a " + std::to_string(thumbnailBytes) +
                    "-byte thumbnail has " + expected);
    return SlotRead::WrongSize;
}

// Continues where decodeSlotHeader left the reader, so the header texts must be read first. It is
// all or nothing: one broken entry empties the backlog, while the header texts already read stay
// in out.
SlotRead readBacklog(TextReader& reader, int count, SlotHeader& out, std::string* why) {
    // The count comes from the file: room is made only for the entries that
    // the rest of the block can hold (four NULs at least each).
    out.backlog.clear();
    // With 40 bytes left and a stored count of 30000, room is made for 10 entries.
    out.backlog.reserve(std::min(size_t(count), (kSlotHeaderSize - reader.at) / kBacklogEntryTexts));
    for (int entry = 0; entry < count; ++entry) {
        bool ok = true;
        BacklogPage& page = out.backlog.emplace_back();
        // The visit cannot be broken off, so ok turns the remaining calls into no-ops after the
        // first failure.
        forEachBacklogText(page, [&](std::string& text) { ok = ok && reader.next(text); });
        if (!ok) {
            setWhy(why, "backlog entry " + std::to_string(entry) + " of " + std::to_string(count) +
                            " runs past the header");
            out.backlog.clear();
            return SlotRead::BadHeader;
        }
    }
    return SlotRead::Read;
}

// ---- banks ----

void encodeBanks(const SlotBanks& banks, uint8_t* out) {
    // out is the first byte behind the thumbnail. The caller must have zeroed it, since the F
    // block below only sets bits and never clears them.
    uint8_t* p = out + slotBlockLayout(SlotBlock::V).offsetAfterThumbnail;
    for (size_t i = 0; i < kSavedVCount; ++i) writeU16(p + 2 * i, uint16_t(banks.V[i]));
    std::memcpy(out + slotBlockLayout(SlotBlock::B).offsetAfterThumbnail, banks.B.data(), kSavedBCount);
    p = out + slotBlockLayout(SlotBlock::F).offsetAfterThumbnail;
    // Flags are packed lowest bit first: flag 10 is bit 2 of byte 1, which adds 4 to that byte.
    for (size_t k = 0; k < kSavedFCount; ++k)
        if (banks.F[k]) p[k / 8] = uint8_t(p[k / 8] | (1u << (k % 8)));
    p = out + slotBlockLayout(SlotBlock::D).offsetAfterThumbnail;
    for (size_t i = 0; i < kSavedDCount; ++i) writeU32(p + 4 * i, uint32_t(banks.D[i]));
    p = out + slotBlockLayout(SlotBlock::R).offsetAfterThumbnail;
    for (size_t i = 0; i < kSavedRCount; ++i) writeU32(p + 4 * i, uint32_t(banks.R[i]));
    p = out + slotBlockLayout(SlotBlock::L).offsetAfterThumbnail;
    for (size_t i = 0; i < kSavedLCount; ++i) writeU16(p + 2 * i, uint16_t(banks.L[i]));
    // The first S values are stored twice, here behind the L values and again in the S block, both
    // from the same array.
    p += kSavedLCount * 2;
    for (size_t i = 0; i < kLBlockSCopyCount; ++i) writeU32(p + 4 * i, uint32_t(banks.S[i]));
    p = out + slotBlockLayout(SlotBlock::S).offsetAfterThumbnail;
    for (size_t i = 0; i < kSavedSCount; ++i) writeU32(p + 4 * i, uint32_t(banks.S[i]));
}

// Mirror of encodeBanks. It does no bounds checks of its own and relies on the exact size test
// made in decodeSlotFile.
void decodeBanks(const uint8_t* in, SlotBanks& banks) {
    const uint8_t* p = in + slotBlockLayout(SlotBlock::V).offsetAfterThumbnail;
    for (size_t i = 0; i < kSavedVCount; ++i) banks.V[i] = int16_t(readU16(p + 2 * i));
    std::memcpy(banks.B.data(), in + slotBlockLayout(SlotBlock::B).offsetAfterThumbnail, kSavedBCount);
    p = in + slotBlockLayout(SlotBlock::F).offsetAfterThumbnail;
    // Gives exactly 0 or 1, so a flag saved as 7 comes back as 1.
    for (size_t k = 0; k < kSavedFCount; ++k) banks.F[k] = uint8_t((p[k / 8] >> (k % 8)) & 1);
    p = in + slotBlockLayout(SlotBlock::D).offsetAfterThumbnail;
    for (size_t i = 0; i < kSavedDCount; ++i) banks.D[i] = readI32(p + 4 * i);
    p = in + slotBlockLayout(SlotBlock::R).offsetAfterThumbnail;
    for (size_t i = 0; i < kSavedRCount; ++i) banks.R[i] = readI32(p + 4 * i);
    p = in + slotBlockLayout(SlotBlock::L).offsetAfterThumbnail;
    for (size_t i = 0; i < kSavedLCount; ++i) banks.L[i] = int16_t(readU16(p + 2 * i));
    // The copy of S0..S499 behind the L values lands first; the S block read last wins.
    p += kSavedLCount * 2;
    for (size_t i = 0; i < kLBlockSCopyCount; ++i) banks.S[i] = readI32(p + 4 * i);
    p = in + slotBlockLayout(SlotBlock::S).offsetAfterThumbnail;
    for (size_t i = 0; i < kSavedSCount; ++i) banks.S[i] = readI32(p + 4 * i);
}

}  // namespace

// The texts are gathered in a growing buffer, so an overflow is measured before out is touched. On
// false, out and storedBacklog are unchanged.
bool encodeSlotHeader(const SlotHeader& header, std::array<uint8_t, kSlotHeaderSize>& out, int* storedBacklog,
                      std::string* why) {
    // The leading zeros make buffer positions equal to block offsets and hold the place of the
    // backlog count.
    std::vector<uint8_t> buffer(kSlotFirstTextOffset, 0);
    buffer.reserve(kSlotHeaderSize + 1024);
    forEachHeaderText(header, [&](const SlotHeaderItem&, int, const std::string& text) { putText(buffer, text); });
    // Exactly full is still accepted; the backlog is then stored as empty.
    if (buffer.size() > kSlotHeaderSize) {
        setWhy(why, "the scene's texts take " + std::to_string(buffer.size()) + " bytes, more than the " +
                        std::to_string(kSlotHeaderSize) + "-byte header");
        return false;
    }
    // An entry that reaches the end of the block is not counted and ends the
    // list; its bytes up to the end stay, as the engine has always written them.
    int count = 0;
    for (const BacklogPage& page : header.backlog) {
        if (buffer.size() >= kSlotHeaderSize) break;
        forEachBacklogText(page, [&](const std::string& text) { putText(buffer, text); });
        // Ending exactly at the block's end also counts as reaching it, so such an entry is not
        // counted and the decoder will not read it.
        if (buffer.size() >= kSlotHeaderSize) break;
        ++count;
    }
    out.fill(0);
    std::memcpy(out.data(), buffer.data(), std::min(buffer.size(), kSlotHeaderSize));
    // Must follow the copy, which would otherwise put the placeholder zeros over the count.
    writeU16(out.data() + kSlotBacklogCountOffset, uint16_t(count));
    if (storedBacklog) *storedBacklog = count;
    return true;
}

// block must hold kSlotHeaderSize bytes. out is reset first, so after a failure it holds the texts
// read before the bad one and defaults for the rest.
SlotRead decodeSlotHeader(const uint8_t* block, SlotHeader& out, std::string* why) {
    out = SlotHeader{};
    TextReader reader{block};
    bool ok = true;
    forEachHeaderText(out, [&](const SlotHeaderItem& item, int index, std::string& text) {
        // Later visits return at once, so the first failing item keeps its message in why.
        if (!ok) return;
        ok = reader.next(text);
        if (!ok) setWhy(why, itemName(item, index) + ": no NUL inside the header");
    });
    if (!ok) return SlotRead::BadHeader;
    // Read as signed: a stored 0xFFFF becomes -1 and is refused instead of being taken for 65535
    // entries.
    int count = int16_t(readU16(block + kSlotBacklogCountOffset));
    if (count < 0) {
        setWhy(why, "negative backlog count " + std::to_string(count));
        return SlotRead::BadHeader;
    }
    return readBacklog(reader, count, out, why);
}

bool encodeSlotFile(const SlotFile& slot, std::vector<uint8_t>& out, int* storedBacklog, std::string* why) {
    auto header = std::make_unique<std::array<uint8_t, kSlotHeaderSize>>();
    if (!encodeSlotHeader(slot.header, *header, storedBacklog, why)) return false;
    size_t thumbnailBytes = slot.thumbnail.size();
    // Sizes and zeroes the whole file image, which encodeBanks depends on.
    out.assign(slotFileSize(thumbnailBytes), 0);
    std::memcpy(out.data(), header->data(), kSlotHeaderSize);
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (thumbnailBytes) std::memcpy(out.data() + kSlotThumbnailOffset, slot.thumbnail.data(), thumbnailBytes);
    encodeBanks(slot.banks, out.data() + kSlotHeaderSize + thumbnailBytes);
    return true;
}

// out is usable only after Read. A wrong size leaves it untouched, but a bad header has already
// replaced out.header while the thumbnail and banks keep their old values.
SlotRead decodeSlotFile(const uint8_t* bytes, size_t size, size_t thumbnailBytes, SlotFile& out, std::string* why) {
    if (!sizeFits(size, thumbnailBytes)) return wrongSize(size, thumbnailBytes, why);
    SlotRead header = decodeSlotHeader(bytes, out.header, why);
    if (header != SlotRead::Read) return header;
    out.thumbnail.assign(bytes + kSlotThumbnailOffset, bytes + kSlotThumbnailOffset + thumbnailBytes);
    decodeBanks(bytes + kSlotHeaderSize + thumbnailBytes, out.banks);
    return SlotRead::Read;
}

std::string captionFromSlotStart(const uint8_t* bytes, size_t size) {
    // Also keeps the subtraction below from wrapping when size is smaller than the offset.
    if (size <= kSlotFirstTextOffset) return {};
    size_t limit = std::min(size - kSlotFirstTextOffset, kCaptionMaxBytes);
    const uint8_t* text = bytes + kSlotFirstTextOffset;
    const void* nul = std::memchr(text, 0, limit);
    size_t length = nul ? size_t(static_cast<const uint8_t*>(nul) - text) : limit;
    return std::string(reinterpret_cast<const char*>(text), length);
}

// ---- files ----

namespace {

// The size of an open file, or -1.
long fileSize(std::FILE* file) {
    // Measures by seeking to the end, then returns to the start so that the caller's read begins
    // at byte 0. A failed ftell passes its -1 on.
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    long size = std::ftell(file);
    if (std::fseek(file, 0, SEEK_SET) != 0) return -1;
    return size;
}

}  // namespace

SlotRead readSlotFile(const std::string& path, size_t thumbnailBytes, SlotFile& out, std::string* why) {
    FileCloser file{kit::openRegularFile(path)};
    if (!file.file) {
        setWhy(why, "cannot open the file");
        return SlotRead::Missing;
    }
    // The size decides before anything is read: a file of the wrong size is
    // never taken in, however large it is.
    long size = fileSize(file.file);
    // The sign is tested before the cast, which would turn -1 into a huge size. A file that cannot
    // be measured is reported as 0 bytes.
    if (size < 0 || !sizeFits(size_t(size), thumbnailBytes))
        return wrongSize(size < 0 ? 0 : size_t(size), thumbnailBytes, why);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // A short read shares the WrongSize result; only the text in why tells the two apart.
    if (std::fread(bytes.data(), 1, bytes.size(), file.file) != bytes.size()) {
        setWhy(why, "the file could not be read whole");
        return SlotRead::WrongSize;
    }
    return decodeSlotFile(bytes.data(), bytes.size(), thumbnailBytes, out, why);
}

// Encoding finishes in memory before the path is touched, so texts that do not fit leave the old
// file alone. storedBacklog may be set even when the write then fails.
bool writeSlotFile(const std::string& path, const SlotFile& slot, int* storedBacklog, std::string* why) {
    std::vector<uint8_t> bytes;
    if (!encodeSlotFile(slot, bytes, storedBacklog, why)) return false;
    if (kit::writeFileAtomically(path, bytes)) return true;
    setWhy(why, "cannot write the file");
    return false;
}

bool readSlotCaption(const std::string& path, std::string& caption) {
    FileCloser file{kit::openRegularFile(path)};
    if (!file.file) return false;
    uint8_t start[kCaptionProbeBytes];
    size_t got = std::fread(start, 1, sizeof start, file.file);
    // Passing got keeps the unread rest of start out of the search. A file too short for a caption
    // gives an empty one, and the function still returns true.
    caption = captionFromSlotStart(start, got);
    return true;
}

bool readSlotThumbnail(const std::string& path, size_t thumbnailBytes, std::vector<uint8_t>& pixels) {
    FileCloser file{kit::openRegularFile(path)};
    if (!file.file || std::fseek(file.file, long(kSlotThumbnailOffset), SEEK_SET) != 0) return false;
    // After a short read, pixels is left at full size with whatever bytes arrived, so it must not
    // be used on false.
    pixels.assign(thumbnailBytes, 0);
    if (std::fread(pixels.data(), 1, thumbnailBytes, file.file) != thumbnailBytes) return false;
    // The fourth byte is not alpha in the file: the thumbnail is always opaque.
    for (size_t i = 3; i < thumbnailBytes; i += 4) pixels[i] = 255;
    return true;
}

}  // namespace data
