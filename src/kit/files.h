// Files: whole-file reads and writes, case-insensitive look-up of game files
// (a backslash in an engine path separates directories), and the private
// temporary directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

bool readWholeFile(const std::string& path, std::vector<uint8_t>& out);
bool readWholeFile(const std::string& path, std::string& out);
// Writes through a temporary file and a rename, so a failed write leaves the old file.
bool writeWholeFile(const std::string& path, const uint8_t* data, size_t size);
bool writeWholeFile(const std::string& path, const std::vector<uint8_t>& data);
bool writeWholeFile(const std::string& path, const std::string& data);

// Resolves an engine path (any case, "\" or "/" separators) against the file
// system: each component is matched case-insensitively (an exact match wins).
// Returns the path as stored on disk, or the input with "/" separators when
// nothing matches (so a file can still be created there).
std::string resolvePath(const std::string& enginePath);
bool fileExists(const std::string& enginePath);
bool directoryExists(const std::string& path);
bool makeDirectory(const std::string& path);
bool changeDirectory(const std::string& path);
std::string currentDirectory();

// The private temporary directory (mkdtemp under $TMPDIR or /tmp), made on first use.
struct TempDirectory {
    std::string path;
};
const std::string& tempDirectoryPath(TempDirectory& temp);
// Removes the directory and everything in it.
void removeTempDirectory(TempDirectory& temp);

}  // namespace kit
