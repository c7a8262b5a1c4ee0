// The viewers: picture galleries, scene replay, display-only pages and the
// music room (the character viewer has its own screen), with the seen marks
// of the gallery pictures.
#pragma once

#include "script/command.h"

#include <cstdint>
#include <string>
#include <vector>

struct Engine;

namespace screens {

// ---- Seen marks (seen_marks.cpp)

// Start-up: the gallery picture list from "_view" (empty without it).
void registerGalleries(Engine& engine);
// Position of a picture name in the gallery picture list, or -1.
int32_t galleryPictureIndex(const Engine& engine, const std::string& name);
// True when the picture is in the list and its seen mark is set.
bool pictureSeen(const Engine& engine, const std::string& name);
// Records a picture name as seen for the galleries (unknown names change nothing).
void recordSeenPicture(Engine& engine, const std::string& name);
// Marks every gallery picture seen and opens every scene (FULLOPEN).
void openEveryGalleryEntry(Engine& engine);
// The stored lines of "_view"; false (and none) when the game has no such file.
bool viewerDefinitionLines(Engine& engine, std::vector<std::string>& lines);

// ---- The viewer screen (gallery_screen.cpp)

// Opens viewer n of "_view" (0: the last one opened); nothing opens without "_view".
void openViewer(Engine& engine, int32_t number);
void closeViewer(Engine& engine);
void viewerClick(Engine& engine);
void viewerRelease(Engine& engine);
void viewerHover(Engine& engine);
void viewerWheel(Engine& engine);
void viewerFrame(Engine& engine);
void drawViewer(Engine& engine);
// Makes the open viewer's drawables again (the graphics rebuild).
void remakeViewerDrawables(Engine& engine);

// ---- Scene replay (gallery_replay.cpp)

// Ends a scene replayed from the gallery (or from the selection tree).
void endReplay(Engine& engine);

// Carries out a scenario command of the screens (screen_commands.cpp).
void runScreenCommand(Engine& engine, const script::Command& command);

}  // namespace screens
