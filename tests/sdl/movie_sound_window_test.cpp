// A movie's picture and sound in a real window with a real audio device:
// SDL's disk driver takes the sound in real time into a file, one device
// buffer after another, so what the device holds and when it asks for more
// are as with a sound card, and the file tells when each sample was heard.
//
// The movies (tests/test_movies.cmake) are black for one or ten seconds, then
// blue, and their 440 Hz tone starts with the blue by the file's timestamps. The test
// notes the moment the first blue frame is presented and, from the growth of
// the device's file, the moment the tone's first sample was heard.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/engine.h"
#include "engine/frame_loop.h"
#include "game_harness.h"
#include "kit/files.h"
#include "kit/render.h"
#include "kit/settings_store.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing_support::shellQuote;

constexpr double kRate = 48000;            // the device runs at the mix rate: 16-bit stereo frames
constexpr double kDeviceBufferFrames = 1024;   // what the kit asks SDL to take at a time
constexpr int kMaxFrames = 2400;           // far more than the twelve seconds the longest takes
constexpr auto kFrameGap = std::chrono::milliseconds(8);

double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The device's file as it grows: when each size was first seen.
struct FileGrowth {
    struct Step {
        Clock::time_point at;
        uintmax_t bytes;
    };
    std::vector<Step> steps;
    std::atomic<bool> stop{false};
    std::thread watcher;

    explicit FileGrowth(const std::string& path) {
        watcher = std::thread([this, path] {
            uintmax_t last = 0;
            while (!stop.load()) {
                std::error_code ec;
                uintmax_t size = fs::file_size(path, ec);
                if (!ec && size != last) {
                    steps.push_back({Clock::now(), size});
                    last = size;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(250));
            }
        });
    }
    void finish() {
        stop = true;
        if (watcher.joinable()) watcher.join();
    }
    ~FileGrowth() { finish(); }

    // When the frame at index was heard. The device takes one buffer at a
    // time and plays it from that moment; the C library under SDL holds what
    // is written until its own buffer fills, so the file grows in jumps, each
    // made while the last device buffer in it was written.
    bool heardAt(uintmax_t frame, Clock::time_point& at) const {
        for (const Step& s : steps) {
            if (s.bytes / 4 <= frame) continue;
            double lastBufferStart = double(s.bytes / 4) - kDeviceBufferFrames;
            at = s.at + std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>((double(frame) - lastBufferStart) / kRate));
            return true;
        }
        return false;
    }
};

struct Measured {
    double soundAfterPictureMs = 0;
    int blueFrame = -1;
};

// Plays the movie in a window until its tone has been heard; false with why when it cannot.
bool playAndMeasure(const std::string& movie, int animType, Measured& out, std::string& why) {
    testing_support::TempDir dir;
    std::string game = (dir.path / "game").string();
    harness::GameSources sources;
    sources.config = "screen_size_preset = 1\nregistryKey = \"T\"\nregistrySection = \"M\"\n";
    sources.scripts["_start"] = "@ANIM " + movie + "\n:IDLE\n@VSYNC\n@GO IDLE\n";
    why = harness::buildGame(game, sources);
    if (!why.empty()) return false;
    auto packed = testing_support::runCommand(harness::tool() + " pack anim " + shellQuote(game + "/ob_anim.orb") +
                                              " " + shellQuote(std::string(ORBE_TEST_MOVIES) + "/sound_first.mpg") +
                                              " " + shellQuote(std::string(ORBE_TEST_MOVIES) + "/picture_first.mpg") +
                                              " " + shellQuote(std::string(ORBE_TEST_MOVIES) + "/late_blue.mpg"));
    if (packed.status != 0) {
        why = packed.output;
        return false;
    }
    std::string heard = (dir.path / "heard.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", heard.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dir.path.c_str(), 1);   // its own single-instance lock
    fs::path oldDir = fs::current_path();
    fs::current_path(game);
    auto e = std::make_unique<Engine>();
    kit::kitCreate(e->kit, kit::BackendKind::Sdl);
    e->kit.settings.path = (dir.path / "registry.ini").string();
    kit::settingsWriteInt(e->kit.settings, "Software\\T\\M", "ANIM_TYPE", animType);
    FileGrowth growth(heard);
    struct BackTo {
        fs::path dir;
        ~BackTo() { fs::current_path(dir); }
    } backTo{oldDir};   // the engine finds its files in the game folder until it shuts down
    if (!engine::startEngine(*e)) {
        why = "the engine did not start in a window";
        return false;
    }
    // Presents are not paced by the kit here but by this loop, so the moment a
    // frame returns is the moment it was presented.
    e->kit.clock.framePeriodNs = 0;
    Clock::time_point bluePresented;
    int framesAfterBlue = 0;
    for (int frame = 0; frame < kMaxFrames && framesAfterBlue < 30; ++frame) {
        if (!engine::runFrame(*e)) break;
        Clock::time_point presented = Clock::now();
        const kit::Image& shown = kit::kitBackBuffer(e->kit);
        uint32_t p = shown.row(shown.height / 2)[shown.width / 2];
        if (out.blueFrame < 0 && kit::pixelBlue(p) > 150 && kit::pixelRed(p) < 80) {
            out.blueFrame = frame;
            bluePresented = presented;
        }
        if (out.blueFrame >= 0) ++framesAfterBlue;
        std::this_thread::sleep_for(kFrameGap);
    }
    engine::shutdownEngine(*e);
    e.reset();
    growth.finish();
    if (out.blueFrame < 0) {
        why = "no blue frame was presented";
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!kit::readWholeFile(heard, bytes) || bytes.size() < 4) {
        why = "the disk audio device wrote nothing to " + heard;
        return false;
    }
    size_t tone = 0, frames = bytes.size() / 4;
    auto left = [&](size_t i) { return int16_t(bytes[4 * i] | bytes[4 * i + 1] << 8); };
    while (tone < frames && std::abs(int(left(tone))) < 2000) ++tone;
    Clock::time_point toneHeard;
    if (tone == frames || !growth.heardAt(tone, toneHeard)) {
        why = "the tone was not heard";
        return false;
    }
    out.soundAfterPictureMs = msBetween(bluePresented, toneHeard);
    return true;
}

// Sound and picture within 40 ms of each other, whichever stream of the file
// begins first, through the composer's movie and through the kit's player,
// and still after ten seconds of a device that keeps its own time (SDL's disk
// driver took a 21.3 ms buffer about every 21.1 ms on the machine this was
// written on: a picture timed by the wall clock was 80-100 ms late by then).
TEST(MovieSoundWindow, TheToneIsHeardWithTheFirstBluePicture) {
    struct Case {
        const char* movie;
        int animType;
    } cases[] = {{"SOUND_FIRST", 0}, {"PICTURE_FIRST", 1}, {"LATE_BLUE", 1}};
    for (const Case& c : cases) {
        Measured m;
        std::string why;
        ASSERT_TRUE(playAndMeasure(c.movie, c.animType, m, why)) << c.movie << ": " << why;
        std::printf("%s in mode %d: first blue frame %d; the tone heard %+.1f ms after it was presented\n", c.movie,
                    c.animType, m.blueFrame, m.soundAfterPictureMs);
        EXPECT_NEAR(m.soundAfterPictureMs, 0.0, 40.0) << c.movie << " in mode " << c.animType;
    }
}

}  // namespace
