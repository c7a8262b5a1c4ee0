// The scene the composer benchmarks draw: the layers as the commands leave
// them, with the pictures made directly instead of read from archives.
#pragma once

#include <cmath>
#include <string>

#include "data/sample_pictures.h"
#include "engine/engine.h"
#include "kit/render.h"
#include "script/s_bank.h"

namespace bench {

// A character picture: an illustration inside an oval with a soft alpha edge.
inline kit::Image sceneCharacter(int w, int h) {
    kit::Image image = samples::illustration(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double r = std::hypot((x - w / 2.0) / (w * 0.45), (y - h / 2.0) / (h * 0.5));
            double a = r < 0.98 ? 255 : r < 1.0 ? (1.0 - r) / 0.02 * 255 : 0;
            image.row(y)[x] = (image.row(y)[x] & 0xFFFFFF) | (uint32_t(a) << 24);
        }
    return image;
}

// An opaque photo-like background of the screen's size and three characters side by side.
inline void setUpSceneWithCharacters(Engine& e, int width, int height) {
    e.layers.background.name = "BG";
    e.layers.background.drawable = kit::kitMakeDrawableFrom(e.kit, samples::photoLike(width, height));
    e.layers.spriteCount = 3;
    for (int q = 0; q < 3; ++q) {
        graphics::UsageSlot& body = e.usageCaches.bodies[q];
        body.name = "CHARA" + std::to_string(q);
        body.drawable = kit::kitMakeDrawableFrom(e.kit, sceneCharacter(420, 700));
        body.life = 10;
        graphics::SpritePosition& p = e.layers.sprites[q];
        p.partsCount = 1;
        p.body = q;
        p.x = 30 + q * 420;
        p.y = 20;
        e.banks.S[script::kSpriteOpacityFirst + q] = 255 * 256;
    }
}

}  // namespace bench
