// Compiler throughput on a generated scenario of 100,000 lines (items/s are
// source lines per second), against a memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "script/compiler.h"
#include "script/expression_compiler.h"
#include "script/expression_evaluator.h"
#include "bench_support.h"

namespace {

// Times the script compiler on sources generated in memory, and the evaluator on one compiled
// condition. makeScripts() joins the lines of scenarioLine() into separate sources, while the
// definition benchmark builds a single source of the same line count. Each benchmark prepares its
// input before the timing loop, so generating text is not measured. After the loop it times the
// work again with bench::fastest() for the ratio to memcpy.
constexpr int kTotalLines = 100000;
// One script's code area holds 60000 bytes, so the scenario is split into
// scripts of this many lines, as a game splits its scenario into files.
constexpr int kLinesPerScript = 2000;

// A mix of what scenario files are made of: message text (Shift-JIS), speaker
// lines, pictures, sounds, calculations, conditions, labels and choices.
std::string scenarioLine(int i) {
    // The lines repeat in groups of 20, and some depend on their neighbours: 9 to 13 form a choice
    // block and 16 to 19 a condition with its braces. A script must therefore hold whole groups;
    // 2000 lines make 100 of them.
    switch (i % 20) {
        case 0: return ":L" + std::to_string(i / 20);
        case 1: return "@BG bg" + std::to_string(i % 97) + ",1000";
        case 2: return ">$1";
        // Shift-JIS bytes are written as escapes, so the encoding of this source does not matter.
        // The space after \x42 ends that escape; a digit or a letter from a to f there would be
        // read as part of it.
        case 3: return "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd\x81\x41\x90\xa2\x8a\x45\x81\x42 line " + std::to_string(i);
        case 4: return "@CV v" + std::to_string(i);
        case 5: return "message text " + std::to_string(i) + " goes on\\";
        case 6: return "and ends here.";
        case 7: return "!V" + std::to_string(i % 9000) + "=V" + std::to_string(i % 9000) + "+1";
        case 8: return "@IF V1=" + std::to_string(i % 7) + "&F20=1 @SE se" + std::to_string(i % 13);
        case 9: return "@SELECT V2";
        case 10: return "{";
        case 11: return "<(V3>=1)first choice";
        case 12: return "<second choice";
        case 13: return "}";
        case 14: return "@SPR a" + std::to_string(i % 5) + ",-,b,3";
        case 15: return "";
        case 16: return "@IF V5<>3";
        case 17: return "{";
        case 18: return "!D1=D1*3+V" + std::to_string(i % 100) + ";;comment";
        default: return "}";
    }
}

std::vector<std::string> makeScripts() {
    std::vector<std::string> scripts;
    std::string current;
    for (int i = 0; i < kTotalLines; ++i) {
        current += scenarioLine(i);
        current += "\r\n";
        if ((i + 1) % kLinesPerScript == 0) {
            scripts.push_back(std::move(current));
            // A moved-from string has no guaranteed content, so it is emptied before the next
            // script starts.
            current.clear();
        }
    }
    return scripts;
}

size_t totalBytes(const std::vector<std::string>& scripts) {
    size_t total = 0;
    for (const std::string& s : scripts) total += s.size();
    return total;
}

void BM_CompileScenario100kLines(benchmark::State& state) {
    std::vector<std::string> scripts = makeScripts();
    script::MacroList macros = script::loadMacroFile("#DEF\n#HERO\t>$0\n#PIC\tbg01\n");
    int errors = 0;
    for (auto _ : state) {
        for (const std::string& source : scripts) {
            script::CompileResult result = script::compileScript(source, macros, {}, {});
            // A result that was not written adds one even if its error count is zero, so a compile
            // that stopped early cannot pass as a fast one.
            errors += result.errorCount + (result.written ? 0 : 1);
            benchmark::DoNotOptimize(result.script.code.data());
        }
    }
    if (errors != 0) state.SkipWithError("the generated scenario did not compile cleanly");
    state.SetItemsProcessed(int64_t(state.iterations()) * kTotalLines);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(totalBytes(scripts)));
    double run = bench::fastest(3, [&] {
        for (const std::string& source : scripts) benchmark::DoNotOptimize(script::compileScript(source, macros, {}, {}));
    });
    bench::reportAgainstMemcpy(state, run, totalBytes(scripts));
}
BENCHMARK(BM_CompileScenario100kLines)->Unit(benchmark::kMillisecond);

void BM_CompileDefinitionFile100kLines(benchmark::State& state) {
    std::string source = "#RULE\r\n#RULE_ETC\r\n";
    // The two rule lines above count towards the total, hence the - 2. The first line made here is
    // "gra:pic0,10,20 ;;note".
    for (int i = 0; i < kTotalLines - 2; ++i) source += "gra:pic" + std::to_string(i) + ",10,20 ;;note\r\n";
    for (auto _ : state) {
        script::CompileResult result = script::compileScript(source, {}, {}, {});
        benchmark::DoNotOptimize(result.script.texts.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTotalLines);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
    double run = bench::fastest(3, [&] { benchmark::DoNotOptimize(script::compileScript(source, {}, {}, {})); });
    bench::reportAgainstMemcpy(state, run, source.size());
}
BENCHMARK(BM_CompileDefinitionFile100kLines)->Unit(benchmark::kMillisecond);


void BM_EvaluateCondition(benchmark::State& state) {
    uint8_t buffer[255];
    // The writer gets the buffer's size as its limit and starts at length 0. After compiling,
    // writer.length tells the evaluator how many of the 255 bytes to read.
    script::ByteWriter writer{buffer, int(sizeof buffer), 0, false};
    // Compiled once, outside the loop, so the timing covers evaluation alone.
    script::compileExpression("V1=1&&V2>=3||V10[V3]<>D5*2", writer, {}, 0);
    script::VariableBanks banks;
    script::RandomSource random;
    script::ErrorSink quiet;
    script::ExpressionContext context{banks, random, quiet};
    for (auto _ : state) {
        script::EvaluationResult r = script::evaluateExpression(buffer, size_t(writer.length),
                                                                script::EvaluationMode::Condition, context);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    constexpr int kRepeats = 10000;   // one evaluation is too short to time alone
    double run = bench::fastest(5, [&] {
        for (int i = 0; i < kRepeats; ++i)
            benchmark::DoNotOptimize(script::evaluateExpression(buffer, size_t(writer.length),
                                                                script::EvaluationMode::Condition, context));
    });
    // Scales the batch back to one evaluation: 1 ms for 10000 gives 100 ns. The memcpy it is set
    // against covers the compiled bytes, not the whole buffer.
    bench::reportAgainstMemcpy(state, run / kRepeats, size_t(writer.length));
}
BENCHMARK(BM_EvaluateCondition);

}  // namespace
