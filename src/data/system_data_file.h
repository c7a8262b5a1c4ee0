// The system-data file "save00.sav": what every game of the installation
// shares (read-text marks, seen marks, the E and G banks, B20000..B29999),
// guarded by the engine's checksum.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/save_format.h"

namespace data {

struct SystemData {
    uint32_t reservedWord = 0;   // zero in a new file, kept as it is by every rewrite
    std::array<uint8_t, kReadMarkBytes> readMarks{};   // bit k of the marks is bit k % 8 of byte k / 8
    std::array<uint8_t, kSeenMarkBytes> seenMarks{};
    std::array<uint8_t, kReservedFlagBytes> reservedFlags{};
    std::array<uint8_t, kSavedECount> E{};    // one flag per element, 0 or 1
    std::array<int32_t, kSavedGCount> G{};    // the player's settings
    std::array<uint8_t, kSharedBCount> sharedB{};   // B20000..B29999

    bool operator==(const SystemData&) const = default;
};

// How a read went. The engine treats the cases differently: a wrong checksum
// clears the shared data and zeroes every setting, while a missing file gives
// the settings their installation defaults.
enum class SystemDataRead {
    Read,
    Missing,       // no file (file reads only)
    WrongSize,     // not 78629 bytes, or not readable whole
    BadChecksum,   // the stored checksum is not the one of bytes 0..68624
};
const char* systemDataReadText(SystemDataRead result);

// The engine's checksum of a whole image: CRC-32 without inversions over bytes 0..68624.
uint32_t systemDataChecksum(const uint8_t* image);
uint32_t storedSystemDataChecksum(const uint8_t* image);

std::vector<uint8_t> encodeSystemData(const SystemData& data);
// Fills out for Read and also for BadChecksum, so a tool can show what a
// damaged file holds; the engine must not take the values in that case.
SystemDataRead decodeSystemData(const uint8_t* bytes, size_t size, SystemData& out);

// How the reserved flag area is written: a save ORs the memory bits into the
// file's bits; the write after READFLAG, SEENFLAG and FLAGSET replaces them.
enum class ReservedFlagMerge { Or, Replace };

// The image that Write system data stores: the old file (when it has the right
// size, whatever its checksum) or zeros, with the memory's marks, E, G and
// shared bytes copied in, the reserved word kept from the old file, the flag
// area merged, and a fresh checksum.
std::vector<uint8_t> systemDataImage(const std::vector<uint8_t>& oldFile, const SystemData& memory,
                                     ReservedFlagMerge merge);

// Files. The write reads the old file for the merge and replaces it through a
// temporary file and a rename; false leaves the old file as it was.
SystemDataRead readSystemDataFile(const std::string& path, SystemData& out);
bool writeSystemDataFile(const std::string& path, const SystemData& memory, ReservedFlagMerge merge);

// A file whose checksum is wrong is kept beside it before the next write
// replaces it: "save00.sav.damaged", or ".damaged.1", ".2" ... when that name
// is taken (an older copy is never written over). Returns the copy's path,
// empty when none could be written.
inline constexpr const char* kDamagedSystemDataSuffix = ".damaged";
std::string keepDamagedSystemData(const std::string& path);

}  // namespace data
