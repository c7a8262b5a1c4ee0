// The streamed music player: "WADY" tracks from ob_bgm.orb decoded in
// one-second segments into a kit stream of four segments, refilled once a
// frame behind the play position, looping from the track's loop start.
#pragma once

#include <cstdint>
#include <string>

struct Engine;

namespace sound {

constexpr int32_t kStreamSegments = 4;          // the ring: four one-second segments
constexpr int32_t kStreamStartupFrames = 8;     // refills begin on the eighth update after a start
constexpr int32_t kStreamFadeEnd = 1000;        // a fade stops the stream when its value passes this

// Starts the track at offset in the archive file, whose entry holds entryBytes
// (0: up to the end of the file); false (silence) when it cannot play.
bool startMusicStream(Engine& e, const std::string& archivePath, int64_t offset, int64_t entryBytes);
void stopMusicStream(Engine& e);
void pauseMusicStream(Engine& e);
// Continues a paused stream; a stopped one starts the current music number again.
void resumeMusicStream(Engine& e);
void fadeMusicStream(Engine& e, int32_t step);
// The stream's volume in hundredths of a decibel, from the master and music volumes and the fade.
int32_t musicStreamVolume(const Engine& e);
void applyMusicStreamVolume(Engine& e);
// Once a frame: the fade, then the segments the play position has left.
void refillMusicStream(Engine& e);

}  // namespace sound
