#include "kit/frame_commands.h"

#include <algorithm>

#include "kit/kit.h"
#include "kit/render.h"

namespace kit {

namespace {

// A changed box above this share of the screen is drawn whole: clipping
// every draw to it would save little.
constexpr int64_t kPartialShareNumerator = 1, kPartialShareDenominator = 2;

bool startsAfresh(const std::vector<DrawCommand>& list) { return !list.empty() && list.front().coversScreen; }

PixelBox screenBox(const Kit& kit) { return {0, 0, kit.backBufferPixels.width, kit.backBufferPixels.height}; }

PixelBox unite(const PixelBox& a, const PixelBox& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

PixelBox clipTo(const PixelBox& a, const PixelBox& limit) {
    return {std::max(a.x1, limit.x1), std::max(a.y1, limit.y1), std::min(a.x2, limit.x2), std::min(a.y2, limit.y2)};
}

void execute(Kit& kit, const DrawCommand& c, const PixelBox& clip) {
    Image& back = kit.backBufferPixels;
    if (back.pixels.empty() || clip.empty()) return;
    Surface target{back.pixels.data(), back.width, back.height, clip.x1, clip.y1, clip.x2, clip.y2};
    if (c.op == DrawOp::Masked) executeMaskedDraw(kit, c, target);
    else executeDraw(kit, c, target);
}

// The back buffer now also holds the draws just carried out.
void extendHeld(FrameCommands& f) {
    if (startsAfresh(f.pending)) {
        f.held.swap(f.pending);
        f.heldValid = true;
    } else if (f.heldValid && f.held.size() + f.pending.size() <= kMaxPendingDraws) {
        f.held.insert(f.held.end(), f.pending.begin(), f.pending.end());
    } else {
        f.held.clear();
        f.heldValid = false;
    }
    f.pending.clear();
}

// The box where the pixels of the two lists (both starting afresh) can
// differ: the boxes of the draws between their common beginning and their
// common end. Draws outside that stretch are equal in both, and so are the
// pixels under them outside the box, so their results outside it are equal.
PixelBox changedBox(const std::vector<DrawCommand>& before, const std::vector<DrawCommand>& after) {
    size_t shorter = std::min(before.size(), after.size()), head = 0, tail = 0;
    while (head < shorter && before[head] == after[head]) ++head;
    while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) ++tail;
    PixelBox box;
    for (size_t i = head; i < before.size() - tail; ++i) box = unite(box, before[i].bounds);
    for (size_t i = head; i < after.size() - tail; ++i) box = unite(box, after[i].bounds);
    return box;
}

// Carries the pending list out over the box alone, when the back buffer holds
// the result of a list that starts afresh and the pending one differs from it
// only in a small part of the screen. False when the whole list must be drawn.
bool settleInPart(Kit& kit) {
    FrameCommands& f = kit.frameCommands;
    if (!f.heldValid || !startsAfresh(f.held) || !startsAfresh(f.pending) || f.drawnSincePresent) return false;
    PixelBox screen = screenBox(kit);
    PixelBox box = clipTo(changedBox(f.held, f.pending), screen);
    int64_t area = int64_t(box.x2 - box.x1) * (box.y2 - box.y1);
    if (!box.empty() && area * kPartialShareDenominator > int64_t(screen.x2) * screen.y2 * kPartialShareNumerator)
        return false;
    f.flushing = true;
    for (const DrawCommand& c : f.pending) execute(kit, c, box);
    f.flushing = false;
    f.held.swap(f.pending);
    f.pending.clear();
    f.drawnSincePresent = !box.empty();
    f.lastPresentChanged = box;
    ++f.framesDrawnInPart;
    return true;
}

}  // namespace

void recordDraw(Kit& kit, const DrawCommand& command) {
    FrameCommands& f = kit.frameCommands;
    // Nothing drawn before a draw over the whole screen can show.
    if (command.coversScreen) f.pending.clear();
    else if (f.pending.size() >= kMaxPendingDraws) flushDraws(kit);
    f.pending.push_back(command);
    f.pending.back().bounds = drawBounds(kit, command);
}

void flushDraws(Kit& kit) {
    FrameCommands& f = kit.frameCommands;
    if (f.pending.empty() || f.flushing) return;
    f.flushing = true;
    PixelBox screen = screenBox(kit);
    for (const DrawCommand& c : f.pending) execute(kit, c, screen);
    f.flushing = false;
    f.drawnSincePresent = true;
    f.lastPresentChanged = screen;
    extendHeld(f);
}

bool settleFrame(Kit& kit) {
    FrameCommands& f = kit.frameCommands;
    // Carrying out a list that starts by covering the screen gives the same pixels
    // whatever the back buffer held, so the held result is this list's result.
    if (f.heldValid && !f.pending.empty() && f.pending == f.held) f.pending.clear();
    else if (f.pending.empty() || !settleInPart(kit)) flushDraws(kit);
    f.lastPresentUnchanged = !f.drawnSincePresent;
    if (f.lastPresentUnchanged) f.lastPresentChanged = {};
    f.drawnSincePresent = false;
    ++(f.lastPresentUnchanged ? f.framesSkipped : f.framesDrawn);
    return f.lastPresentUnchanged;
}

}  // namespace kit
