// Slot files and the system-data file.
// Handlers not built yet record their call in the engine's pending-call list.
#pragma once

#include <cstdint>

struct Engine;

namespace screens {

// Writes the shared save data (read marks, seen marks, E, G).
void writeSystemData(Engine& engine);
// S24 = 1 when none of the save slots exists (a new game asks).
void anySaveExists(Engine& engine);

}  // namespace screens
