// Byte layouts of the save files, shared by the engine's save and load and by
// `orbe-tool save dump`. Little-endian throughout; texts are CP932 bytes, each
// ended by one NUL.
//
// Slot file "saveNN.sav" (P = thumbWidth x thumbHeight x 4):
//
//   0            32768  text header: int16 backlog count, then NUL-ended texts
//   32768        P      thumbnail, rows top to bottom, blue green red and a fourth byte
//   32768 + P    ...    the bank blocks of kSlotBlocks, in that order
//
// System-data file "save00.sav": the fields of kSystemDataFields, 78629 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace data {

// Slots and folders.
constexpr int kSlotCount = 200;   // the slot tables hold 200 entries; no slot past 200 is ever looked at
inline constexpr const char kSaveFolderName[] = "save";
inline constexpr const char kSystemDataFileName[] = "save00.sav";

// Bank sizes as the files store them, in elements. The banks never change
// size: old saves would stop loading.
constexpr size_t kSavedVCount = 10000;   // V: int16
constexpr size_t kSavedBCount = 30000;   // B: bytes
constexpr size_t kSavedFCount = 10000;   // F: bits
constexpr size_t kSavedDCount = 1000;    // D: int32
constexpr size_t kSavedRCount = 1000;    // R: int32
constexpr size_t kSavedLCount = 1000;    // L: int16, 10 rows of 100
constexpr size_t kSavedSCount = 1000;    // S: int32
constexpr size_t kSavedECount = 1000;    // E: bits, system data only
constexpr size_t kSavedGCount = 100;     // G: int32, system data only
constexpr size_t kSharedBFirst = 20000;  // B20000 onward is shared by every save
constexpr size_t kSharedBCount = kSavedBCount - kSharedBFirst;
constexpr size_t kLBlockSCopyCount = 500;   // the L block carries S0..S499 after the L values

// ---- Slot file ----

constexpr size_t kSlotHeaderSize = 32768;
constexpr size_t kSlotThumbnailOffset = kSlotHeaderSize;
constexpr size_t kSlotBacklogCountOffset = 0;   // int16
constexpr size_t kSlotFirstTextOffset = 2;
constexpr size_t kSlotFixedBytes = 100018;      // everything but the thumbnail

enum class SlotBlock { V, B, F, D, R, L, S };

struct SlotBlockLayout {
    SlotBlock block;
    char letter;
    size_t offsetAfterThumbnail;   // add kSlotHeaderSize + P for the file offset
    size_t size;                   // bytes
};

// The bank blocks in file order. The L block is the 1000 L values followed by
// the first 2000 bytes of the S bank; the S block repeats them and wins on reading.
constexpr std::array<SlotBlockLayout, 7> kSlotBlocks{{
    {SlotBlock::V, 'V', 0, kSavedVCount * 2},
    {SlotBlock::B, 'B', 20000, kSavedBCount},
    {SlotBlock::F, 'F', 50000, kSavedFCount / 8},
    {SlotBlock::D, 'D', 51250, kSavedDCount * 4},
    {SlotBlock::R, 'R', 55250, kSavedRCount * 4},
    {SlotBlock::L, 'L', 59250, kSavedLCount * 2 + kLBlockSCopyCount * 4},
    {SlotBlock::S, 'S', 63250, kSavedSCount * 4},
}};

constexpr bool slotBlocksChain() {
    size_t at = 0;
    for (const SlotBlockLayout& b : kSlotBlocks) {
        if (b.offsetAfterThumbnail != at) return false;
        at += b.size;
    }
    return kSlotHeaderSize + at == kSlotFixedBytes;
}
static_assert(slotBlocksChain(), "the slot blocks must follow each other up to the fixed size");

constexpr const SlotBlockLayout& slotBlockLayout(SlotBlock block) { return kSlotBlocks[size_t(block)]; }
constexpr size_t slotBlockOffset(SlotBlock block, size_t thumbnailBytes) {
    return kSlotHeaderSize + thumbnailBytes + slotBlockLayout(block).offsetAfterThumbnail;
}

