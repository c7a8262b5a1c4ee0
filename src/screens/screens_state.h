// State of the built-in screens that the dispatcher and the settings read.
#pragma once

#include <array>
#include <cstdint>

namespace screens {

constexpr int kConfigControls = 300;   // configuration-screen controls
constexpr int kTextSpeedLevels = 16;

struct ChoiceState {
    int32_t cancelTarget = 0;   // where a right click leads in an open choice; 0 none
};

struct ConfigScreenState {
    std::array<bool, kConfigControls> controlDefined{};
};

struct SystemSettingsState {
    int32_t textSpeedLevelCount = 0;                    // TEXT_SPD level buttons
    std::array<int32_t, kTextSpeedLevels> textSpeedLevels{};
};

struct ViewerState {
    int32_t lastViewerNumber = 0;   // VIEWER 0 opens this one again
};

struct DictionaryState {
    int32_t currentEntry = 0;   // the entry shown; 0 none yet (kept between openings)
};

struct ScreenModeState {
    int32_t gameAreaOffsetX = 0;   // where the game area sits in the window (letterboxing)
    int32_t gameAreaOffsetY = 0;
};

}  // namespace screens
