// The script-visible variable banks. Sizes are the engine's: a save file
// stores them as they are, so they never change.
#pragma once

#include <array>
#include <cstdint>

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

}  // namespace script
