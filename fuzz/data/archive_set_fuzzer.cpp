// A game folder of arbitrary archives, opened as the engine opens them, then
// asked for names: scripts (unmasked with a key given in the input), patch
// entries of each type, music and movies extracted to the temporary folder.
// Input: the key text, ob_apnd1.orb, ob_scr.orb, ob_ogm.orb and ob_anim.orb,
// each as a part (two-byte length, then the bytes), then names, one a line.
// Whatever is extracted holds exactly the entry's bytes and is deleted again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../fuzz_parts.h"
#include "data/archive_set.h"
#include "data/temp_extract.h"
#include "kit/files.h"

namespace {

constexpr int kMaxNames = 8;

// An extracted file holds exactly the bytes of the entry it came from.
void checkExtracted(const std::string& path, const std::string& archive, const data::ArchiveEntry& entry) {
    if (path.empty()) return;
    std::vector<uint8_t> copy, original;
    fuzz_parts::require(kit::readWholeFile(path, copy));
    fuzz_parts::require(data::readEntryBytes(archive, entry, original) && copy == original);
}

void lookUp(data::ArchiveSet& set, kit::TempDirectory& temp, const std::string& name) {
    std::vector<uint8_t> script;
    int32_t readFlagBase = 0;
    data::ScriptEntry found;
    if (data::readScriptEntry(set, name, script, readFlagBase)) {
        fuzz_parts::require(data::findScriptEntry(set, name, found) && script.size() == size_t(found.entry.size));
    }
    for (int kind = 0; kind < 2; ++kind) {
        std::string archive;
        data::ArchiveEntry entry;
        // The file is named by the entry it holds (".MPG" taken off the name first).
        std::string path = data::extractFromPatch(set, temp, name, kind);
        if (!path.empty()) {
            std::string stem = std::filesystem::path(path).stem().string();
            fuzz_parts::require(data::findPatchEntry(set, stem, kind == 0 ? data::kEntryMusic : data::kEntryMovie, archive, entry));
        }
        checkExtracted(path, archive, entry);
        std::string media = data::extractMedia(set, temp, name, kind == 0);
        if (!media.empty()) fuzz_parts::require(std::filesystem::path(media).parent_path() == temp.path);
    }
    data::deleteTemporaryFiles(set);
    fuzz_parts::require(set.lastMediaTempFile.empty() && set.lastPatchTempFile.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz_parts::InputParts in(bytes, size);
    std::string keyText = in.text();
    const char* files[] = {"ob_apnd1.orb", "ob_scr.orb", "ob_ogm.orb", "ob_anim.orb"};
    std::string folder = fuzz_parts::scratchFolder() + "/game";
    std::filesystem::create_directories(folder);
    for (const char* file : files) {
        std::vector<uint8_t> archive = in.part();
        fuzz_parts::writeScratch(std::string("game/") + file, archive);
    }
    std::vector<uint8_t> rest = in.rest();

    auto set = std::make_unique<data::ArchiveSet>();
    data::parseScriptKey(keyText, set->scriptKey);
    data::openAllArchives(*set, folder, "");
    kit::TempDirectory temp;
    std::istringstream names(std::string(rest.begin(), rest.end()));
    std::string name;
    for (int n = 0; n < kMaxNames && std::getline(names, name); ++n) lookUp(*set, temp, name);
    kit::removeTempDirectory(temp);
    return 0;
}
