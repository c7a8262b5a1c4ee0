#include "kit/frame_commands.h"

#include "kit/kit.h"

namespace kit {

namespace {

bool startsAfresh(const std::vector<DrawCommand>& list) { return !list.empty() && list.front().coversScreen; }

void execute(Kit& kit, const DrawCommand& c) {
    Image& back = kit.backBufferPixels;
    if (back.pixels.empty()) return;
    if (c.op == DrawOp::Masked) executeMaskedDraw(kit, c, back.pixels.data(), back.width, back.height);
    else executeDraw(kit, c, back.pixels.data(), back.width, back.height);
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

}  // namespace

void recordDraw(Kit& kit, const DrawCommand& command) {
    FrameCommands& f = kit.frameCommands;
    // Nothing drawn before a draw over the whole screen can show.
    if (command.coversScreen) f.pending.clear();
    else if (f.pending.size() >= kMaxPendingDraws) flushDraws(kit);
    f.pending.push_back(command);
}

void flushDraws(Kit& kit) {
    FrameCommands& f = kit.frameCommands;
    if (f.pending.empty() || f.flushing) return;
    f.flushing = true;
    for (const DrawCommand& c : f.pending) execute(kit, c);
    f.flushing = false;
    f.drawnSincePresent = true;
    extendHeld(f);
}

bool settleFrame(Kit& kit) {
    FrameCommands& f = kit.frameCommands;
    // Carrying out a list that starts by covering the screen gives the same pixels
    // whatever the back buffer held, so the held result is this list's result.
    if (f.heldValid && !f.pending.empty() && f.pending == f.held) f.pending.clear();
    else flushDraws(kit);
    f.lastPresentUnchanged = !f.drawnSincePresent;
    f.drawnSincePresent = false;
    ++(f.lastPresentUnchanged ? f.framesSkipped : f.framesDrawn);
    return f.lastPresentUnchanged;
}

}  // namespace kit
