// The player's names for the four name slots ("$0" to "$3").
// Handlers not built yet record their call in the engine's pending-call list.
#pragma once

#include <cstdint>
#include <string>

struct Engine;

namespace screens {

constexpr int32_t kNameSlots = 4;

// SETNAME: asks for the name of a slot with a prompt (empty: the default
// prompt). False when the slot is none of the four.
bool askPlayerName(Engine& engine, const std::string& prompt, int32_t slot);

}  // namespace screens
