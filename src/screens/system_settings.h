// The "_system" definition section: what it gives the sound unit (character
// voice rows, the ten-channel volume map and defaults).
#pragma once

struct Engine;

namespace screens {

// Reads "_system" (when the game has one) into the sound settings, then gives
// the volumes still unset their defaults.
void loadSystemSoundSettings(Engine& engine);

}  // namespace screens
