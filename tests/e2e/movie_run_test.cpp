// Games that play movies, run headless with the fixed clock: ANIM through the
// full-screen movie's states and through the kit's player, clicks that end a
// movie, the movie background, the movie's sound in the mix, and movie
// entries that are damaged or named to leave the temporary directory.
//
// The test movies (tests/test_movies.cmake) carry their frame number as
// blocks in the top half and are green below, 25 frames a second, 2 seconds.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "data/archive_format.h"
#include "data/archive_writer.h"
#include "data/definition_text.h"
#include "game_harness.h"
#include "kit/files.h"
#include "kit/png_io.h"
#include "kit/settings_store.h"
#include "kit/wav_io.h"

namespace {

namespace fs = std::filesystem;
using testing_support::shellQuote;

const std::string kMovies = ORBE_TEST_MOVIES;
const char kIdle[] = "!V1=1\n:IDLE\n@VSYNC\n@GO IDLE\n";
constexpr int kScreenW = 800, kScreenH = 600;
constexpr size_t kFrameSamples = 768;   // 16 ms of the 48 kHz mix

// With movieDelay 3 the composer's movie waits 9 frames, opens in the 10th,
// waits 15 more and starts playing in frame 25 when ANIM ran in frame 0.
constexpr int kPlayFrame = 25;
constexpr int kQuietEndFrame = kPlayFrame + 125;   // 2000 ms of pictures at 16 ms a frame

kit::Image solid(uint32_t colour) {
    kit::Image image = kit::makeImage(kScreenW, kScreenH);
    std::fill(image.pixels.begin(), image.pixels.end(), colour);
    return image;
}

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    kit::readWholeFile(path, bytes);
    return bytes;
}

struct MovieGame {
    testing_support::TempDir dir;
    std::string error;
    std::string game;
    std::string tmp;   // TMPDIR of the runs: the kit's private directory goes in here

    explicit MovieGame(const std::string& script, int animType = 0) {
        game = (dir.path / "game").string();
        tmp = (dir.path / "tmp").string();
        fs::create_directories(game);
        fs::create_directories(tmp);
        harness::GameSources sources;
        sources.config = "screen_size_preset = 1\nregistryKey = \"T\"\nregistrySection = \"M\"\n";
        sources.scripts["_start"] = script + kIdle;
        sources.pictures["RED"] = solid(kit::bgra(255, 0, 0));
        error = harness::buildGame(game, sources);
        run(harness::tool() + " pack anim " + shellQuote(game + "/ob_anim.orb") + " " +
            shellQuote(kMovies + "/numbered.mpg") + " " + shellQuote(kMovies + "/quiet.mpg") + " " +
            shellQuote(kMovies + "/sound_first.mpg") + " " + shellQuote(kMovies + "/picture_first.mpg"));
        kit::SettingsStore store{game + "/registry.ini"};
        kit::settingsWriteInt(store, "Software\\T\\M", "ANIM_TYPE", animType);
    }
    void run(const std::string& command) {
        auto r = testing_support::runCommand(command);
        if (r.status != 0) error += command + ": " + r.output;
    }
    // Runs orbe for frames frames; screenshots maps frame -> file name.
    harness::GameRun play(int frames, const std::string& input = "", const std::vector<int>& shots = {},
                          const std::string& extra = "") {
        harness::GameRun out;
        std::string dump = game + "/state.json";
        fs::remove(dump);
        std::string args = " --game " + shellQuote(game) + " --headless --fixed-clock --frames " +
                           std::to_string(frames) + " --dump-state " + shellQuote(dump) + extra;
        if (!input.empty()) {
            harness::writeFile(game + "/input.txt", input);
            args += " --input " + shellQuote(game + "/input.txt");
        }
        for (int f : shots) args += " --screenshot " + std::to_string(f) + ":" + shellQuote(shot(f));
        auto r = testing_support::runCommand("TMPDIR=" + shellQuote(tmp) + " ORBE_REGISTRY=" +
                                             shellQuote(game + "/registry.ini") + " " + shellQuote(ORBE_EXE) + args);
        out.status = r.status;
        out.output = r.output;
        std::string text = testing_support::readText(dump);
        if (!text.empty()) out.state = nlohmann::json::parse(text, nullptr, false);
        return out;
    }
    std::string shot(int frame) const { return game + "/shot" + std::to_string(frame) + ".png"; }
    // The movie frame a screenshot shows over the whole game screen (-1: the movie is not what shows;
    // -2: the screen is black).
    int frameIn(int frame) const {
        kit::Image image;
        if (!kit::readPngFile(shot(frame), image)) return -3;
        bool black = true;
        for (uint32_t p : image.pixels) black = black && (p & 0xFFFFFF) == 0;
        if (black) return -2;
        // The game screen is 5 times the 160 x 120 movie; every pixel must be the movie's.
        for (int y = 0; y < kScreenH; y += 7)
            for (int x = 0; x < kScreenW; x += 7) {
                uint32_t p = image.row(y)[x];
                if (kit::pixelRed(p) > 100 && kit::pixelGreen(p) < 100) return -1;   // the red background
            }
        uint32_t green = image.row(450)[400];
        if (kit::pixelGreen(green) < 100 || kit::pixelRed(green) > 100) return -1;
        int n = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (kit::pixelRed(image.row(150)[100 * bit + 50]) > 128) n |= 1 << bit;
        return n;
    }
};

