#include "kit/present_geometry.h"

#include <algorithm>

namespace kit {

namespace {

// Division rounded toward minus infinity (positions left of the picture stay negative).
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int64_t ceilDiv(int64_t a, int64_t b) { return -floorDiv(-a, b); }

PresentRect centred(int32_t areaW, int32_t areaH, int32_t areaTop, int64_t w, int64_t h) {
    PresentRect r;
    r.width = static_cast<int32_t>(w);
    r.height = static_cast<int32_t>(h);
    r.x = static_cast<int32_t>((areaW - w) / 2);
    r.y = areaTop + static_cast<int32_t>((areaH - h) / 2);
    return r;
}

}  // namespace

PresentRect fitBackBuffer(int32_t areaW, int32_t areaH, int32_t areaTop, int32_t bufferW, int32_t bufferH,
                          ScaleFilter filter) {
    if (areaW <= 0 || areaH <= 0 || bufferW <= 0 || bufferH <= 0) return PresentRect{0, areaTop, 0, 0};
    if (filter == ScaleFilter::Sharp) {
        int64_t factor = std::min(areaW / bufferW, areaH / bufferH);
        if (factor >= 1) return centred(areaW, areaH, areaTop, bufferW * factor, bufferH * factor);
    }
    // Compared across, so that an area of exactly the buffer's shape fills it without rounding.
    int64_t aw = areaW, ah = areaH, bw = bufferW, bh = bufferH;
    if (aw * bh <= ah * bw) return centred(areaW, areaH, areaTop, aw, std::max<int64_t>(1, (2 * bh * aw + bw) / (2 * bw)));
    return centred(areaW, areaH, areaTop, std::max<int64_t>(1, (2 * bw * ah + bh) / (2 * bh)), ah);
}

void drawableToBuffer(const PresentRect& rect, int32_t bufferW, int32_t bufferH, int32_t x, int32_t y,
                      int32_t& bufferX, int32_t& bufferY) {
    if (rect.width <= 0 || rect.height <= 0) {
        bufferX = x - rect.x;
        bufferY = y - rect.y;
        return;
    }
    bufferX = static_cast<int32_t>(floorDiv(int64_t(x - rect.x) * bufferW, rect.width));
    bufferY = static_cast<int32_t>(floorDiv(int64_t(y - rect.y) * bufferH, rect.height));
}

void bufferToDrawable(const PresentRect& rect, int32_t bufferW, int32_t bufferH, int32_t bufferX,
                      int32_t bufferY, int32_t& x, int32_t& y) {
    if (bufferW <= 0 || bufferH <= 0) {
        x = rect.x + bufferX;
        y = rect.y + bufferY;
        return;
    }
    // Rounded up, so that the pointer the window then reports maps back to the same pixel.
    x = rect.x + static_cast<int32_t>(ceilDiv(int64_t(bufferX) * rect.width, bufferW));
    y = rect.y + static_cast<int32_t>(ceilDiv(int64_t(bufferY) * rect.height, bufferH));
}

}  // namespace kit
