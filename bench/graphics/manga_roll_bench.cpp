// The manga symbols and the credit roll, each against a memcpy of the back
// buffer measured in the same run: five running symbols (advanced and drawn,
// rotated and zoomed, behind and in front), and a roll frame with two
// backgrounds fading and twenty lines rising.
#include <benchmark/benchmark.h>

#include <memory>

#include "data/sample_pictures.h"
#include "engine/engine.h"
#include "graphics/manga_symbols.h"
#include "kit/render.h"
#include "scenario/roll.h"
#include "bench_support.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr double kFrameSeconds = 1.0 / 60;

std::unique_ptr<Engine> startedEngine(benchmark::State& state) {
    auto engine = std::make_unique<Engine>();
    Engine& e = *engine;
    kit::kitCreate(e.kit, kit::BackendKind::Headless);
    e.settings.screenWidth = e.kit.window.width = kWidth;
    e.settings.screenHeight = e.kit.window.height = kHeight;
    if (!kit::kitStart(e.kit)) state.SkipWithError("no kit");
    return engine;
}

int32_t picture(Engine& e, int w, int h, uint32_t alpha) {
    kit::Image image = samples::gradient(w, h);
    for (uint32_t& p : image.pixels) p = (p & 0xFFFFFF) | alpha << 24;
    return kit::adoptImage(e.kit.images, std::move(image));
}

// Five symbols of two 64 x 64 frames that turn, zoom and fade for ever.
void BM_FiveRunningSymbols(benchmark::State& state) {
    auto engine = startedEngine(state);
    Engine& e = *engine;
    for (int i = 0; i < graphics::kMangaSlots; ++i) {
        graphics::MangaSlot& s = e.manga.slots[size_t(i)];
        for (int k = 0; k < 2; ++k) {
            s.frames[size_t(k)].image = picture(e, 64, 64, 0xC0);
            s.frames[size_t(k)].width = s.frames[size_t(k)].height = 64;
            s.frames[size_t(k)].drawable = kit::kitMakeDrawable(e.kit, s.frames[size_t(k)].image);
        }
        s.frameCount = 2;
        s.anchorX = 100 + 150 * i;
        s.anchorY = 200;
        graphics::compileMangaLine("U" + std::to_string(i % 2) + ",[0,P1,R+9,M+40,F-3,~,P2,R+9,M-40,F+3,~,]", s.program);
        graphics::finishMangaProgram(s.program);
        s.animation.state = graphics::kMangaRunning;
    }
    auto frame = [&] {
        graphics::mangaUpdate(e);
        graphics::drawMangaLayer(e, graphics::kMangaLayerBehind, 0, 0);
        graphics::drawMangaLayer(e, graphics::kMangaLayerInFront, 0, 0);
        kit::kitFlushDraws(e.kit);
    };
    for (auto _ : state) frame();
    bench::reportInterleavedAgainstMemcpy(state, size_t(kWidth) * kHeight * 4, frame);
    state.counters["frame_share_percent"] = state.counters["ms"] / 1e3 / kFrameSeconds * 100;
}
BENCHMARK(BM_FiveRunningSymbols)->Unit(benchmark::kMicrosecond);

// A roll frame: the clock step, both backgrounds half faded, twenty lines.
void BM_RollFrameWithTwoBackgroundsAndTwentyLines(benchmark::State& state) {
    auto engine = startedEngine(state);
    Engine& e = *engine;
    e.dispatch.gameMode = engine::kModeRoll;
    scenario::RollState& r = e.interp.roll;
    r.interval = 1 << 30;   // no new line is asked for while timing
    r.lines.resize(kHeight / r.lineHeight + scenario::kRollSpareLines);
    for (int i = 0; i < scenario::kRollBackgrounds; ++i) {
        r.backgrounds[size_t(i)].image = picture(e, kWidth, kHeight, 0xFF);
        r.backgrounds[size_t(i)].drawable = kit::kitMakeDrawable(e.kit, r.backgrounds[size_t(i)].image);
        r.backgrounds[size_t(i)].opacity = 128;
    }
    for (int i = 0; i < 20; ++i) {
        scenario::RollLine& line = r.lines[size_t(i)];
        line.image = picture(e, 300, r.lineHeight, 0x80);
        line.drawable = kit::kitMakeDrawable(e.kit, line.image);
        line.x = 250;
        line.opacity = 200;
        line.occupied = true;
    }
    auto frame = [&] {
        for (int i = 0; i < 20; ++i) r.lines[size_t(i)].y = 560 - 28 * i;   // every line stays on screen
        r.backgrounds[0].opacity = r.backgrounds[1].opacity = 128;
        scenario::rollFrame(e);
        scenario::drawRoll(e, 0, 0);
        kit::kitFlushDraws(e.kit);
    };
    for (auto _ : state) frame();
    bench::reportInterleavedAgainstMemcpy(state, size_t(kWidth) * kHeight * 4, frame);
    state.SetLabel(kit::activeKernels().name);
}
BENCHMARK(BM_RollFrameWithTwoBackgroundsAndTwentyLines)->Unit(benchmark::kMicrosecond);

}  // namespace