int movieState(const harness::GameRun& run) { return run.state["movies"]["fullScreenState"].get<int>(); }
int variable(const harness::GameRun& run, int i) { return run.state["banks"]["V"][i].get<int>(); }

// The composer's movie: black while it opens and starts, then every frame of
// the movie in step with the clock and nothing else, then the stop sequence,
// and the script goes on once it is over.
TEST(MovieRun, AnimPlaysThroughTheStatesAndReturnsToTheScript) {
    MovieGame g("@BG RED,0\n@ANIM QUIET\n");
    ASSERT_EQ(g.error, "");
    std::vector<int> shots = {0, 8, 9, 24, kPlayFrame, 60, 100, kQuietEndFrame - 1, kQuietEndFrame + 1,
                              kQuietEndFrame + 28};
    auto run = g.play(kQuietEndFrame + 29, "", shots);
    ASSERT_EQ(run.status, 0) << run.output;
    for (int f : {0, 8, 9, 24}) EXPECT_EQ(g.frameIn(f), -2) << "frame " << f << " is the cleared screen";
    EXPECT_EQ(g.frameIn(kPlayFrame), 0);
    EXPECT_EQ(g.frameIn(60), (60 - kPlayFrame) * 16 / 40);
    EXPECT_EQ(g.frameIn(100), (100 - kPlayFrame) * 16 / 40);
    EXPECT_EQ(g.frameIn(kQuietEndFrame - 1), 49);
    EXPECT_EQ(g.frameIn(kQuietEndFrame + 1), 49) << "the paused movie holds its last picture";
    EXPECT_EQ(g.frameIn(kQuietEndFrame + 28), -1) << "the scene is back";
    EXPECT_EQ(variable(run, 1), 1);
    EXPECT_EQ(movieState(run), 0);
    EXPECT_TRUE(run.state["movies"]["temporaryFiles"].empty()) << "the extracted movie was deleted";

    // The stop sequence, frame by frame: 4 in the end frame, 5 for movieDelay x 3
    // frames, 6 for movieDelay x 5 frames, then the script runs again.
    struct Step {
        int frames, state, open, v1, extracted;
    } steps[] = {
        {kQuietEndFrame, 3, 1, 0, 1},       {kQuietEndFrame + 1, 4, 1, 0, 1},  {kQuietEndFrame + 2, 5, 1, 0, 1},
        {kQuietEndFrame + 11, 5, 1, 0, 1},  {kQuietEndFrame + 12, 6, 0, 0, 1}, {kQuietEndFrame + 27, 6, 0, 0, 1},
        {kQuietEndFrame + 28, 0, 0, 0, 0},  {kQuietEndFrame + 29, 0, 0, 1, 0},
    };
    for (const Step& s : steps) {
        auto r = g.play(s.frames);
        EXPECT_EQ(movieState(r), s.state) << "after " << s.frames << " frames";
        EXPECT_EQ(r.state["movies"]["fullScreenOpen"].get<bool>(), s.open != 0) << s.frames;
        EXPECT_EQ(variable(r, 1), s.v1) << s.frames;
        EXPECT_EQ(r.state["movies"]["temporaryFiles"].size(), size_t(s.extracted)) << s.frames;
    }
}

