// Screen transitions, mask pictures, the screen shake and the SCROLL
// command. A transition captures the screen as it was when its command ran
// and draws that old screen over the new scene every frame, fading, through
// a grey mask, in strips or in a circle, until it has gone.
#pragma once

#include <cstdint>
#include <string>

struct Engine;

namespace graphics {

constexpr int32_t kSoftMaskBorder = 64;   // grey levels of the soft edge of a rule
constexpr int32_t kHardMaskBorder = 1;

// Starts the transition of a decoded transition code: -1 nothing at all, 0
// the script runs on, 4 the frame ends; the others capture the screen.
void startTransition(Engine& engine, int32_t code);
// Deletes the captured old screen.
void deleteCapturedScreen(Engine& engine);
// Ends the running transition at once.
void endTransition(Engine& engine);
// A click cuts the running transition short (S19 tells the script); the
// generated mask stays for the next transition.
void cutTransitionShort(Engine& engine);
// Draws the old screen over the frame and moves the transition on; the
// composer calls it last, once per frame.
void drawTransition(Engine& engine);
// Runs frames (sound, composition, present) until no transition or shake holds the script.
void waitForTransition(Engine& engine);

// MAKE_MASK: fills the generated mask with pattern 0-9.
void generateMask(Engine& engine, int32_t pattern);
// MASK: the picture becomes the transition mask; an empty name deletes it.
void loadMaskPicture(Engine& engine, const std::string& name);
// MFADE: the old screen goes through the picture as mask over ms milliseconds.
void maskFade(Engine& engine, int32_t ms, const std::string& name);

// SHAKE: kind 0-3 (as written in the script), amplitude, duration in ms.
void startShake(Engine& engine, int32_t kind, int32_t amplitude, int32_t ms);
// The composer's step: this frame's shake offsets, then the count goes down.
void advanceShake(Engine& engine);

// SCROLL: shows the picture scrolling over the screen until its far edge,
// blocking; the view at the end becomes the background.
void scrollPicture(Engine& engine, const std::string& name, int32_t direction, int32_t speed);

}  // namespace graphics
