// Fuzz target: any bytes as a script source (compiled, written and read back),
// as expression token code (evaluated in both modes) and as a compiled image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "script/compiler.h"
#include "script/expression_evaluator.h"

namespace {

// A result that was not written has nothing to check. Otherwise the code must be non-empty, fit
// the buffer and close with a 0 byte, and its written image must read back.
void checkImage(const script::CompileResult& result) {
    if (!result.written) return;
    const std::vector<uint8_t>& code = result.script.code;
    if (code.empty() || code.size() > size_t(script::kCodeBufferSize) || code.back() != 0) std::abort();
    int64_t pos = 0;
    script::RecordView record;
    while (pos < int64_t(code.size()) - 1 && script::readRecordAt(code, pos, record)) pos = record.end;
    // The walk stops before the closing 0 byte, so pos must land on size - 1: one-byte code passes
    // with pos 0, while an unreadable record leaves pos short.
    if (pos != int64_t(code.size()) - 1) std::abort();   // records must tile the code area exactly
    std::vector<uint8_t> image = script::writeCompiledScript(result.script);
    script::CompiledScript back;
    if (!script::readCompiledScript(image.data(), image.size(), back)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    script::CompileSettings settings;
    settings.textMode = data[0] % 3;
    // Byte 7 gives textMode 1 and bracketMode 2; the values 0 to 8 cover all nine pairs.
    settings.bracketMode = (data[0] / 3) % 3;
    std::string source(reinterpret_cast<const char*>(data + 1), size - 1);
    static const script::MacroList macros = script::loadMacroFile("#DEF\n#M\t@IF V1=1 @SELECT\n#B\t{\n#R\t#M#B\n");
    script::ErrorSink quiet;
    checkImage(script::compileScript(source, macros, settings, quiet));

    // Static, so both evaluations and later inputs share these banks; nothing here resets them.
    static script::VariableBanks banks;
    script::RandomSource random;
    script::ExpressionContext context{banks, random, quiet};
    script::evaluateExpression(data + 1, size - 1, script::EvaluationMode::Calculation, context);
    script::evaluateExpression(data + 1, size - 1, script::EvaluationMode::Condition, context);

    script::CompiledScript image;
    // The whole input is tried, first byte included, and a refusal is an acceptable outcome.
    script::readCompiledScript(data, size, image);
    return 0;
}
