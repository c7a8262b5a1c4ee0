// Running a symbol's byte code a frame at a time.
#include "graphics/manga_program.h"

#include <algorithm>

namespace graphics {

namespace {

enum class Step { Continue, Yield, End };

// Reads the program without ever passing its length; a short read marks the code bad.
struct Reader {
    const MangaProgram& p;
    MangaAnimation& a;
    MangaFrameResult& out;
    int32_t length() const { return std::clamp(p.length, 0, kMangaProgramBytes); }
    bool has(int32_t n) const { return a.counter >= 0 && a.counter + n <= length(); }
    // Checks nothing itself: runOp asks has() for the op and then for all its operands before any
    // of them is read.
    int32_t byte() { return p.code[size_t(a.counter++)]; }
    int32_t signedByte() { return static_cast<int8_t>(byte()); }
    int32_t word() {
        // The low byte is read in a statement of its own because C++ does not fix the order of two
        // calls within one expression. Bytes E8 03 give 1000.
        int32_t low = byte();
        return low | byte() << 8;
    }
    int32_t signedWord() { return static_cast<int16_t>(word()); }
};

// These sizes must match what runOp reads for each op, since its bounds check rests on them.
int32_t operandSize(uint8_t op) {
    switch (op) {
    case kMangaOpX: case kMangaOpXBy: case kMangaOpY: case kMangaOpYBy:
    case kMangaOpLoopA: case kMangaOpLoopAEnd: case kMangaOpLoopB: case kMangaOpLoopBEnd:
    case kMangaOpZoom: case kMangaOpZoomBy: return 2;
    case kMangaOpEnd: case kMangaOpHold: case kMangaOpYield: return 0;
    default: return 1;
    }
}

// The sum stops at the limits instead of wrapping: frame 250 moved by 10 becomes 255.
int32_t addWithin(int32_t value, int32_t by, int32_t low, int32_t high) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t(value) + by, low, high));
}

void addEvent(MangaFrameResult& out, MangaEventKind kind, int32_t value) {
    if (out.eventCount < kMangaOpsPerFrame) out.events[size_t(out.eventCount++)] = MangaEvent{kind, value};
}

// "]" and "}": a count of 1 leaves the loop; 0 goes round again and yields;
// any other goes round at once, a positive count one less.
Step loopEnd(Reader& in, int32_t& counter) {
    // Read even when the loop is left, so that the counter then stands on the op after the
    // operand. With a count of 3 the body runs three times: the loop end turns 3 into 2 and 2 into
    // 1, jumping back each time, then finds 1 and goes on.
    int32_t start = in.word();
    if (counter == 1) {
        counter = 0;
        return Step::Continue;
    }
    // A start equal to the length is let through; the next runOp finds nothing there and ends the
    // program.
    if (start > in.length()) {
        in.out.badCode = true;
        return Step::End;
    }
    if (counter <= 0) in.out.neverEnds = true;   // nothing in the loop counts it down
    in.a.counter = start;
    if (counter == 0) return Step::Yield;
    if (counter > 0) --counter;
    return Step::Continue;
}

