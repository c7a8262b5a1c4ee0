// The character viewer (viewer type 4): a character sprite (or three side by
// side) over a chosen background, stepped through with arrow rows, with a
// message window whose words come from the player's own "メッセージ.txt".
// The gallery screen opens and closes it and routes its codes 120-136 here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Engine;

namespace screens {

constexpr int32_t kCharacterCodeFirst = 120;
constexpr int32_t kCharacterCodeLast = 136;

// Opening after the gallery read the definition; closing before the gallery's own close.
void openCharacterViewer(Engine& engine);
void closeCharacterViewer(Engine& engine);
// The viewer's own areas: 0 or a code 120-136.
int32_t characterViewerHit(const Engine& engine, int32_t x, int32_t y);
void characterViewerClick(Engine& engine, int32_t code);
// The drag of scroll mode; true when it took the hover.
bool characterViewerDrag(Engine& engine);
void characterViewerRelease(Engine& engine);
void characterViewerWheel(Engine& engine, int32_t notches);
void drawCharacterViewer(Engine& engine);
void remakeCharacterViewerDrawables(Engine& engine);
// Scroll mode: a hidden screen keeps scrolling on left clicks.
bool characterViewerScrolls(const Engine& engine);

// ---- The message feature (character_viewer_message.cpp)

// Reads "メッセージ.txt" at opening (first = true) or when its time stamp
// changed, and shows its name and lines, or the explanation when it is missing.
void runMessageFeature(Engine& engine, bool first);
// The folder the file is looked for in: the game folder, or for a game whose
// saves go to the user's data folder, that folder.
std::string messageFileFolder(const Engine& engine);
// The file's bytes as lines for the window: at most the size limit read, NUL
// bytes and broken double-byte characters dropped, brackets shown as text
// rather than taken as tags. Problems say what was changed.
std::vector<std::string> messageFileLines(const std::string& bytes, std::vector<std::string>& problems);

}  // namespace screens
