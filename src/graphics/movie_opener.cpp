// The movie opener shared by ANIM and BG_ANIM: a movie by name from the game
// folder, the patches or the movie archive, with the volume of music.
// Declared in graphics/movies.h with the other movie code.
#include <string>

#include "data/definition_text.h"
#include "data/temp_extract.h"
#include "engine/engine.h"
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

std::string moviePath(Engine& e, std::string name) {
    if (!name.empty() && name[0] == '!') name.erase(0, 1);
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

}  // namespace

int32_t movieVolume(const Engine& e) {
    if (sound::kindMuted(e, sound::kKindMusic)) return 0;
    return sound::masterScale(e, sound::kindVolume(e, sound::kKindMusic));
}

int32_t openMovieByName(Engine& e, const std::string& name) {
    std::string path = moviePath(e, data::upperCase(name));
    int32_t movie = kit::kitOpenMovie(e.kit, path);
    if (movie >= 0) kit::kitSetMovieVolume(e.kit, movie, movieVolume(e));
    return movie;
}

}  // namespace graphics
