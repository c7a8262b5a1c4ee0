// Movies in the scene: the full-screen movie of ANIM (through the composer,
// or the kit's player over the whole window), the movie background of
// BG_ANIM, and the opener both use, which finds a movie by name in the patches,
// the movie archive or the game folder.
#pragma once

#include <cstdint>
#include <string>

struct Engine;

namespace graphics {

// The movie opener: the name upper-cased and a leading "!" removed; a name
// with ".MPG" is a file of the game folder when there is one; otherwise the
// movie is extracted from the patches (9 down to 1) or from ob_anim.orb into
// the kit's temporary directory. The movie gets the volume of music. -1 when
// nothing opens.
int32_t openMovieByName(Engine& engine, const std::string& name);
// The volume a movie's sound plays at: the music volume through the mute
// switches and the master scale.
int32_t movieVolume(const Engine& engine);

// ANIM: stops the voice and the sound effect; unless G52 turns movies off,
// plays the movie by the installation's movie mode (0 full-screen through the
// composer, 1 the kit's player) and ends the frame.
void playMovieCommand(Engine& engine, const std::string& name);
// Start full-screen movie: state 1, counting movieDelay x 3 frames first.
void startFullScreenMovie(Engine& engine, const std::string& name);
// True while a full-screen movie (either mode) holds the screen and the script.
bool fullScreenMovieShown(const Engine& engine);
// A press while the kit's player shows a movie ends it and is taken (true).
// (A click sets the composer's movie to its stop state in the press router.)
bool playerMovieTakesPress(Engine& engine);
// The composer's full-screen movie goes to its stop state: it ends early.
void stopFullScreenMovieEarly(Engine& engine);

// What the composer does with this frame after the full-screen movie.
enum class MovieFrame {
    None,        // no full-screen movie: compose the scene
    Drawn,       // the movie was drawn: only the bars follow
    FrameEnded,  // the frame ends here with the cleared screen
};
// Advances the full-screen movie by one frame and draws it.
MovieFrame composeFullScreenMovie(Engine& engine);

// Movie background (BG_ANIM): stops the one shown (bgMode 0, S0 = 0, its
// temporary file deleted), remembers the name and, when it is not empty,
// opens and plays it (bgMode 4, S0 = 1). The loop flag is set before.
void setMovieBackground(Engine& engine, const std::string& name);
// Draws the movie background over the game screen, starting it again at its end when it loops.
void drawMovieBackground(Engine& engine, int32_t originX, int32_t originY);
// Opens the remembered movie background again when it is not open (rebuild, load).
void reopenMovieBackground(Engine& engine);

}  // namespace graphics
