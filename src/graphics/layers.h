// Layers: background, sprites, free-placed characters, objects and the
// overlay picture, and the scenario commands that change them.
#pragma once

#include "script/command.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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
// Places every remembered character again: after a load where the bank's
// layout tables say (a save keeps nothing else), otherwise where each stood.
enum class CharacterPlaces { AsPlaced, FromBank };
void replaceCharacters(Engine& engine, CharacterPlaces places = CharacterPlaces::AsPlaced);
// A load's sprites: -1 puts the free-placed characters back, a count shows
// that many set positions from their remembered names, without a transition.
void restoreSprites(Engine& engine, int32_t spriteCount);
// Sets the sprite count and the remembered names of positions 0 .. names - 1
// (and the SPR line they came from), then shows them: set sprites with the
// transition, or the free-placed characters again when the count is -1.
void setSpriteState(Engine& engine, int32_t count, const std::vector<std::string>& names, int32_t sprLine,
                    int32_t transition);
// The sprite count, the remembered names of every slot and the SPR line.
void spriteState(const Engine& engine, int32_t& count, std::vector<std::string>& names, int32_t& sprLine);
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

// The background zoom words S150..S158, kept by a screen that shows other
// backgrounds for a while and put back before it sets its background again:
// an active zoom is requested again, so the next set background enters it anew.
using ZoomWords = std::array<int32_t, 9>;
ZoomWords backgroundZoomWords(const Engine& engine);
void restoreBackgroundZoomWords(Engine& engine, const ZoomWords& words);
// The next set background shows this zoom (thousandths x 256) centred on the
// target (pixels x 256); without a zoom it leaves zoom mode instead.
void presetBackgroundZoom(Engine& engine, int32_t zoom, int32_t targetX, int32_t targetY);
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