TEST(MovieRun, AClickEndsTheMovieEarlyUnlessS28IsSet) {
    struct Case {
        const char* script;
        int stateAfter, v1After;
    } cases[] = {
        // Clicked in frame 40: 4 then 5 for 9 frames, 6 for 15, over in frame 66; the script goes on in 67.
        {"@ANIM QUIET\n", 0, 1},
        {"!S28=1\n@ANIM QUIET\n", 3, 0},
    };
    for (const Case& c : cases) {
        MovieGame g(c.script);
        ASSERT_EQ(g.error, "");
        auto run = g.play(68, "40 click 100 100\n", {39, 45});
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(movieState(run), c.stateAfter) << c.script;
        EXPECT_EQ(variable(run, 1), c.v1After) << c.script;
        EXPECT_EQ(g.frameIn(39), (39 - kPlayFrame) * 16 / 40) << c.script;
        int shownAt45 = c.v1After ? (40 - kPlayFrame) * 16 / 40 : (45 - kPlayFrame) * 16 / 40;
        EXPECT_EQ(g.frameIn(45), shownAt45) << c.script << ": paused by the click, or playing on";
    }
    MovieGame g("@ANIM QUIET\n");
    auto early = g.play(67, "40 click 100 100\n");
    EXPECT_EQ(variable(early, 1), 0);
    EXPECT_EQ(movieState(early), 0);
}

// The kit's player (ANIM_TYPE 1) plays at once over the whole window and ends at its end or at a click.
TEST(MovieRun, MovieModeOnePlaysWithTheKitsPlayer) {
    MovieGame g("@BG RED,0\n@ANIM QUIET\n", 1);
    ASSERT_EQ(g.error, "");
    auto run = g.play(127, "", {0, 30, 124, 126});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(g.frameIn(0), 0);
    EXPECT_EQ(g.frameIn(30), 30 * 16 / 40);
    EXPECT_EQ(g.frameIn(124), 49);
    EXPECT_EQ(g.frameIn(126), -1) << "after its end the scene shows";
    EXPECT_EQ(variable(run, 1), 1);
    EXPECT_FALSE(run.state["movies"]["playerOpen"].get<bool>());
    auto clicked = g.play(42, "40 click 100 100\n");
    EXPECT_EQ(variable(clicked, 1), 1) << "a click ends it and the script goes on";
    auto notYet = g.play(40);
    EXPECT_EQ(variable(notYet, 1), 0);
    EXPECT_TRUE(notYet.state["movies"]["playerOpen"].get<bool>());
}

