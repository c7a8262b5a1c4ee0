// Layers: background, sprites, free-placed characters, objects and the
// overlay picture, and the scenario commands that change them.
#pragma once

#include "script/command.h"

#include <cstdint>
#include <string>

struct Engine;

namespace graphics {

// Set background (BG, GRA, BGKEEP), with the transition code or -1 for none.
void setBackground(Engine& engine, const std::string& name, int32_t transition);
// Zoom background (BGZOOM): zoom in thousandths, time in ms, centre x and y.
void zoomBackground(Engine& engine, int32_t zoom, int32_t ms, int32_t x, int32_t y);
// Set sprites (SPR) from the remembered names of positions 0 .. spriteCount - 1.
void setSprites(Engine& engine, int32_t transition);
// Remove sprites (CLRS, CLRB).
void removeSprites(Engine& engine, int32_t transition);
// Move sprite (IN_SPR 0, OUT_SPR 1, MOV_SPR 2); blocks through nested frames.
void moveSprite(Engine& engine, int32_t kind, int32_t position, int32_t ms, int32_t x, int32_t y);
// Place sprite (POS_SPR).
void placeSprite(Engine& engine, int32_t position, int32_t x, int32_t y);
// Place character (CHAR) in a free-placement slot.
void placeCharacter(Engine& engine, int32_t slot, const std::string& name, int32_t x, int32_t y);
// Remove character (DEL_CHAR); 255 removes all.
void removeCharacter(Engine& engine, int32_t slot);
// Places every remembered character again (after a load or a rebuild).
void replaceCharacters(Engine& engine);
// A load's sprites: -1 puts the free-placed characters back, a count shows
// that many set positions from their remembered names, without a transition.
void restoreSprites(Engine& engine, int32_t spriteCount);
// Set object (OBJ_SET), remove object (OBJ_DEL; 255 or -1 for all), move object (OBJ_IN/OUT/MOV).
void setObject(Engine& engine, int32_t slot, const std::string& name, int32_t x, int32_t y);
void moveObject(Engine& engine, int32_t kind, int32_t slot, int32_t ms, int32_t x, int32_t y);
// Overlay (OVR); "OFF" or empty removes it.
void setOverlay(Engine& engine, const std::string& name, int32_t transition);

// Re-apply: background, sprites and overlay again from the remembered names, without transition.
void reapplyScene(Engine& engine);
// After the kit released every drawable: the layers hold none any more.
void forgetLayerDrawables(Engine& engine);
// Loads the picture of every object that has a name again.
void reloadObjectPictures(Engine& engine);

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
