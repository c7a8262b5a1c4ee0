/*
 * Plays a track from an archive through a ring of one-second segments. startMusicStream closes the
 * previous stream, checks the header, opens the decoder and fills the ring before playback begins;
 * refillMusicStream must then run once a frame to advance the fade and decode over segments
 * already played. Tracks shorter than the ring need no refills. playState is 0 for stopped, 1 for
 * playing and 2 for paused, and pause and resume act by it. The state lives in the engine's one
 * MusicStream.
 */
#include "sound/music_stream.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/engine.h"
#include "kit/sound.h"
#include "script/s_bank.h"
#include "sound/sound_channels.h"
#include "sound/sound_volumes.h"

namespace sound {

namespace {

constexpr int32_t kBaseAttenuation = 5420;     // hundredths of a dB at master and music volume 0 + 1
constexpr int32_t kAttenuationDivisor = 12;    // 255 x 255 / 12 brings it to -2 at full volumes
constexpr int32_t kSilentAttenuation = 9999;

using File = std::shared_ptr<std::FILE>;

// The deleter tests for null, since a shared_ptr runs it even when fopen failed.
File openFile(const std::string& path) { return File(std::fopen(path.c_str(), "rb"), [](std::FILE* f) { if (f) std::fclose(f); }); }

int64_t fileSize(std::FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0) return -1;
    return int64_t(std::ftell(f));
}

// Reads the coded data of the track whose header starts at offset.
data::WadyRead coderReader(File file, int64_t dataStart) {
    // The lambda holds its own reference to the file, which keeps it open as long as this reader
    // or a copy of it exists.
    return [file, dataStart](uint64_t at, uint8_t* out, size_t n) -> size_t {
        if (std::fseek(file.get(), long(dataStart + int64_t(at)), SEEK_SET) != 0) return 0;
        return std::fread(out, 1, n, file.get());
    };
}

bool playOnce(const Engine& e) { return e.banks.S[script::kMusicOnce] != 0; }

// Decodes one second into segment s of the ring.
void fillSegment(Engine& e, int32_t segment) {
    MusicStream& m = e.sound.stream;
    int16_t* ring = kit::kitStreamRing(e.kit, m.stream);
    if (!ring) return;
    size_t frames = size_t(m.rate);
    data::readWadyFrames(m.track, ring + size_t(segment) * frames * size_t(m.channels), frames, playOnce(e));
}

}  // namespace

bool startMusicStream(Engine& e, const std::string& archivePath, int64_t offset, int64_t entryBytes) {
    MusicStream& m = e.sound.stream;
    stopMusicStream(e);
    // stopMusicStream leaves the fade fields alone, so an old fade would otherwise carry over into
    // the new track.
    m.fadeValue = m.fadeStep = 0;
    File file = openFile(archivePath);
    if (!file || offset < 0) return false;
    int64_t size = fileSize(file.get());
    uint8_t header[data::kWadyHeaderSize];
    // A failed fileSize is -1 and is caught here, because offset is already known not to be
    // negative.
    if (size < offset || std::fseek(file.get(), long(offset), SEEK_SET) != 0 ||
        std::fread(header, 1, sizeof header, file.get()) != sizeof header)
        return false;
    // The coded data must lie inside the track's entry, not run on into the next one.
    int64_t available = size - offset;
    if (entryBytes > 0) available = std::min(available, entryBytes);
    data::WadyHeader h;
    if (data::readWadyHeader(header, sizeof header, uint64_t(available), h) != data::WadyHeaderError::None) return false;
    if (!data::openWadyTrack(m.track, h, coderReader(file, offset + int64_t(data::kWadyHeaderSize)))) return false;
    m.rate = int32_t(h.rate);
    m.channels = int32_t(h.channels);
    m.stream = kit::kitOpenStream(e.kit, m.rate, m.channels, kStreamSegments * m.rate);
    if (m.stream < 0) return false;
    m.streaming = true;
    // A track shorter than the ring (a short one by the engine's measure) is decoded whole and plays once.
    m.shortTrack = int64_t(kStreamSegments) * h.rate > h.length;
    if (m.shortTrack) {
        data::readWadyFrames(m.track, kit::kitStreamRing(e.kit, m.stream), size_t(m.track.dataEnd) / size_t(m.channels),
                             false);
    } else {
        for (int32_t s = 0; s < kStreamSegments; ++s) fillSegment(e, s);
    }
    applyMusicStreamVolume(e);
    kit::kitPlayStream(e.kit, m.stream, !m.shortTrack);
    // Playback starts in segment 0, so nothing is due for refilling until it moves on to segment
    // 1.
    m.nextSegment = 0;
    m.startupCounter = 0;
    m.playState = 1;
    return true;
}

