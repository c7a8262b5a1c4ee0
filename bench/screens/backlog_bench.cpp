// The backlog at 1280 x 720 with 300 full voiced pages recorded: opening the
// backlog screen, scrolling it by one line (against one composed frame of the
// same run), and a page change in the back-scroll (against laying out and
// showing a new voiced page of the same size), each also against a memcpy of
// one frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_scene.h"
#include "bench_support.h"
#include "engine/engine.h"
#include "graphics/frame_composition.h"
#include "kit/render.h"
#include "kit/text_encoding.h"
#include "screens/backlog.h"
#include "sound/sound_channels.h"
#include "text/message_window.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kPerLine = 40;   // a full page: 5 rows of 40 characters
constexpr int kLines = 5;
// Four bytes a pixel: 1280 * 720 * 4 = 3,686,400 bytes, the size of the copy each case is compared
// with.
constexpr size_t kFrameBytes = size_t(kWidth) * kHeight * 4;

using bench::fastest;

// Repeats the sentence until it fills a row, then cuts it to exactly 80 bytes. Its characters all
// take two bytes in CP932, so a cut at an even offset never splits one. The 47 characters here
// give 94 bytes, so one append is enough; a shorter sentence would go round again.
std::string pageLine() {
    std::string line = kit::utf8ToCp932("吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所で");
    std::string out;
    while (out.size() < size_t(kPerLine) * 2) out += line;
    out.resize(size_t(kPerLine) * 2);
    return out;
}

// Built on the first call and shared by the three benchmarks, so the pages are recorded once.
// Whatever a benchmark changes in the engine stays for the next, which is why each closes the
// screen it opened.
Engine& benchEngine() {
    static std::unique_ptr<Engine> engine = [] {
        std::unique_ptr<Engine> e = bench::makeTextEngine(kWidth, kHeight, kPerLine, kLines);
        bench::setUpSceneWithCharacters(*e, kWidth, kHeight);
        engine::BacklogLayout& l = e->settings.backlog;
        l.textX = 100;
        l.textY = 60;
        l.textWidth = 1000;
        l.textHeight = 620;
        l.lineHeight = 30;
        l.voiceButtonX = 1120;
        l.frameX = 1200;
        l.frameY = 60;
        l.thumbTravel = 560;
        e->settings.messageFontSize = 24;
        e->settings.backlogOption = 1;
        std::string text;
        // The break goes before every row but the first, so five rows have four breaks and no
        // empty row at the end.
        for (int row = 0; row < kLines; ++row) text += (row ? "\r\n" : "") + pageLine();
        std::string speaker = kit::utf8ToCp932("ミナ") + ",V01,V02";
        for (int i = 0; i < screens::kBacklogPageLimit; ++i)
            screens::recordBacklogPage(*e, text, "S123", "", speaker);
        return e;
    }();
    return *engine;
}

void BM_OpenBacklogScreenOn300FullPages(benchmark::State& state) {
    Engine& e = benchEngine();
    auto openAndClose = [&] {
        screens::openBacklogScreen(e);
        screens::closeBacklogScreen(e);
    };
    for (auto _ : state) openAndClose();
    bench::reportInterleavedAgainstMemcpy(state, kFrameBytes, openAndClose);
    // The measured pair ends closed, so the screen is opened once more to read its line count.
    screens::openBacklogScreen(e);
    state.counters["lines"] = double(e.backlog.screen.lines.size());
    screens::closeBacklogScreen(e);
}
BENCHMARK(BM_OpenBacklogScreenOn300FullPages)->Unit(benchmark::kMillisecond);

void BM_ScrollBacklogScreenOneLine(benchmark::State& state) {
    Engine& e = benchEngine();
    screens::openBacklogScreen(e);
    // Fourteen lines older, then fourteen newer: every kind of line comes into view.
    constexpr int kSteps = 28;
    // As many steps go one way as the other, so each call starts from about the same place instead
    // of running to the end of the list.
    auto scrollSteps = [&] {
        for (int i = 0; i < kSteps; ++i) {
            e.dispatch.wheelDelta = i < kSteps / 2 ? 1 : -1;
            screens::backlogWheel(e);
        }
    };
    for (auto _ : state) scrollSteps();
    bench::reportInterleavedAgainstMemcpy(state, kFrameBytes, scrollSteps);
    // One call is 28 steps, so the counters set by the report above are divided down to one: 14 ms
    // a call becomes 0.5 ms. The benchmark's own time column still covers all 28.
    state.counters["ms"] = state.counters["ms"] / kSteps;
    state.counters["x_memcpy"] = state.counters["x_memcpy"] / kSteps;
    double line = fastest(20, scrollSteps) / kSteps;
    double frame = fastest(20, [&] {
        graphics::composeFrame(e);
        kit::kitFlushDraws(e.kit);
    });
    state.counters["x_composed_frame"] = line / frame;
    screens::closeBacklogScreen(e);
}
BENCHMARK(BM_ScrollBacklogScreenOneLine)->Unit(benchmark::kMillisecond);

void BM_BackScrollPageChange(benchmark::State& state) {
    Engine& e = benchEngine();
    std::string line = pageLine();
    std::string speaker = kit::utf8ToCp932("ミナ");
    auto newPage = [&] {
        text::startNewPage(e);
        text::showNamePlate(e, speaker, 0xFFFFFF);
        sound::playVoice(e, "V01");   // a voiced page, as the recorded ones are
        for (int row = 0; row < kLines; ++row) text::addTextLine(e, line, 0xFFFFFF);
    };
    e.layers.background.name = "S123";
    newPage();
    e.dispatch.overlay = engine::kOverlayNone;
    screens::openBackScroll(e);
    int direction = 1;
    // The direction flips on each call, so repeated calls swing between neighbouring pages and
    // don't run out of history.
    auto change = [&] {
        e.dispatch.wheelDelta = direction;
        direction = -direction;
        screens::backScrollWheel(e);
        kit::kitFlushDraws(e.kit);
    };
    for (auto _ : state) change();
    bench::reportInterleavedAgainstMemcpy(state, kFrameBytes, change);
    // Timed before the back-scroll closes, since the wheel steps need it open.
    double backScroll = fastest(20, change);
    screens::closeBackScroll(e);
    e.messageWindow.textSpeed = 255;
    double normal = fastest(20, [&] {
        newPage();
        kit::kitFlushDraws(e.kit);
    });
    // Below 1, turning back to a recorded page costs less than showing a new one.
    state.counters["x_normal_page"] = backScroll / normal;
}
BENCHMARK(BM_BackScrollPageChange)->Unit(benchmark::kMillisecond);

}  // namespace
