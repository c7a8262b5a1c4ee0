// Choice lists and click maps.
// Handlers not built yet record their call in the engine's pending-call list.
#pragma once

#include <cstdint>

struct Engine;

namespace screens {

void choiceClick(Engine& engine);
void choiceHover(Engine& engine);
void closeChoice(Engine& engine);
void closeClickMap(Engine& engine);

}  // namespace screens
