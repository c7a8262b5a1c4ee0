// The full-screen movie of ANIM. Movie mode 0 runs it through the composer's
// states, one step a frame: a pause of movieDelay x 3 frames, opening, a pause
// of movieDelay x 5 frames, playing, and a stop sequence that pauses, deletes
// the movie and then its temporary file. Movie mode 1 hands it to the kit's
// player, drawn over the whole window until it ends or is clicked.
// Declared in graphics/movies.h with the other movie code.
#include "data/temp_extract.h"
#include "engine/engine.h"
#include "graphics/movies.h"
#include "kit/movie.h"
#include "kit/render.h"
#include "script/g_bank.h"
#include "script/s_bank.h"
#include "sound/sound_channels.h"

namespace graphics {

namespace {

constexpr int32_t kOpeningUnits = 3;   // movieDelay units before the movie opens, and before it is deleted
constexpr int32_t kSettlingUnits = 5;  // movieDelay units before playback, and before the file goes
constexpr int32_t kMovieModeComposer = 0;

bool playerShown(const Engine& e) { return e.movie.playerMovie >= 0; }

// The kit's player is done: the movie and its temporary file go.
void closePlayerMovie(Engine& e) {
    kit::kitDeleteMovie(e.kit, e.movie.playerMovie);
    e.movie.playerMovie = -1;
    data::deleteTemporaryFiles(e.archives);
}

void startPlayerMovie(Engine& e, const std::string& name) {
    if (playerShown(e)) closePlayerMovie(e);
    int32_t movie = openMovieByName(e, name);
    if (movie < 0) {
        data::deleteTemporaryFiles(e.archives);
        return;
    }
    e.movie.playerMovie = movie;
    kit::kitPlayMovie(e.kit, movie);
}

MovieFrame composePlayerMovie(Engine& e) {
    if (!kit::kitMoviePlaying(e.kit, e.movie.playerMovie)) {
        closePlayerMovie(e);
        return MovieFrame::None;
    }
    kit::kitSetMovieVolume(e.kit, e.movie.playerMovie, movieVolume(e));
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
    kit::kitDrawMovie(e.kit, 0, 0, kit::kitBackBufferWidth(e.kit), kit::kitBackBufferHeight(e.kit), e.movie.playerMovie);
    return MovieFrame::Drawn;
}

// One step of the composer's movie; false when the frame ends here undrawn.
bool advanceFullScreenMovie(Engine& e) {
    MovieState& m = e.movie;
    int32_t unit = e.settings.movieDelay;
    switch (m.fullScreenMovieState) {
    case kMovieOpening:
        if (--m.counter >= 0) return false;
        m.movieHandle = openMovieByName(e, m.movieName);
        if (m.movieHandle < 0) {
            // Nothing plays; an extracted file that did not open is not left behind.
            m.fullScreenMovieState = kMovieNone;
            data::deleteTemporaryFiles(e.archives);
            return true;
        }
        m.fullScreenMovieState = kMovieStarting;
        m.counter = unit * kSettlingUnits;
        return false;
    case kMovieStarting:
        if (--m.counter >= 0) return false;
        kit::kitPlayMovie(e.kit, m.movieHandle);
        m.fullScreenMovieState = kMoviePlaying;
        return true;
    case kMoviePlaying:
        if (!kit::kitMoviePlaying(e.kit, m.movieHandle)) m.fullScreenMovieState = kMovieStopping;
        return true;
    case kMovieStopping:
        kit::kitPauseMovie(e.kit, m.movieHandle);
        m.fullScreenMovieState = kMovieClosing;
        m.counter = unit * kOpeningUnits;
        return true;
    case kMovieClosing:
        if (--m.counter < 0) {
            kit::kitDeleteMovie(e.kit, m.movieHandle);
            m.movieHandle = -1;
            m.fullScreenMovieState = kMovieRemoving;
            m.counter = unit * kSettlingUnits;
        }
        return true;
    case kMovieRemoving:
        if (--m.counter < 0) {
            data::deleteTemporaryFiles(e.archives);
            m.fullScreenMovieState = kMovieNone;
            e.banks.S[script::kMovieKeptOnClick] = 0;
        }
        return true;
    default:
        m.fullScreenMovieState = kMovieNone;
        return true;
    }
}

}  // namespace

void startFullScreenMovie(Engine& e, const std::string& name) {
    MovieState& m = e.movie;
    // A movie still open from an earlier start is closed first, so no handle is lost.
    if (m.movieHandle >= 0) kit::kitDeleteMovie(e.kit, m.movieHandle);
    m.movieHandle = -1;
    m.movieName = name;
    m.fullScreenMovieState = kMovieOpening;
    m.counter = e.settings.movieDelay * kOpeningUnits;
}

void playMovieCommand(Engine& e, const std::string& name) {
    sound::stopVoice(e);
    sound::stopSoundEffect(e);
    if (e.banks.G[script::kMoviesOff] != 0) return;
    if (e.settings.movieType == kMovieModeComposer) startFullScreenMovie(e, name);
    else startPlayerMovie(e, name);
    e.dispatch.yieldRequested = 1;
}

bool fullScreenMovieShown(const Engine& e) {
    return e.movie.fullScreenMovieState != kMovieNone || playerShown(e);
}

void stopFullScreenMovieEarly(Engine& e) { e.movie.fullScreenMovieState = kMovieStopping; }

bool playerMovieTakesPress(Engine& e) {
    if (!playerShown(e)) return false;
    closePlayerMovie(e);
    return true;
}

MovieFrame composeFullScreenMovie(Engine& e) {
    if (playerShown(e)) return composePlayerMovie(e);
    if (e.movie.fullScreenMovieState == kMovieNone) return MovieFrame::None;
    if (!advanceFullScreenMovie(e)) return MovieFrame::FrameEnded;
    // The volume follows the settings while the movie plays (the master volume's ramp, the configuration screen).
    kit::kitSetMovieVolume(e.kit, e.movie.movieHandle, movieVolume(e));
    int32_t ox = e.screenMode.gameAreaOffsetX, oy = e.screenMode.gameAreaOffsetY;
    kit::kitDrawMovie(e.kit, ox, oy, ox + e.settings.screenWidth, oy + e.settings.screenHeight, e.movie.movieHandle);
    return MovieFrame::Drawn;
}

}  // namespace graphics
