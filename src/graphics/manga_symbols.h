// Manga symbols: small animated pictures (sweat drops, anger marks) over the
// sprite positions, defined by name in "_manpu". MANPU starts one in a slot;
// every scenario frame advances the running ones; the composer draws them
// behind and in front of the sprites. The language itself is manga_program.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "graphics/manga_program.h"

struct Engine;

namespace graphics {

constexpr int32_t kMangaSlots = 5;          // symbols shown at once, one per sprite position
constexpr int32_t kMangaFrames = 255;       // frame pictures a symbol holds
constexpr int32_t kMangaSounds = 10;        // sound-effect names a symbol can play
constexpr int32_t kMangaDevoteSlot = 0;     // only this slot's symbol may hold the script

struct MangaFramePicture {
    int32_t image = -1;        // CPU-side master, owned
    int32_t drawable = -1;     // owned
    int32_t width = 0, height = 0;
};

struct MangaSlot {
    std::string name;          // saved with the game
    std::array<MangaFramePicture, kMangaFrames> frames;
    int32_t frameCount = 0;
    int32_t anchorX = 0, anchorY = 0;
    MangaAnimation animation;
    MangaProgram program;
    std::array<std::string, kMangaSounds> sounds;
};

struct MangaSymbols {
    std::array<MangaSlot, kMangaSlots> slots;
    bool scriptHeld = false;   // DEVOTE: slot 0's symbol holds the script until it ends
};

// Starts the symbol of "_manpu" named name in a slot (MANPU; a load restores with restore set).
void startMangaSymbol(Engine& engine, const std::string& name, int32_t slot, bool restore);
// Advances the symbol animation by one frame.
void mangaUpdate(Engine& engine);
// Clears one symbol, or all with -1.
void mangaClear(Engine& engine, int32_t index);
// Draws the symbols of a layer (0 behind the sprites, 1 in front) at the game origin (ox, oy).
void drawMangaLayer(Engine& engine, int32_t layer, int32_t ox, int32_t oy);
// Makes the frame pictures' drawables again from their masters (one slot, or all
// with -1), after the kit released every drawable (graphics rebuild).
void remakeMangaDrawables(Engine& engine, int32_t index);
// The names a save keeps, and starting them again after a load.
std::array<std::string, kMangaSlots> mangaSymbolNames(const Engine& engine);
void restoreMangaSymbols(Engine& engine, const std::array<std::string, kMangaSlots>& names);

// True while a symbol animation holds the script.
bool mangaHoldsScript(const Engine& engine);

}  // namespace graphics
