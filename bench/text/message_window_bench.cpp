// The message window at 1280 x 720: laying out and revealing a full page of
// text (glyphs per second), one composed frame of a full scene with a full
// page over it, and the same frame composed and presented again unchanged (a
// page waiting for a click), each against a memcpy measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "bench_scene.h"
#include "bench_support.h"
#include "data/sample_pictures.h"
#include "engine/engine.h"
#include "graphics/frame_composition.h"
#include "kit/render.h"
#include "kit/text_encoding.h"
#include "script/g_bank.h"
#include "script/s_bank.h"
#include "text/message_window.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kPerLine = 40;   // a full page: 5 rows of 40 characters
constexpr int kLines = 5;

using bench::fastest;

// One engine for both benchmarks: the atlas takes a while to render.
Engine& benchEngine() {
    static std::unique_ptr<Engine> engine = bench::makeTextEngine(kWidth, kHeight, kPerLine, kLines);
    return *engine;
}

// A line of kanji and kana, as a page of a novel has them.
std::string pageLine() {
    static const char* kText = "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所で";
    std::string line = kit::utf8ToCp932(kText);
    size_t bytes = size_t(kPerLine) * 2;
    std::string out;
    while (out.size() < bytes) out += line;
    out.resize(bytes);
    return out;
}

void layOutPage(Engine& e) {
    text::startNewPage(e);
    for (int row = 0; row < kLines; ++row) text::addTextLine(e, pageLine(), 0xFFFFFF);
}

void BM_LayOutAndRevealPage(benchmark::State& state) {
    Engine& e = benchEngine();
    e.messageWindow.textSpeed = 255;
    for (auto _ : state) {
        layOutPage(e);
        text::drawWindowBlock(e);
        benchmark::DoNotOptimize(kit::kitBackBuffer(e.kit).pixels.data());
    }
    double seconds = fastest(20, [&] {
        layOutPage(e);
        text::drawWindowBlock(e);
        kit::kitFlushDraws(e.kit);
    });
    int glyphs = e.messageWindow.glyphCount;
    state.counters["glyphs"] = glyphs;
    state.counters["glyphs_per_s"] = glyphs / seconds;
    // The same bytes: every glyph's picture once.
    size_t bytes = size_t(glyphs) * e.glyphAtlas.cellWidth * e.glyphAtlas.cellHeight * 4;
    bench::reportAgainstMemcpy(state, seconds, bytes);
}
BENCHMARK(BM_LayOutAndRevealPage)->Unit(benchmark::kMillisecond);

void BM_ComposeSceneWithFullPage(benchmark::State& state) {
    Engine& e = benchEngine();
    bench::setUpSceneWithCharacters(e, kWidth, kHeight);
    e.messageWindow.textSpeed = 255;
    layOutPage(e);
    for (auto _ : state) {
        graphics::composeFrame(e);
        benchmark::DoNotOptimize(kit::kitBackBuffer(e.kit).pixels.data());
    }
    bench::reportInterleavedAgainstMemcpy(state, size_t(kWidth) * kHeight * 4, [&] {
        graphics::composeFrame(e);
        kit::kitFlushDraws(e.kit);
    });
    state.counters["glyphs"] = e.messageWindow.glyphCount;
    state.SetLabel(kit::activeKernels().name);
}
BENCHMARK(BM_ComposeSceneWithFullPage)->Unit(benchmark::kMillisecond);

// A frame that draws what the last one drew: composed, compared with the last
// frame's draws and presented without drawing a pixel.
void BM_ComposeUnchangedSceneWithFullPage(benchmark::State& state) {
    Engine& e = benchEngine();
    bench::setUpSceneWithCharacters(e, kWidth, kHeight);
    e.messageWindow.textSpeed = 255;
    layOutPage(e);
    kit::kitUseFixedClock(e.kit, 16);   // presents are not paced
    auto frame = [&] {
        graphics::composeFrame(e);
        kit::kitPresent(e.kit);
    };
    frame();
    frame();
    if (!e.kit.frameCommands.lastPresentUnchanged) {
        state.SkipWithError("the scene changed from one frame to the next");
        return;
    }
    for (auto _ : state) frame();
    bench::reportInterleavedAgainstMemcpy(state, size_t(kWidth) * kHeight * 4, frame);
    state.counters["draws"] = double(e.kit.frameCommands.held.size());
    state.counters["unchanged"] = e.kit.frameCommands.lastPresentUnchanged ? 1 : 0;
    state.SetLabel(kit::activeKernels().name);
}
BENCHMARK(BM_ComposeUnchangedSceneWithFullPage)->Unit(benchmark::kMillisecond);

}  // namespace
