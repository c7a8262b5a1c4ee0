/*
 * Turns an archive's header and record table into a list of entries, finds entries by name and
 * loads their data on demand. Bytes in memory and files on disk go through the same header and
 * record parsers; the file path adds length checks and then builds the name map. Offsets and sizes
 * are stored as found and are checked only when readEntryBytes opens the archive again, so a
 * parsed entry is no promise that its data exists.
 */
#include "data/archive_index.h"

#include <cstdio>
#include <cstring>

#include "data/definition_text.h"
#include "data/file_closer.h"
#include "kit/byte_order.h"
#include "kit/files.h"

namespace data {

using kit::readI32;
using kit::readU16;

namespace {

// The size of an open file; -1 when it cannot be told.
long long fileLength(std::FILE* file) {
    // Measuring moves the file position, so it is put back to the start; a caller that had read
    // further must seek again.
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    long long length = std::ftell(file);
    if (std::fseek(file, 0, SEEK_SET) != 0) return -1;
    return length;
}

}  // namespace

bool parseArchiveHeader(const uint8_t* data, size_t size, ArchiveHeader& out) {
    if (size < kArchiveHeaderSize) return false;
    out.magic0 = data[0];
    out.magic1 = data[1];
    out.marker = data[kArchiveMarkerOffset];
    out.kind = data[kArchiveKindOffset];
    out.recordSize = readU16(data + kArchiveRecordSizeOffset);
    out.recordCount = readU16(data + kArchiveRecordCountOffset);
    return true;
}

bool archiveHeaderAccepted(const ArchiveHeader& header, uint8_t kind) {
    // Returns before the magic is looked at, so the header's record size and count are then used
    // as they stand.
    if (kind == kKindUnchecked) return true;
    return header.magic0 == kArchiveMagic0 && header.magic1 == kArchiveMagic1 && header.kind == kind;
}

bool parseArchiveRecords(const uint8_t* table, size_t size, const ArchiveHeader& header,
                         RecordLayout layout, std::vector<ArchiveEntry>& out) {
    out.clear();
    size_t recordSize = header.recordSize;
    size_t count = header.recordCount;
    if (count == 0) return true;
    // The record must hold its fixed fields and at least the name's terminator.
    if (recordSize < recordFixedBytes(layout) + 1) return false;
    // Dividing avoids an overflowing product, and recordSize is at least 9 here, so it cannot be
    // zero. With 100 bytes and 32-byte records, 3 fit and a count of 4 is refused; spare bytes at
    // the end are allowed.
    if (size / recordSize < count) return false;
    // A 32-byte record leaves 24 name bytes in the Plain layout, 20 in Script and 19 in Patch.
    size_t nameWidth = recordSize - recordFixedBytes(layout);
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* record = table + i * recordSize;
        const uint8_t* end = record + recordSize;
        // The search stops at the name field's end, so a name without a NUL takes the full field
        // and does not run into the numbers behind it.
        const void* nul = std::memchr(record, 0, nameWidth);
        size_t nameLength = nul ? size_t(static_cast<const uint8_t*>(nul) - record) : nameWidth;
        ArchiveEntry entry;
        entry.name = upperCase(std::string_view(reinterpret_cast<const char*>(record), nameLength));
        entry.offset = readI32(end - kRecordOffsetFromEnd);
        entry.size = readI32(end - kRecordSizeFromEnd);
        if (layout != RecordLayout::Plain) entry.readFlagBase = readI32(end - kRecordReadFlagBaseFromEnd);
        if (layout == RecordLayout::Patch) entry.entryType = int8_t(*(end - kRecordEntryTypeFromEnd));
        out.push_back(std::move(entry));
    }
    return true;
}

bool parseArchiveIndex(const uint8_t* data, size_t size, uint8_t kind, RecordLayout layout,
                       std::vector<ArchiveEntry>& out) {
    out.clear();
    ArchiveHeader header;
    if (!parseArchiveHeader(data, size, header) || !archiveHeaderAccepted(header, kind)) return false;
    // The header parse has already required 16 bytes, so this subtraction cannot wrap.
    return parseArchiveRecords(data + kArchiveHeaderSize, size - kArchiveHeaderSize, header, layout, out);
}