TEST(MovieRun, MoviesComeFromPatchesTheArchiveOrTheGameFolderAndG52TurnsThemOff) {
    struct Case {
        const char* what;
        const char* script;
        int shown;   // the movie frame shown in frame 60, -1 for the scene
    } cases[] = {
        {"movie archive", "@ANIM NUMBERED\n", 14},
        {"patch", "@ANIM PATCHED\n", 14},
        {"game folder", "@ANIM FOLDER.MPG\n", 14},
        {"movies off", "!G52=1\n@BG RED,0\n@ANIM NUMBERED\n", -1},
    };
    for (const Case& c : cases) {
        MovieGame g(c.script);
        ASSERT_EQ(g.error, "");
        fs::copy_file(kMovies + "/numbered.mpg", g.game + "/patched.mpg");
        g.run(harness::tool() + " pack patch " + shellQuote(g.game + "/ob_apnd1.orb") + " " +
              shellQuote(g.game + "/patched.mpg"));
        fs::rename(g.game + "/patched.mpg", g.game + "/folder.mpg");
        ASSERT_EQ(g.error, "");
        auto run = g.play(61, "", {60});
        EXPECT_EQ(g.frameIn(60), c.shown) << c.what;
        EXPECT_EQ(variable(run, 1), c.shown < 0 ? 1 : 0) << c.what;
    }
}

// Movie entries that do not play end the movie at once: the script goes on in
// the frame after the one that tried to open it, and nothing is left or
// written outside the kit's temporary directory.
TEST(MovieRun, BadMovieEntriesEndAtOnceAndWriteNothingOutside) {
    std::vector<uint8_t> movie = fileBytes(kMovies + "/numbered.mpg");
    std::vector<uint8_t> noise(40000);
    uint32_t x = 7;
    for (uint8_t& b : noise) b = uint8_t((x = x * 1103515245u + 12345u) >> 24);
    std::vector<uint8_t> header(movie.begin(), movie.begin() + 200);
    std::vector<data::ArchiveInput> entries = {
        {"NOISE", noise}, {"EMPTY", {}}, {"HEADER", header},
        {"../ESCAPE", movie}, {"..\\ESCAPE2", movie}, {"/tmp/ESCAPE3", movie}, {"..", movie},
    };
    std::vector<uint8_t> archive;
    ASSERT_TRUE(data::buildArchive(data::kKindUnchecked, 'N', data::RecordLayout::Plain, entries, archive));
    const char* names[] = {"NOISE", "EMPTY", "HEADER", "../ESCAPE", "..\\ESCAPE2", "/tmp/ESCAPE3", "..",
                           "MISSING", "../../ESCAPE.MPG"};
    for (const char* name : names) {
        MovieGame g(std::string("@ANIM ") + name + "\n");
        ASSERT_EQ(g.error, "");
        ASSERT_TRUE(kit::writeWholeFile(g.game + "/ob_anim.orb", archive));
        std::set<std::string> before;
        for (const auto& f : fs::recursive_directory_iterator(g.dir.path)) before.insert(f.path().string());
        // The folder above is shared (the system's temporary folder): only what appears there counts.
        for (const auto& f : fs::directory_iterator(g.dir.path.parent_path())) before.insert(f.path().string());
        auto run = g.play(11);
        ASSERT_EQ(run.status, 0) << name << run.output;
        EXPECT_EQ(movieState(run), 0) << name;
        EXPECT_EQ(variable(run, 1), 1) << name << ": the script went on at once";
        EXPECT_TRUE(run.state["movies"]["temporaryFiles"].empty()) << name;
        // The run writes its own files (save data, the glyph cache, the dump); no movie lands anywhere.
        // An escaped entry keeps its own name; other tests running beside this one make folders in the
        // shared temporary folder whose names may hold "Escape" too, so only a name that begins so counts.
        auto movieFile = [](const fs::path& p) {
            std::string upper = data::upperCase(p.filename().string());
            return upper.rfind("ESCAPE", 0) == 0 || upper.find(".MPG") != std::string::npos;
        };
        for (const auto& f : fs::recursive_directory_iterator(g.dir.path))
            if (!before.count(f.path().string())) {
                EXPECT_FALSE(movieFile(f.path())) << name << " left " << f.path();
            }
        for (const auto& f : fs::directory_iterator(g.dir.path.parent_path()))
            if (!before.count(f.path().string())) {
                EXPECT_FALSE(movieFile(f.path())) << name << " left " << f.path();
            }
        EXPECT_TRUE(fs::is_empty(g.tmp)) << name << ": the private directory is gone";
    }
}

