// The script-visible variable banks, their variable codes and the only
// read and write paths into them. Sizes are the engine's: a save file
// stores them as they are, so they never change.
#pragma once

#include <array>
#include <cstdint>

#include "script/error_sink.h"

namespace script {

constexpr int kVCount = 10000;   // V: 16-bit words
constexpr int kBCount = 30000;   // B: bytes; B20000 onward is shared by all saves
constexpr int kFCount = 10000;   // F: bits
constexpr int kECount = 1000;    // E: bits shared by all saves
constexpr int kDCount = 1000;    // D: 32-bit
constexpr int kRCount = 1000;    // R: 32-bit
constexpr int kSCount = 1000;    // S: 32-bit, the engine's own state made visible
constexpr int kLRows = 10;       // L: 10 x 100 16-bit words
constexpr int kLColumns = 100;
constexpr int kGCount = 100;     // G: the player's settings, 32-bit
constexpr int kQMax = 1900;      // Q1..Q1900: random numbers below n

struct VariableBanks {
    std::array<int16_t, kVCount> V{};
    std::array<uint8_t, kBCount> B{};
    std::array<uint8_t, kFCount> F{};   // one flag per element, 0 or 1
    std::array<uint8_t, kECount> E{};   // one flag per element, 0 or 1
    std::array<int32_t, kDCount> D{};
    std::array<int32_t, kRCount> R{};
    std::array<int32_t, kSCount> S{};
    std::array<int16_t, kLRows * kLColumns> L{};
    std::array<int32_t, kGCount> G{};
};

// Variable codes: one number addresses any variable.
constexpr int kCodeV = 0;
constexpr int kCodeB = 10000;
constexpr int kCodeF = 40000;
constexpr int kCodeE = 50000;
constexpr int kCodeD = 51000;
constexpr int kCodeR = 52000;
constexpr int kCodeS = 53000;
constexpr int kCodeL = 54000;   // row (code - 54000) / 100, column (code - 54000) % 100
constexpr int kCodeG = 55000;
constexpr int kCodeQ = 55100;   // Q n is kCodeQ + n; in command operands kCodeQ + n is the number n
constexpr int kCodeQEnd = 57000;        // first code past Q1899
constexpr int kCodeNumberEnd = 65100;   // first code past the plain numbers of command operands

// The bank letter and its script index range, as written in sources.
struct BankInfo {
    char letter;
    int codeBase;
    int firstIndex;
    int lastIndex;
};
// The bank of a letter (V B F E D R S L G Q), or nullptr.
const BankInfo* bankForLetter(char letter);

// The random source behind Q. Seeded, so runs are deterministic; a caller
// may plug in its own generator instead (hook returns 0..n-1 for n > 0).
struct RandomSource {
    uint64_t state = 0x853C49E6748FEA9BULL;
    int32_t (*hook)(void* context, int32_t n) = nullptr;
    void* hookContext = nullptr;
};
void seedRandom(RandomSource& random, uint64_t seed);
// A number from 0 to n - 1; 0 when n <= 0.
int32_t randomBelow(RandomSource& random, int32_t n);

// Reading inside expressions: Q codes give random numbers (Q0 gives 0).
// A code outside every bank reports "変数範囲外エラー" and reads 0.
int32_t readVariable(const VariableBanks& banks, RandomSource& random, int code, const ErrorSink& errors);
// Reading of command operands of type v: codes 55100..65099 are the plain
// number code - 55100 instead of a random number.
int32_t readOperand(const VariableBanks& banks, int code, const ErrorSink& errors);
// Writing: V and L keep the low 16 bits, F stores non-zero as 1, E only sets,
// D R S G store. B has no write path (nothing happens, no error). Any other
// code reports "変数範囲外エラー" and writes nothing. Returns true when stored.
bool writeVariable(VariableBanks& banks, int code, int32_t value, const ErrorSink& errors);

}  // namespace script
