// The movie opener shared by ANIM and BG_ANIM: a movie by name from the game
// folder, the patches or the movie archive, with the volume of music.
// Declared in graphics/movies.h with the other movie code.
#include <string>

#include "data/definition_text.h"
#include "data/temp_extract.h"
#include "engine/engine.h"
#include "engine/error_report.h"
#include "graphics/movies.h"
#include "kit/files.h"
#include "kit/movie.h"
#include "sound/sound_volumes.h"

namespace graphics {

namespace {

// A name with ".MPG" may be a file of the game folder; only names inside it are looked at.
bool staysInGameFolder(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

std::string moviePath(Engine& e, const std::string& name) {
    if (name.empty()) return std::string();
    if (name.find(".MPG") != std::string::npos && staysInGameFolder(name)) {
        std::string file = kit::resolvePath(name);
        if (kit::fileSize(file) > 0) return file;
    }
    // Patches override the movie archive, as they override every archive.
    std::string path = data::extractFromPatch(e.archives, e.kit.temp, name, 1);
    if (path.empty()) path = data::extractMedia(e.archives, e.kit.temp, name, false);
    return path;
}

// A movie that is nowhere: the player is told once, naming the archive when
// there is none to look in.
void reportMissingMovie(Engine& e, const std::string& name) {
    data::ArchiveSet& a = e.archives;
    std::string text;
    if (a.animState == data::ArchiveState::Usable) text = "ANIM: " + name + data::kMsgArchiveMissing;
    else
        text = std::string(data::kAnimArchiveName) +
               (a.animState == data::ArchiveState::Damaged ? data::kMsgArchiveDamaged : data::kMsgArchiveMissing);
    if (data::firstMissingReport(a, text)) engine::reportScriptError(e, engine::kErrorKindPlain, text);
}

}  // namespace

int32_t movieVolume(const Engine& e) {
    if (sound::kindMuted(e, sound::kKindMusic)) return 0;
    return sound::masterScale(e, sound::kindVolume(e, sound::kKindMusic));
}

int32_t openMovieByName(Engine& e, const std::string& name) {
    std::string upper = data::upperCase(name);
    if (!upper.empty() && upper[0] == '!') upper.erase(0, 1);
    std::string path = moviePath(e, upper);
    if (path.empty() && !upper.empty()) reportMissingMovie(e, upper);
    int32_t movie = kit::kitOpenMovie(e.kit, path);
    if (movie >= 0) kit::kitSetMovieVolume(e.kit, movie, movieVolume(e));
    return movie;
}

}  // namespace graphics
