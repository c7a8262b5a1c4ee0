/*
 * Looks up a music or movie entry in the archives and copies its bytes into a file in the
 * temporary directory. Both extraction functions clean the name the same way, find the entry, test
 * the cleaned name before building a path from it, and then write the file. Each records its
 * result in its own field of ArchiveSet, which deleteTemporaryFiles uses later, and each field
 * remembers only the latest path.
 */
#include "data/temp_extract.h"

#include <cstdio>
#include <memory>

#include "data/definition_text.h"
#include "data/file_closer.h"
#include "kit/zip_archive.h"

namespace data {

namespace {

// Copies the entry's bytes into target in chunks; a failed copy leaves no file behind.
bool copyEntryToFile(const std::string& archivePath, const ArchiveEntry& entry, const std::string& target) {
    if (entry.offset < 0 || entry.size < 0) return false;
    FileCloser in{kit::openRegularFile(archivePath)};
    if (!in.file) return false;
    if (std::fseek(in.file, 0, SEEK_END) != 0) return false;
    long long length = std::ftell(in.file);
    // Comparing the size with what remains after the offset avoids a sum that could overflow, and
    // the offset test before it keeps the difference from going negative. With length 100 and
    // offset 90, a size of 11 is refused because only 10 bytes remain.
    if (length < 0 || entry.offset > length || entry.size > length - entry.offset) return false;
    // The cast loses nothing: offset is at most length, which ftell returned as a long.
    if (std::fseek(in.file, long(entry.offset), SEEK_SET) != 0) return false;
    std::FILE* out = std::fopen(target.c_str(), "wb");
    if (!out) return false;
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[kExtractChunkBytes]);
    size_t left = size_t(entry.size);
    bool ok = true;
    while (ok && left > 0) {
        size_t chunk = left < kExtractChunkBytes ? left : kExtractChunkBytes;
        ok = std::fread(buffer.get(), 1, chunk, in.file) == chunk && std::fwrite(buffer.get(), 1, chunk, out) == chunk;
        left -= chunk;
    }
    // The close stands first so that it runs even after a failed copy. It also flushes buffered
    // bytes, so a full disk may show up only here, and the file must be closed before Windows lets
    // it be removed.
    ok = std::fclose(out) == 0 && ok;
    if (!ok) std::remove(target.c_str());
    return ok;
}

bool fileIsThere(const std::string& path) {
    FileCloser f{kit::openRegularFile(path)};
    return f.file != nullptr;
}

// Expects upper-case text, since the search is exact. Just the first match is cut, wherever it
// stands: "A.MPG.MPG" becomes "A.MPG".
std::string withoutMpg(std::string upper) {
    size_t at = upper.find(".MPG");
    if (at != std::string::npos) upper.erase(at, 4);
    return upper;
}

}  // namespace

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (size_t i = 0; i < name.size(); ++i) {
        uint8_t c = uint8_t(name[i]);
        if (c == '/' || c == '\\' || c == 0) return false;
        // The second byte of a Shift-JIS character may be 0x5C and is no separator.
        if (isLeadByte(c)) {
            // A NUL or "/" after a lead byte is not skipped, so the next round still tests and
            // refuses it.
            if (i + 1 < name.size() && name[i + 1] != 0 && name[i + 1] != '/') ++i;
        }
    }
    return true;
}

std::string extractMedia(ArchiveSet& set, kit::TempDirectory& temp, std::string_view name, bool isMusic) {
    std::string upper = withoutMpg(upperCase(name));
    const ArchiveIndex& index = isMusic ? set.ogm : set.anim;
    const ArchiveEntry* entry = findEntry(index, upper);
    if (!isPlainFileName(upper)) return std::string();
    // ob_ogm.orb may also be a kit-format archive holding NAME.ogg.
    std::vector<uint8_t> zipped;
    // The engine's own index wins; the kit-format lookup is tried only for music that the index
    // does not list.
    bool fromZip = !entry && isMusic && index.present && kit::readZipEntry(index.fileName, upper + ".ogg", zipped);
    if (!entry && !fromZip) return std::string();
    const std::string& dir = kit::tempDirectoryPath(temp);
    if (dir.empty()) return std::string();
    std::string target = dir + "/" + upper + (isMusic ? ".ogg" : ".mpg");
    if (fromZip) {
        if (!kit::writeWholeFile(target, zipped)) return std::string();
    } else if (isMusic || !fileIsThere(target)) {
        // entry is not null here: without an entry, only the kit-format branch gets past the
        // earlier return.
        if (!copyEntryToFile(index.fileName, *entry, target)) return std::string();
    }
    set.lastMediaTempFile = target;
    return target;
}

// Any kind other than 0 is looked up as a movie and gets the ".mpg" ending.
std::string extractFromPatch(ArchiveSet& set, kit::TempDirectory& temp, std::string_view name, int kind) {
    std::string upper = withoutMpg(upperCase(name));
    bool isMusic = kind == 0;
    std::string archivePath;
    ArchiveEntry entry;
    if (!findPatchEntry(set, upper, isMusic ? kEntryMusic : kEntryMovie, archivePath, entry)) return std::string();
    if (!isPlainFileName(upper)) return std::string();
    const std::string& dir = kit::tempDirectoryPath(temp);
    if (dir.empty()) return std::string();
    std::string target = dir + "/" + upper + (isMusic ? ".ogg" : ".mpg");
    if (!copyEntryToFile(archivePath, entry, target)) return std::string();
    set.lastPatchTempFile = target;
    return target;
}

void deleteTemporaryFiles(ArchiveSet& set) {
    for (std::string* path : {&set.lastMediaTempFile, &set.lastPatchTempFile}) {
        if (path->empty()) continue;
        // When removal fails, for example because a player still holds the file open, the path
        // stays recorded and the next call tries again.
        if (std::remove(path->c_str()) == 0) path->clear();
    }
}

}  // namespace data
