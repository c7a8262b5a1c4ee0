#include "screens/screen_mode_plan.h"

#include <cmath>
#include <cstdlib>

namespace screens {

namespace {

// Shapes closer than this (width over height, in hundredths) count as the same.
constexpr int32_t kShapeToleranceHundredths = 5;
// Full screen aims at the 16:9 shape of the common desktop.
constexpr double kWideAspect = 1920.0 / 1080.0;

bool shapesDiffer(double desktop, double game) {
    return std::abs(static_cast<int64_t>((desktop - game) * 100)) >= kShapeToleranceHundredths;
}

int32_t roundedProduct(int32_t side, double factor) { return static_cast<int32_t>(side * factor + 0.5); }

// The first listed mode of exactly w x h at the depth, from the list's start.
const kit::DisplayMode* firstExact(const std::vector<kit::DisplayMode>& modes, int32_t w, int32_t h, int32_t depth) {
    for (const kit::DisplayMode& m : modes)
        if (m.width == w && m.height == h && m.depth == depth) return &m;
    return nullptr;
}

// The 1024 x 768 game on a 1920 x 1080 desktop prefers a wide 768-line mode, searched from the list's end.
const kit::DisplayMode* wide768Mode(const std::vector<kit::DisplayMode>& modes) {
    for (auto it = modes.rbegin(); it != modes.rend(); ++it)
        if (it->height == 768 && it->depth == 32 && (it->width == 1366 || it->width == 1360 || it->width == 1280))
            return &*it;
    return nullptr;
}

FullScreenSize found(int32_t w, int32_t h) { return FullScreenSize{true, w, h}; }

}  // namespace

FullScreenSize chooseFullScreenSize(const ScreenFacts& f, int32_t fixedWidth, int32_t fixedHeight,
                                    const std::vector<kit::DisplayMode>& modes) {
    if (fixedWidth != 0) return found(fixedWidth, fixedHeight);
    if (f.screenWidth == 800 && f.screenHeight == 600) return found(800, 600);
    if (f.screenWidth == 1024 && f.screenHeight == 768 && f.desktopWidth == 1920 && f.desktopHeight == 1080) {
        // Without such a mode the general search below still finds one.
        if (const kit::DisplayMode* m = wide768Mode(modes)) return found(m->width, m->height);
    }
    double game = static_cast<double>(f.screenWidth) / f.screenHeight;
    int32_t tw = f.screenWidth, th = f.screenHeight;
    if (shapesDiffer(kWideAspect, game)) {
        if (kWideAspect > game)
            tw = roundedProduct(f.screenWidth, kWideAspect / game);
        else
            th = roundedProduct(f.screenHeight, game / kWideAspect);
    }
    for (int32_t depth : {32, 16})
        if (const kit::DisplayMode* m = firstExact(modes, tw, th, depth)) return found(m->width, m->height);
    // The first mode smaller in both sides than every larger one before it.
    int64_t bestW = int64_t(tw) * 2, bestH = int64_t(th) * 2;
    FullScreenSize best;
    for (const kit::DisplayMode& m : modes) {
        if (m.width < tw || m.height < th || m.width >= bestW || m.height >= bestH) continue;
        bestW = m.width;
        bestH = m.height;
        best = found(m.width, m.height);
    }
    return best;
}

ScreenLayout fullScreenLayout(const ScreenFacts& f, int32_t width, int32_t height) {
    ScreenLayout l;
    l.backBufferWidth = width;
    l.backBufferHeight = height;
    l.gameAreaX = width > f.screenWidth ? (width - f.screenWidth) / 2 : 0;
    l.gameAreaY = height > f.screenHeight ? (height - f.screenHeight) / 2 : 0;
    return l;
}

ScreenLayout maximisedLayout(const ScreenFacts& f) {
    ScreenLayout l;
    l.backBufferWidth = f.screenWidth;
    l.backBufferHeight = f.screenHeight;
    if (f.desktopWidth <= 0 || f.desktopHeight <= 0 || f.screenWidth <= 0 || f.screenHeight <= 0) return l;
    double desktop = static_cast<double>(f.desktopWidth) / f.desktopHeight;
    double game = static_cast<double>(f.screenWidth) / f.screenHeight;
    if (!shapesDiffer(desktop, game)) return l;
    if (desktop > game) {
        l.backBufferWidth = roundedProduct(f.screenWidth, desktop / game);
        l.gameAreaX = (l.backBufferWidth - f.screenWidth) / 2;
    } else {
        l.backBufferHeight = roundedProduct(f.screenHeight, game / desktop);
        l.gameAreaY = (l.backBufferHeight - f.screenHeight) / 2;
        l.fitByHeight = true;
    }
    return l;
}

int32_t letterboxFlagsFor(int32_t gameAreaX, int32_t gameAreaY) {
    return (gameAreaX != 0 ? 1 : 0) | (gameAreaY != 0 ? 2 : 0);
}

double maximisedWindowScale(const ScreenFacts& f, const ScreenLayout& l) {
    if (l.fitByHeight) return static_cast<double>(f.desktopHeight) / l.backBufferHeight;
    return static_cast<double>(f.desktopWidth) / l.backBufferWidth;
}

}  // namespace screens
