// The kit's movie player on movies made by ffmpeg at build time: the picture
// follows the fixed clock (through its sound, mixed by that clock), pausing and starting again, the end, and files
// that are not movies.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "kit/files.h"
#include "kit/kit.h"
#include "kit/movie.h"
#include "kit/render.h"
#include "kit/sound.h"
#include "test_support.h"

namespace {

const std::string kMovies = ORBE_TEST_MOVIES;
constexpr int32_t kFrameMs = 40;   // the test movies run at 25 frames a second

class MovieTest : public ::testing::Test {
protected:
    kit::Kit kit;
    void SetUp() override {
        kit::kitCreate(kit, kit::BackendKind::Headless);
        kit::kitUseFixedClock(kit, 16);
        kit.window.width = 320;
        kit.window.height = 240;
        ASSERT_TRUE(kit::kitStart(kit));
        // As in the engine, the sound output is open and its time running (from
        // the first present) before a movie plays: a movie follows its sound.
        ASSERT_TRUE(kit::kitOpenSoundOutput(kit));
        kit::kitPresent(kit);
    }
    void TearDown() override { kit::kitShutdown(kit); }
    void advance(int32_t ms) {
        for (int32_t t = 0; t < ms; t += 16) kit::kitPresent(kit);
    }
    // The frame number the picture carries, or -1 when the movie is not what is on screen.
    int shownFrame(int32_t movie) {
        kit::kitClearBackBuffer(kit, kit::bgra(255, 0, 255));
        if (kit::kitDrawMovie(kit, 0, 0, 160, 120, movie) != 0) return -1;
        return frameNumberIn(kit::kitBackBuffer(kit), 0, 0, 1);
    }

public:
    // Reads the blocks of a numbered picture drawn at (x, y) with the given scale.
    static int frameNumberIn(const kit::Image& image, int x, int y, int scale) {
        uint32_t green = image.row(y + 90 * scale)[x + 80 * scale];
        if (kit::pixelGreen(green) < 100 || kit::pixelRed(green) > 100 || kit::pixelBlue(green) > 100) return -1;
        int n = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (kit::pixelRed(image.row(y + 30 * scale)[x + (20 * bit + 10) * scale]) > 128) n |= 1 << bit;
        return n;
    }
};

TEST_F(MovieTest, ThePictureFollowsTheClockPausesAndStartsAgain) {
    int32_t movie = kit::kitOpenMovie(kit, kMovies + "/numbered.mpg");
    ASSERT_GE(movie, 0);
    int32_t w = 0, h = 0;
    ASSERT_TRUE(kit::kitMovieSize(kit, movie, w, h));
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 120);
    EXPECT_EQ(shownFrame(movie), 0) << "an opened movie shows its first picture";
    EXPECT_FALSE(kit::kitMoviePlaying(kit, movie));
    ASSERT_TRUE(kit::kitPlayMovie(kit, movie));
    int32_t played = 0;
    for (int32_t ms : {0, 16, 48, 400, 784, 1008}) {
        advance(ms - played);
        played = ms;
        EXPECT_EQ(shownFrame(movie), ms / kFrameMs) << "at " << ms << " ms";
        EXPECT_TRUE(kit::kitMoviePlaying(kit, movie));
    }
    kit::kitPauseMovie(kit, movie);
    advance(800);
    EXPECT_FALSE(kit::kitMoviePlaying(kit, movie));
    EXPECT_EQ(shownFrame(movie), 1008 / kFrameMs) << "a paused movie holds its picture";
    kit::kitPlayMovie(kit, movie);
    advance(160);
    EXPECT_EQ(shownFrame(movie), (1008 + 160) / kFrameMs) << "and goes on from there";
    ASSERT_TRUE(kit::kitSeekMovieToStart(kit, movie));
    EXPECT_EQ(shownFrame(movie), 0);
    advance(96);
    EXPECT_EQ(shownFrame(movie), 96 / kFrameMs);
    kit::kitDeleteMovie(kit, movie);
    EXPECT_EQ(kit::kitDrawMovie(kit, 0, 0, 160, 120, movie), -1) << "a deleted movie's handle finds nothing";
    EXPECT_FALSE(kit::kitPlayMovie(kit, movie));
}

TEST_F(MovieTest, EndsAfterItsLastPictureAndSoundAndHoldsTheLastPicture) {
    for (const char* name : {"numbered.mpg", "quiet.mpg"}) {
        int32_t movie = kit::kitOpenMovie(kit, kMovies + "/" + name);
        ASSERT_GE(movie, 0) << name;
        kit::kitPlayMovie(kit, movie);
        int32_t ms = 0;
        while (kit::kitMoviePlaying(kit, movie) && ms < 5000) {
            advance(16);
            ms += 16;
        }
        // 50 pictures of 40 ms; the sound is as long.
        EXPECT_GE(ms, 2000) << name;
        EXPECT_LE(ms, 2100) << name;
        EXPECT_EQ(shownFrame(movie), 49) << name;
        // Back to the start, it plays again.
        ASSERT_TRUE(kit::kitSeekMovieToStart(kit, movie));
        kit::kitPlayMovie(kit, movie);
        advance(16);
        EXPECT_TRUE(kit::kitMoviePlaying(kit, movie)) << name;
        kit::kitDeleteMovie(kit, movie);
    }
}

