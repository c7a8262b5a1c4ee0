/*
 * Opens a game's archives into one ArchiveSet and answers name look-ups from it. openAllArchives
 * has to run first, since it fills the indexes, folder prefixes and states that the other
 * functions read. Look-ups walk the numbered archives from the highest index down and stop at the
 * first match, handing back an archive path and an entry; only readScriptEntry goes on to load the
 * bytes. The kit-format voice, sound-effect and PNG archives are not indexed here, just turned
 * into path prefixes.
 */
#include "data/archive_set.h"

#include <cstdio>

#include "data/definition_text.h"
#include "kit/files.h"
#include "kit/zip_archive.h"

namespace data {

namespace {

// "ob_gra.orb" for n = 0, "ob_gra2.orb" ... for later ones.
std::string numberedName(const char* stem, int n) {
    // The number in the name is one above the index, and 1 is never written: n = 1 gives
    // "ob_gra2.orb".
    if (n == 0) return std::string(stem) + ".orb";
    return std::string(stem) + std::to_string(n + 1) + ".orb";
}
std::string numberedStem(const char* stem, int n) {
    return n == 0 ? std::string(stem) : std::string(stem) + std::to_string(n + 1);
}

// An empty dir leaves the name relative to the current directory, and either kind of slash at the
// end is accepted without adding another.
std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    char last = dir.back();
    if (last == '/' || last == '\\') return dir + name;
    return dir + "/" + name;
}

// The directory to take an archive from: gameDir when the file is there, else
// cdDir when it is set and holds the file. Returns false when neither has it.
bool locateWithFallback(const std::string& gameDir, const std::string& cdDir, const std::string& fileName,
                        std::string& dir) {
    if (kit::fileExists(joinPath(gameDir, fileName))) {
        dir = gameDir;
        return true;
    }
    if (!cdDir.empty() && kit::fileExists(joinPath(cdDir, fileName))) {
        dir = cdDir;
        return true;
    }
    // dir is filled even on failure, because some callers ignore the result and still build a path
    // or prefix from it.
    dir = gameDir;
    return false;
}

// Clears fileName, present and masked too, which readArchiveIndexFile can leave over from an
// earlier game.
void resetIndex(ArchiveIndex& index) { index = ArchiveIndex{}; }

// The folder prefix of a kit archive: its name without ".orb" and a backslash.
std::string kitPrefix(const std::string& dir, const char* stem, int n) {
    // With dir "game", stem "ob_se" and n = 1 this gives "game/ob_se2\".
    return joinPath(dir, numberedStem(stem, n)) + "\\";
}

// A music or movie archive: Damaged when a file is there but its index gives
// nothing to find (a zeroed file reads as no records), or it is no regular file.
ArchiveState mediaArchiveState(const std::string& path, IndexRead read, const ArchiveIndex& index,
                               bool kitFormatToo) {
    // The path is examined separately because IndexRead::Missing only says that the file did not
    // open; something that exists but is not a regular file has to count as Damaged.
    kit::PathKind kind = kit::pathKind(kit::resolvePath(path));
    if (kind == kit::PathKind::None) return ArchiveState::Missing;
    if (kind != kit::PathKind::Regular) return ArchiveState::Damaged;
    if (read == IndexRead::Read && !index.entries.empty()) return ArchiveState::Usable;
    // ob_ogm.orb may be a kit-format archive instead.
    std::vector<std::string> names;
    // Reached when the plain index gave no entries. An archive in kit format must list at least
    // one name to be Usable.
    if (kitFormatToo && kit::listZipEntries(index.fileName, names) && !names.empty()) return ArchiveState::Usable;
    return ArchiveState::Damaged;
}

// Reads a music or movie archive's index (its header is not checked) and tells its state.
ArchiveState readMediaArchive(const std::string& path, ArchiveIndex& index, bool kitFormatToo) {
    resetIndex(index);
    IndexRead read = readArchiveIndexFile(path, kKindUnchecked, RecordLayout::Plain, index);
    return mediaArchiveState(path, read, index, kitFormatToo);
}

}  // namespace

