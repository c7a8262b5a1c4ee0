// Choice lists and click maps.
// Handlers not built yet record their call in the engine's pending-call list.
#pragma once

#include "script/command.h"

#include <cstdint>

struct Engine;

namespace screens {

void choiceClick(Engine& engine);
void choiceHover(Engine& engine);
void closeChoice(Engine& engine);
void closeClickMap(Engine& engine);
// Leaves the innermost choice block (an option body ended, or BREAK).
void jumpToChoiceBlockEnd(Engine& engine);

// Carries out a scenario command of this unit.
void startBlockForm(Engine& engine, const script::Command& command);

}  // namespace screens
