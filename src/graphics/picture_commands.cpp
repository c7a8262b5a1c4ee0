// The scenario commands of the picture units: operands as the interpreter
// decoded them, handed to the layer operations.
// Declared in graphics/layers.h with the layer operations.
#include <string>

#include "engine/engine.h"
#include "graphics/layers.h"
#include "graphics/manga_symbols.h"
#include "graphics/movies.h"
#include "graphics/picture_cache.h"
#include "graphics/transitions.h"
#include "script/command_table.h"
#include "script/compiled_script.h"
#include "script/g_bank.h"
#include "script/s_bank.h"
#include "scenario/roll.h"
#include "text/message_window.h"

namespace graphics {

namespace {

constexpr int32_t kEffectsOffTransition = 4;   // the quick fade used when effects are off

// The name plate and speaker of the message window are cleared by a scene change.
void clearSpeaker(Engine& e) { text::clearSpeakerName(e); }

// In roll mode the picture goes to the roll and nothing of the scene's state is touched, so this
// test has to come before the fields are recorded.
void backgroundCommand(Engine& e, const script::Command& c) {
    int32_t transition = c.value(0);
    std::string name = c.text(1);
    if (e.dispatch.gameMode == engine::kModeRoll) {
        scenario::rollBackground(e, name);
        return;
    }
    SceneLayers& l = e.layers;
    l.backgroundLine = c.line;
    // Records the script's own transition, before the effects switch below may replace it.
    l.backgroundTransition = transition;
    l.backgroundKept = c.opcode == script::kOpBgKeep;
    clearSpeaker(e);
    // With effects off, transition 7 becomes 4 while 0 stays 0; a non-zero forcing value in the S
    // bank keeps the 7.
    if (e.banks.G[script::kEffectsOff] != 0 && transition != 0 && e.banks.S[script::kEffectsForced] == 0)
        transition = kEffectsOffTransition;
    // Freely placed characters (count -1) are shown sprites too: a new scene takes them away as well.
    if (c.opcode == script::kOpBg && l.spriteCount != 0) removeSprites(e, 0);
    // The old sprites are gone by now, so the new background is not set up with them still in
    // place.
    setBackground(e, name, transition);
}

void spritesCommand(Engine& e, const script::Command& c) {
    SceneLayers& l = e.layers;
    int32_t transition = c.value(0);
    // Only the upper end is limited here. A negative count skips the name loop, and setSprites
    // turns it into an empty set.
    int32_t count = std::min<int32_t>(c.value(1), kSetPositions);
    l.spriteLine = c.line;
    l.spriteTransition = transition;
    clearSpeaker(e);
    l.spriteCount = count;
    for (int32_t i = 0; i < count; ++i) {
        // A negative operand clears the position, while "-" keeps the name it had: after A, B the
        // operands "-", C give A, C. Names beyond count are not cleared, so a later, larger set
        // can still take them up with "-".
        if (c.value(2 + i) < 0) l.spriteNames[i].clear();
        else if (c.text(2 + i) != "-") l.spriteNames[i] = c.text(2 + i);
    }
    setSprites(e, transition);
}

void bringCommand(Engine& e, const script::Command& c) {
    SceneLayers& l = e.layers;
    l.bringMode = c.value(0);
    int32_t n = c.value(1);
    if (n == 0) {
        // A count of 0 puts every scale back to 256, the same result as an operand of 0.
        l.bringScale.fill(256);
        return;
    }
    e.banks.S[script::kBringValueCount] = n;
    // Each operand step is worth 64: 2 gives 384 and -1 gives 192.
    for (int32_t i = 0; i < n && i < kSetPositions; ++i) l.bringScale[i] = c.value(2 + i) * 64 + 256;
}

// Writes the position's own opacity, on the scale where placeCharacter sets 255, and not the S
// bank's opacity, which numbered sprites hold times 256. The value is passed on without a range
// check.
void characterValue(Engine& e, const script::Command& c, bool zoom) {
    int32_t slot = c.value(0);
    if (slot < 0 || slot >= kCharacterSlots) return;
    if (zoom) e.layers.sprites[slot].zoom = c.value(1);
    else e.layers.sprites[slot].opacity = c.value(1);
}

}  // namespace

// Operand order differs between opcodes: the overlay has its transition first and its name second,
// while the character and object commands begin with a slot number. Check it per case before
// reusing a line.
void runPictureCommand(Engine& e, const script::Command& c) {
    using namespace script;
    switch (c.opcode) {
    case kOpBg:
    case kOpBgKeep: backgroundCommand(e, c); break;
    case kOpSpr: spritesCommand(e, c); break;
    case kOpClearSprites: removeSprites(e, c.value(0)); break;
    case kOpOverlay: setOverlay(e, c.text(1), c.value(0)); break;
    case kOpBgZoom:
        e.layers.zoomLine = c.line;
        e.layers.zoomTime = c.value(1);
        zoomBackground(e, c.value(0), c.value(1), c.value(2), c.value(3));
        break;
    // The three moves share moveSprite, told apart by its second argument: 0 enters, 1 leaves, 2
    // moves. They run frames inside the call, so the script goes on only once the move has
    // finished.
    case kOpInSpr: moveSprite(e, 0, c.value(0), c.value(1), c.value(2), c.value(3)); break;
    case kOpOutSpr: moveSprite(e, 1, c.value(0), c.value(1), c.value(2), c.value(3)); break;
    case kOpMovSpr: moveSprite(e, 2, c.value(0), c.value(1), c.value(2), c.value(3)); break;
    // Shifts a sprite that already has a picture; kOpChar below also looks up the picture and
    // resets opacity and zoom.
    case kOpPosSpr: placeSprite(e, c.value(0), c.value(1), c.value(2)); break;
    case kOpChar: placeCharacter(e, c.value(0), c.text(1), c.value(2), c.value(3)); break;
    case kOpDelChar: removeCharacter(e, c.value(0)); break;
    case kOpTransSpr: characterValue(e, c, false); break;
    case kOpZoomSpr: characterValue(e, c, true); break;
    case kOpBring: bringCommand(e, c); break;
    case kOpObjSet: setObject(e, c.value(0), c.text(1), c.value(2), c.value(3)); break;
    case kOpObjDel: removeObject(e, c.value(0)); break;
    case kOpObjMove: moveObject(e, c.value(0), c.value(1), c.value(2), c.value(3), c.value(4)); break;
    case kOpAnim: playMovieCommand(e, c.text(0)); break;
    case kOpBgAnim:
        e.movie.backgroundLoop = c.value(2) != 0;
        setMovieBackground(e, c.text(0));
        startTransition(e, c.value(1));
        break;
    case kOpManpu: startMangaSymbol(e, c.text(0), c.value(1), false); break;
    // Changes no layer itself. Commands such as kOpChar start no transition of their own, so this
    // one can follow them.
    case kOpUpdate: startTransition(e, c.value(0)); break;
    case kOpMask: loadMaskPicture(e, c.text(0)); break;
    case kOpMakeMask: generateMask(e, c.value(0)); break;
    case kOpMaskFade:
        // A time is never negative: the word is read unsigned.
        if (!e.quickButtons.skipMode) maskFade(e, c.value(0) & 0xFFFF, c.text(1));
        break;
    case kOpShake: startShake(e, c.value(0), c.value(1), c.value(2)); break;
    case kOpScroll: scrollPicture(e, c.text(0), c.value(1), c.value(2)); break;
    case kOpMemClear:
        // The images must go before the rebuild, which then loads what it needs from the archives
        // again. Flag 0 leaves the scene and the movie background alone.
        emptyPictureCache(e);
        rebuildGraphics(e, 0);
        break;
    default:
        // A picture command whose unit is not built yet.
        notBuilt(e, c.name);
        break;
    }
}

}  // namespace graphics
