// Feeds arbitrary bytes to the system-data reader: as a whole file of any
// size, and laid into a file of the right size. The first input byte chooses
// whether the checksum is made right (bit 0, so the fields are taken in), the
// merge of the flag area (bit 1) and the old file of the rewrite (bit 2), the
// next two bytes where in the file the rest of the input goes. What is read
// writes back byte for byte, and the rewrite of any old file is a good file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "data/system_data_file.h"
#include "kit/byte_order.h"

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static auto d = std::make_unique<data::SystemData>();
    data::decodeSystemData(bytes, size, *d);

    if (size < 3) return 0;
    bool sealed = bytes[0] & 1;
    size_t at = std::min(size_t(kit::readU16(bytes + 1)) * 2, data::kSystemDataSize);
    static std::vector<uint8_t> image(data::kSystemDataSize);
    std::fill(image.begin(), image.end(), 0);
    std::memcpy(image.data() + at, bytes + 3, std::min(size - 3, image.size() - at));
    if (sealed)
        kit::writeU32(image.data() + data::kSystemDataChecksumOffset, data::systemDataChecksum(image.data()));

    data::SystemDataRead result = data::decodeSystemData(image.data(), image.size(), *d);
    check(result == (sealed || data::storedSystemDataChecksum(image.data()) == data::systemDataChecksum(image.data())
                         ? data::SystemDataRead::Read
                         : data::SystemDataRead::BadChecksum));
    if (result == data::SystemDataRead::Read) check(data::encodeSystemData(*d) == image);

    // Writing over this image, or over the raw input as an old file, gives a
    // file that reads, with the memory's values in it (bits 1 and 2 choose).
    data::ReservedFlagMerge merge = bytes[0] & 2 ? data::ReservedFlagMerge::Replace : data::ReservedFlagMerge::Or;
    std::vector<uint8_t> raw;
    if (bytes[0] & 4) raw.assign(bytes, bytes + size);
    const std::vector<uint8_t>& old = bytes[0] & 4 ? raw : image;
    std::vector<uint8_t> written = data::systemDataImage(old, *d, merge);
    static auto back = std::make_unique<data::SystemData>();
    check(data::decodeSystemData(written.data(), written.size(), *back) == data::SystemDataRead::Read);
    check(back->G == d->G && back->E == d->E && back->readMarks == d->readMarks && back->sharedB == d->sharedB);
    bool kept = old.size() == data::kSystemDataSize;
    check(back->reservedWord == (kept ? kit::readU32(old.data()) : 0));
    const size_t flags = data::systemDataField(data::SystemDataField::ReservedFlags).offset;
    for (size_t i = 0; i < data::kReservedFlagBytes; ++i) {
        uint8_t before = kept ? old[flags + i] : 0;
        uint8_t memory = d->reservedFlags[i];
        check(back->reservedFlags[i] == (merge == data::ReservedFlagMerge::Or ? uint8_t(before | memory) : memory));
    }
    return 0;
}