TEST_F(MovieTest, StretchesOverTheRectangleAndSurvivesLostDrawables) {
    int32_t movie = kit::kitOpenMovie(kit, kMovies + "/numbered.mpg");
    ASSERT_GE(movie, 0);
    kit::kitPlayMovie(kit, movie);
    advance(400);
    kit::kitLoseDrawables(kit);
    kit::kitClearBackBuffer(kit, 0);
    ASSERT_EQ(kit::kitDrawMovie(kit, 0, 0, 320, 240, movie), 0);
    EXPECT_EQ(frameNumberIn(kit::kitBackBuffer(kit), 0, 0, 2), 10);
    EXPECT_EQ(kit::pixelAlpha(kit::kitBackBuffer(kit).row(239)[319]), 255) << "the whole rectangle is covered";
}

TEST_F(MovieTest, FilesThatAreNotMoviesDoNotOpen) {
    testing_support::TempDir dir;
    std::vector<uint8_t> movie;
    ASSERT_TRUE(kit::readWholeFile(kMovies + "/numbered.mpg", movie));
    auto write = [&](const std::string& name, std::vector<uint8_t> bytes) {
        std::string path = (dir.path / name).string();
        kit::writeWholeFile(path, bytes);
        return path;
    };
    std::vector<uint8_t> noise(50000);
    uint32_t x = 12345;
    for (uint8_t& b : noise) b = uint8_t((x = x * 1103515245u + 12345u) >> 24);
    std::vector<uint8_t> headerOnly(movie.begin(), movie.begin() + 200);
    std::vector<uint8_t> noisyStart = noise;
    std::copy(movie.begin(), movie.begin() + 64, noisyStart.begin());   // a pack header, then garbage
    struct Case {
        const char* what;
        std::string path;
    } cases[] = {
        {"missing", (dir.path / "none.mpg").string()},
        {"empty", write("empty.mpg", {})},
        {"noise", write("noise.mpg", noise)},
        {"header only", write("header.mpg", headerOnly)},
        {"header and noise", write("start.mpg", noisyStart)},
        {"a directory", dir.path.string()},
    };
    for (const Case& c : cases) {
        int32_t h = kit::kitOpenMovie(kit, c.path);
        EXPECT_EQ(h, -1) << c.what;
        EXPECT_FALSE(kit::kitMoviePlaying(kit, h)) << c.what;
        EXPECT_EQ(kit::kitDrawMovie(kit, 0, 0, 10, 10, h), -1) << c.what;
    }
}

TEST_F(MovieTest, DamagedMoviesPlayWhatTheyHoldAndEnd) {
    testing_support::TempDir dir;
    std::vector<uint8_t> movie;
    ASSERT_TRUE(kit::readWholeFile(kMovies + "/numbered.mpg", movie));
    std::vector<uint8_t> half(movie.begin(), movie.begin() + movie.size() / 2);
    std::vector<uint8_t> flipped = movie;
    uint32_t x = 99;
    for (size_t i = 4096; i < flipped.size(); i += 97) flipped[i] ^= uint8_t((x = x * 1103515245u + 12345u) >> 24);
    // Found by the movie fuzzer: its sound turns from stereo to mono part-way,
    // which the resampler, opened for two planes, must never be handed.
    std::vector<uint8_t> turnsMono;
    ASSERT_TRUE(kit::readWholeFile(std::string(ORBE_SOURCE_DIR) + "/fuzz/kit/movie_seeds/sound_turns_mono.mpg", turnsMono));
    for (auto* bytes : {&half, &flipped, &turnsMono}) {
        std::string path = (dir.path / "damaged.mpg").string();
        ASSERT_TRUE(kit::writeWholeFile(path, *bytes));
        int32_t h = kit::kitOpenMovie(kit, path);
        if (h < 0) continue;   // refusing it is as good as playing it
        kit::kitPlayMovie(kit, h);
        int32_t ms = 0;
        while (kit::kitMoviePlaying(kit, h) && ms < 10000) {
            kit::kitDrawMovie(kit, 0, 0, 320, 240, h);
            advance(16);
            ms += 16;
        }
        EXPECT_LT(ms, 10000) << "a damaged movie still ends";
        kit::kitDeleteMovie(kit, h);
    }
}

}  // namespace
