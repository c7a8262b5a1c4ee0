// The kit's movie player: a movie file (MPEG-1 or MPEG-2 program streams as
// games ship them, or anything else FFmpeg reads) opened by path, played,
// paused, started again from the beginning, drawn stretched like a drawable,
// its sound mixed through the kit's mixer.
//
// Time: a playing movie's position is how far its sound has been heard (the
// mixer reports each pass with the moment it is heard), so picture and sound
// keep one clock on any device; a movie without sound follows the kit's clock.
// Under the fixed clock the sound is mixed by that clock, so every run shows
// the same movie frame in the same game frame.
// The picture is decoded when the movie is drawn or asked whether it plays;
// the sound is decoded ahead into a mixer stream at every present.
//
// Handles are int32_t, -1 for none; a stale handle finds nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kit {

struct Kit;

constexpr int32_t kMaxMovies = 8;   // a full-screen movie and a movie background, with room to change over

// Opens the movie at path (a file on disk); -1 when it cannot be read or has no picture.
int32_t kitOpenMovie(Kit& kit, const std::string& path);
// Starts playing, or goes on after a pause. False for no movie.
bool kitPlayMovie(Kit& kit, int32_t movie);
void kitPauseMovie(Kit& kit, int32_t movie);
// Goes back to the beginning (a playing movie plays on from there). False when the movie cannot be read again.
bool kitSeekMovieToStart(Kit& kit, int32_t movie);
// True while the movie plays: started, not paused, and its picture and sound not yet at their end.
bool kitMoviePlaying(Kit& kit, int32_t movie);
// The sound's volume, 0-255, linear like sounds.
void kitSetMovieVolume(Kit& kit, int32_t movie, int32_t volume);
int32_t kitMovieVolume(Kit& kit, int32_t movie);
void kitDeleteMovie(Kit& kit, int32_t movie);
// Releases every movie (shutdown).
void kitDeleteAllMovies(Kit& kit);
// The picture's size; false for no movie.
bool kitMovieSize(Kit& kit, int32_t movie, int32_t& width, int32_t& height);
// The movie's current picture stretched to x1 <= x < x2, y1 <= y < y2 with the
// draw state, as an opaque picture. 0, or -1 for no movie or no picture yet.
int32_t kitDrawMovie(Kit& kit, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t movie);
// The position of the picture shown, in milliseconds from the start (-1 for none yet).
int64_t kitMovieFrameTime(Kit& kit, int32_t movie);
// Pictures decoded since the movie was opened (benchmarks count them).
int64_t kitMovieFramesDecoded(Kit& kit, int32_t movie);
// Decodes sound ahead for every playing movie; kitPresent calls it.
void kitAdvanceMovies(Kit& kit);

}  // namespace kit