TEST(MovieRun, TheMovieBackgroundLoopsOrKeepsItsLastPictureAndStops) {
    struct Case {
        const char* script;
        int at130;   // the movie frame shown in frame 130 (the movie ends in frame 125)
    } cases[] = {
        {"@BG_ANIM QUIET,0\n", (130 - 125) * 16 / 40},
        {"@BG_ANIM !QUIET,0\n", 49},
    };
    for (const Case& c : cases) {
        MovieGame g(c.script);
        ASSERT_EQ(g.error, "");
        auto run = g.play(131, "", {10, 130});
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(g.frameIn(10), 10 * 16 / 40) << c.script;
        EXPECT_EQ(g.frameIn(130), c.at130) << c.script;
        EXPECT_EQ(run.state["banks"]["S"][150].get<int>(), 4) << "bgMode";
        EXPECT_EQ(run.state["banks"]["S"][0].get<int>(), 1);
        EXPECT_EQ(run.state["movies"]["background"].get<std::string>(), "QUIET");
        EXPECT_TRUE(run.state["movies"]["backgroundOpen"].get<bool>());
        EXPECT_EQ(variable(run, 1), 1) << "the script runs beside it";
    }
    // A background picture stops it and deletes its file.
    MovieGame g("@BG_ANIM NUMBERED,0\n@SLEEP 200\n@BG RED,0\n");
    auto run = g.play(30, "", {29});
    EXPECT_EQ(g.frameIn(29), -1);
    EXPECT_EQ(run.state["banks"]["S"][150].get<int>(), 0);
    EXPECT_EQ(run.state["banks"]["S"][0].get<int>(), 0);
    EXPECT_EQ(run.state["movies"]["background"].get<std::string>(), "");
    EXPECT_FALSE(run.state["movies"]["backgroundOpen"].get<bool>());
    EXPECT_TRUE(run.state["movies"]["temporaryFiles"].empty());
}

