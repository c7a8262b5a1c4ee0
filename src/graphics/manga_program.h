// The animation language of the manga symbols: one-letter commands on the
// "_manpu" definition lines, compiled into a symbol slot's byte code, and the
// interpreter that runs a symbol a frame at a time. This piece needs no Engine:
// its tests and its fuzz target drive it alone, and the symbol unit
// (manga_symbols.cpp) applies what it reports (the end, sounds, the shake).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace graphics {

constexpr int32_t kMangaProgramBytes = 1000;   // byte code a symbol slot holds, the closing op 0 included
constexpr int32_t kMangaOpsPerFrame = 10;      // a program that never yields still gives the frame back
constexpr int32_t kMangaDefaultWait = 2;       // frames a picture stays after a frame change
constexpr int32_t kMangaZoomOneToOne = 1000;   // zoom is kept in thousandths
constexpr int32_t kMangaOpaque = 255;
constexpr int32_t kMangaLayerBehind = 0, kMangaLayerInFront = 1;
// Offsets and zoom stay far inside 32 bits however long a program adds to them.
constexpr int32_t kMangaOffsetLimit = 1 << 20;
constexpr int32_t kMangaZoomLimit = 100 * kMangaZoomOneToOne;

// Op codes of the byte code; operands follow little-endian.
enum MangaOp : uint8_t {
    kMangaOpEnd = 0,
    kMangaOpFrame = 1, kMangaOpFrameBy = 2,          // 1 byte
    kMangaOpX = 3, kMangaOpXBy = 4,                  // 2 bytes
    kMangaOpY = 5, kMangaOpYBy = 6,                  // 2 bytes
    kMangaOpOpacity = 7, kMangaOpOpacityBy = 8,      // 1 byte
    kMangaOpRotation = 9, kMangaOpRotationBy = 10,   // 1 byte
    kMangaOpWait = 11,                               // 1 byte
    kMangaOpDefaultWait = 12,                        // 1 byte
    kMangaOpLoopA = 13, kMangaOpLoopAEnd = 14,       // 2 bytes: the count / the position after "["
    kMangaOpLoopB = 15, kMangaOpLoopBEnd = 16,       // the same for "{" and "}"
    kMangaOpZoom = 17, kMangaOpZoomBy = 18,          // 2 bytes
    kMangaOpHold = 19,
    kMangaOpYield = 20,
    kMangaOpLayer = 21,                              // 1 byte
    kMangaOpShake = 22,                              // 1 byte
    kMangaOpSound = 23,                              // 1 byte
    kMangaOpCount = 24,
};

struct MangaProgram {
    std::array<uint8_t, kMangaProgramBytes> code{};
    int32_t length = 0;
    // While compiling: the position after the last "[" and "{" (-1: none yet),
    // and whether the entry ran past the byte-code space.
    int32_t loopStartA = -1, loopStartB = -1;
    bool full = false;
};

enum class MangaCompile {
    Ok,
    BadCommand,   // an unknown letter or a value that is not a number of the operand's size: op 0 in its place
    Full,         // the line did not fit: what did not fit is left out
};

// Starts an empty program.
void clearMangaProgram(MangaProgram& program);
// Compiles one upper-cased definition line of commands separated by ",",
// appending to the program. A bad command becomes op 0 and compiling goes on.
MangaCompile compileMangaLine(std::string_view line, MangaProgram& program);
// Appends the closing op 0 (one byte is always kept free for it).
void finishMangaProgram(MangaProgram& program);

enum MangaSlotState : int32_t { kMangaInactive = 0, kMangaRunning = 1, kMangaHeld = 2 };

// The animated values of a symbol slot and where its program stands.
struct MangaAnimation {
    int32_t state = kMangaInactive;
    int32_t frame = 1;          // 1-based; 0 draws nothing
    int32_t x = 0, y = 0;       // offset from the anchor
    int32_t opacity = kMangaOpaque;
    int32_t rotation = 0;       // 256 steps a turn
    int32_t zoom = kMangaZoomOneToOne;
    int32_t layer = kMangaLayerInFront;
    int32_t wait = 0;           // frames before the program goes on
    int32_t defaultWait = kMangaDefaultWait;
    int32_t loopA = 0, loopB = 0;
    int32_t counter = 0;        // the next op's position
};

// The start values a frame-picture line gives (the state and the counter are kept).
void resetMangaAnimation(MangaAnimation& animation);

enum class MangaEventKind { Sound, Shake };
struct MangaEvent {
    MangaEventKind kind = MangaEventKind::Sound;
    int32_t value = 0;          // the sound's number 1..10, or the shake's value
};

struct MangaFrameResult {
    bool ended = false;         // op 0 ran: the slot is to be reset
    bool neverEnds = false;     // a hold, or a loop end with no count left to run down
    bool badCode = false;       // the byte code ended inside an op or jumped outside itself
    std::array<MangaEvent, kMangaOpsPerFrame> events{};
    int32_t eventCount = 0;
};

// One frame of a slot: the wait runs down by 1 + framesToSkip; once it is out
// a running slot runs up to kMangaOpsPerFrame ops, up to the first that yields or ends.
MangaFrameResult runMangaFrame(MangaAnimation& animation, const MangaProgram& program, int32_t framesToSkip);

}  // namespace graphics
