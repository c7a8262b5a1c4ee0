// Interpreter records per second on a calculation-heavy script, against a
// memcpy of the same code bytes measured in the same run (x_memcpy).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "script/compiled_script.h"
#include "scenario/interpreter.h"
#include "bench_support.h"

namespace {

// 3500 x 16 = 56000 bytes, and the closing zero makes 56001, still below that limit. The index
// must also fit a record's 16-bit line number.
constexpr int kRecords = 3500;   // 16 bytes each: the code area holds 60000 bytes

// "!V1=V1+V2*3" as token code: V1 = V1 + V2 * 3, a loop of such records.
std::vector<uint8_t> calculationRecord(uint16_t line) {
    std::vector<uint8_t> body = {6, 0, 1, 0xF5 /* = */, 0, 1, 0xEE /* + */, 0, 2, 0xF0 /* * */, 0xEB, 3, 0xFF};
    std::vector<uint8_t> record = {uint8_t(line), uint8_t(line >> 8), uint8_t(body.size())};
    record.insert(record.end(), body.begin(), body.end());
    return record;
}

std::unique_ptr<Engine> makeEngine(std::vector<uint8_t>& image) {
    script::CompiledScript script;
    for (int i = 0; i < kRecords; ++i) {
        auto r = calculationRecord(static_cast<uint16_t>(i));
        script.code.insert(script.code.end(), r.begin(), r.end());
    }
    // One byte past the last record; the end check in BM_InterpreterRecords expects position to
    // rest on it.
    script.code.push_back(0);
    image = script::writeCompiledScript(script);
    auto e = std::make_unique<Engine>();
    kit::kitCreate(e->kit, kit::BackendKind::Headless);
    e->dispatch.gameMode = engine::kModeScenario;
    return e;
}

void BM_InterpreterRecords(benchmark::State& state) {
    std::vector<uint8_t> image;
    auto e = makeEngine(image);
    e->banks.V[2] = 1;
    if (!script::loadSlotFromImage(e->interp.slots[0], "BENCH", image.data(), image.size())) {
        state.SkipWithError("the script did not load");
        return;
    }
    for (auto _ : state) {
        // Only the position is rewound: the slot stays loaded, and V[1] carries its value into the
        // next pass.
        e->interp.slots[0].position = 0;
        for (int i = 0; i < kRecords; ++i) scenario::interpreterStep(*e);
        benchmark::DoNotOptimize(e->banks.V[1]);
    }
    // A pass that stopped early would be timed for less work than it reports. With the 56001 bytes
    // built above, position has to end at 56000.
    if (e->errors.errors.size() != 0 || e->interp.slots[0].position + 1 != int32_t(e->interp.slots[0].code.size()))
        state.SkipWithError("the script did not run to its end");
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.counters["records_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kRecords, benchmark::Counter::kIsRate);
    double run = bench::fastest(20, [&] {
        e->interp.slots[0].position = 0;
        for (int i = 0; i < kRecords; ++i) scenario::interpreterStep(*e);
    });
    // run covers one pass over all the records; the copy is of the whole written script image, not
    // just its code area.
    bench::reportAgainstMemcpy(state, run, image.size());
}
BENCHMARK(BM_InterpreterRecords)->Unit(benchmark::kMillisecond);


}  // namespace