IndexRead readArchiveIndexFile(const std::string& path, uint8_t kind, RecordLayout layout, ArchiveIndex& index,
                               uint8_t requiredMarker) {
    // Only the entries and the name map are reset here. When the file is missing, fileName and
    // present keep their old values, and masked is never touched, so a reused index has to be
    // reset by the caller.
    index.entries.clear();
    index.firstByName.clear();
    index.namedEntries = 0;
    std::string resolved = kit::resolvePath(path);
    FileCloser file{kit::openRegularFile(resolved)};
    if (!file.file) return IndexRead::Missing;
    // Set before the header is judged: an Ignored archive still has its path and counts as
    // present, which openAllArchives relies on for music.
    index.fileName = resolved;
    index.present = true;
    uint8_t headerBytes[kArchiveHeaderSize];
    ArchiveHeader header;
    if (std::fread(headerBytes, 1, sizeof headerBytes, file.file) != sizeof headerBytes) return IndexRead::Ignored;
    parseArchiveHeader(headerBytes, sizeof headerBytes, header);
    if (!archiveHeaderAccepted(header, kind)) return IndexRead::Ignored;
    if (requiredMarker != 0 && header.marker != requiredMarker) return IndexRead::Ignored;
    // Read no more than the file holds, whatever the header promises.
    long long length = fileLength(file.file);
    size_t tableBytes = size_t(header.recordSize) * header.recordCount;
    // The 16 header bytes were just read, so the length covers them. This check comes before the
    // table is allocated, which keeps a false count from claiming up to 4 GB.
    if (length < 0 || tableBytes > size_t(length) - kArchiveHeaderSize) return IndexRead::Ignored;
    if (std::fseek(file.file, long(kArchiveHeaderSize), SEEK_SET) != 0) return IndexRead::Ignored;
    std::vector<uint8_t> table(tableBytes);
    if (tableBytes > 0 && std::fread(table.data(), 1, tableBytes, file.file) != tableBytes) return IndexRead::Ignored;
    if (!parseArchiveRecords(table.data(), table.size(), header, layout, index.entries)) return IndexRead::Ignored;
    indexEntryNames(index);
    return IndexRead::Read;
}

void indexEntryNames(ArchiveIndex& index) {
    index.firstByName.clear();
    index.firstByName.reserve(index.entries.size());
    for (size_t i = 0; i < index.entries.size(); ++i)
        index.firstByName.emplace(index.entries[i].name, uint32_t(i));   // a later duplicate keeps the first
    // findEntry compares this count to decide whether the map is current. Code that renames or
    // swaps entries without changing their number must call indexEntryNames again.
    index.namedEntries = index.entries.size();
}

const ArchiveEntry* findEntry(const ArchiveIndex& index, std::string_view name) {
    std::string wanted = upperCase(name);
    if (index.namedEntries == index.entries.size() && !index.entries.empty()) {
        auto found = index.firstByName.find(wanted);
        return found == index.firstByName.end() ? nullptr : &index.entries[found->second];
    }
    for (const ArchiveEntry& entry : index.entries)
        if (entry.name == wanted) return &entry;
    return nullptr;
}

bool readEntryBytes(const std::string& archivePath, const ArchiveEntry& entry, std::vector<uint8_t>& out) {
    out.clear();
    if (entry.offset < 0 || entry.size < 0) return false;
    FileCloser file{kit::openRegularFile(archivePath)};
    if (!file.file) return false;
    long long length = fileLength(file.file);
    // Subtracting keeps the sum of offset and size from being formed. In a 1000-byte file, offset
    // 900 allows size 100 but not 101; offset 1000 with size 0 passes and yields empty output.
    if (length < 0 || entry.offset > length || entry.size > length - entry.offset) return false;
    if (std::fseek(file.file, long(entry.offset), SEEK_SET) != 0) return false;
    out.resize(size_t(entry.size));
    if (entry.size > 0 && std::fread(out.data(), 1, out.size(), file.file) != out.size()) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace data
