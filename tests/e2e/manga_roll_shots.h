// What the symbol and roll runs share: solid test pictures, a pixel of a
// screenshot, and a run that keeps the screenshots of chosen frames.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game_harness.h"
#include "kit/png_io.h"

namespace shots {

inline kit::Image solid(int w, int h, uint32_t color) {
    kit::Image image = kit::makeImage(w, h);
    std::fill(image.pixels.begin(), image.pixels.end(), color);
    return image;
}

// The pixel's colour without its alpha, 0xRRGGBB.
inline uint32_t at(const kit::Image& image, int x, int y) {
    return image.pixels[size_t(y) * size_t(image.width) + size_t(x)] & 0xFFFFFF;
}

struct Shots {
    harness::GameRun run;
    std::map<int, kit::Image> images;   // by frame
};

// Runs the game for frames frames with the input, keeping the screenshots of the given frames.
inline Shots play(const std::string& game, int frames, const std::vector<int>& shots = {},
                  const std::string& input = "") {
    std::string args;
    for (int f : shots) args += " --screenshot " + std::to_string(f) + ":" + game + "/shot" + std::to_string(f) + ".png";
    Shots r;
    r.run = harness::runGame(game, frames, input, args);
    for (int f : shots)
        EXPECT_TRUE(kit::readPngFile(game + "/shot" + std::to_string(f) + ".png", r.images[f])) << r.run.output;
    return r;
}

}  // namespace shots
