/*
 * Packs named byte buffers into one archive image: a header, equal-sized records, then the data.
 * The size limits are checked before anything is allocated, so a refusal leaves the output empty.
 * The record loop and the data loop must walk the entries in the same order, because the offsets
 * are computed ahead of the bytes.
 */
#include "data/archive_writer.h"

#include <cstring>

#include "kit/byte_order.h"

namespace data {

using kit::writeU16;
using kit::writeU32;

bool buildArchive(uint8_t kind, uint8_t marker, RecordLayout layout, const std::vector<ArchiveInput>& entries,
                  std::vector<uint8_t>& out) {
    out.clear();
    if (entries.size() > size_t(kMaxArchiveRecords)) return false;
    size_t nameField = kMinNameField;
    for (const ArchiveInput& entry : entries) {
        if (entry.name.find('\0') != std::string::npos) return false;
        // The extra byte is the terminating NUL: a 16-character name needs 17, which the rounding
        // below makes 20.
        if (entry.name.size() + 1 > nameField) nameField = entry.name.size() + 1;
    }
    nameField = (nameField + 3) & ~size_t(3);
    size_t recordSize = nameField + recordFixedBytes(layout);
    if (recordSize > 0xFFFF) return false;
    size_t offset = kArchiveHeaderSize + recordSize * entries.size();
    size_t total = offset;
    for (const ArchiveInput& entry : entries) total += entry.bytes.size();
    if (total > 0x7FFFFFFF) return false;
    // The zero fill supplies the NUL after each name and the padding.
    out.assign(offset, 0);
    out[0] = kArchiveMagic0;
    out[1] = kArchiveMagic1;
    out[kArchiveMarkerOffset] = marker;
    out[kArchiveKindOffset] = kind;
    writeU16(out.data() + kArchiveRecordSizeOffset, uint16_t(recordSize));
    writeU16(out.data() + kArchiveRecordCountOffset, uint16_t(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const ArchiveInput& entry = entries[i];
        uint8_t* record = out.data() + kArchiveHeaderSize + i * recordSize;
        // Fields after the name are located from the record's end, so a wider name field does not
        // move them.
        uint8_t* end = record + recordSize;
        std::memcpy(record, entry.name.data(), entry.name.size());
        writeU32(end - kRecordOffsetFromEnd, uint32_t(offset));
        writeU32(end - kRecordSizeFromEnd, uint32_t(entry.bytes.size()));
        if (layout != RecordLayout::Plain) writeU32(end - kRecordReadFlagBaseFromEnd, uint32_t(entry.readFlagBase));
        if (layout == RecordLayout::Patch) *(end - kRecordEntryTypeFromEnd) = uint8_t(entry.entryType);
        offset += entry.bytes.size();
    }
    for (const ArchiveInput& entry : entries) out.insert(out.end(), entry.bytes.begin(), entry.bytes.end());
    return true;
}

}  // namespace data