Step runOp(Reader& in) {
    MangaAnimation& a = in.a;
    if (!in.has(1)) return Step::End;   // past the end: as op 0
    uint8_t op = static_cast<uint8_t>(in.byte());
    if (!in.has(operandSize(op))) {
        in.out.badCode = true;
        return Step::End;
    }
    switch (op) {
    case kMangaOpEnd: return Step::End;
    case kMangaOpFrame: a.frame = in.byte(); a.wait = a.defaultWait; return Step::Yield;
    // The wait is set along with the new frame, so the picture stays up for defaultWait frames
    // before the next op runs.
    case kMangaOpFrameBy: a.frame = addWithin(a.frame, in.signedByte(), 0, 255); a.wait = a.defaultWait; return Step::Yield;
    case kMangaOpX: a.x = in.signedWord(); break;
    case kMangaOpXBy: a.x = addWithin(a.x, in.signedWord(), -kMangaOffsetLimit, kMangaOffsetLimit); break;
    case kMangaOpY: a.y = in.signedWord(); break;
    case kMangaOpYBy: a.y = addWithin(a.y, in.signedWord(), -kMangaOffsetLimit, kMangaOffsetLimit); break;
    case kMangaOpOpacity: a.opacity = in.byte(); break;
    case kMangaOpOpacityBy: a.opacity = addWithin(a.opacity, in.signedByte(), 0, kMangaOpaque); break;
    case kMangaOpRotation: a.rotation = in.byte(); break;
    // The operand is unsigned and the mask wraps the sum, so 255 turns one step back: 10 + 255 =
    // 265, which becomes 9.
    case kMangaOpRotationBy: a.rotation = (a.rotation + in.byte()) & 0xFF; break;
    case kMangaOpWait: {
        int32_t n = in.byte();
        a.wait = n != 0 ? n : a.defaultWait;
        return Step::Yield;
    }
    case kMangaOpDefaultWait: a.defaultWait = in.byte(); break;
    case kMangaOpLoopA: a.loopA = in.signedWord(); break;
    case kMangaOpLoopAEnd: return loopEnd(in, a.loopA);
    case kMangaOpLoopB: a.loopB = in.signedWord(); break;
    case kMangaOpLoopBEnd: return loopEnd(in, a.loopB);
    case kMangaOpZoom: a.zoom = in.word(); break;
    case kMangaOpZoomBy: a.zoom = addWithin(a.zoom, in.signedWord(), 0, kMangaZoomLimit); break;
    case kMangaOpHold:
        // runMangaFrame runs no more ops in this state, but the symbol is still drawn, as only
        // inactive slots are passed over.
        a.state = kMangaHeld;
        a.wait = 1;
        in.out.neverEnds = true;
        return Step::Yield;
    case kMangaOpYield: return Step::Yield;
    case kMangaOpLayer: a.layer = in.byte(); break;
    case kMangaOpShake: addEvent(in.out, MangaEventKind::Shake, in.byte()); break;
    case kMangaOpSound: {
        int32_t n = in.byte();
        // Sound 0 is dropped here, while a shake of 0 is passed on because it stops the shake.
        if (n != 0) addEvent(in.out, MangaEventKind::Sound, n);
        break;
    }
    default:   // not an op the compiler writes
        in.out.badCode = true;
        return Step::End;
    }
    return Step::Continue;
}

}  // namespace

// The loop counts are kept too; the wait goes back to 0, so the program can go on at the next
// frame.
void resetMangaAnimation(MangaAnimation& a) {
    MangaAnimation fresh;
    fresh.state = a.state;
    fresh.counter = a.counter;
    fresh.loopA = a.loopA;
    fresh.loopB = a.loopB;
    a = fresh;
}

MangaFrameResult runMangaFrame(MangaAnimation& a, const MangaProgram& program, int32_t framesToSkip) {
    MangaFrameResult out;
    if (a.state == kMangaInactive) return out;
    if (a.wait != 0) {
        // The frame that brings the wait to 0 also runs ops: a wait of 2 with nothing skipped
        // returns once at 1, then goes on in the next call. A negative framesToSkip counts as 0.
        a.wait = std::max<int64_t>(0, int64_t(a.wait) - 1 - std::max(framesToSkip, 0));
        if (a.wait > 0) return out;
    }
    if (a.state != kMangaRunning) return out;
    Reader in{program, a, out};
    // At the limit the counter keeps its place, and the next frame carries on from there.
    for (int32_t i = 0; i < kMangaOpsPerFrame; ++i) {
        Step step = runOp(in);
        if (step == Step::End) {
            // The state is left running here; the caller clears the slot when it sees ended.
            a.wait = 1;
            out.ended = true;
            break;
        }
        if (step == Step::Yield) break;
    }
    return out;
}

}  // namespace graphics