std::vector<std::string> damagedMediaArchives(const ArchiveSet& set) {
    std::vector<std::string> damaged;
    if (set.bgmState == ArchiveState::Damaged) damaged.push_back(kBgmArchiveName);
    if (set.ogmState == ArchiveState::Damaged) damaged.push_back(kOgmArchiveName);
    if (set.animState == ArchiveState::Damaged) damaged.push_back(kAnimArchiveName);
    return damaged;
}

// insert tells whether the text was new, so asking also records it: a second call with the same
// text returns false.
bool firstMissingReport(ArchiveSet& set, const std::string& what) { return set.reportedMissing.insert(what).second; }

int openAllArchives(ArchiveSet& set, const std::string& gameDir, const std::string& cdDir) {
    for (int n = 0; n < kPatchArchives; ++n) {
        resetIndex(set.patches[size_t(n)]);
        // Patches have no unnumbered file, so numberedName does not fit: n = 0 is already
        // "ob_apnd1.orb".
        std::string name = "ob_apnd" + std::to_string(n + 1) + ".orb";
        readArchiveIndexFile(joinPath(gameDir, name), kKindPatch, RecordLayout::Patch, set.patches[size_t(n)]);
    }
    // Only the first script and first picture archive can turn this to 1. Opening continues
    // regardless, so the set is filled as far as possible.
    int result = 0;
    for (int n = 0; n < kScriptArchives; ++n) {
        ArchiveIndex& index = set.scripts[size_t(n)];
        resetIndex(index);
        std::string dir;
        std::string name = numberedName("ob_scr", n);
        bool found = locateWithFallback(gameDir, cdDir, name, dir);
        // The first script archive is required wherever it was looked for.
        if (!found) {
            if (n == 0) result = 1;
            continue;
        }
        // Only masked script archives (marker "E") are accepted; others are ignored.
        IndexRead read = readArchiveIndexFile(joinPath(dir, name), kKindScripts, RecordLayout::Script, index,
                                              kMaskedMarker);
        // Covers a file that was located but could not be opened. One that opens and is then
        // refused leaves the result unchanged and its index without entries.
        if (read == IndexRead::Missing && n == 0) result = 1;
        if (read != IndexRead::Read) continue;
        index.masked = true;
    }
    for (int n = 0; n < kPictureArchives; ++n) {
        ArchiveIndex& index = set.pictures[size_t(n)];
        resetIndex(index);
        // Pictures are looked for in gameDir alone, with no cdDir fallback.
        IndexRead read = readArchiveIndexFile(joinPath(gameDir, numberedName("ob_gra", n)), kKindPictures,
                                              RecordLayout::Plain, index);
        if (read == IndexRead::Missing && n == 0) result = 1;
    }
    resetIndex(set.jpeg);
    readArchiveIndexFile(joinPath(gameDir, "ob_jpg.orb"), kKindJpeg, RecordLayout::Plain, set.jpeg);
    set.bgmState = readMediaArchive(joinPath(gameDir, kBgmArchiveName), set.bgm, false);
    // Uses present, not the state, so an archive that opened but is Damaged still sets the flag.
    set.numberedMusicFromBgm = set.bgm.present;
    set.ogmState = readMediaArchive(joinPath(gameDir, kOgmArchiveName), set.ogm, true);
    set.numberedMusicFromKit = set.ogm.present;
    // ob_ogm.orb wins when both opened, so at most one of the two flags stays true.
    if (set.numberedMusicFromKit) set.numberedMusicFromBgm = false;
    for (int n = 0; n < kKitArchives; ++n) {
        set.voicePrefixes[size_t(n)] = kitPrefix(gameDir, "ob_cv", n);
        std::string dir;
        // The result is ignored: when neither directory has the archive, the prefix points into
        // gameDir.
        locateWithFallback(gameDir, cdDir, numberedName("ob_se", n), dir);
        set.soundEffectPrefixes[size_t(n)] = kitPrefix(dir, "ob_se", n);
        // Presence is kept for PNG archives so that pngCandidatePaths can skip the absent ones.
        set.pngPresent[size_t(n)] = locateWithFallback(gameDir, cdDir, numberedName("ob_pg", n), dir);
        set.pngPrefixes[size_t(n)] = kitPrefix(dir, "ob_pg", n);
    }
    std::string animDir;
    locateWithFallback(gameDir, cdDir, kAnimArchiveName, animDir);
    set.animState = readMediaArchive(joinPath(animDir, kAnimArchiveName), set.anim, false);
    // Reopening the set lets each report be made once more.
    set.reportedMissing.clear();
    return result;
}

