// The configuration screen at 1280 x 720 over a scene with characters, its
// pictures (page, highlight and hover sheets of the screen's size, a knob)
// read from a picture archive the system has cached: opening the screen, and
// one composed frame of the idle screen, which also says what share of one
// core the screen takes at 60 frames a second. Both against a memcpy of one frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_scene.h"
#include "bench_support.h"
#include "data/archive_set.h"
#include "data/archive_writer.h"
#include "data/picture_codec.h"
#include "data/sample_pictures.h"
#include "engine/engine.h"
#include "graphics/frame_composition.h"
#include "kit/files.h"
#include "kit/render.h"
#include "screens/config_screen.h"
#include "screens/system_settings.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr size_t kFrameBytes = size_t(kWidth) * kHeight * 4;
constexpr double kFrameAt60 = 1.0 / 60;

using bench::fastest;

kit::Image sheet(uint32_t ground) {
    kit::Image image = samples::illustration(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) image.row(y)[x] = (image.row(y)[x] & 0xFFFFFF) | ground;
    return image;
}

// The screen's pictures in ob_gra.orb of a folder of their own.
std::string writePictureArchive() {
    std::string dir = (std::filesystem::temp_directory_path() / "orbe-config-bench").string();
    std::filesystem::create_directories(dir);
    std::vector<data::ArchiveInput> entries;
    auto add = [&](const char* name, const kit::Image& image) {
        data::ArchiveInput in;
        in.name = name;
        data::encodePicture(image, in.bytes);
        entries.push_back(std::move(in));
    };
    add("SYS_CFG1", sheet(0xDD000000u));
    add("SYS_CFG2", sheet(0xFF000000u));
    add("SYS_CFG3", bench::sceneCharacter(24, 36));
    add("SYS_CFG4", sheet(0xFF000000u));
    std::vector<uint8_t> archive;
    data::buildArchive(data::kKindPictures, 'N', data::RecordLayout::Plain, entries, archive);
    kit::writeWholeFile(dir + "/ob_gra.orb", archive);
    return dir;
}

// The controls of a full page: screen modes, five volumes with step buttons,
// speeds, opacity, the font button, a sample window, switches and the close buttons.
void placeControls(Engine& e) {
    auto place = [&](int k, int x1, int y1, int x2, int y2) { e.settings.layout[size_t(k)] = {x1, y1, x2, y2, true, ""}; };
    place(0, 400, 90, 600, 130);
    place(1, 620, 90, 820, 130);
    int sliders[] = {23, 24, 25, 26, 27, 81, 71, 29};
    for (int i = 0; i < 8; ++i) place(sliders[i], 480, 150 + 50 * i, 960, 186 + 50 * i);
    for (int i = 0; i < 16; ++i) place(32 + i, 60 + 70 * i, 560, 120 + 70 * i, 590);
    place(30, 400, 610, 640, 650);
    place(82, 60, 660, 700, 712);
    place(64, 1000, 660, 1200, 700);
    place(65, 780, 660, 980, 700);
    e.settings.configScreenValues = {36, 36, 10, 0, 0, 0};
}

Engine& benchEngine() {
    static std::unique_ptr<Engine> engine = [] {
        std::unique_ptr<Engine> e = bench::makeTextEngine(kWidth, kHeight, 40, 5);
        bench::setUpSceneWithCharacters(*e, kWidth, kHeight);
        data::openAllArchives(e->archives, writePictureArchive(), "");
        placeControls(*e);
        screens::readSystemSettings(*e, {}, {});
        e->dispatch.mouseX = 700;
        e->dispatch.mouseY = 260;   // over a slider
        return e;
    }();
    return *engine;
}

void BM_OpenConfigScreen(benchmark::State& state) {
    Engine& e = benchEngine();
    auto open = [&] {
        e.dispatch.overlay = engine::kOverlayNone;   // opened anew: the last opening's pictures are let go first
        screens::openConfigScreen(e, true);
    };
    for (auto _ : state) open();
    bench::reportInterleavedAgainstMemcpy(state, kFrameBytes, open);
    state.counters["pictures_found"] = e.configView.mainPage.base.image >= 0 && e.configView.knob.image >= 0;
}
BENCHMARK(BM_OpenConfigScreen)->Unit(benchmark::kMillisecond);

void BM_IdleConfigScreenFrame(benchmark::State& state) {
    Engine& e = benchEngine();
    e.dispatch.overlay = engine::kOverlayNone;
    screens::openConfigScreen(e, true);
    auto compose = [&] {
        graphics::composeFrame(e);
        kit::kitFlushDraws(e.kit);
    };
    for (auto _ : state) compose();
    bench::reportInterleavedAgainstMemcpy(state, kFrameBytes, compose);
    double withScreen = fastest(20, compose);
    state.counters["percent_of_core_at_60"] = withScreen / kFrameAt60 * 100;
    // The scene under the screen's veil, composed alone: what the screen itself adds is the rest.
    e.dispatch.overlay = engine::kOverlayNone;
    state.counters["x_scene_alone"] = withScreen / fastest(20, compose);
    e.dispatch.overlay = engine::kOverlayConfig;
}
BENCHMARK(BM_IdleConfigScreenFrame)->Unit(benchmark::kMillisecond);

}  // namespace
