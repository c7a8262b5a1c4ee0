// Decoding and drawing a 1280 x 720 MPEG-1 movie with MP2 sound (made by
// ffmpeg at build time) on one core, as the engine plays it: every picture
// decoded, converted and drawn stretched over a 1280 x 720 back buffer, the
// sound decoded into the mixer's stream. Reported as frames per second, as the
// real-time factor (how many times faster than the movie plays), and per
// frame against a memcpy of one 1280 x 720 back buffer.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "kit/kit.h"
#include "kit/movie.h"
#include "kit/sound.h"

namespace {

constexpr int32_t kWidth = 1280, kHeight = 720;
constexpr int32_t kFrameMs = 40;   // the movie's 25 frames a second
const std::string kMovie = ORBE_BENCH_MOVIE;

struct Player {
    kit::Kit kit;
    int32_t movie = -1;
    Player() {
        kit::kitCreate(kit, kit::BackendKind::Headless);
        kit::kitUseFixedClock(kit, kFrameMs);
        kit.window.width = kWidth;
        kit.window.height = kHeight;
        kit::kitStart(kit);
        movie = kit::kitOpenMovie(kit, kMovie);
    }
    ~Player() { kit::kitShutdown(kit); }
    // Plays the whole movie from its start, one picture period at a time; returns the pictures decoded.
    int64_t playThrough() {
        int64_t before = kit::kitMovieFramesDecoded(kit, movie);
        kit::kitSeekMovieToStart(kit, movie);
        kit::kitPlayMovie(kit, movie);
        while (kit::kitMoviePlaying(kit, movie)) {
            kit::kitDrawMovie(kit, 0, 0, kWidth, kHeight, movie);
            kit.clock.virtualMs += kFrameMs;
            kit::kitAdvanceMovies(kit);
            kit::kitAdvanceSound(kit);   // the picture follows the sound as it is mixed
        }
        return kit::kitMovieFramesDecoded(kit, movie) - before;
    }
};

void BM_PlayMovie720p(benchmark::State& state) {
    Player player;
    if (player.movie < 0) {
        state.SkipWithError("the benchmark movie does not open");
        return;
    }
    int64_t frames = 0;
    for (auto _ : state) frames = player.playThrough();
    double seconds = bench::fastest(3, [&] { frames = player.playThrough(); });
    double fps = double(frames) / seconds;
    state.counters["frames"] = double(frames);
    state.counters["fps"] = fps;
    state.counters["real_time_factor"] = fps * kFrameMs / 1000.0;
    bench::reportAgainstMemcpy(state, seconds / double(frames), size_t(kWidth) * kHeight * 4);
    state.SetLabel("1280x720 MPEG-1 + MP2, decode + convert + draw + sound, one core");
}
BENCHMARK(BM_PlayMovie720p)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
