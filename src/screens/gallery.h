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
// Opens viewer n of "_view" (0: the last one opened); nothing opens without "_view".
void openViewer(Engine& engine, int32_t number);
// Records a picture name as seen for the galleries.
void recordSeenPicture(Engine& engine, const std::string& name);
// Marks every gallery picture seen and opens every scene (FULLOPEN).
void openEveryGalleryEntry(Engine& engine);
// Ends a scene replayed from the gallery.
void endReplay(Engine& engine);

// Carries out a scenario command of the screens (screen_commands.cpp).
void runScreenCommand(Engine& engine, const script::Command& command);

}  // namespace screens
