// Evaluation of expression token code, strictly left to right with no
// precedence, in calculation mode ("!" lines: the first "=" assigns) or
// condition mode (IF, LOOP, options, click-map objects).
#pragma once

#include <cstddef>
#include <cstdint>

#include "script/error_sink.h"
#include "script/variable_banks.h"

namespace script {

constexpr int kMaxEvaluatedTokens = 256;  // a longer expression is cut there

enum class EvaluationMode { Calculation, Condition };

struct ExpressionContext {
    VariableBanks& banks;
    RandomSource& random;
    const ErrorSink& errors;  // run-time errors go out as kind 1 with kNoLine
};

struct EvaluationResult {
    bool value = false;   // a calculation with an assignment gives false
    size_t length = 0;    // bytes read, the end token included when it was reached
};

// Evaluates the tokens in code[0..size). Never reads past size: a missing end
// token ends the expression there.
EvaluationResult evaluateExpression(const uint8_t* code, size_t size, EvaluationMode mode,
                                    ExpressionContext& context);

}  // namespace script
