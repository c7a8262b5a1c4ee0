// Builds archives of the engine's own format (the layout in archive_format.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/archive_format.h"

namespace data {

struct ArchiveInput {
    std::string name;              // stored as given; the reader upper-cases it
    std::vector<uint8_t> bytes;    // stored as given (scripts already masked)
    int32_t readFlagBase = -1;     // Script and Patch layouts
    int8_t entryType = 0;          // Patch layout
};

constexpr size_t kMinNameField = 16;   // room for the usual 8.3-style names

// The whole archive: header, records (name fields wide enough for the longest
// name), then the entries' data in order. False when a name contains NUL,
// there are more than 65535 entries, or offsets would pass 2 GB.
bool buildArchive(uint8_t kind, uint8_t marker, RecordLayout layout, const std::vector<ArchiveInput>& entries,
                  std::vector<uint8_t>& out);

}  // namespace data
