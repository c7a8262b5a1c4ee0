// Files: whole-file reads and writes, case-insensitive look-up of game files
// (a backslash in an engine path separates directories), and the private
// temporary directory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kit {

// Every reader of a game or player file opens it through here: only a regular
// file is opened, and the open never waits (a FIFO or a device named like a
// game file would otherwise hang the engine). nullptr, or -1, for anything
// else, with errno ENOENT, EACCES ... or EINVAL for a file that is no regular one.
std::FILE* openRegularFile(const std::string& path);
int openRegularFileDescriptor(const std::string& path);

// What a path names (symbolic links followed).
enum class PathKind { None, Regular, Directory, Other };
PathKind pathKind(const std::string& path);

bool readWholeFile(const std::string& path, std::vector<uint8_t>& out);
bool readWholeFile(const std::string& path, std::string& out);
// Writes through a temporary file and a rename, so a failed write leaves the old file.
bool writeWholeFile(const std::string& path, const uint8_t* data, size_t size);
bool writeWholeFile(const std::string& path, const std::vector<uint8_t>& data);
bool writeWholeFile(const std::string& path, const std::string& data);
// Size of a regular file in bytes; -1 when there is none.
int64_t fileSize(const std::string& path);
// Reads exactly count bytes at offset into dest; false when the file is shorter or unreadable.
bool readFileAt(const std::string& path, uint64_t offset, uint8_t* dest, size_t count);
// Writes the pieces one after another, through a temporary file and a rename
// like writeWholeFile (large files need not be gathered into one buffer first).
struct FilePiece {
    const uint8_t* data;
    size_t size;
};
bool writeFilePieces(const std::string& path, const std::vector<FilePiece>& pieces);
// Removes a regular file; false when there was none to remove.
bool removeFile(const std::string& path);
// Writes a copy under firstName, or, when that exists, under firstName + ".1",
// ".2" ... (the first free one); an existing file is never written over, and a
// failed write leaves nothing behind. Returns the path written, empty on failure.
std::string writeCopyUnderFreeName(const std::string& firstName, const std::vector<uint8_t>& data);

// For files whose loss would hurt (saves): the bytes go to a new temporary file
// in the same folder, are flushed to the disk (fsync), and the temporary file
// is renamed over path; then the folder itself is flushed. A failed write,
// flush or rename removes the temporary file, leaves any old file at path as
// it was and returns false. renameFile replaces the rename step (tests make it
// fail); nullptr is the system's rename.
using RenameFunction = int (*)(const char* from, const char* to);
bool writeFileAtomically(const std::string& path, const uint8_t* data, size_t size,
                         RenameFunction renameFile = nullptr);
bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& data,
                         RenameFunction renameFile = nullptr);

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
