// Layers: background, sprites, free-placed characters, objects and overlays.
// Handlers not built yet record their call in the engine's pending-call list.
#pragma once

#include "script/command.h"

#include <cstdint>

struct Engine;

namespace graphics {

// Resets the zoom and deletes the zoom canvas.
void resetBackgroundZoom(Engine& engine);
// Deletes the overlay picture and forgets its name.
void deleteOverlayPicture(Engine& engine);
// Empties one free-placement slot, or all forty with -1.
void clearFreeSprites(Engine& engine, int32_t slot);
// Removes one object, or all with -1.
void removeObject(Engine& engine, int32_t index);
void deleteEmergencyPicture(Engine& engine);

// Carries out a scenario command of this unit.
void runPictureCommand(Engine& engine, const script::Command& command);

}  // namespace graphics
