// The backlog: recorded pages, the back-scroll in the message window and the
// backlog screen with its voice-replay buttons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screens/backlog_state.h"

struct Engine;

namespace screens {

// ---- Recorded pages

// A finished page of the message window: its text, background, sprites and
// speaker with voices. Past 300 pages the 50 oldest are dropped.
void recordBacklogPage(Engine& engine, const std::string& text, const std::string& background,
                       const std::string& sprites, const std::string& speakerVoices);
// Empties the lists (a new game, the viewer, the selection tree).
void resetBacklog(Engine& engine);
// The pages newest first, as a save stores them.
std::vector<BacklogPage> backlogNewestFirst(const Engine& engine);
// A load's pages (newest first) become the lists.
void restoreBacklog(Engine& engine, const std::vector<BacklogPage>& newestFirst);

// ---- The backlog screen (overlay 2)

void openBacklogScreen(Engine& engine);
// Each frame: a held up or down button scrolls a line.
void backlogFrame(Engine& engine);
// Newly pressed mouse buttons (engine::kLeftButton, kRightButton bits).
void backlogClick(Engine& engine, int32_t pressed);
void backlogRelease(Engine& engine);
void backlogHover(Engine& engine);
void backlogWheel(Engine& engine);
void closeBacklogScreen(Engine& engine);
// The composer's step for the screen.
void drawBacklogScreen(Engine& engine);
// Makes the screen's drawables again after the kit lost them.
void remakeBacklogDrawables(Engine& engine);

// ---- The back-scroll (overlay 3)

void openBackScroll(Engine& engine);
void backScrollClick(Engine& engine, int32_t pressed);
void backScrollWheel(Engine& engine);
void closeBackScroll(Engine& engine);

}  // namespace screens
