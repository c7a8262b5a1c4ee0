/*
 * Maps a single variable code to a bank element and reads, writes or draws random numbers through
 * it. The code ranges sit end to end in ascending order, so the read and write chains need just an
 * upper bound per bank and then subtract that bank's base. Expressions and command operands share
 * readStored and differ in the codes from kCodeQ up, which mean a random draw in one and a plain
 * number in the other. Codes that fit no range are reported and read as 0.
 */
#include "script/variable_banks.h"

#include "script/script_messages.h"

namespace script {
namespace {

constexpr BankInfo kBanks[] = {
    {'V', kCodeV, 0, kVCount - 1},
    {'B', kCodeB, 0, kBCount - 1},
    {'F', kCodeF, 0, kFCount - 1},
    {'E', kCodeE, 0, kECount - 1},
    {'D', kCodeD, 0, kDCount - 1},
    {'R', kCodeR, 0, kRCount - 1},
    {'S', kCodeS, 0, kSCount - 1},
    {'L', kCodeL, 0, 99},
    {'G', kCodeG, 0, kGCount - 1},
    {'Q', kCodeQ, 1, kQMax},
};

int32_t badCode(const ErrorSink& errors) {
    reportError(errors, kErrorKindScript, kNoLine, kMsgVariableCodeError);
    return 0;
}

// The banks shared by both readings (everything below the Q codes).
bool readStored(const VariableBanks& banks, int code, int32_t& value) {
    // Negative codes must go first, as the V test below would accept them and index before the
    // array.
    if (code < 0) return false;
    // Code 53016 fails the tests up to R, is below kCodeL, and so reads S[16].
    if (code < kCodeB) value = banks.V[code];
    else if (code < kCodeF) value = banks.B[code - kCodeB];
    else if (code < kCodeE) value = banks.F[code - kCodeF] != 0;
    else if (code < kCodeD) value = banks.E[code - kCodeE] != 0;
    else if (code < kCodeR) value = banks.D[code - kCodeD];
    else if (code < kCodeS) value = banks.R[code - kCodeR];
    else if (code < kCodeL) value = banks.S[code - kCodeS];
    else if (code < kCodeG) value = banks.L[code - kCodeL];
    else if (code < kCodeQ) value = banks.G[code - kCodeG];
    else return false;
    return true;
}

}  // namespace

const BankInfo* bankForLetter(char letter) {
    for (const BankInfo& bank : kBanks)
        if (bank.letter == letter) return &bank;
    return nullptr;
}

void seedRandom(RandomSource& random, uint64_t seed) { random.state = seed; }

int32_t randomBelow(RandomSource& random, int32_t n) {
    if (n <= 0) return 0;
    if (random.hook != nullptr) {
        int32_t value = random.hook(random.hookContext, n);
        // A hook result outside 0 to n - 1 is replaced by 0, so callers can rely on the range.
        return value >= 0 && value < n ? value : 0;
    }
    // splitmix64: small, fast and the same on every platform.
    uint64_t z = (random.state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return int32_t(z % uint64_t(n));
}

int32_t readVariable(const VariableBanks& banks, RandomSource& random, int code, const ErrorSink& errors) {
    int32_t value = 0;
    if (readStored(banks, code, value)) return value;
    // Code 55106 is Q6 and draws a number from 0 to 5; as a command operand the same code is the
    // number 6.
    if (code >= kCodeQ && code < kCodeQEnd) return randomBelow(random, code - kCodeQ);
    return badCode(errors);
}

int32_t readOperand(const VariableBanks& banks, int code, const ErrorSink& errors) {
    int32_t value = 0;
    if (readStored(banks, code, value)) return value;
    if (code >= kCodeQ && code < kCodeNumberEnd) return code - kCodeQ;
    return badCode(errors);
}

bool writeVariable(VariableBanks& banks, int code, int32_t value, const ErrorSink& errors) {
    if (code < 0) {
        badCode(errors);
        return false;
    }
    // The casts keep the low 16 bits: 40000 is stored as -25536.
    if (code < kCodeB) banks.V[code] = int16_t(uint16_t(uint32_t(value)));
    else if (code < kCodeF) return false;  // B has no write path
    else if (code < kCodeE) banks.F[code - kCodeF] = value != 0;
    else if (code < kCodeD) {
        if (value != 0) banks.E[code - kCodeE] = 1;  // E bits are only ever set by scripts
    } else if (code < kCodeR) banks.D[code - kCodeD] = value;
    else if (code < kCodeS) banks.R[code - kCodeR] = value;
    else if (code < kCodeL) banks.S[code - kCodeS] = value;
    else if (code < kCodeG) banks.L[code - kCodeL] = int16_t(uint16_t(uint32_t(value)));
    else if (code < kCodeQ) banks.G[code - kCodeG] = value;
    else {
        badCode(errors);
        return false;
    }
    return true;
}

}  // namespace script
