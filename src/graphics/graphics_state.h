// Layer and transition state that the dispatcher reads and sets.
#pragma once

#include <cstdint>

namespace graphics {

struct MovieState {
    int32_t fullScreenMovieState = 0;   // 0 none; 4 asks the movie to end early
    int32_t movieHandle = -1;           // the open full-screen movie
};

struct TransitionState {
    int32_t transitionType = 0;
    int32_t capturedScreen = -1;        // the old screen captured for the transition
};

}  // namespace graphics
