// Feeds arbitrary bytes to the slot-file reader: as a whole file of any size,
// as a text header (the first 32768 bytes, zero-filled), where the texts and
// the backlog count are what the reader must not trust, and, for inputs longer
// than that, laid into a whole file over the thumbnail and the banks. Whatever
// it accepts must write and read back the same. Run with -max_len=40000 or
// more so that inputs reach the banks.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "data/save_slot_file.h"

namespace {

constexpr size_t kThumbnailBytes = 4 * 4 * 4;   // a 4 x 4 thumbnail

void check(bool condition) {
    if (!condition) __builtin_trap();
}

void roundTrip(const data::SlotFile& slot) {
    static std::vector<uint8_t> again;
    int stored = -1;
    // Texts that came out of a header fit into one again.
    check(data::encodeSlotFile(slot, again, &stored));
    // The last entry may have ended exactly at the end of the block: such an
    // entry is never counted by the writer, so one may be dropped.
    size_t count = slot.header.backlog.size();
    check(stored >= 0 && (size_t(stored) == count || size_t(stored) + 1 == count));
    static auto back = std::make_unique<data::SlotFile>();
    check(data::decodeSlotFile(again.data(), again.size(), slot.thumbnail.size(), *back) == data::SlotRead::Read);
    check(back->banks == slot.banks && back->thumbnail == slot.thumbnail);
    data::SlotHeader expected = slot.header;
    expected.backlog.resize(size_t(stored));
    check(back->header == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static auto slot = std::make_unique<data::SlotFile>();
    // As a file on its own, with the thumbnail that its size implies and with a fixed one.
    size_t implied = size >= data::kSlotFixedBytes ? size - data::kSlotFixedBytes : 0;
    if (data::decodeSlotFile(bytes, size, implied, *slot) == data::SlotRead::Read) roundTrip(*slot);
    data::decodeSlotFile(bytes, size, kThumbnailBytes, *slot);
    volatile size_t captionLength = data::captionFromSlotStart(bytes, size).size();
    (void)captionLength;

    // As the text header of a file: where the reader must not trust the bytes.
    static auto block = std::make_unique<std::array<uint8_t, data::kSlotHeaderSize>>();
    block->fill(0);
    std::memcpy(block->data(), bytes, std::min(size, block->size()));
    std::string why;
    data::SlotHeader& header = slot->header;
    if (data::decodeSlotHeader(block->data(), header, &why) != data::SlotRead::Read) {
        check(!why.empty());
        return 0;
    }
    static auto again = std::make_unique<std::array<uint8_t, data::kSlotHeaderSize>>();
    int stored = -1;
    check(data::encodeSlotHeader(header, *again, &stored));
    size_t count = header.backlog.size();
    check(stored >= 0 && (size_t(stored) == count || size_t(stored) + 1 == count));
    static data::SlotHeader back;
    check(data::decodeSlotHeader(again->data(), back) == data::SlotRead::Read);
    header.backlog.resize(size_t(stored));
    check(back == header);

    // Inputs that reach past the header are laid into a whole file, the rest
    // of them over the thumbnail and the banks.
    if (size <= data::kSlotHeaderSize) return 0;
    static std::vector<uint8_t> file(data::slotFileSize(kThumbnailBytes));
    std::fill(file.begin(), file.end(), 0);
    std::memcpy(file.data(), bytes, std::min(size, file.size()));
    check(data::decodeSlotFile(file.data(), file.size(), kThumbnailBytes, *slot) == data::SlotRead::Read);
    roundTrip(*slot);
    return 0;
}
