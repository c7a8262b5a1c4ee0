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
#include "bench_scene.h"
#include "bench_support.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

using bench::fastest;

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
    bench::setUpSceneWithCharacters(e, kWidth, kHeight);
    for (int i = 0; i < 5; ++i) {
        kit::Image object = samples::gradient(160, 90);
        // Keeps the colour and sets alpha to 192 of 255, so every pixel of an object has to be
        // blended.
        for (uint32_t& p : object.pixels) p = (p & 0xFFFFFF) | 0xC0000000u;
        e.layers.objects[i].drawable = kit::kitMakeDrawableFrom(e.kit, object);
        // Objects lie eight S entries apart, so object 2 starts at kObjectFirst + 16; the first
        // four entries of each are set here.
        int32_t* fields = &e.banks.S[script::kObjectFirst + 8 * i];
        fields[0] = 1 + i % 3;
        // Gives 40, 280, 520, 760 and 1000; the last picture, 160 wide, ends at 1160, inside the
        // screen.
        fields[1] = 40 + i * 240;
        fields[2] = 600;
        fields[3] = 220;
    }
    kit::Image veil = samples::gradient(kWidth, kHeight);
    // Alpha 64 everywhere makes the overlay a blend over the full screen.
    for (uint32_t& p : veil.pixels) p = (p & 0xFFFFFF) | 0x40000000u;
    e.layers.overlayDrawable = kit::kitMakeDrawableFrom(e.kit, veil);
    for (auto _ : state) {
        graphics::composeFrame(e);
        benchmark::DoNotOptimize(kit::kitBackBuffer(e.kit).pixels.data());
    }
    bench::reportInterleavedAgainstMemcpy(state, size_t(kWidth) * kHeight * 4, [&] {
        graphics::composeFrame(e);
        // Flushed inside the timed work, so that draws still pending after composeFrame count
        // towards the frame and do not spill into the memcpy timed next.
        kit::kitFlushDraws(e.kit);
    });
    // The figure depends on the kernel set, which is not chosen here, so the label records the
    // active one.
    state.SetLabel(kit::activeKernels().name);
}
BENCHMARK(BM_ComposeFullScene)->Unit(benchmark::kMillisecond);

}  // namespace