void stopMusicStream(Engine& e) {
    MusicStream& m = e.sound.stream;
    if (m.stream >= 0) kit::kitCloseStream(e.kit, m.stream);
    m.stream = -1;
    m.streaming = false;
    m.track = data::WadyTrack{};   // closes the archive file
    m.playState = 0;
}

void pauseMusicStream(Engine& e) {
    MusicStream& m = e.sound.stream;
    if (m.playState != 1) return;
    kit::kitPauseStream(e.kit, m.stream);
    m.playState = 2;
}

void resumeMusicStream(Engine& e) {
    MusicStream& m = e.sound.stream;
    if (m.playState == 2) {
        kit::kitPlayStream(e.kit, m.stream, !m.shortTrack);
        m.playState = 1;
    } else if (m.playState == 0) {
        restartCurrentMusic(e);
    }
}

void fadeMusicStream(Engine& e, int32_t step) {
    // The first step counts at once; a step of 0 cancels a running fade, and the next volume
    // update brings back the unfaded level.
    e.sound.stream.fadeValue = step;
    e.sound.stream.fadeStep = step;
}

int32_t musicStreamVolume(const Engine& e) {
    const MusicStream& m = e.sound.stream;
    int32_t master = masterVolume(e), music = kindVolume(e, kKindMusic);
    // With master 255 and music 128 this is 5420 - 32640 / 12 = 2700; a fade value of 500 adds
    // 1350, giving -4050.
    int32_t att = kBaseAttenuation - master * music / kAttenuationDivisor;
    int32_t f = m.fadeValue != 0 ? att * m.fadeValue / kStreamFadeEnd : 0;
    if (!e.sound.available || e.dispatch.overlay == engine::kOverlayEmergencyPicture) f = kSilentAttenuation - att;
    if (master == 0 || music == 0) {
        att = kSilentAttenuation;
        f = 0;
    }
    return -att - f;
}

void applyMusicStreamVolume(Engine& e) {
    if (e.sound.stream.stream >= 0) kit::kitSetStreamVolume(e.kit, e.sound.stream.stream, musicStreamVolume(e));
}

void refillMusicStream(Engine& e) {
    MusicStream& m = e.sound.stream;
    if (!m.streaming || m.stream < 0) return;
    if (m.fadeValue != 0) {
        m.fadeValue += m.fadeStep;
        // A step of 100 runs 100, 200 and so on; 1000 still plays, and 1100, on the tenth update,
        // stops the stream.
        if (m.fadeValue > kStreamFadeEnd) {
            stopMusicStream(e);
            m.fadeValue = m.fadeStep = 0;
            return;
        }
    }
    if (m.shortTrack) return;
    if (m.startupCounter < kStreamStartupFrames) ++m.startupCounter;
    if (m.startupCounter < kStreamStartupFrames) return;
    int32_t playing = int32_t(kit::kitStreamPosition(e.kit, m.stream) / m.rate);
    bool wrote = false;
    // If the position has moved from segment 0 to 2 since the last refill, segments 0 and 1 are
    // decoded and the loop stops at 2, leaving the one being played untouched.
    while (playing != m.nextSegment) {
        fillSegment(e, m.nextSegment);
        m.nextSegment = (m.nextSegment + 1) % kStreamSegments;
        wrote = true;
    }
    if (wrote) kit::kitStreamRingWritten(e.kit, m.stream);
}

}  // namespace sound
