// How the interpreter hands text to the message window.
#pragma once

#include "script/command.h"

#include <cstdint>
#include <string>

struct Engine;

namespace text {

// Replaces the player-name placeholders of a text.
std::string expandNamePlaceholders(const Engine& engine, const std::string& text);
// A message line in the colour the read marks chose.
void showMessageLine(Engine& engine, const std::string& line, int32_t colour);
// A speaker name in the colour the read marks chose.
void showSpeakerName(Engine& engine, const std::string& name, int32_t colour);
// Starts the auto-mode countdown from the characters shown since the last wait.
void startAutoCountdown(Engine& engine, int32_t characters);

// Carries out a scenario command of this unit.
void runWindowCommand(Engine& engine, const script::Command& command);

}  // namespace text
