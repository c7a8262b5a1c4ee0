/*
 * Finds kit files either directly on disk or inside ".orb" archives, and reads, lists and writes
 * those archives through libzip. readKitFile and kitFileExists try the plain file first and then
 * share one walk over the path's folders, which differs only in what is done with each candidate
 * archive. Nothing is cached: each call opens the archives it needs and closes them again before
 * it returns.
 */
#include "kit/zip_archive.h"

#include <sys/stat.h>
#include <zip.h>

#include <cstdio>

#include "kit/files.h"

namespace kit {

namespace {

std::string withSlashes(std::string name) {
    for (char& c : name)
        if (c == '\\') c = '/';
    return name;
}

// Opens the archive read-only; nullptr when it is missing or not a ZIP file.
zip_t* openZip(const std::string& archivePath) {
    int error = 0;
    return zip_open(archivePath.c_str(), ZIP_RDONLY, &error);
}

// index and size are set only on success. An entry whose size the archive does not give counts as
// not found, because readZipEntry sizes its buffer from it.
bool locateEntry(zip_t* archive, const std::string& entryName, zip_uint64_t& index, zip_uint64_t& size) {
    zip_int64_t found = zip_name_locate(archive, withSlashes(entryName).c_str(), ZIP_FL_NOCASE);
    if (found < 0) return false;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, zip_uint64_t(found), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return false;
    index = zip_uint64_t(found);
    size = st.size;
    return true;
}

// A folder that happens to be named "x.orb" fails this test and is never opened as an archive.
bool regularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Splits a kit path at each folder from the innermost out, calling probe(archive, entry)
// with the archive file "<folder>.orb" and the rest of the path.
template <typename Probe>
bool forEachArchiveSplit(const std::string& kitPath, Probe probe) {
    std::string path = withSlashes(kitPath);
    // "a/b/c.ogg" tries "a/b.orb" with entry "c.ogg", then "a.orb" with entry "b/c.ogg". A slash
    // at position 0 is no split, since no folder name stands before it.
    for (size_t cut = path.rfind('/'); cut != std::string::npos && cut > 0; cut = path.rfind('/', cut - 1)) {
        std::string archive = resolvePath(path.substr(0, cut) + ".orb");
        // A probe that fails does not end the walk: an outer folder's archive may still hold the
        // entry.
        if (regularFile(archive) && probe(archive, path.substr(cut + 1))) return true;
        if (cut == 0) break;
    }
    return false;
}

}  // namespace

bool readZipEntry(const std::string& archivePath, const std::string& entryName, std::vector<uint8_t>& out) {
    out.clear();
    zip_t* archive = openZip(archivePath);
    if (!archive) return false;
    zip_uint64_t index = 0, size = 0;
    // The limit is tested before the buffer is allocated, so a huge declared size costs no memory.
    bool ok = locateEntry(archive, entryName, index, size) && size <= kMaxZipEntryBytes;
    if (ok) {
        zip_file_t* file = zip_fopen_index(archive, index, 0);
        ok = file != nullptr;
        if (ok) {
            out.resize(size_t(size));
            // An empty entry succeeds without a read, with out left empty.
            zip_int64_t got = size ? zip_fread(file, out.data(), size) : 0;
            ok = got == zip_int64_t(size);
            zip_fclose(file);
        }
    }
    zip_discard(archive);
    // A short read may have filled part of the buffer; the caller gets either the whole entry or
    // nothing.
    if (!ok) out.clear();
    return ok;
}

bool listZipEntries(const std::string& archivePath, std::vector<std::string>& names) {
    names.clear();
    zip_t* archive = openZip(archivePath);
    if (!archive) return false;
    zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive, zip_uint64_t(i), 0);
        if (name) names.emplace_back(name);
    }
    zip_discard(archive);
    return true;
}

bool readKitFile(const std::string& kitPath, std::vector<uint8_t>& out) {
    std::string direct = resolvePath(kitPath);
    // An existing plain file decides the result: if reading it fails, the archives are not tried.
    if (regularFile(direct)) return readWholeFile(direct, out);
    return forEachArchiveSplit(kitPath, [&](const std::string& archive, const std::string& entry) {
        return readZipEntry(archive, entry, out);
    });
}

bool kitFileExists(const std::string& kitPath) {
    if (regularFile(resolvePath(kitPath))) return true;
    return forEachArchiveSplit(kitPath, [](const std::string& archivePath, const std::string& entry) {
        zip_t* archive = openZip(archivePath);
        if (!archive) return false;
        zip_uint64_t index = 0, size = 0;
        bool found = locateEntry(archive, entry, index, size);
        zip_discard(archive);
        return found;
    });
}

bool writeZipArchive(const std::string& path, const std::vector<ZipInput>& entries) {
    // The archive is built beside the target and renamed at the end, so a failure while building
    // leaves the file at path as it was.
    std::string temp = path + ".tmp~";
    std::remove(temp.c_str());
    int error = 0;
    zip_t* archive = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return false;
    bool ok = true;
    for (const ZipInput& entry : entries) {
        // zip_close reads the sources, so they point at the caller's bytes, which outlive this call.
        zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        if (!source) {
            ok = false;
            break;
        }
        if (zip_file_add(archive, withSlashes(entry.name).c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // zip_file_add takes over the source only when it succeeds; after a failure it is
            // still ours to free.
            zip_source_free(source);
            ok = false;
            break;
        }
    }
    if (!ok) {
        zip_discard(archive);
        std::remove(temp.c_str());
        return false;
    }
    if (zip_close(archive) != 0) {
        // A failed zip_close leaves the archive open, so it must still be discarded.
        zip_discard(archive);
        std::remove(temp.c_str());
        return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace kit
