// Where the back buffer lands in the window, and the way back from a window
// pixel to a back-buffer pixel. The picture and the pointer both go through
// these, so a click always lands where the player sees it, in every window
// mode and at every window size.
#pragma once

#include <cstdint>

namespace kit {

enum class ScaleFilter {
    Linear,   // smooth scaling to the largest size that keeps the shape
    Sharp,    // nearest pixel at the largest whole factor that fits (pixel-art games)
};

// A rectangle of drawable pixels.
struct PresentRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The back buffer (bufferW x bufferH) fitted into an area of areaW x areaH
// pixels whose top-left corner is (0, areaTop): as large as it goes with its
// shape kept, centred; what is left over shows black bars. Sharp scaling uses
// the largest whole factor that fits (a buffer larger than the area is shrunk
// like Linear, as nothing whole fits).
PresentRect fitBackBuffer(int32_t areaW, int32_t areaH, int32_t areaTop, int32_t bufferW, int32_t bufferH,
                          ScaleFilter filter);

// The back-buffer pixel under a drawable pixel (x, y), rounded down; a pixel in
// a bar gives a position outside the buffer (negative or at least its size).
void drawableToBuffer(const PresentRect& rect, int32_t bufferW, int32_t bufferH, int32_t x, int32_t y,
                      int32_t& bufferX, int32_t& bufferY);
// The drawable pixel that maps back to back-buffer pixel (bufferX, bufferY).
void bufferToDrawable(const PresentRect& rect, int32_t bufferW, int32_t bufferH, int32_t bufferX,
                      int32_t bufferY, int32_t& x, int32_t& y);

}  // namespace kit