double rms(const std::vector<int16_t>& left, size_t from, size_t to) {
    double sum = 0;
    to = std::min(to, left.size());
    for (size_t i = from; i < to; ++i) sum += double(left[i]) * left[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

// The movie's sound plays while the movie plays, at the music volume through
// the master volume. The movie's sine was made at half of full scale in mono,
// and spread to two channels at -3 dB, so its RMS is 16384 / 2 at full volume.
TEST(MovieRun, TheMoviesSoundIsMixedAtTheMusicVolume) {
    struct Case {
        const char* settings;
        int volume;   // what the opener computes: music x master / 256
    } cases[] = {
        {"", 255 * 255 / 256},
        {"!G91=128\n", 128 * 255 / 256},
        {"!G90=128\n!G91=200\n", 200 * 128 / 256},
        {"!G95=1\n", 0},   // music muted
    };
    constexpr double kFullRms = 16384.0 / 2;
    for (const Case& c : cases) {
        MovieGame g(std::string(c.settings) + "@ANIM NUMBERED\n");
        ASSERT_EQ(g.error, "");
        std::string wav = g.game + "/mix.wav";
        auto run = g.play(200, "", {}, " --audio-out " + shellQuote(wav));
        ASSERT_EQ(run.status, 0) << run.output;
        std::vector<uint8_t> bytes = fileBytes(wav);
        kit::PcmAudio audio;
        std::string why;
        ASSERT_TRUE(kit::readWav(bytes.data(), bytes.size(), audio, why)) << why;
        std::vector<int16_t> left;
        for (size_t i = 0; i < audio.samples.size(); i += 2) left.push_back(audio.samples[i]);
        if (c.volume == 0) {
            EXPECT_LT(rms(left, 0, left.size()), 1.0) << c.settings;
            continue;
        }
        // The mix starts with frame 0 (the start-up's first picture is shown once, without waiting).
        size_t playStart = kPlayFrame * kFrameSamples;
        size_t first = 0, last = 0;
        bool found = false;
        for (size_t i = 0; i < left.size(); ++i) {
            if (std::abs(int(left[i])) <= 50) continue;
            if (!found) first = i;
            found = true;
            last = i;
        }
        EXPECT_GE(first, playStart) << c.settings << ": silent until the picture starts";
        EXPECT_LT(first, playStart + 1440) << c.settings << ": and starting with it (within the codec's delay)";
        EXPECT_NEAR(double(last - first) / 48000.0, 2.0, 0.03) << c.settings << ": the whole sound, once";
        EXPECT_NEAR(rms(left, first + 4800, first + 4800 + 72000), kFullRms * c.volume / 255, 0.04 * kFullRms)
            << c.settings;
    }
}

// Picture and sound in step: sound_first.mpg and picture_first.mpg turn blue
// after one second, and their 440 Hz tone starts at that instant by the file's
// timestamps, though their sound streams begin 150 ms before and after the
// first picture. The first blue frame on screen and the first tone sample in
// the mix must fall within 40 ms of each other (viewers notice lips out of step
// from about 45 ms early), through the composer's movie and the kit's player.
// Frame f is shown from mix sample f x 768 on.
TEST(MovieRun, TheFirstBlueFrameAndTheFirstToneSampleComeTogether) {
    struct Case {
        const char* movie;
        int animType, firstShot;   // blue comes about 63 frames after the movie starts
    } cases[] = {
        {"SOUND_FIRST", 0, kPlayFrame + 52},
        {"PICTURE_FIRST", 0, kPlayFrame + 52},
        {"SOUND_FIRST", 1, 52},   // the kit's player starts in frame 0
        {"PICTURE_FIRST", 1, 52},
    };
    for (const Case& c : cases) {
        std::string what = std::string(c.movie) + " in mode " + std::to_string(c.animType);
        MovieGame g(std::string("@ANIM ") + c.movie + "\n", c.animType);
        ASSERT_EQ(g.error, "");
        std::string wav = g.game + "/mix.wav";
        std::vector<int> shots;
        for (int f = c.firstShot; f <= c.firstShot + 22; ++f) shots.push_back(f);
        auto run = g.play(shots.back() + 1, "", shots, " --audio-out " + shellQuote(wav));
        ASSERT_EQ(run.status, 0) << run.output;
        int blueFrame = -1;
        for (int f : shots) {
            kit::Image image;
            ASSERT_TRUE(kit::readPngFile(g.shot(f), image));
            uint32_t p = image.row(300)[400];
            if (kit::pixelBlue(p) > 150 && kit::pixelRed(p) < 80) {
                blueFrame = f;
                break;
            }
        }
        ASSERT_GT(blueFrame, c.firstShot) << what << ": black first, then blue";
        std::vector<uint8_t> bytes = fileBytes(wav);
        kit::PcmAudio audio;
        std::string why;
        ASSERT_TRUE(kit::readWav(bytes.data(), bytes.size(), audio, why)) << why;
        size_t tone = 0;
        while (2 * tone < audio.samples.size() && std::abs(int(audio.samples[2 * tone])) < 2000) ++tone;
        ASSERT_LT(2 * tone, audio.samples.size()) << what << ": the tone is heard";
        double pictureMs = blueFrame * 16.0;
        double soundMs = double(tone) / 48.0;
        std::printf("%s: first blue frame %d at %.1f ms, first tone sample at %.1f ms: sound %+.1f ms\n",
                    what.c_str(), blueFrame, pictureMs, soundMs, soundMs - pictureMs);
        EXPECT_NEAR(soundMs, pictureMs, 40.0) << what;
    }
}

}  // namespace
