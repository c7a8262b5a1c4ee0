// Presenting to a real window in a 1920 x 1080 full screen (run under Xvfb by
// scripts/bench.sh when there is no display): a changing 1280 x 720 frame
// scaled smoothly to fill the screen, the same frame unscaled as full screen
// shows it on a display with no 1280 x 720 mode (a 1920 x 1080 back buffer
// with the game centred in bars), the bare 1280 x 720 copy centred by the
// window, and an idle frame (unchanged), each against a memcpy of one
// 1920 x 1080 frame measured in the same run.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_support.h"
#include "kit/kit.h"
#include "kit/linear_scale.h"
#include "kit/linear_scale_rows.h"
#include "kit/render.h"

namespace {


enum Case { Scaled, UnscaledInBars, BareCopy, Idle };

const char* caseName(int which) {
    static const char* names[] = {"scaled to fill", "unscaled in a 1920 x 1080 buffer", "bare centred copy",
                                  "idle (unchanged frame)"};
    return names[which];
}

// One window for every case, as a game keeps one: opened in full screen once.
struct Window {
    kit::Kit k;
    bool ok = false;
    Window() {
        kit::kitCreate(k, kit::BackendKind::Sdl);
        kit::kitUseFixedClock(k, 16);   // presents are not paced: only their cost is measured
        k.window.width = 1280;
        k.window.height = 720;
        ok = kit::kitStart(k) && kit::kitSetWindowMode(k, kit::WindowMode::FullScreen) == 0;
    }
    ~Window() { kit::kitShutdown(k); }
};

void BM_PresentInFullScreen(benchmark::State& state) {
    int which = int(state.range(0));
    static Window window;
    kit::Kit& k = window.k;
    if (!window.ok) {
        state.SkipWithError("no window (run under xvfb-run -s \"-screen 0 1920x1080x24\")");
        return;
    }
    int32_t w = which == UnscaledInBars ? 1920 : 1280, h = which == UnscaledInBars ? 1080 : 720;
    kit::kitSetGraphicsMode(k, w, h);
    kit::kitSetScaleFilter(k, which == BareCopy ? kit::ScaleFilter::Sharp : kit::ScaleFilter::Linear);
    int frame = 0;
    auto present = [&] {
        kit::kitClearBackBuffer(k, 0);
        uint8_t shade = which == Idle ? 90 : uint8_t(frame++ * 3);
        kit::kitDrawFilledBox(k, (w - 1280) / 2, (h - 720) / 2, (w + 1280) / 2, (h + 720) / 2,
                              kit::bgra(shade, 40, uint8_t(255 - shade)));
        kit::kitPresent(k);
    };
    for (int i = 0; i < 5; ++i) present();
    for (auto _ : state) present();
    bench::reportInterleavedAgainstMemcpy(state, size_t(1920) * 1080 * 4, present);
    state.SetLabel(caseName(which));
}
BENCHMARK(BM_PresentInFullScreen)->DenseRange(Scaled, Idle)->Unit(benchmark::kMillisecond);

// The smooth scaling alone (1280 x 720 to 1920 x 1080, no window): the
// baseline row steps (0) and the best the processor runs (1).
void BM_ScaleToFullScreen(benchmark::State& state) {
    kit::LinearScaler scaler;
    if (state.range(0) == 0) scaler.kernels = &kit::baselineLinearRows();
    std::vector<uint32_t> source(size_t(1280) * 720), target(size_t(1920) * 1080);
    for (size_t i = 0; i < source.size(); ++i) source[i] = uint32_t(i * 2654435761u);
    auto scale = [&] {
        kit::scaleLinear(scaler, source.data(), 1280, 720, 1280, target.data(), 1920, 1080, 1920);
        benchmark::ClobberMemory();
    };
    for (auto _ : state) scale();
    bench::reportInterleavedAgainstMemcpy(state, target.size() * 4, scale);
    state.SetLabel(state.range(0) == 0 ? "SSE2 rows" : "best rows");
}
BENCHMARK(BM_ScaleToFullScreen)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace
