// The renderer at 1280 x 720 against memcpy of one back buffer, measured in
// the same run: an opaque copy, an alpha draw of a full-screen picture, a
// stretched background and a full scene. Argument: the kernel set (0 portable,
// 1 SSE2, 2 AVX2 where the processor has it).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "data/sample_pictures.h"
#include "kit/kit.h"
#include "kit/render.h"
#include "bench_support.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

using bench::fastest;

const kit::BlendKernels* kernelSet(int which) {
    switch (which) {
    case 0: return &kit::portableKernels();
    case 1: return kit::sse2Kernels();
    default: return kit::avx2Kernels();
    }
}

struct Stage {
    kit::Kit k;
    bool ok = false;
    explicit Stage(int which) {
        kit::kitCreate(k, kit::BackendKind::Headless);
        k.window.width = kWidth;
        k.window.height = kHeight;
        ok = kit::kitStart(k) && kernelSet(which);
        if (ok) kit::kitUseKernels(k, kernelSet(which));
    }
    ~Stage() { kit::kitShutdown(k); }
};

// A picture whose alpha changes from pixel to pixel: no group is wholly clear or opaque.
kit::Image withNoisyAlpha(kit::Image image, uint32_t seed) {
    std::mt19937 rng(seed);
    for (uint32_t& p : image.pixels) p = (p & 0xFFFFFF) | ((1 + rng() % 254) << 24);
    return image;
}

// A character: an opaque body in an ellipse, a soft edge two pixels wide, clear around it.
kit::Image sprite(int w, int h, uint32_t seed) {
    kit::Image image = samples::illustration(w, h);
    double cx = w / 2.0, cy = h / 2.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double dx = (x - cx) / (w * 0.45), dy = (y - cy) / (h * 0.5);
            double r = std::sqrt(dx * dx + dy * dy);
            double a = r < 0.98 ? 255 : r < 1.0 ? (1.0 - r) / 0.02 * 255 : 0;
            image.row(y)[x] = (image.row(y)[x] & 0xFFFFFF) | (uint32_t(a) << 24);
        }
    (void)seed;
    return image;
}

template <typename Fn>
void measure(benchmark::State& state, Stage& stage, Fn draw) {
    if (!stage.ok) {
        state.SkipWithError("this processor has no such kernel set");
        return;
    }
    for (auto _ : state) {
        draw();
        benchmark::DoNotOptimize(kit::kitBackBuffer(stage.k).pixels.data());
    }
    bench::reportInterleavedAgainstMemcpy(state, size_t(kWidth) * kHeight * 4, [&] {
        draw();
        kit::kitFlushDraws(stage.k);
    });
    state.SetLabel(kernelSet(int(state.range(0)))->name);
}

void BM_OpaqueCopy(benchmark::State& state) {
    Stage stage(int(state.range(0)));
    int32_t bg = kit::kitMakeDrawableFrom(stage.k, samples::photoLike(kWidth, kHeight));
    measure(state, stage, [&] { kit::kitDrawPicture(stage.k, 0, 0, bg, false); });
}

void BM_AlphaDraw(benchmark::State& state) {
    Stage stage(int(state.range(0)));
    int32_t pic = kit::kitMakeDrawableFrom(stage.k, withNoisyAlpha(samples::illustration(kWidth, kHeight), 3));
    measure(state, stage, [&] { kit::kitDrawPicture(stage.k, 0, 0, pic, true); });
}

void BM_StretchedDraw(benchmark::State& state) {
    // The zoom canvas: a half-size picture stretched over the whole screen.
    Stage stage(int(state.range(0)));
    int32_t pic = kit::kitMakeDrawableFrom(stage.k, samples::photoLike(kWidth / 2, kHeight / 2));
    measure(state, stage, [&] { kit::kitDrawStretched(stage.k, 0, 0, kWidth, kHeight, pic, false); });
}

void BM_FullScene(benchmark::State& state) {
    // Clear, an opaque background, three characters with alpha, five objects and an overlay.
    Stage stage(int(state.range(0)));
    kit::Kit& k = stage.k;
    int32_t bg = kit::kitMakeDrawableFrom(k, samples::photoLike(kWidth, kHeight));
    int32_t chars[3];
    for (int i = 0; i < 3; ++i) chars[i] = kit::kitMakeDrawableFrom(k, sprite(420, 700, i));
    int32_t objects[5];
    for (int i = 0; i < 5; ++i) objects[i] = kit::kitMakeDrawableFrom(k, withNoisyAlpha(samples::gradient(160, 90), i));
    kit::Image veil = samples::gradient(kWidth, kHeight);
    for (uint32_t& p : veil.pixels) p = (p & 0xFFFFFF) | 0x40000000u;
    int32_t overlay = kit::kitMakeDrawableFrom(k, veil);
    measure(state, stage, [&] {
        kit::kitClearBackBuffer(k, 0xFF000000u);
        kit::kitSetDrawBlendMode(k, kit::BlendMode::Alpha, 255);
        kit::kitDrawPicture(k, 0, 0, bg, false);
        for (int i = 0; i < 3; ++i) kit::kitDrawPicture(k, 30 + i * 420, 20, chars[i], true);
        for (int i = 0; i < 5; ++i) {
            kit::kitSetDrawBlendMode(k, kit::BlendMode::Alpha, 200);
            kit::kitDrawPicture(k, 40 + i * 240, 600, objects[i], true);
        }
        kit::kitSetDrawBlendMode(k, kit::BlendMode::Alpha, 255);
        kit::kitDrawPicture(k, 0, 0, overlay, true);
    });
}

BENCHMARK(BM_OpaqueCopy)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlphaDraw)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StretchedDraw)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullScene)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
