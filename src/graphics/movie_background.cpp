// The movie background of BG_ANIM: a movie drawn over the game screen in place
// of the background picture (bgMode 4), started again at its end when it loops.
// Declared in graphics/movies.h with the other movie code.
#include "data/temp_extract.h"
#include "engine/engine.h"
#include "graphics/movies.h"
#include "kit/movie.h"
#include "script/s_bank.h"

namespace graphics {

namespace {

constexpr int32_t kMovieBackgroundMode = 4;   // bgMode while a movie is the background
constexpr int32_t kSaveControlMovie = 1;      // S0 while a movie background shows

void stopMovieBackground(Engine& e) {
    MovieState& m = e.movie;
    kit::kitPauseMovie(e.kit, m.backgroundMovie);
    kit::kitDeleteMovie(e.kit, m.backgroundMovie);
    m.backgroundMovie = -1;
    e.banks.S[script::kBgMode] = 0;
    e.banks.S[script::kSaveControl] = 0;
    data::deleteTemporaryFiles(e.archives);
}

}  // namespace

void setMovieBackground(Engine& e, const std::string& name) {
    // The Windows player needed sleeps of movieDelay x 10 ms around pausing and
    // deleting; this one does not, and the engine thread does not stall.
    if (e.movie.backgroundMovie >= 0) stopMovieBackground(e);
    e.layers.movieName = name;
    if (name.empty()) return;
    int32_t movie = openMovieByName(e, name);
    if (movie < 0) {
        data::deleteTemporaryFiles(e.archives);
        return;
    }
    e.movie.backgroundMovie = movie;
    e.banks.S[script::kBgMode] = kMovieBackgroundMode;
    e.banks.S[script::kSaveControl] = kSaveControlMovie;
    // Played at once: a movie background that does not loop plays once and keeps its last picture.
    kit::kitPlayMovie(e.kit, movie);
}

void drawMovieBackground(Engine& e, int32_t ox, int32_t oy) {
    MovieState& m = e.movie;
    if (m.backgroundMovie < 0) return;
    kit::kitSetMovieVolume(e.kit, m.backgroundMovie, movieVolume(e));
    if (m.backgroundLoop && !kit::kitMoviePlaying(e.kit, m.backgroundMovie)) {
        kit::kitSeekMovieToStart(e.kit, m.backgroundMovie);
        kit::kitPlayMovie(e.kit, m.backgroundMovie);
    }
    kit::kitDrawMovie(e.kit, ox, oy, ox + e.settings.screenWidth, oy + e.settings.screenHeight, m.backgroundMovie);
}

void reopenMovieBackground(Engine& e) {
    if (e.layers.movieName.empty() || e.movie.backgroundMovie >= 0) return;
    std::string name = e.layers.movieName;
    setMovieBackground(e, name);
}

}  // namespace graphics
