// Kit-format archives: a ZIP file named "<folder>.orb" stands for the folder,
// so the kit path "ob_se\A01.ogg" finds the entry "A01.ogg" in ob_se.orb.
// Names are matched case-insensitively.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// The largest entry the kit reads from a ZIP archive (voices, sound effects and pictures are far smaller).
constexpr uint64_t kMaxZipEntryBytes = 256ull * 1024 * 1024;

// Reads one entry of a ZIP archive by name (case-insensitive, "\" or "/" separators).
bool readZipEntry(const std::string& archivePath, const std::string& entryName, std::vector<uint8_t>& out);
// Lists the entry names of a ZIP archive.
bool listZipEntries(const std::string& archivePath, std::vector<std::string>& names);

// Reads a file by kit path: the file itself when it exists, else the entry of
// the archive that stands for one of its folders ("<folder>.orb", found case-insensitively).
bool readKitFile(const std::string& kitPath, std::vector<uint8_t>& out);
// True when readKitFile would find the file (without reading it).
bool kitFileExists(const std::string& kitPath);

struct ZipInput {
    std::string name;               // entry name inside the archive
    std::vector<uint8_t> bytes;
};
// Writes a ZIP archive (deflated entries) in place of path.
bool writeZipArchive(const std::string& path, const std::vector<ZipInput>& entries);

}  // namespace kit
