// State of the picture units: the picture cache and the usage caches, the
// scene's layers, the composer, and the transition and movie state that the
// dispatcher reads and sets.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/save_format.h"
#include "script/s_bank.h"

namespace graphics {

// The full-screen movie runs through these states, one step a frame, and back
// to none; setting kMovieStopping (a click) skips to the stop sequence.
enum FullScreenMovieState : int32_t {
    kMovieNone = 0,
    kMovieOpening = 1,    // counting down, then the movie is opened
    kMovieStarting = 2,   // counting down, then playback starts
    kMoviePlaying = 3,
    kMovieStopping = 4,   // pause, then close after a delay
    kMovieClosing = 5,
    kMovieRemoving = 6,   // the temporary file goes after a delay
};

// ---- Picture cache and usage caches

constexpr int kPictureCacheSlots = 50;          // decoded pictures kept for reuse
constexpr int32_t kPictureBudgetKb = 40000;     // pixels held by the cache, in kilobytes
constexpr int32_t kSmallPictureBudgetKb = 20000;   // the budget when the player asked for less memory
constexpr int kBackgroundPartSlots = 10;        // parts of composite backgrounds
constexpr int kCharacterSlots = 40;             // free-placement slots
constexpr int kSpriteBodySlots = kCharacterSlots;   // one per free-placement slot
constexpr int kSpritePartSlots = 40;            // faces and other parts of the shown sprites
constexpr int32_t kUsageLife = 10;              // look-ups a body or background part survives unseen
constexpr int32_t kPartLife = 39;               // look-ups a sprite part survives unseen

struct PictureSlot {
    std::string name;
    int32_t image = -1;        // CPU-side image, owned by the cache
    int32_t sizeKb = 0;
    int32_t width = 0, height = 0;
};

struct PictureCache {
    std::array<PictureSlot, kPictureCacheSlots> slots;
    int32_t total = 0;         // kilobytes held
    int32_t count = 0;         // slots in use
    int32_t cursor = 0;        // where the next picture goes
    int32_t filter = 0;        // S15 and S26 when the cache was last filled
    int32_t negative = 0;
};

struct UsageSlot {
    std::string name;
    int32_t drawable = -1;     // owned by the slot
    int32_t image = -1;        // the picture cache's CPU-side image
    int32_t width = 0, height = 0;
    int32_t life = 0;
    int32_t x = 0, y = 0;      // background parts: the offsets given with the name
};

struct UsageCaches {
    std::array<UsageSlot, kBackgroundPartSlots> backgroundParts;
    std::array<UsageSlot, kSpriteBodySlots> bodies;
    std::array<UsageSlot, kSpritePartSlots> parts;
};

// ---- Layers

constexpr int kBackgroundParts = 9;       // members 2 to 10 of a composite background
constexpr int kZoomHistory = 4;           // base pictures kept while zoomed
constexpr int kSpriteParts = 6;           // members 2 to 7 of a composite sprite
constexpr int kSetPositions = 5;          // positions a numbered set can have
constexpr int kObjectSlots = script::kObjectCount;   // each has its S-bank fields
// A save holds every sprite name and every object picture's name.
static_assert(data::kSavedSprites == kCharacterSlots);
static_assert(data::kSavedObjects == kObjectSlots);
constexpr int kObjectFields = 8;          // S variables per object

struct BackgroundPart {
    int32_t slot = -1;         // in BackgroundPartCache
    int32_t x = 0, y = 0;
};

struct ZoomHistoryEntry {
    std::string name;
    int32_t image = -1;        // owned
    int32_t width = 0, height = 0;
};

struct BackgroundLayer {
    std::string name;
    int32_t drawable = -1;     // owned
    int32_t image = -1;        // the CPU-side image shown (the cache's, or solidImage)
    int32_t solidImage = -1;   // owned: the image of a solid-colour background
    int32_t width = 0, height = 0;
    std::array<BackgroundPart, kBackgroundParts> parts;
    int32_t partCount = 0;
    int32_t canvas = -1;       // owned: the zoom canvas
    int32_t canvasDrawable = -1;
    std::array<ZoomHistoryEntry, kZoomHistory> history;
};

// A numbered set position or a free-placement slot.
struct SpritePosition {
    int32_t partsCount = 0;    // 0 empty; 1 body only; n body and n - 1 parts
    int32_t body = -1;         // slot in SpriteBodyCache
    std::array<int32_t, kSpriteParts> parts{};   // slots in SpritePartCache
    std::array<int32_t, kSpriteParts> partX{}, partY{};
    int32_t x = 0, y = 0;      // top left of the body
    int32_t halfWidth = 0, yOffset = 0, centreX = 0, centreY = 0, width = 0, height = 0;
    // Free placement only.
    int32_t opacity = 255;     // 0..255
    int32_t zoom = 0;          // percent; 0 = not zoomed
    int32_t offsetX = 0, offsetY = 0;
    // The position asked for by CHAR; slots 0 to 14 also keep it in the layout tables.
    int32_t requestX = 0, requestY = 0;
};

struct ObjectPicture {
    std::string name;
    int32_t image = -1;        // the picture cache's CPU-side image
    int32_t drawable = -1;     // owned
};

struct SceneLayers {
    BackgroundLayer background;
    int32_t spriteCount = 0;   // positions of the numbered set, or -1 in free placement
    std::array<SpritePosition, kCharacterSlots> sprites;
    std::array<std::string, kCharacterSlots> spriteNames;   // remembered names (set positions, characters)
    std::array<ObjectPicture, kObjectSlots> objects;
    std::string overlayName;
    int32_t overlayDrawable = -1;
    std::string movieName;     // the movie background's remembered name
    int32_t bringMode = 1;     // BRING: 0 fast, 1 default, 2 slow
    std::array<int32_t, kSetPositions> bringScale{256, 256, 256, 256, 256};
    // Remembered for showing the scene again after a load.
    int32_t backgroundLine = 0, backgroundTransition = 0;
    bool backgroundKept = false;
    int32_t spriteLine = 0, spriteTransition = 0;
    int32_t zoomLine = 0, zoomTime = 0;
};

// ---- Composer

struct Composer {
    int32_t swingX = 0, swingY = 0;     // shake offsets of this frame
    int32_t jitterX = 0, jitterY = 0;
    int32_t composedImage = -1;         // the last image made by composeIntoImage
    int32_t letterboxFlags = 0;         // bit 0 side bars, bit 1 top and bottom bars
};

struct MovieState {
    int32_t fullScreenMovieState = kMovieNone;
    int32_t movieHandle = -1;           // the open full-screen movie
    std::string movieName;              // the full-screen movie's name, opened when its count runs out
    int32_t counter = 0;                // frames left in the full-screen movie's state
    int32_t playerMovie = -1;           // ANIM in movie mode 1: the kit's player over the whole window
    int32_t backgroundMovie = -1;       // the movie background (bgMode 4)
    bool backgroundLoop = false;        // the movie background starts again at its end
};

// ---- Transitions and shake

struct ShakeState {
    int32_t type = 0;                   // 0 none; 1 horizontal, 2 vertical, 3 both, 4 jitter of the background
    int32_t amplitude = 0;
    int32_t count = 0, total = 0;       // counts left and at the start; one count lasts three frames
    int32_t subCounter = 0;
};

struct TransitionState {
    int32_t transitionType = 0;
    int32_t transitionProgress = 0;
    int32_t transitionTotal = 0;        // start value of the timed effects 126 and 127
    int32_t capturedScreen = -1;        // the old screen captured for the transition (drawable)
    int32_t maskImage = -1;             // MASK / MFADE: the CPU-side picture, owned
    int32_t maskPicture = -1;           // and its kit mask, stretched to the game screen
    int32_t generatedImage = -1;        // the generated pattern: 8-bit grey image of the game screen, owned
    int32_t generatedMask = -1;         // and its kit mask
    std::string maskFadeName;           // the picture of the last MFADE (saved with the game)
    ShakeState shake;
    std::vector<int32_t> circleRows;    // scratch of the circle: the span of each row
};

}  // namespace graphics
