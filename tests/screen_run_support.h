// What the end-to-end tests of a screen played with clicks share: solid test
// pictures, a pixel of a screenshot, a click at a game position, and a game
// folder built once and played to a frame with screenshots (copied into the
// folder an environment variable names, to be looked at).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game_harness.h"
#include "kit/png_io.h"

namespace screen_run {

constexpr int kBar = 22;   // the menu bar above the game area in the windowed mode

inline kit::Image solid(int w, int h, uint32_t colour) {
    kit::Image image = kit::makeImage(w, h);
    std::fill(image.pixels.begin(), image.pixels.end(), colour);
    return image;
}

inline uint32_t at(const kit::Image& image, int x, int y) {
    return image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
}

// A move, then a click one frame later, at a game position.
inline std::string click(int frame, int x, int y, const char* kind = "click") {
    return std::to_string(frame) + " move " + std::to_string(x) + " " + std::to_string(y + kBar) + "\n" +
           std::to_string(frame + 1) + " " + kind + " " + std::to_string(x) + " " + std::to_string(y + kBar) + "\n";
}

// The errors of a run but the missing music archives (the screens play their
// music; these games have none).
inline std::vector<std::string> errorsButMusic(const harness::GameRun& run) {
    std::vector<std::string> out;
    for (const std::string& text : harness::errorTexts(run))
        if (text.find("ob_bgm.orb") == std::string::npos) out.push_back(text);
    return out;
}

struct Game {
    testing_support::TempDir dir;
    std::string path = dir.path.string();
    std::string keepVariable;   // screenshots are copied where this variable points
    Game(const harness::GameSources& sources, std::string keep) : keepVariable(std::move(keep)) {
        EXPECT_EQ(harness::buildGame(path, sources), "");
    }
    std::string shotPath(int f) const { return path + "/shot" + std::to_string(f) + ".png"; }
    harness::GameRun play(int frames, const std::string& input, const std::vector<int>& shots = {},
                          std::vector<kit::Image>* images = nullptr) {
        std::string args;
        for (int f : shots) args += " --screenshot " + std::to_string(f) + ":" + shotPath(f);
        harness::GameRun run = harness::runGame(path, frames, input, args);
        EXPECT_EQ(run.status, 0) << run.output;
        const char* keep = std::getenv(keepVariable.c_str());
        for (int f : shots) {
            kit::Image image;
            EXPECT_TRUE(kit::readPngFile(shotPath(f), image)) << f;
            if (images) images->push_back(image);
            if (keep)
                std::filesystem::copy_file(shotPath(f),
                                           std::string(keep) + "/" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                               std::to_string(f) + ".png",
                                           std::filesystem::copy_options::overwrite_existing);
        }
        return run;
    }
};

}  // namespace screen_run