bool findScriptEntry(const ArchiveSet& set, std::string_view name, ScriptEntry& out) {
    std::string path;
    ArchiveEntry entry;
    // Patches are asked before the script archives, and their entries are marked unmasked, so
    // readScriptEntry returns their bytes as stored.
    if (findPatchEntry(set, name, kEntryScript, path, entry)) {
        out = ScriptEntry{path, entry, false};
        return true;
    }
    for (int n = kScriptArchives - 1; n >= 0; --n) {
        const ArchiveIndex& index = set.scripts[size_t(n)];
        if (const ArchiveEntry* found = findEntry(index, name)) {
            out = ScriptEntry{index.fileName, *found, index.masked};
            return true;
        }
    }
    return false;
}

bool readScriptEntry(const ArchiveSet& set, std::string_view name, std::vector<uint8_t>& bytes,
                     int32_t& readFlagBase) {
    ScriptEntry script;
    if (!findScriptEntry(set, name, script)) return false;
    if (!readEntryBytes(script.archivePath, script.entry, bytes)) return false;
    // Unmasks in place, after the whole entry is loaded. readFlagBase is written only once
    // everything has succeeded.
    if (script.masked) unmaskScript(bytes.data(), bytes.size(), set.scriptKey);
    readFlagBase = script.entry.readFlagBase;
    return true;
}

std::vector<std::string> pngCandidatePaths(const ArchiveSet& set, std::string_view name) {
    std::vector<std::string> paths;
    std::string upper = upperCase(name);
    // With ob_pg.orb and ob_pg3.orb present, "bg01" gives the path in ob_pg3 first, then the one
    // in ob_pg. Whether the archives hold the picture is left to the caller to try.
    for (int n = kKitArchives - 1; n >= 0; --n)
        if (set.pngPresent[size_t(n)]) paths.push_back(set.pngPrefixes[size_t(n)] + upper + ".png");
    return paths;
}

bool findPictureArchiveEntry(const ArchiveSet& set, std::string_view name, std::string& archivePath,
                             ArchiveEntry& entry) {
    for (int n = kPictureArchives - 1; n >= 0; --n) {
        const ArchiveIndex& index = set.pictures[size_t(n)];
        // An archive that was absent or refused has no entries, so the search passes over it.
        if (const ArchiveEntry* found = findEntry(index, name)) {
            archivePath = index.fileName;
            entry = *found;
            return true;
        }
    }
    return false;
}

std::string numberedMusicName(int number) {
    char name[16];
    // Two digits are a minimum: 5 gives "M05" and 123 gives "M123". Any 32-bit int fits the 16
    // bytes.
    std::snprintf(name, sizeof name, "M%02d", number);
    return name;
}

int findNumberedMusic(const ArchiveSet& set, int number, std::string& archivePath, ArchiveEntry& entry) {
    const ArchiveEntry* found = findEntry(set.bgm, numberedMusicName(number));
    // Zero means success here, unlike the bool look-ups; on 1 the outputs are left untouched.
    if (!found) return 1;
    archivePath = set.bgm.fileName;
    entry = *found;
    return 0;
}

bool findPatchEntry(const ArchiveSet& set, std::string_view name, int8_t entryType, std::string& archivePath,
                    ArchiveEntry& entry) {
    std::string upper = upperCase(name);
    for (int n = kPatchArchives - 1; n >= 0; --n) {
        const ArchiveIndex& index = set.patches[size_t(n)];
        // Only the first record of a name counts, whatever its type.
        const ArchiveEntry* found = findEntry(index, upper);
        // A type mismatch skips just this patch: if patch 9 has the name as a picture and patch 4
        // as a script, asking for a script returns patch 4's entry.
        if (found && found->entryType == entryType) {
            archivePath = index.fileName;
            entry = *found;
            return true;
        }
    }
    return false;
}

}  // namespace data
