// Expressions: compiled from source, then evaluated against a fresh set of banks.
#include <gtest/gtest.h>

#include <array>

#include "script/expression_compiler.h"
#include "script/expression_evaluator.h"
#include "script_test_helpers.h"

namespace {

using namespace script_test;
using script::EvaluationMode;

struct ExpressionFixture : ::testing::Test {
    script::VariableBanks banks;
    script::RandomSource random;
    std::vector<CollectedError> errors;
    script::ErrorSink sink{collect, &errors};

    Bytes compile(const std::string& text) {
        std::array<uint8_t, 255> buffer{};
        script::ByteWriter out{buffer.data(), int(buffer.size()), 0, false};
        script::compileExpression(text, out, sink, 0);
        return Bytes(buffer.begin(), buffer.begin() + out.length);
    }
    bool run(const Bytes& code, EvaluationMode mode) {
        script::ExpressionContext context{banks, random, sink};
        return script::evaluateExpression(code.data(), code.size(), mode, context).value;
    }
    void calculate(const std::string& text) { run(compile(text), EvaluationMode::Calculation); }
    bool condition(const std::string& text) { return run(compile(text), EvaluationMode::Condition); }
};

TEST_F(ExpressionFixture, TokenEncodings) {
    EXPECT_EQ(compile("V5=V5+1"), (Bytes{0, 5, 0xF5, 0, 5, 0xEE, 0xEB, 1, 0xFF}));
    EXPECT_EQ(compile("d1=70000"), (Bytes{0xC7, 0x39, 0xF5, 0xED, 0x70, 0x11, 1, 0, 0xFF}));
    EXPECT_EQ(compile("V1=300"), (Bytes{0, 1, 0xF5, 0xEC, 0x2C, 1, 0xFF}));
    EXPECT_EQ(compile("V1=-5"), (Bytes{0, 1, 0xF5, 0xEF, 0xEB, 5, 0xFF}));
    EXPECT_EQ(compile("V1=$1F"), (Bytes{0, 1, 0xF5, 0xEB, 0x1F, 0xFF}));
    EXPECT_EQ(compile("V1<>1|V1=>2||V1=<3&&V1>4&V1<5"),
              (Bytes{0, 1, 0xF6, 0xEB, 1, 0xFC, 0, 1, 0xF8, 0xEB, 2, 0xFC, 0, 1, 0xFA, 0xEB, 3, 0xFB, 0, 1, 0xF7,
                     0xEB, 4, 0xFB, 0, 1, 0xF9, 0xEB, 5, 0xFF}));
    EXPECT_EQ(compile("V10[V2]*2/3%4"), (Bytes{0, 10, 0xFD, 0, 2, 0xFE, 0xF0, 0xEB, 2, 0xF1, 0xEB, 3, 0xF4, 0xEB, 4, 0xFF}));
    EXPECT_EQ(compile("Q6"), (Bytes{0xD7, 0x42, 0xFF}));
    // Blanks and "(" are skipped; ")" "@" "!" and a comment end the expression.
    EXPECT_EQ(compile("( V1 = 1 ) garbage"), (Bytes{0, 1, 0xF5, 0xEB, 1, 0xFF}));
    EXPECT_EQ(compile("V1=1@GO X"), (Bytes{0, 1, 0xF5, 0xEB, 1, 0xFF}));
    EXPECT_EQ(compile("V1=1;;V2"), (Bytes{0, 1, 0xF5, 0xEB, 1, 0xFF}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(ExpressionFixture, OutOfRangeIndicesAreReportedAndWrittenAnyway) {
    EXPECT_EQ(compile("V10000"), (Bytes{0x27, 0x10, 0xFF}));   // reads as B0, as the engine does
    EXPECT_EQ(compile("Q0"), (Bytes{0xD7, 0x3C, 0xFF}));
    EXPECT_EQ(compile("G99999"), (Bytes{0xEA, 0xFF, 0xFF}));   // too large for a token: a code out of every bank
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].text, sjis("変数範囲外 V10000"));
    EXPECT_EQ(errors[1].text, sjis("変数範囲外 Q0"));
    EXPECT_EQ(errors[2].text, sjis("変数範囲外 G99999"));
    EXPECT_EQ(errors[0].kind, 2);
}

TEST_F(ExpressionFixture, CalculationsAssignToTheTarget) {
    banks.V[5] = 41;
    calculate("V5=V5+1");
    EXPECT_EQ(banks.V[5], 42);
    banks.V[6] = 9;
    calculate("V5+1=0");   // everything before "=" moves the target
    EXPECT_EQ(banks.V[6], 0);
    EXPECT_EQ(banks.V[5], 42);
    banks.V[2] = 3;
    calculate("V10[V2]=1");
    EXPECT_EQ(banks.V[13], 1);
    EXPECT_EQ(banks.V[10], 0);
    calculate("V1=2+3*4");   // left to right: (2 + 3) * 4
    EXPECT_EQ(banks.V[1], 20);
    calculate("V1=-5");
    EXPECT_EQ(banks.V[1], -5);
    calculate("V1=$1F");
    EXPECT_EQ(banks.V[1], 31);
    calculate("V1=70000");
    EXPECT_EQ(banks.V[1], 4464);   // the low 16 bits
    calculate("D1=70000");
    EXPECT_EQ(banks.D[1], 70000);
    calculate("V1=7/0");
    EXPECT_EQ(banks.V[1], 0);      // division by zero gives 0
    calculate("V1=7%0");
    EXPECT_EQ(banks.V[1], 0);
    calculate("V1=-7/2");
    EXPECT_EQ(banks.V[1], -3);     // truncated toward zero
    calculate("V1=-7%2");
    EXPECT_EQ(banks.V[1], -1);     // sign of the dividend
    calculate("V1=V2");            // a calculation returns false and changes only its target
    EXPECT_EQ(banks.V[1], 3);
    EXPECT_TRUE(errors.empty());
    calculate("V1+1");             // no "=": nothing changes
    EXPECT_EQ(banks.V[1], 3);
    EXPECT_EQ(banks.V[2], 3);
}

TEST_F(ExpressionFixture, FlagWritesAndReads) {
    calculate("E10=1");
    calculate("E10=0");
    EXPECT_EQ(banks.E[10], 1);     // E bits are never cleared by scripts
    calculate("F10=5");
    EXPECT_EQ(banks.F[10], 1);
    calculate("F10=0");
    EXPECT_EQ(banks.F[10], 0);
    calculate("L50=70000");
    EXPECT_EQ(banks.L[50], 4464);
    calculate("G3=-2");
    EXPECT_EQ(banks.G[3], -2);
    calculate("B5=9");             // B has no write path
    EXPECT_EQ(banks.B[5], 0);
    EXPECT_TRUE(errors.empty());
    banks.F[7] = 1;
    EXPECT_TRUE(condition("F7=1"));
}

TEST_F(ExpressionFixture, ConditionsAndTheClauseRule) {
    banks.V[3] = 7;
    EXPECT_FALSE(condition("V3"));   // a clause without a comparison is false
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, sjis("式がおかしい"));
    EXPECT_EQ(errors[0].kind, 1);

    banks.V[10] = 5;
    banks.V[2] = 2;
    banks.V[12] = 0;
    EXPECT_TRUE(condition("V10[V2]=7"));   // reads V10 + V2
    EXPECT_TRUE(condition("V3*2=14"));     // the right side starts afresh after the comparison

    struct Case {
        int a, b, c;
        bool expected;
    };
    // A && B || C with A: V1=1, B: V2=1, C: V3=1.
    const Case cases[] = {
        {0, 0, 0, false}, {0, 0, 1, false}, {1, 0, 0, false}, {1, 0, 1, true},
        {1, 1, 0, true},  {1, 1, 1, true},
        // The last and/or that fired decides: B true at "||" makes the whole true even with A false.
        {0, 1, 0, true},  {0, 1, 1, true},
    };
    for (const Case& c : cases) {
        banks.V[1] = int16_t(c.a);
        banks.V[2] = int16_t(c.b);
        banks.V[3] = int16_t(c.c);
        EXPECT_EQ(condition("V1=1&&V2=1||V3=1"), c.expected) << c.a << c.b << c.c;
        EXPECT_EQ(condition("V1=1&V2=1"), c.a && c.b);
        EXPECT_EQ(condition("V1=1|V2=1"), c.a || c.b);
    }
    banks.V[1] = -1;
    EXPECT_TRUE(condition("V1<0"));   // signed comparison
    EXPECT_TRUE(condition("V1<>0"));
    EXPECT_TRUE(condition("V1>=-1"));
}

TEST_F(ExpressionFixture, RandomNumbersAndPlainOperands) {
    script::seedRandom(random, 1234);
    bool seen[6] = {};
    for (int i = 0; i < 200; ++i) {
        calculate("V1=Q6");
        ASSERT_GE(banks.V[1], 0);
        ASSERT_LT(banks.V[1], 6);
        seen[banks.V[1]] = true;
    }
    for (bool s : seen) EXPECT_TRUE(s);
    // The same seed gives the same run.
    script::RandomSource again;
    script::seedRandom(again, 1234);
    script::seedRandom(random, 1234);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(script::randomBelow(again, 1000), script::randomBelow(random, 1000));
    // An injected source decides Q.
    random.hook = [](void*, int32_t n) { return n - 1; };
    calculate("V1=Q6");
    EXPECT_EQ(banks.V[1], 5);
    calculate("V1=Q0");   // Q0 reads 0 and does not fault (its compile error is reported)
    EXPECT_EQ(banks.V[1], 0);
    // A command operand written as 6 is the number 6, not a random number.
    EXPECT_EQ(script::readOperand(banks, script::variableOperandCode("6"), sink), 6);
    banks.V[6] = 77;
    EXPECT_EQ(script::readOperand(banks, script::variableOperandCode("V6"), sink), 77);
}

TEST_F(ExpressionFixture, AtMost256TokensAreEvaluated) {
    // V1 = 1 + 1 + ... written as raw tokens: target, "=", then pairs of "+" and 1.
    auto sum = [&](int ones) {
        Bytes code{0, 1, 0xF5};
        for (int i = 0; i < ones; ++i) {
            code.push_back(0xEE);
            code.push_back(0xEB);
            code.push_back(1);
        }
        code.push_back(0xFF);
        banks.V[1] = 0;
        run(code, EvaluationMode::Calculation);
        return banks.V[1];
    };
    EXPECT_EQ(sum(100), 100);
    // 2 tokens before the pairs; the end token is never reached, the cut still assigns.
    EXPECT_EQ(sum(200), 127);
    // A missing end token ends the expression at the buffer's end.
    Bytes cut{0, 1, 0xF5, 0xEB};
    EXPECT_FALSE(run(cut, EvaluationMode::Calculation));
    EXPECT_EQ(banks.V[1], 0);
}

}  // namespace
