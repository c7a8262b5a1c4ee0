// The composer drawing a full scene at 1280 x 720 (an opaque background, three
// characters with alpha, five objects and an overlay), against memcpy of one
// back buffer measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "data/sample_pictures.h"
#include "engine/engine.h"
#include "graphics/frame_composition.h"
#include "kit/render.h"
#include "script/s_bank.h"
#include "bench_support.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

using bench::fastest;

kit::Image character(int w, int h) {
    kit::Image image = samples::illustration(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double r = std::hypot((x - w / 2.0) / (w * 0.45), (y - h / 2.0) / (h * 0.5));
            double a = r < 0.98 ? 255 : r < 1.0 ? (1.0 - r) / 0.02 * 255 : 0;
            image.row(y)[x] = (image.row(y)[x] & 0xFFFFFF) | (uint32_t(a) << 24);
        }
    return image;
}

void BM_ComposeFullScene(benchmark::State& state) {
    auto engine = std::make_unique<Engine>();
    Engine& e = *engine;
    kit::kitCreate(e.kit, kit::BackendKind::Headless);
    e.settings.screenWidth = e.kit.window.width = kWidth;
    e.settings.screenHeight = e.kit.window.height = kHeight;
    if (!kit::kitStart(e.kit)) {
        state.SkipWithError("no kit");
        return;
    }
    e.dispatch.gameMode = engine::kModeScenario;
    // The layers as the commands leave them, with the pictures made directly.
    e.layers.background.name = "BG";
    e.layers.background.drawable = kit::kitMakeDrawableFrom(e.kit, samples::photoLike(kWidth, kHeight));
    e.layers.spriteCount = 3;
    for (int q = 0; q < 3; ++q) {
        graphics::UsageSlot& body = e.usageCaches.bodies[q];
        body.name = "CHARA" + std::to_string(q);
        body.drawable = kit::kitMakeDrawableFrom(e.kit, character(420, 700));
        body.life = 10;
        graphics::SpritePosition& p = e.layers.sprites[q];
        p.partsCount = 1;
        p.body = q;
        p.x = 30 + q * 420;
        p.y = 20;
        e.banks.S[script::kSpriteOpacityFirst + q] = 255 * 256;
    }
    for (int i = 0; i < 5; ++i) {
        kit::Image object = samples::gradient(160, 90);
        for (uint32_t& p : object.pixels) p = (p & 0xFFFFFF) | 0xC0000000u;
        e.layers.objects[i].drawable = kit::kitMakeDrawableFrom(e.kit, object);
        int32_t* fields = &e.banks.S[script::kObjectFirst + 8 * i];
        fields[0] = 1 + i % 3;
        fields[1] = 40 + i * 240;
        fields[2] = 600;
        fields[3] = 220;
    }
    kit::Image veil = samples::gradient(kWidth, kHeight);
    for (uint32_t& p : veil.pixels) p = (p & 0xFFFFFF) | 0x40000000u;
    e.layers.overlayDrawable = kit::kitMakeDrawableFrom(e.kit, veil);
    for (auto _ : state) {
        graphics::composeFrame(e);
        benchmark::DoNotOptimize(e.kit.backBuffer.pixels.data());
    }
    size_t bytes = size_t(kWidth) * kHeight * 4;
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    // Alternate the copy and the frame so that both see the same load on the machine.
    double copy = 1e9, compose = 1e9;
    for (int i = 0; i < 20; ++i) {
        copy = std::min(copy, fastest(4, [&] {
            std::memcpy(to.data(), from.data(), bytes);
            benchmark::ClobberMemory();
        }));
        compose = std::min(compose, fastest(4, [&] { graphics::composeFrame(e); }));
    }
    state.counters["x_memcpy"] = compose / copy;
    state.counters["ms"] = compose * 1e3;
    state.counters["memcpy_ms"] = copy * 1e3;
    state.SetLabel(kit::activeKernels().name);
}
BENCHMARK(BM_ComposeFullScene)->Unit(benchmark::kMillisecond);

}  // namespace
