// The movie background inside the engine: BG_ANIM opens it from the movie
// archive, a background picture stops it and deletes its extracted file, and a
// graphics rebuild (the kit lost its drawables) keeps it showing.
#include <gtest/gtest.h>

#include <filesystem>

#include "graphics/movies.h"
#include "kit/movie.h"
#include "scene_fixture.h"

namespace {

const std::string kMovies = ORBE_TEST_MOVIES;

const std::string& movieGameDir() {
    static GameFolder* folder = [] {
        auto* f = new GameFolder;
        std::filesystem::copy_file(scene::gameDir() + "/ob_gra.orb", f->path("ob_gra.orb"));
        f->tool("pack anim " + f->path("ob_anim.orb") + " " + kMovies + "/quiet.mpg > /dev/null");
        return f;
    }();
    return folder->dir;
}

class MovieBackgroundTest : public scene::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        data::openAllArchives(e().archives, movieGameDir(), "");
        graphics::registerSurfaceRestore(e());
    }
    void bgAnim(const std::string& name, bool loop) { run(script::kOpBgAnim, {1, 0, loop ? 1 : 0}, {name}); }
    bool movieShows() {
        compose();
        uint32_t p = pixel(400, 500);   // the test movie is green in its bottom half
        return kit::pixelGreen(p) > 150 && kit::pixelRed(p) < 80 && kit::pixelBlue(p) < 80;
    }
};

TEST_F(MovieBackgroundTest, OpensStopsAndSurvivesARebuild) {
    run(script::kOpBg, {0, 1}, {"", "BG1"});
    bgAnim("QUIET", true);
    EXPECT_EQ(S(script::kBgMode), 4);
    EXPECT_EQ(S(script::kSaveControl), 1);
    EXPECT_EQ(e().layers.movieName, "QUIET");
    EXPECT_TRUE(movieShows());
    std::string extracted = e().archives.lastMediaTempFile;
    ASSERT_FALSE(extracted.empty());
    EXPECT_TRUE(std::filesystem::exists(extracted));

    // Re-applying the background stops the movie; the rebuild opens it again.
    kit::kitLoseDrawables(e().kit);
    EXPECT_EQ(S(script::kBgMode), 4);
    EXPECT_EQ(e().layers.movieName, "QUIET");
    EXPECT_GE(e().movie.backgroundMovie, 0);
    EXPECT_TRUE(movieShows());

    run(script::kOpBg, {0, 1}, {"", "BG1"});
    EXPECT_EQ(S(script::kBgMode), 0);
    EXPECT_EQ(S(script::kSaveControl), 0);
    EXPECT_EQ(e().layers.movieName, "");
    EXPECT_EQ(e().movie.backgroundMovie, -1);
    EXPECT_FALSE(std::filesystem::exists(extracted)) << "the extracted movie is deleted";
    compose();
    EXPECT_EQ(pixel(400, 500), rgb(scene::kBackground));
}

TEST_F(MovieBackgroundTest, AMovieThatDoesNotOpenLeavesTheBackground) {
    run(script::kOpBg, {0, 1}, {"", "BG1"});
    bgAnim("NOSUCH", true);
    EXPECT_EQ(S(script::kBgMode), 0);
    EXPECT_EQ(S(script::kSaveControl), 0);
    EXPECT_EQ(e().layers.movieName, "NOSUCH") << "the name is remembered as given";
    compose();
    EXPECT_EQ(pixel(400, 500), rgb(scene::kBackground));
}

}  // namespace
