// Arbitrary bytes as a kit-format sound archive (a ZIP file standing for a
// folder): its names listed, then entries read through kit paths as voices and
// sound effects are, and each entry read as WAV. Input: the first line names
// an entry to look for; the rest is the archive.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "../fuzz_parts.h"
#include "kit/wav_io.h"
#include "kit/zip_archive.h"

namespace {

constexpr size_t kMaxEntries = 8;   // enough to reach every reader path, few enough to stay fast

void readAsSound(const std::vector<uint8_t>& bytes) {
    kit::PcmAudio audio;
    std::string error;
    fuzz_parts::require(!kit::readWav(bytes.data(), bytes.size(), audio, error) || audio.channels > 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t line = 0;
    while (line < size && data[line] != '\n') ++line;
    std::string wanted(reinterpret_cast<const char*>(data), line);
    size_t start = line < size ? line + 1 : size;
    std::string archive = fuzz_parts::writeScratch("ob_se.orb", data + start, size - start);

    std::vector<uint8_t> bytes;
    if (kit::readKitFile(fuzz_parts::scratchFolder() + "/ob_se\\" + wanted, bytes)) {
        fuzz_parts::require(kit::kitFileExists(fuzz_parts::scratchFolder() + "/ob_se\\" + wanted));
        readAsSound(bytes);
    }
    std::vector<std::string> names;
    if (!kit::listZipEntries(archive, names)) return 0;
    for (size_t i = 0; i < names.size() && i < kMaxEntries; ++i) {
        // A listed entry is found again by its name, and never holds more than the kit reads.
        if (kit::readZipEntry(archive, names[i], bytes)) {
            fuzz_parts::require(bytes.size() <= kit::kMaxZipEntryBytes);
            readAsSound(bytes);
        }
    }
    return 0;
}
