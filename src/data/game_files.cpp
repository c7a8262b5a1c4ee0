/*
 * Looks for a file through the kit first, then in the music archive, where splitKitPath has turned
 * the path into an upper-case folder and entry name. Other folders never reach the archive.
 */
#include "data/game_files.h"

#include "data/definition_text.h"
#include "kit/zip_archive.h"

namespace data {

namespace {

// "…\ob_ogm\BGM01.OGG" -> folder "OB_OGM", base "BGM01"; false without a folder.
bool splitKitPath(const std::string& kitPath, std::string& folder, std::string& base) {
    size_t slash = kitPath.find_last_of("/\\");
    // A slash at 0 leaves no folder name, and slash - 1 below would wrap around.
    if (slash == std::string::npos || slash == 0) return false;
    size_t folderStart = kitPath.find_last_of("/\\", slash - 1);
    folderStart = folderStart == std::string::npos ? 0 : folderStart + 1;
    folder = upperCase(kitPath.substr(folderStart, slash - folderStart));
    base = upperCase(kitPath.substr(slash + 1));
    size_t dot = base.rfind('.');
    // A leading dot stays, so ".ogg" does not become an empty name.
    if (dot != std::string::npos && dot > 0) base.erase(dot);
    return true;
}

}  // namespace

bool readGameFile(const ArchiveSet& set, const std::string& kitPath, std::vector<uint8_t>& out) {
    if (kit::readKitFile(kitPath, out)) return true;
    std::string folder, base;
    if (!set.ogm.present || !splitKitPath(kitPath, folder, base) || folder != "OB_OGM") return false;
    const ArchiveEntry* entry = findEntry(set.ogm, base);
    return entry && readEntryBytes(set.ogm.fileName, *entry, out);
}

}  // namespace data
