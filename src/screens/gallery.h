// The viewer screens: galleries, scene replay and the music room.
// Handlers not built yet record their call in the engine's pending-call list.
#pragma once

#include "script/command.h"

#include <cstdint>
#include <string>

struct Engine;

namespace screens {

void viewerClick(Engine& engine);
void viewerRelease(Engine& engine);
void viewerHover(Engine& engine);
void viewerWheel(Engine& engine);
void viewerFrame(Engine& engine);
void closeViewer(Engine& engine);
// Records a picture name as seen for the galleries.
void recordSeenPicture(Engine& engine, const std::string& name);
// Ends a scene replayed from the gallery.
void endReplay(Engine& engine);

// Carries out a scenario command of this unit.
void runScreenCommand(Engine& engine, const script::Command& command);

}  // namespace screens
