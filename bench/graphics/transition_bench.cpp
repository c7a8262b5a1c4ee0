// One frame of each kind of transition at 1280 x 720 (the old screen drawn
// over the new one: a fade, rules through a gradient picture and through
// noise with a soft border of 64, a circle half open), the whole frame with
// a fade (composer included), and the CPU alpha composite over a full
// screen, each against memcpy of one back buffer measured in the same run.
// Argument: the kernel set (0 portable, 1 SSE2, 2 AVX2 where the processor has it).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "data/sample_pictures.h"
#include "engine/engine.h"
#include "graphics/frame_composition.h"
#include "graphics/transitions.h"
#include "kit/mask_kernels.h"
#include "kit/masked_draw.h"
#include "kit/render.h"
#include "bench_support.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr size_t kScreenBytes = size_t(kWidth) * kHeight * 4;

using bench::fastest;

const kit::BlendKernels* blendSet(int which) {
    switch (which) {
    case 0: return &kit::portableKernels();
    case 1: return kit::sse2Kernels();
    default: return kit::avx2Kernels();
    }
}

const kit::MaskKernels* maskSet(int which) {
    switch (which) {
    case 0: return &kit::portableMaskKernels();
    case 1: return kit::sse2MaskKernels();
    default: return kit::avx2MaskKernels();
    }
}

struct Stage {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    bool ok = false;
    explicit Stage(int which) {
        Engine& e = *engine;
        kit::kitCreate(e.kit, kit::BackendKind::Headless);
        e.settings.screenWidth = e.kit.window.width = kWidth;
        e.settings.screenHeight = e.kit.window.height = kHeight;
        ok = kit::kitStart(e.kit) && blendSet(which) && maskSet(which);
        if (!ok) return;
        kit::kitUseKernels(e.kit, blendSet(which));
        kit::kitUseMaskKernels(e.kit, maskSet(which));
        e.dispatch.gameMode = engine::kModeScenario;
        e.layers.background.name = "BG";
        e.layers.background.drawable = kit::kitMakeDrawableFrom(e.kit, samples::photoLike(kWidth, kHeight));
        e.transition.capturedScreen = kit::kitMakeDrawableFrom(e.kit, samples::illustration(kWidth, kHeight));
        e.transition.maskPicture = kit::kitMakeMaskFrom(e.kit, samples::leftToRight(kWidth, kHeight));
        graphics::generateMask(e, 2);   // noise: every pixel somewhere in the grey range
    }
    ~Stage() { kit::kitShutdown(engine->kit); }
};

template <typename Fn>
void measure(benchmark::State& state, bool ok, Fn op) {
    if (!ok) {
        state.SkipWithError("this processor has no such kernel set");
        return;
    }
    for (auto _ : state) op();
    bench::reportInterleavedAgainstMemcpy(state, kScreenBytes, op);
    state.SetLabel(maskSet(int(state.range(0)))->name);
}

// The transition overlay of one frame, its progress put back before each so it stays at the same place.
void overlayFrame(benchmark::State& state, int32_t type, int32_t progress) {
    Stage stage(int(state.range(0)));
    Engine& e = *stage.engine;
    measure(state, stage.ok, [&] {
        e.transition.transitionType = type;
        e.transition.transitionProgress = progress;
        e.dispatch.transitionState = engine::kTransitionClickable;
        e.clock.framesToSkip = 0;
        graphics::drawTransition(e);
        benchmark::DoNotOptimize(kit::kitBackBuffer(e.kit).pixels.data());
    });
}

void BM_FadeFrame(benchmark::State& state) { overlayFrame(state, 2, 144); }
void BM_RuleFrameGradient(benchmark::State& state) { overlayFrame(state, 5, 144); }
void BM_RuleFrameNoise(benchmark::State& state) { overlayFrame(state, 19, 136); }
void BM_CircleFrame(benchmark::State& state) { overlayFrame(state, 17, 11); }   // radius 240

void BM_FadeWholeFrame(benchmark::State& state) {
    // Clear, the new background and the old screen faded over it.
    Stage stage(int(state.range(0)));
    Engine& e = *stage.engine;
    measure(state, stage.ok, [&] {
        e.transition.transitionType = 2;
        e.transition.transitionProgress = 144;
        e.dispatch.transitionState = engine::kTransitionClickable;
        graphics::composeFrame(e);
        benchmark::DoNotOptimize(kit::kitBackBuffer(e.kit).pixels.data());
    });
}

void BM_AlphaCompositeFullScreen(benchmark::State& state) {
    const kit::MaskKernels* k = maskSet(int(state.range(0)));
    kit::Image destination = samples::photoLike(kWidth, kHeight);
    kit::Image source = samples::illustration(kWidth, kHeight);
    std::mt19937 rng(3);
    for (uint32_t& p : source.pixels) p = (p & 0xFFFFFF) | ((rng() % 256) << 24);
    measure(state, k != nullptr, [&] {
        for (int y = 0; y < kHeight; ++y) k->compositeRow(destination.row(y), source.row(y), kWidth);
        benchmark::DoNotOptimize(destination.pixels.data());
    });
}

BENCHMARK(BM_FadeFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RuleFrameGradient)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RuleFrameNoise)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CircleFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FadeWholeFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlphaCompositeFullScreen)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
