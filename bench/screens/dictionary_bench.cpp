// Opening the dictionary at 1280 x 720 on an entry of 25 full lines (the
// definition read from the script archive, the base composed, the text
// rendered at 18 pixels), against a memcpy of one frame and one composed frame
// of the same run; and scrolling the text by a wheel turn against that frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench_scene.h"
#include "bench_support.h"
#include "data/archive_set.h"
#include "engine/engine.h"
#include "graphics/frame_composition.h"
#include "kit/files.h"
#include "kit/render.h"
#include "kit/text_encoding.h"
#include "screens/dictionary.h"
#include "script/compiled_script.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kEntryLines = 25;
constexpr size_t kFrameBytes = size_t(kWidth) * kHeight * 4;

using bench::fastest;

// "mon_dic" in a script archive of a scratch game folder: entry 7 of 25 lines
// of 21 full-width characters (the text window's width), and two more entries.
std::string writeDictionaryGame() {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "orbe-bench-dictionary";
    std::filesystem::create_directories(dir);
    script::CompiledScript definition;
    definition.code.push_back(0);
    definition.texts = {"#RULE_DIC", "MAX:50"};
    std::string line = kit::utf8ToCp932("吾輩は猫である。名前はまだ無い。どこで生れたか");
    for (int entry : {3, 7, 12}) {
        definition.texts.push_back(":0" + std::to_string(entry / 10) + std::to_string(entry % 10));
        for (int i = 0; i < kEntryLines; ++i) definition.texts.push_back(line);
    }
    bench::writeDefinitionArchive(dir.string(), "MON_DIC", definition);
    return dir.string();
}

Engine& benchEngine() {
    static std::unique_ptr<Engine> engine = [] {
        std::unique_ptr<Engine> e = bench::makeTextEngine(kWidth, kHeight, 40, 5);
        bench::setUpSceneWithCharacters(*e, kWidth, kHeight);
        std::string dir = writeDictionaryGame();
        data::openAllArchives(e->archives, dir, "");
        e->saves.saveFolder = dir;   // registering writes the shared save data
        for (int n : {3, 7, 12}) screens::dictionaryEntry(*e, n);
        screens::dictionaryEntry(*e, 7);
        return e;
    }();
    return *engine;
}

void BM_OpenDictionaryOnAFullEntry(benchmark::State& state) {
    Engine& e = benchEngine();
    auto openAndClose = [&] {
        screens::openDictionary(e);
        screens::closeDictionary(e);
    };
    for (auto _ : state) openAndClose();
    bench::reportInterleavedAgainstMemcpy(state, kFrameBytes, openAndClose);
    double open = fastest(20, openAndClose);
    screens::openDictionary(e);
    double frame = fastest(20, [&] {
        graphics::composeFrame(e);
        kit::kitFlushDraws(e.kit);
    });
    state.counters["x_composed_frame"] = open / frame;
    state.counters["text_height"] = e.dictionary.textHeight;
    screens::closeDictionary(e);
}
BENCHMARK(BM_OpenDictionaryOnAFullEntry)->Unit(benchmark::kMillisecond);

void BM_ScrollDictionaryTextAndCompose(benchmark::State& state) {
    Engine& e = benchEngine();
    screens::openDictionary(e);
    int direction = -1;   // down a turn, up a turn
    auto scrollAndCompose = [&] {
        e.dispatch.wheelDelta = direction;
        direction = -direction;
        screens::dictionaryWheel(e);
        graphics::composeFrame(e);
        kit::kitFlushDraws(e.kit);
    };
    for (auto _ : state) scrollAndCompose();
    bench::reportInterleavedAgainstMemcpy(state, kFrameBytes, scrollAndCompose);
    screens::closeDictionary(e);
}
BENCHMARK(BM_ScrollDictionaryTextAndCompose)->Unit(benchmark::kMillisecond);

}  // namespace
