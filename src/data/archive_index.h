// The index of one archive of the engine's own format, read once at start:
// upper-cased entry names in record order with their offsets and sizes (and
// read-flag bases and entry types where the kind has them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/archive_format.h"

namespace data {

struct ArchiveEntry {
    std::string name;           // upper-cased
    int32_t offset = 0;         // absolute file offset; checked against the file when read
    int32_t size = 0;
    int32_t readFlagBase = -1;  // scripts and patch; negative: lines not tracked
    int8_t entryType = -1;      // patch only
};

struct ArchiveIndex {
    std::string fileName;   // path of the archive file (empty when none was found)
    bool present = false;   // the file exists and opened
    bool masked = false;    // script archives: entries are masked with the script key
    std::vector<ArchiveEntry> entries;
    // Name to the first entry of that name, built when the index is read:
    // games hold hundreds of thousands of pictures, looked up every scene.
    std::unordered_map<std::string, uint32_t> firstByName;
    size_t namedEntries = 0;   // entries.size() when firstByName was built
};

struct ArchiveHeader {
    uint8_t magic0 = 0, magic1 = 0, marker = 0, kind = 0;
    uint16_t recordSize = 0;
    uint16_t recordCount = 0;
};

bool parseArchiveHeader(const uint8_t* data, size_t size, ArchiveHeader& out);
// True when the magic is "OB" and the kind matches (kKindUnchecked accepts any header).
bool archiveHeaderAccepted(const ArchiveHeader& header, uint8_t kind);
// Reads header.recordCount records from the table bytes; false (out cleared)
// when the table is shorter than N x R or R cannot hold the layout's fields.
bool parseArchiveRecords(const uint8_t* table, size_t size, const ArchiveHeader& header,
                         RecordLayout layout, std::vector<ArchiveEntry>& out);
// Header and records from the start of an archive's bytes (the same checks as
// reading from a file); false when the kind is not accepted or bytes are missing.
bool parseArchiveIndex(const uint8_t* data, size_t size, uint8_t kind, RecordLayout layout,
                       std::vector<ArchiveEntry>& out);

// Result of reading an archive file's index.
enum class IndexRead { Missing, Ignored, Read };
// Opens path, reads the header and the records; sets fileName and present when
// the file opens. Ignored (empty index) when the header or the table is bad,
// or when requiredMarker is not 0 and the marker byte differs from it.
IndexRead readArchiveIndexFile(const std::string& path, uint8_t kind, RecordLayout layout,
                               ArchiveIndex& index, uint8_t requiredMarker = 0);

// Builds firstByName for the entries as they stand (readArchiveIndexFile does it).
void indexEntryNames(ArchiveIndex& index);
// The first entry named name (compared upper-cased); nullptr when there is none.
// An index whose entries changed after indexEntryNames is searched in order.
const ArchiveEntry* findEntry(const ArchiveIndex& index, std::string_view name);

// Reads an entry's bytes, opening the archive file for this read only; false
// when the offset or size is negative or reaches past the end of the file.
bool readEntryBytes(const std::string& archivePath, const ArchiveEntry& entry, std::vector<uint8_t>& out);

}  // namespace data
