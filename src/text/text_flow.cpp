#include "text/text_flow.h"

#include "engine/engine.h"

namespace text {

std::string expandNamePlaceholders(Engine& engine, const std::string& text) {
    notBuilt(engine, "expandNamePlaceholders");
    return text;
}

void showMessageLine(Engine& engine, const std::string&, int32_t) { notBuilt(engine, "showMessageLine"); }

void showSpeakerName(Engine& engine, const std::string&, int32_t) { notBuilt(engine, "showSpeakerName"); }

void startAutoCountdown(Engine& engine, int32_t) { notBuilt(engine, "startAutoCountdown"); }

void runWindowCommand(Engine& engine, const script::Command& command) { notBuilt(engine, command.name); }

}  // namespace text
