/*
 * Finds a picture by its upper-cased name in a fixed order of sources, decodes it and hands the
 * image over to the caller's table. Loading and the existence test walk the sources in the same
 * order, so a change to one has to be matched in the other. They differ in depth: the test decodes
 * only PNG candidates and takes an entry in the other archives as enough.
 */
#include "data/picture_loader.h"

#include "data/definition_text.h"
#include "data/picture_codec.h"
#include "kit/jpeg_io.h"
#include "kit/png_io.h"
#include "kit/zip_archive.h"

namespace data {

namespace {

int32_t decodeJpegEntry(const std::string& archivePath, const ArchiveEntry& entry, kit::ImageTable& images) {
    std::vector<uint8_t> bytes;
    kit::Image image;
    if (!readEntryBytes(archivePath, entry, bytes) || !kit::decodeJpeg(bytes.data(), bytes.size(), image))
        return kit::kNoHandle;
    // JPEG pictures have no alpha: every pixel is fully opaque.
    for (uint32_t& p : image.pixels) p |= 0xFF000000u;
    image.hasAlpha = true;
    return kit::adoptImage(images, std::move(image));
}

int32_t decodePictureEntry(const std::string& archivePath, const ArchiveEntry& entry, kit::ImageTable& images) {
    std::vector<uint8_t> bytes;
    kit::Image image;
    if (!readEntryBytes(archivePath, entry, bytes) || !decodePicture(bytes.data(), bytes.size(), image))
        return kit::kNoHandle;
    return kit::adoptImage(images, std::move(image));
}

// Expects a name already in upper case; a lower-case "s" would not match.
bool isReservedSlotName(const std::string& upper) { return upper.size() == 4 && upper[0] == 'S'; }

}  // namespace

int32_t loadPngFile(kit::ImageTable& images, const std::string& path) {
    std::vector<uint8_t> bytes;
    kit::Image image;
    if (!kit::readKitFile(path, bytes) || !kit::decodePng(bytes.data(), bytes.size(), image)) return kit::kNoHandle;
    image.hasAlpha = true;
    return kit::adoptImage(images, std::move(image));
}

int32_t loadPicture(const ArchiveSet& set, kit::ImageTable& images, std::string_view name) {
    std::string upper = upperCase(name);
    if (set.jpeg.present) {
        // A hit here is final: if the entry fails to decode, the later sources are not tried.
        // Patch entries behave the same way.
        if (const ArchiveEntry* entry = findEntry(set.jpeg, upper)) return decodeJpegEntry(set.jpeg.fileName, *entry, images);
    }
    std::string archivePath;
    ArchiveEntry entry;
    if (findPatchEntry(set, upper, kEntryPicture, archivePath, entry)) return decodePictureEntry(archivePath, entry, images);
    for (const std::string& path : pngCandidatePaths(set, upper)) {
        // Unlike an archive entry, a PNG that cannot be read or decoded only passes the search on
        // to the next candidate.
        int32_t handle = loadPngFile(images, path);
        if (handle != kit::kNoHandle) return handle;
    }
    if (findPictureArchiveEntry(set, upper, archivePath, entry)) return decodePictureEntry(archivePath, entry, images);
    return kit::kNoHandle;
}

int pictureExists(const ArchiveSet& set, std::string_view name, const std::vector<std::string>& compositeNames) {
    if (name.empty()) return 0;
    std::string upper = upperCase(name);
    if (upper[0] == '#') {
        // A composite name may be listed with or without its leading "#"; both spellings match. A
        // "#" name not listed still goes through the ordinary sources.
        for (const std::string& composite : compositeNames)
            if (upperCase(composite) == upper || "#" + upperCase(composite) == upper) return 1;
    }
    if (isReservedSlotName(upper)) return 1;
    if (set.jpeg.present && findEntry(set.jpeg, upper)) return 1;
    std::string archivePath;
    ArchiveEntry entry;
    if (findPatchEntry(set, upper, kEntryPicture, archivePath, entry)) return 1;
    // A PNG counts only when it decodes, as it would when loaded.
    kit::ImageTable scratch;
    // Images decoded for the test go into the scratch table, so the caller's handles are not
    // touched.
    for (const std::string& path : pngCandidatePaths(set, upper)) {
        int32_t handle = loadPngFile(scratch, path);
        if (handle != kit::kNoHandle) return 1;
    }
    if (findPictureArchiveEntry(set, upper, archivePath, entry)) return 1;
    return 0;
}

}  // namespace data
