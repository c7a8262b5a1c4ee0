// Layer and transition state that the dispatcher reads and sets.
#pragma once

#include <cstdint>

namespace graphics {

// The full-screen movie runs through these states, one step a frame, and back
// to none; setting kMovieStopping (a click) skips to the stop sequence.
enum FullScreenMovieState : int32_t {
    kMovieNone = 0,
    kMovieOpening = 1,    // counting down, then the movie is opened
    kMovieStarting = 2,   // counting down, then playback starts
    kMoviePlaying = 3,
    kMovieStopping = 4,   // pause, then close after a delay
    kMovieClosing = 5,
    kMovieRemoving = 6,   // the temporary file goes after a delay
};

struct MovieState {
    int32_t fullScreenMovieState = kMovieNone;
    int32_t movieHandle = -1;           // the open full-screen movie
};

struct TransitionState {
    int32_t transitionType = 0;
    int32_t capturedScreen = -1;        // the old screen captured for the transition
};

}  // namespace graphics