// The installation file stores the thumbnail sides as int16: a size outside
// 0..32767 is not one any game can have.
constexpr int kMaxThumbnailSide = 32767;
constexpr bool validThumbnailSize(int width, int height) {
    return width >= 0 && height >= 0 && width <= kMaxThumbnailSide && height <= kMaxThumbnailSide;
}
constexpr size_t slotThumbnailBytes(int width, int height) { return size_t(width) * size_t(height) * 4; }
constexpr size_t slotFileSize(size_t thumbnailBytes) { return thumbnailBytes + kSlotFixedBytes; }

// Items of the text header, in file order (the texts that SlotHeader names).
struct SlotHeaderItem {
    const char* name;
    int count;   // texts in the item
};
constexpr int kCallStackEntries = 10;   // the interpreter's call stack depth
constexpr int kSavedSprites = 40;       // sprite slots 0..39
constexpr int kSavedObjects = 32;       // object slots 0..31
constexpr int kSavedMangaSymbols = 5;   // manga-symbol slots 0..4
constexpr int kReservedHeaderTexts = 5;
constexpr int kSkippedHeaderTexts = 5;
constexpr int kBacklogEntryTexts = 4;

constexpr std::array<SlotHeaderItem, 23> kSlotHeaderItems{{
    {"caption", 1},
    {"script", 1},
    {"callStack", kCallStackEntries},
    {"background", 1},
    {"overlay", 1},
    {"maskFade", 1},
    {"sprite", kSavedSprites},
    {"nameBox", 1},
    {"lastVoice", 1},
    {"thumbnailPicture", 1},
    {"pageText", 1},
    {"reservedText", kReservedHeaderTexts},
    {"title", 1},
    {"loopSound", 1},
    {"object", kSavedObjects},
    {"face", 1},
    {"windowStyle", 1},
    {"speaker", 1},
    {"voiceTags", 1},
    {"backgroundAnimation", 1},
    {"currentVoice", 1},
    {"mangaSymbol", kSavedMangaSymbols},
    {"skippedText", kSkippedHeaderTexts},
}};

constexpr int slotHeaderTextCount() {
    int n = 0;
    for (const SlotHeaderItem& item : kSlotHeaderItems) n += item.count;
    return n;
}

// What "Read slot caption" looks at: the first bytes of the file, and a
// caption cut at this many bytes when no NUL comes earlier.
constexpr size_t kCaptionProbeBytes = 256;
constexpr size_t kCaptionMaxBytes = 254;

// ---- System-data file ----

constexpr size_t kReadMarkBytes = 65536;    // 524288 read-text marks
constexpr size_t kSeenMarkBytes = 2048;     // 16384 seen marks
constexpr size_t kReservedFlagBytes = 512;  // 4096 flags nothing in the engine sets

enum class SystemDataField { ReservedWord, ReadMarks, SeenMarks, ReservedFlags, E, G, Checksum, SharedB };

struct SystemDataFieldLayout {
    SystemDataField field;
    const char* name;
    size_t offset;
    size_t size;   // bytes
};

constexpr std::array<SystemDataFieldLayout, 8> kSystemDataFields{{
    {SystemDataField::ReservedWord, "reservedWord", 0, 4},
    {SystemDataField::ReadMarks, "readMarks", 4, kReadMarkBytes},
    {SystemDataField::SeenMarks, "seenMarks", 65540, kSeenMarkBytes},
    {SystemDataField::ReservedFlags, "reservedFlags", 67588, kReservedFlagBytes},
    {SystemDataField::E, "E", 68100, kSavedECount / 8},
    {SystemDataField::G, "G", 68225, kSavedGCount * 4},
    {SystemDataField::Checksum, "checksum", 68625, 4},   // over bytes 0..68624
    {SystemDataField::SharedB, "B", 68629, kSharedBCount},   // not covered by the checksum
}};

constexpr size_t kSystemDataSize = 78629;

constexpr bool systemDataFieldsChain() {
    size_t at = 0;
    for (const SystemDataFieldLayout& f : kSystemDataFields) {
        if (f.offset != at) return false;
        at += f.size;
    }
    return at == kSystemDataSize;
}
static_assert(systemDataFieldsChain(), "the system-data fields must follow each other up to the file size");

constexpr const SystemDataFieldLayout& systemDataField(SystemDataField field) {
    return kSystemDataFields[size_t(field)];
}
constexpr size_t kSystemDataChecksumOffset = systemDataField(SystemDataField::Checksum).offset;
constexpr size_t kSystemDataChecksummedBytes = kSystemDataChecksumOffset;

}  // namespace data
