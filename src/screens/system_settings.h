// The "_sys_mes" and "_system" definition sections: the confirmation texts,
// the configuration screen's control table, the speed levels, the volume
// layout, the quick-button, backlog and save-screen keys. Read once at
// start-up; the screens read what they need from `SystemSettingsState` and
// `ConfigScreenState`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screens/screens_state.h"

struct Engine;

namespace screens {

// Gives every key its default, takes the installation file's controls, reads
// "_sys_mes" and then "_system" (each when the game has it), derives the
// controls the keys describe, and settles the volumes and speed settings.
void loadSystemSettings(Engine& engine);
// The same from the two sections' lines as given (tests; a section without lines is an absent one).
void readSystemSettings(Engine& engine, const std::vector<std::string>& messageLines,
                        const std::vector<std::string>& systemLines);

// The "_system" keys the reader takes, in the order it tests them (the
// "FLT" + two digits rows are no entry here); the authors' reference lists them.
std::vector<std::string> systemKeyNames();

// The text of a confirmation panel.
const std::string& confirmText(const Engine& engine, ConfirmText which);

// The auto-mode speed (0-255) that G69 stands for: its own value, or the value
// of the level it selects when "AUTO_SPD" level buttons replace the slider.
int32_t autoSpeedValue(const Engine& engine);

// The first setting of G58 and G69 when nothing was saved: the installation
// file's, or the default level of the level buttons.
int32_t textSpeedDefault(const Engine& engine);
int32_t autoSpeedDefault(const Engine& engine);

}  // namespace screens
