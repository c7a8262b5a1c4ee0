// The save and load screens: one overlay (`overlay` 5) in two modes that
// pages through the slot boxes and saves, loads, deletes, copies and moves
// saves. Every question goes through the confirmation panel.
#pragma once

#include <cstdint>

struct Engine;

namespace screens {

void openSaveScreen(Engine& engine, bool fromMenu);
void openLoadScreen(Engine& engine, bool fromMenu);
// A click with the dispatcher's button bits (1 left, 2 right).
void saveScreenClick(Engine& engine);
void saveScreenHover(Engine& engine);
// The player answered yes to a question the screen asked (panel kinds 4, 5, 7 and 9).
void saveScreenConfirmed(Engine& engine, int32_t panelKind);
void closeSaveScreen(Engine& engine);
// The composer's step for the screen.
void drawSaveScreen(Engine& engine);
// Makes the screen's drawables again after the kit lost them.
void remakeSaveScreenDrawables(Engine& engine);
// The page a save made now belongs to in the player's memory: the page the
// screen shows while it is open, else the slot's own page.
int32_t pageForLatestSave(const Engine& engine, int32_t slot);

}  // namespace screens
