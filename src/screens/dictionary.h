// The dictionary screen.
// Handlers not built yet record their call in the engine's pending-call list.
#pragma once

#include <cstdint>

struct Engine;

namespace screens {

void dictionaryFrame(Engine& engine);
void dictionaryClick(Engine& engine);
void dictionaryRelease(Engine& engine);
void dictionaryHover(Engine& engine);
void dictionaryWheel(Engine& engine);
void closeDictionary(Engine& engine);

}  // namespace screens
