// The volume arithmetic: which setting gives each kind its volume, the mute
// switches, the voice filters, the per-character factor and the master scale.
#pragma once

#include <cstdint>
#include <string>

#include "sound/sound_state.h"

struct Engine;

namespace sound {

bool tenChannelLayout(const Engine& e);
// The setting (0-255) of a kind in the layout the game uses.
int32_t kindVolume(const Engine& e, SoundKind kind);
// The master volume as played now: its setting, held back while it ramps up.
int32_t masterVolume(const Engine& e);
// v x master / 256, or 0 while sound is unavailable or the emergency picture shows.
int32_t masterScale(const Engine& e, int32_t volume);
// The mute switch of a kind (for the voice also the background voice; for
// the ten-channel layout also the master channel and a volume of 0).
bool kindMuted(const Engine& e, SoundKind kind);
// A sound whose name holds a filtered filter part or character name is not played.
bool filteredOut(const Engine& e, const std::string& name);
// The volume of the first character whose name the sound's name holds, else 256.
int32_t characterFactor(const Engine& e, const std::string& name);
// Fills volumes that are all 0 (no system data yet) with their defaults.
void applyDefaultVolumes(Engine& e);

}  // namespace sound
