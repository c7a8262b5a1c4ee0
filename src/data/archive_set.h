// Every archive of a game, opened once at start, and the look-up rules that
// decide which archive serves a name. Patches override everything; within a
// kind, a higher-numbered archive overrides a lower-numbered one.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/archive_index.h"
#include "data/script_key.h"

namespace data {

constexpr int kPatchArchives = 9;      // ob_apnd1.orb ... ob_apnd9.orb
constexpr int kScriptArchives = 3;     // ob_scr.orb, ob_scr2.orb, ob_scr3.orb
constexpr int kPictureArchives = 10;   // ob_gra.orb ... ob_gra10.orb
constexpr int kKitArchives = 10;       // ob_cv / ob_se / ob_pg, plain and 2 ... 10

// How a music or movie archive was found at start. The game plays on without
// one, silently, so the engine says once what is wrong.
enum class ArchiveState : uint8_t {
    Missing,   // no file of that name
    Damaged,   // a file is there, but nothing in it can be found (bad index, no entries, not a regular file)
    Usable,
};
inline constexpr const char* kBgmArchiveName = "ob_bgm.orb";
inline constexpr const char* kOgmArchiveName = "ob_ogm.orb";
inline constexpr const char* kAnimArchiveName = "ob_anim.orb";
// The reports' endings, in the engine's words (Shift-JIS): after an archive or
// "BGM: " / "ANIM: " and a name.
inline constexpr char kMsgArchiveMissing[] = " \x82\xaa\x82\xc8\x82\xa2";                          // " がない"
inline constexpr char kMsgArchiveDamaged[] = " \x82\xaa\x89\xf3\x82\xea\x82\xc4\x82\xa2\x82\xe9";   // " が壊れている"

struct ArchiveSet {
    std::array<ArchiveIndex, kPatchArchives> patches;     // [0] is ob_apnd1.orb
    std::array<ArchiveIndex, kScriptArchives> scripts;    // [0] is ob_scr.orb
    std::array<ArchiveIndex, kPictureArchives> pictures;  // [0] is ob_gra.orb
    ArchiveIndex jpeg;        // ob_jpg.orb
    ArchiveIndex bgm;         // ob_bgm.orb: numbered music "M%02d"
    ArchiveIndex ogm;         // ob_ogm.orb: music by name
    ArchiveIndex anim;        // ob_anim.orb: movies
    bool numberedMusicFromBgm = false;   // ob_bgm.orb opened
    bool numberedMusicFromKit = false;   // ob_ogm.orb opened: numbered music plays through the kit from it
    // Folder prefixes of the kit-format archives ("ob_se\", "ob_se2\", with the
    // directory in front when it was not the current one).
    std::array<std::string, kKitArchives> voicePrefixes;
    std::array<std::string, kKitArchives> soundEffectPrefixes;
    std::array<std::string, kKitArchives> pngPrefixes;
    std::array<bool, kKitArchives> pngPresent{};
    ScriptKey scriptKey = defaultScriptKey();
    ArchiveState bgmState = ArchiveState::Missing;
    ArchiveState ogmState = ArchiveState::Missing;
    ArchiveState animState = ArchiveState::Missing;
    // What was already reported missing (an archive, a track, a movie): each is told once.
    std::set<std::string> reportedMissing;
    // The last files extracted to the temporary directory.
    std::string lastMediaTempFile;    // music by name or movie
    std::string lastPatchTempFile;
};

// Opens every archive in gameDir (empty: the current directory); cdDir, when
// not empty, is searched for script, sound-effect, PNG and movie archives that
// gameDir lacks. Returns 0, or 1 when ob_scr.orb or ob_gra.orb is missing.
int openAllArchives(ArchiveSet& set, const std::string& gameDir, const std::string& cdDir);

// The music and movie archives found damaged at start, by file name, for the start-up report.
std::vector<std::string> damagedMediaArchives(const ArchiveSet& set);
// True the first time a report's text is asked about; the caller reports it then.
bool firstMissingReport(ArchiveSet& set, const std::string& what);

// A compiled script's entry as the look-up found it.
struct ScriptEntry {
    std::string archivePath;
    ArchiveEntry entry;
    bool masked = false;
};
bool findScriptEntry(const ArchiveSet& set, std::string_view name, ScriptEntry& out);
// Reads (and unmasks) a compiled script; false when it is not found or cannot be read.
bool readScriptEntry(const ArchiveSet& set, std::string_view name, std::vector<uint8_t>& bytes,
                     int32_t& readFlagBase);

// The PNG files to try for a picture, through the kit: for each present PNG
// archive from the highest down, its folder prefix, the upper-cased name and ".png".
std::vector<std::string> pngCandidatePaths(const ArchiveSet& set, std::string_view name);
// The entry in the highest picture archive (ob_gra10.orb down to ob_gra.orb) that holds name.
bool findPictureArchiveEntry(const ArchiveSet& set, std::string_view name, std::string& archivePath,
                             ArchiveEntry& entry);

// The entry name of numbered music in ob_bgm.orb, "M%02d".
std::string numberedMusicName(int number);
// Numbered music "M%02d" in ob_bgm.orb: 0 and the archive path and entry when found, else 1.
int findNumberedMusic(const ArchiveSet& set, int number, std::string& archivePath, ArchiveEntry& entry);

// A patch entry of the given type, patches 9 down to 1.
bool findPatchEntry(const ArchiveSet& set, std::string_view name, int8_t entryType, std::string& archivePath,
                    ArchiveEntry& entry);

}  // namespace data
