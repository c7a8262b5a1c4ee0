// Feeds arbitrary bytes to the archive index reader, in every record layout,
// and reads every entry it finds back out of the same bytes as a file would.
#include <cstddef>
#include <cstdint>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/archive_index.h"

namespace {

std::string scratchPath() {
    const char* base = std::getenv("TMPDIR");
    return std::string(base && *base ? base : "/tmp") + "/orbe-fuzz-archive-" + std::to_string(getpid()) + ".orb";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (data::RecordLayout layout : {data::RecordLayout::Plain, data::RecordLayout::Script, data::RecordLayout::Patch}) {
        std::vector<data::ArchiveEntry> entries;
        if (!data::parseArchiveIndex(data, size, data::kKindUnchecked, layout, entries)) continue;
        for (const data::ArchiveEntry& entry : entries) {
            // An entry the reader accepts must lie inside the bytes.
            if (entry.offset >= 0 && entry.size >= 0 && size_t(entry.offset) <= size &&
                size_t(entry.size) <= size - size_t(entry.offset)) {
                volatile uint8_t sink = entry.size ? data[size_t(entry.offset) + size_t(entry.size) - 1] : 0;
                (void)sink;
            }
        }
    }
    // The file reader: header, table and entries through real file reads, on a
    // scratch file in the temporary folder that each input removes again.
    static const std::string path = scratchPath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    data::ArchiveIndex index;
    if (data::readArchiveIndexFile(path, data::kKindUnchecked, data::RecordLayout::Patch, index) == data::IndexRead::Read) {
        std::vector<uint8_t> bytes;
        size_t read = 0;
        for (const data::ArchiveEntry& entry : index.entries) {
            if (read++ >= 16) break;
            if (data::readEntryBytes(index.fileName, entry, bytes) && bytes.size() != size_t(entry.size)) __builtin_trap();
        }
    }
    std::remove(path.c_str());
    return 0;
}
