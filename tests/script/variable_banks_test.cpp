// Variable codes: which element each code reads and writes.
#include <gtest/gtest.h>

#include <type_traits>

#include "data/save_slot_file.h"
#include "data/system_data_file.h"
#include "script/variable_banks.h"
#include "script_test_helpers.h"

namespace {

// The save files store the banks as they are: the save codecs' arrays have the
// banks' element types and counts, so a bank is copied into a save and back
// by plain assignment, and a bank that changed size would stop compiling here.
template <class A, class B>
constexpr bool same = std::is_same_v<A, B>;
static_assert(same<decltype(script::VariableBanks::V), decltype(data::SlotBanks::V)>);
static_assert(same<decltype(script::VariableBanks::B), decltype(data::SlotBanks::B)>);
static_assert(same<decltype(script::VariableBanks::F), decltype(data::SlotBanks::F)>);
static_assert(same<decltype(script::VariableBanks::D), decltype(data::SlotBanks::D)>);
static_assert(same<decltype(script::VariableBanks::R), decltype(data::SlotBanks::R)>);
static_assert(same<decltype(script::VariableBanks::L), decltype(data::SlotBanks::L)>);
static_assert(same<decltype(script::VariableBanks::S), decltype(data::SlotBanks::S)>);
static_assert(same<decltype(script::VariableBanks::E), decltype(data::SystemData::E)>);
static_assert(same<decltype(script::VariableBanks::G), decltype(data::SystemData::G)>);
static_assert(script::kBCount - data::kSharedBFirst == data::kSharedBCount);

using namespace script_test;

struct BankFixture : ::testing::Test {
    script::VariableBanks banks;
    script::RandomSource random;
    std::vector<CollectedError> errors;
    script::ErrorSink sink{collect, &errors};

    int32_t read(int code) { return script::readVariable(banks, random, code, sink); }
};

TEST_F(BankFixture, EveryBankAtItsFirstAndLastCode) {
    banks.V[0] = -1;
    banks.V[9999] = 2;
    banks.B[0] = 200;
    banks.B[29999] = 3;
    banks.F[9999] = 1;
    banks.E[999] = 1;
    banks.D[0] = -70000;
    banks.R[999] = 5;
    banks.S[0] = 6;
    banks.S[999] = 7;
    banks.L[0] = -8;
    banks.L[999] = 9;   // row 9, column 99: reachable through a moved target or an index
    banks.G[99] = 10;
    const std::pair<int, int32_t> cases[] = {
        {0, -1}, {9999, 2}, {10000, 200}, {39999, 3}, {49999, 1}, {50999, 1}, {51000, -70000},
        {52999, 5}, {53000, 6}, {53999, 7}, {54000, -8}, {54999, 9}, {55099, 10},
    };
    for (auto [code, value] : cases) EXPECT_EQ(read(code), value) << code;
    EXPECT_TRUE(errors.empty());
}

TEST_F(BankFixture, RandomAndPlainReadings) {
    EXPECT_EQ(read(55100), 0);   // Q0: n = 0 gives 0
    for (int i = 0; i < 50; ++i) {
        int32_t q = read(55100 + 1900 - 1);
        EXPECT_GE(q, 0);
        EXPECT_LT(q, 1899);
    }
    EXPECT_EQ(read(57000), 0);   // Q1900 reads as out of range
    EXPECT_EQ(read(-1), 0);
    EXPECT_EQ(read(65535), 0);
    EXPECT_EQ(errors.size(), 3u);
    for (const CollectedError& e : errors) EXPECT_EQ(e.text, sjis("変数範囲外エラー"));

    errors.clear();
    EXPECT_EQ(script::readOperand(banks, 55100, sink), 0);
    EXPECT_EQ(script::readOperand(banks, 57000, sink), 1900);
    EXPECT_EQ(script::readOperand(banks, 65099, sink), 9999);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(script::readOperand(banks, 65100, sink), 0);
    EXPECT_EQ(script::readOperand(banks, 0xFFFF, sink), 0);   // an empty operand
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(BankFixture, WriteRules) {
    EXPECT_TRUE(script::writeVariable(banks, 9999, 0x12345, sink));
    EXPECT_EQ(banks.V[9999], 0x2345);
    EXPECT_FALSE(script::writeVariable(banks, 10000, 1, sink));   // B: no write path, no error
    EXPECT_EQ(banks.B[0], 0);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(script::writeVariable(banks, 55099, 4, sink));
    EXPECT_EQ(banks.G[99], 4);
    EXPECT_FALSE(script::writeVariable(banks, 55100, 4, sink));   // Q is not a variable
    EXPECT_FALSE(script::writeVariable(banks, -3, 4, sink));
    EXPECT_FALSE(script::writeVariable(banks, 70000, 4, sink));
    EXPECT_EQ(errors.size(), 3u);
}

}  // namespace
