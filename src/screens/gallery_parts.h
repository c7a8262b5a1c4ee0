// What the files of the viewer screen share: the page pictures, the full-screen
// view, the music room and the scene replay.
#pragma once

#include <cstdint>
#include <string>

#include "screens/gallery_state.h"

struct Engine;

namespace screens {

constexpr int32_t kHoverCodeButtons = 51;   // 51 + button
constexpr int32_t kHoverCodeLinks = 70;     // 70 + viewer number
constexpr int32_t kHoverCodeSets = 79;      // 79 + set button k (1-40)
constexpr int32_t kMusicFadeStep = 500;     // EXIT and a right click fade the music out this fast

// ---- Pictures (gallery_screen.cpp)

// Loads a picture as an owned image with the picture loader; reports a missing one.
bool loadViewerPicture(Engine& engine, const std::string& name, ViewerPicture& picture);
void makeViewerDrawable(Engine& engine, ViewerPicture& picture);
void releaseViewerPicture(Engine& engine, ViewerPicture& picture);
// The rectangle of a page picture drawn in its own place, at an opacity.
void drawViewerPiece(Engine& engine, const ViewerPicture& from, int32_t ox, int32_t oy, const ViewerRect& rect,
                     int32_t opacity);
// The rectangle of item i (1-50): its position and the thumbnail size.
ViewerRect itemRect(const ViewerDefinition& definition, int32_t item);
// Runs the hover for the pointer where it is.
void runViewerHover(Engine& engine);

// ---- Seen marks (seen_marks.cpp)

// Item statuses, seen and picture counts and the viewer's totals from the seen
// marks (the all-seen rule included) and the E bits of the scenes.
void countSeenItems(Engine& engine, ViewerDefinition& definition);

// ---- Full-screen view (gallery_full_view.cpp)

void openFullView(Engine& engine, int32_t item);
void leaveFullView(Engine& engine);
void nextPicture(Engine& engine);
// The scrolling picture's speed from the pointer; false when no picture scrolls.
bool followPointerWithScroll(Engine& engine);
void fullViewWheel(Engine& engine, int32_t notches);
void drawFullView(Engine& engine, int32_t ox, int32_t oy);

// ---- Music room and track selector (music_room.cpp)

// Which tracks the E bits leave locked, decided when the viewer opens.
void decideTrackLocks(Engine& engine);
void loadTrackPictures(Engine& engine);
void releaseTrackPictures(Engine& engine);
// Buttons 0, 1 (music room), 2, 3, 4, 7, 8 and 9.
void musicButton(Engine& engine, int32_t button);
// The music room's item: plays music number item.
void playMusicItem(Engine& engine, int32_t item);
void drawTrackTitle(Engine& engine, int32_t ox, int32_t oy);
// The playing item and the lit PLAY or PAUSE button pulse.
void drawPlayingItem(Engine& engine, int32_t ox, int32_t oy);

// ---- Scene replay (gallery_replay.cpp)

// Starts the replay of a scene of a type-1 viewer; false (the viewer stays
// open) when the target script or label does not exist.
bool startReplay(Engine& engine, int32_t item);
// True when the script (and the label, when one is given) of a scene exists;
// a missing one is reported.
bool replayTargetExists(Engine& engine, const std::string& script, const std::string& label);

// ---- Opening a screen from the scenario (gallery_screen.cpp)

// Texts in the default font advance as the message window's do.
int32_t textPitch(const Engine& engine);
// Where the scenario goes on after the screen that the running record opens.
int32_t scenarioReturnPosition(const Engine& engine);

}  // namespace screens
