/*
 * Works through token code with one running state. Operands are folded into the left side until a
 * comparison or assignment appears, then into the right side; with no precedence, 1+2*3 gives 9.
 * An "and" or "or" token settles the clause so far and clears the state for the next one. At the
 * end, a calculation that assigned writes its variable, while anything else returns the verdict
 * stored by an earlier clause or, failing that, the value of the last clause.
 */
#include "script/expression_evaluator.h"

#include <climits>

#include "kit/byte_order.h"
#include "script/compiled_script.h"
#include "script/script_messages.h"

namespace script {
namespace {

enum class Comparison { None, Equal, NotEqual, Greater, GreaterEqual, Less, LessEqual };
enum class ClauseResult { None, False, True };

struct EvaluationState {
    int32_t left = 0;        // in calculation mode before "=", the target code
    int32_t right = 0;
    Comparison comparison = Comparison::None;
    bool assigned = false;   // calculation mode: the first "=" was seen
    bool hasTarget = false;
    uint8_t op = 0;          // 0: none (the next operand adds)
    ClauseResult clause = ClauseResult::None;
};

// Wrapping 32-bit arithmetic; division and remainder by zero give 0.
int32_t applyOperator(int32_t value, uint8_t op, int32_t operand) {
    // Unsigned operands make overflow wrap; in signed arithmetic it would be undefined.
    uint32_t a = uint32_t(value), b = uint32_t(operand);
    switch (op) {
        case kTokenSubtract: return int32_t(a - b);
        case kTokenMultiply: return int32_t(a * b);
        case kTokenDivide:
            if (operand == 0) return 0;
            // The true quotient, 2147483648, does not fit in 32 bits, and the plain division would
            // be undefined.
            if (value == INT32_MIN && operand == -1) return INT32_MIN;
            return value / operand;
        case kTokenRemainder:
            // A remainder by -1 is 0 for every value, and answering it here avoids the undefined
            // INT32_MIN % -1.
            if (operand == 0 || operand == -1) return 0;
            return value % operand;
        default: return int32_t(a + b);
    }
}

bool compare(int32_t left, Comparison comparison, int32_t right) {
    switch (comparison) {
        case Comparison::Equal: return left == right;
        case Comparison::NotEqual: return left != right;
        case Comparison::Greater: return left > right;
        case Comparison::GreaterEqual: return left >= right;
        case Comparison::Less: return left < right;
        case Comparison::LessEqual: return left <= right;
        default: return false;
    }
}

// The clause so far; a clause without a comparison is an error and false.
bool clauseValue(const EvaluationState& s, const ExpressionContext& context) {
    if (s.comparison == Comparison::None) {
        reportError(context.errors, kErrorKindScript, kNoLine, kMsgBadExpression);
        return false;
    }
    return compare(s.left, s.comparison, s.right);
}

void combine(EvaluationState& s, int32_t operand) {
    // After an assignment the left side holds the target's code, so operands must go right even
    // though no comparison is set.
    bool toRight = s.comparison != Comparison::None || s.assigned;
    int32_t& value = toRight ? s.right : s.left;
    value = applyOperator(value, s.op, operand);
}

void setComparison(EvaluationState& s, uint8_t token, EvaluationMode mode) {
    if (token == kTokenEqual && mode == EvaluationMode::Calculation && !s.assigned) {
        s.assigned = true;
    } else {
        static constexpr Comparison kByToken[] = {Comparison::Equal, Comparison::NotEqual, Comparison::Greater,
                                                  Comparison::GreaterEqual, Comparison::Less, Comparison::LessEqual};
        // Indexing by distance from kTokenEqual needs the six comparison tokens to have
        // consecutive values in exactly this order.
        s.comparison = kByToken[token - kTokenEqual];
    }
    s.op = 0;  // the right side starts afresh, as the left side did
}

void endClause(EvaluationState& s, uint8_t token, const ExpressionContext& context) {
    bool holds = clauseValue(s, context);
    // A false clause before "and", or a true one before "or", stores a verdict that outlasts the
    // reset below. In "1=2 & 1=1" the first clause stores False, and that is the result although
    // the last clause holds. Otherwise nothing is stored here and the decision is left to later
    // clauses. Later clauses are still worked through, so their variables are read and their
    // errors reported.
    if (token == kTokenAnd && !holds) s.clause = ClauseResult::False;
    if (token == kTokenOr && holds) s.clause = ClauseResult::True;
    ClauseResult kept = s.clause;
    bool assigned = s.assigned, hasTarget = s.hasTarget;
    int32_t target = s.left;
    s = EvaluationState{};
    s.clause = kept;
    if (assigned) {  // a calculation keeps its target and assignment across clauses
        s.assigned = true;
        s.hasTarget = hasTarget;
        s.left = target;
    }
}

}  // namespace

EvaluationResult evaluateExpression(const uint8_t* code, size_t size, EvaluationMode mode,
                                    ExpressionContext& context) {
    EvaluationState s;
    size_t pos = 0;
    bool ended = false;
    // Reaching the token limit or a token cut off by size ends the loop like an end token: the
    // result comes from what was read so far.
    for (int tokens = 0; tokens < kMaxEvaluatedTokens && pos < size && !ended; ++tokens) {
        // Each side starts at 0 with an addition, so its first operand becomes its value; a
        // leading minus makes "-5" into 0 - 5.
        if (s.op == 0) s.op = kTokenAdd;
        uint8_t token = code[pos];
        if (token < kTokenNumber8) {
            if (pos + 2 > size) break;
            int variableCode = token << 8 | code[pos + 1];
            pos += 2;
            // The first variable before "=" is kept as a code, not read. Operands after it add to
            // that code, which makes indexed targets work: with V2 holding 3, "V1[V2]=5" adds 3 to
            // the code of V1 and so writes V4.
            if (mode == EvaluationMode::Calculation && !s.hasTarget && !s.assigned) {
                s.hasTarget = true;
                s.left = variableCode;
            } else {
                combine(s, readVariable(context.banks, context.random, variableCode, context.errors));
            }
            continue;
        }
        if (token == kTokenNumber8 || token == kTokenNumber16 || token == kTokenNumber32) {
            size_t width = token == kTokenNumber8 ? 1 : token == kTokenNumber16 ? 2 : 4;
            if (pos + 1 + width > size) break;
            const uint8_t* p = code + pos + 1;
            // Widths and signs must match writeNumberToken: one byte is unsigned, two bytes are
            // sign-extended.
            int32_t value = width == 1 ? p[0] : width == 2 ? int16_t(kit::readU16(p)) : kit::readI32(p);
            pos += 1 + width;
            combine(s, value);
            continue;
        }
        ++pos;
        switch (token) {
            case kTokenAdd: case kTokenSubtract: case kTokenMultiply: case kTokenDivide: case kTokenRemainder:
                s.op = token;
                break;
            case kTokenEqual: case kTokenNotEqual: case kTokenGreater: case kTokenGreaterEqual:
            case kTokenLess: case kTokenLessEqual:
                setComparison(s, token, mode);
                break;
            case kTokenAnd: case kTokenOr:
                endClause(s, token, context);
                break;
            case kTokenOpenBracket:
                s.op = kTokenAdd;  // the index adds to what stands before the bracket
                break;
            case kTokenEnd:
                ended = true;
                break;
            default:
                break;  // "]" and unused bytes do nothing
        }
    }
    EvaluationResult result;
    result.length = pos;
    if (mode == EvaluationMode::Calculation && s.assigned) {
        // Without a variable before "=", as in "5=V1", there is nothing to write to, so only the
        // error is reported.
        if (s.hasTarget) writeVariable(context.banks, s.left, s.right, context.errors);
        else reportError(context.errors, kErrorKindScript, kNoLine, kMsgBadExpression);
        return result;
    }
    // A stored verdict skips the test of the last clause, so a last clause without a comparison
    // reports no error here.
    if (s.clause != ClauseResult::None) {
        result.value = s.clause == ClauseResult::True;
        return result;
    }
    result.value = clauseValue(s, context);
    return result;
}

}  // namespace script
