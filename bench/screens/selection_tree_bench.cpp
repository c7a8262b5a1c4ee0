// Opening the selection tree on a full definition (700 nodes: 20 chapters of
// branch points on pages and scenes), read from the script archive, with the
// chapter level's labels and scene counts drawn, against a memcpy of one frame
// and one composed frame of the same run. The scratch game has no pictures:
// the level falls back to a black background of the screen's size.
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
#include "screens/selection_tree.h"
#include "script/compiled_script.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kChapters = 20;
constexpr size_t kFrameBytes = size_t(kWidth) * kHeight * 4;

using bench::fastest;

std::string node(const char* mark, int flag, int x, int y, const std::string& text, const std::string& opens) {
    return kit::utf8ToCp932(mark) + std::to_string(flag) + "," + std::to_string(x) + "," + std::to_string(y) + "," +
           text + "," + opens;
}

// "seltree" in a script archive of a scratch game folder.
std::string writeTreeGame() {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "orbe-bench-selection-tree";
    std::filesystem::create_directories(dir);
    script::CompiledScript definition;
    definition.code.push_back(0);
    definition.texts = {"#RULE_ETC", "EXIT:700,540,780,580", "DESC1:10,10,0,10,30,0,0,0,0,0,0,0,0,0,0"};
    std::string label = kit::utf8ToCp932("第一章\\N夕暮れの部屋");
    int flag = 0;
    for (int c = 0; c < kChapters && int(definition.texts.size()) < 700; ++c) {
        definition.texts.push_back(node("●", flag++ % 1000, 20 + (c % 2) * 400, 20 + (c / 2) * 56, label, "BG"));
        for (int b = 0; b < 11; ++b) {
            if (b > 0 && b % 4 == 0) definition.texts.push_back(node("▲", 0, 0, 0, "", ""));
            definition.texts.push_back(node("○", flag++ % 1000, 40, 40 + b * 40, label, "BG"));
            for (int s = 0; s < 2; ++s) definition.texts.push_back(node("・", flag++ % 1000, 40, 40 + s * 80, label, "SCENE"));
        }
    }
    bench::writeDefinitionArchive(dir.string(), "SELTREE", definition);
    return dir.string();
}

Engine& benchEngine() {
    static std::unique_ptr<Engine> engine = [] {
        std::unique_ptr<Engine> e = bench::makeTextEngine(kWidth, kHeight, 40, 5);
        bench::setUpSceneWithCharacters(*e, kWidth, kHeight);
        std::string dir = writeTreeGame();
        data::openAllArchives(e->archives, dir, "");
        e->saves.saveFolder = dir;
        for (size_t i = 0; i < e->banks.E.size(); i += 2) e->banks.E[i] = 1;   // half the nodes passed
        return e;
    }();
    return *engine;
}

void BM_OpenSelectionTreeOnAFullDefinition(benchmark::State& state) {
    Engine& e = benchEngine();
    auto openAndClose = [&] {
        screens::openSelectionTree(e, "");
        screens::closeSelectionTree(e);
        e.errors.errors.clear();   // the missing pictures are reported each time
    };
    for (auto _ : state) openAndClose();
    bench::reportInterleavedAgainstMemcpy(state, kFrameBytes, openAndClose);
    double open = fastest(20, openAndClose);
    screens::openSelectionTree(e, "");
    double frame = fastest(20, [&] {
        graphics::composeFrame(e);
        kit::kitFlushDraws(e.kit);
    });
    state.counters["x_composed_frame"] = open / frame;
    state.counters["nodes"] = double(e.selectionTree.tree.nodes.size());
    state.counters["open_ms"] = open * 1000;
    screens::closeSelectionTree(e);
}
BENCHMARK(BM_OpenSelectionTreeOnAFullDefinition)->Unit(benchmark::kMillisecond);

}  // namespace
