// Feeds arbitrary bytes to the kit's movie player as a movie file: open,
// play with sound, draw stretched, start again, and delete, as ANIM and a
// looping movie background do. Seeds: fuzz/kit/movie_seeds/ (tiny MPEG-1
// with and without sound, and Motion JPEG in AVI). The bytes go through a file
// because the player, like the engine, opens movies by path.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kit/files.h"
#include "kit/kit.h"
#include "kit/movie.h"
#include "kit/render.h"

namespace {

struct Player {
    kit::Kit kit;
    kit::TempDirectory temp;
    std::string path;
    Player() {
        kit::kitCreate(kit, kit::BackendKind::Headless);
        kit::kitUseFixedClock(kit, 16);
        kit.window.width = 64;
        kit.window.height = 48;
        if (!kit::kitStart(kit)) __builtin_trap();
        path = kit::tempDirectoryPath(temp) + "/movie.bin";
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static Player* player = new Player();   // one kit for the whole run, as in the engine
    kit::Kit& kit = player->kit;
    if (!kit::writeWholeFile(player->path, bytes, size)) return 0;
    int32_t movie = kit::kitOpenMovie(kit, player->path);
    kit::removeFile(player->path);   // an open movie keeps playing from its open file
    if (movie < 0) return 0;
    int32_t width = 0, height = 0;
    if (!kit::kitMovieSize(kit, movie, width, height) || width <= 0 || height <= 0) __builtin_trap();
    kit::kitPlayMovie(kit, movie);
    for (int pass = 0; pass < 2; ++pass) {
        for (int frame = 0; frame < 40 && kit::kitMoviePlaying(kit, movie); ++frame) {
            kit::kitDrawMovie(kit, -3, 2, 61, 40, movie);
            kit::kitPresent(kit);
        }
        kit::kitSeekMovieToStart(kit, movie);
    }
    kit::kitDeleteMovie(kit, movie);
    return 0;
}
