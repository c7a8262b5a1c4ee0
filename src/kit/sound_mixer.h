// The kit's mixer: sounds (whole PCM buffers at the output rate) and streams
// (rings that the engine refills, at their own rate) summed into 16-bit stereo.
//
// Threads. The engine thread is the only producer and the audio thread (SDL's
// callback, or the engine thread itself when mixing in virtual time) the only
// consumer. They share nothing but:
//   - a single-producer single-consumer ring of fixed-size commands (two
//     atomic indices; a full ring is the producer's problem, never the mixer's);
//   - per-sound and per-stream reports the mixer writes with atomic stores
//     (the serial of the last play that ended, the frames a stream has consumed,
//     how many commands it has carried out), and the report of its last pass
//     (a sequence lock the mixer writes without waiting);
//   - the sample buffers, which the engine owns and frees only after the mixer
//     has reported carrying out the command that let go of them, and stream
//     rings, whose segments the engine rewrites only after the play position
//     has left them (published with a release store, read with an acquire load).
// The mixer therefore never waits, locks, allocates or frees: render works on
// fixed tables and a fixed accumulation buffer.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace kit {

constexpr int32_t kMixRate = 48000;           // output frames per second, stereo 16-bit
constexpr int32_t kMixerSounds = 64;          // the engine plays about 24 channels; the rest covers fade-outs
constexpr int32_t kMixerStreams = 4;          // streamed music (engine ring or decoded Ogg) with room to change over
constexpr uint32_t kMixerQueueSize = 4096;    // commands in flight (a frame sends a few dozen at most)
constexpr int32_t kMixChunkFrames = 256;      // frames summed per pass over the sources

struct MixerCommand {
    enum Op : uint8_t { PlaySound, StopSound, SoundVolume, FadeOutSound, PlayStream, PauseStream, StopStream, StreamVolume };
    Op op = StopSound;
    int16_t index = 0;          // sound or stream slot
    bool loop = false;
    uint32_t serial = 0;        // PlaySound: the play's serial number
    const int16_t* samples = nullptr;   // PlaySound: stereo frames; PlayStream: the ring
    uint32_t frames = 0;        // PlaySound: length; PlayStream: ring frames
    uint32_t loopStart = 0;     // PlaySound: frame the loop returns to
    int32_t channels = 2;       // PlayStream
    int32_t rate = kMixRate;    // PlayStream: source rate
    float gain = 0;             // volumes
    uint32_t fadeFrames = 0;    // FadeOutSound
};

// Lock-free single-producer single-consumer ring.
struct CommandQueue {
    std::array<MixerCommand, kMixerQueueSize> items{};
    std::atomic<uint32_t> head{0};   // written by the producer only
    std::atomic<uint32_t> tail{0};   // written by the consumer only
};
bool pushCommand(CommandQueue& q, const MixerCommand& c);
bool popCommand(CommandQueue& q, MixerCommand& c);

// What the mixer tells the engine, one per slot.
struct SoundReport {
    std::atomic<uint32_t> endedSerial{0};   // the last play that ended (ran out or faded out)
};
struct StreamReport {
    std::atomic<uint64_t> consumed{0};      // source frames played since the stream started
    std::atomic<bool> ended{false};         // a play-once stream reached the end of its ring
    std::atomic<uint32_t> written{0};       // bumped by the engine after it rewrote ring frames
};

// Mixer-thread state of one sound.
struct MixSound {
    bool active = false;
    bool loop = false;
    const int16_t* samples = nullptr;
    uint32_t frames = 0, loopStart = 0, position = 0, serial = 0;
    float gain = 0, target = 0;
    uint32_t fadeLeft = 0;   // frames of a fade-out still to go (0: none)
    float fadeStep = 0;
};

struct MixStream {
    bool active = false;    // playing (a paused stream keeps its place)
    bool open = false;
    bool loop = true;
    const int16_t* ring = nullptr;
    uint32_t ringFrames = 0;
    int32_t channels = 2;
    uint64_t step = 0;      // source frames per output frame, 32.32 fixed point
    uint64_t position = 0;  // 32.32 fixed point, in source frames since the start
    float gain = 0, target = 0;
};

// The last pass that produced sound, for clocks that follow what is heard:
// the kit clock's time at which its first frame is heard, how many commands
// the mixer had taken, and where each stream stood and whether it was moving.
// The mixer writes it as a sequence lock (odd while writing) and never waits;
// a reader tries again when the sequence moved under it.
struct PassReport {
    std::atomic<uint32_t> sequence{0};
    std::atomic<int64_t> heardAtUs{0};
    std::atomic<uint64_t> commandsTaken{0};
    std::array<std::atomic<uint64_t>, kMixerStreams> streamAt{};
    std::array<std::atomic<bool>, kMixerStreams> streamMoving{};
};

struct PassSnapshot {
    int64_t heardAtUs = 0;
    uint64_t commandsTaken = 0;
    std::array<uint64_t, kMixerStreams> streamAt{};
    std::array<bool, kMixerStreams> streamMoving{};
};
// False when no pass was reported yet (or the mixer kept rewriting it).
bool readPassReport(const PassReport& report, PassSnapshot& out);

struct Mixer {
    CommandQueue commands;
    PassReport lastPass;
    std::array<SoundReport, kMixerSounds> soundReports;
    std::array<StreamReport, kMixerStreams> streamReports;
    std::atomic<uint64_t> carriedOut{0};   // commands the mixer has taken
    // Mixer-thread only.
    std::array<MixSound, kMixerSounds> sounds;
    std::array<MixStream, kMixerStreams> streams;
    std::array<float, 2 * kMixChunkFrames> accumulator{};
    float masterGain = 1.0f;
};

// Carries out the pending commands and writes frames stereo frames to out.
// Safe on the audio thread: no waits, no locks, no allocation. heardAtUs,
// when not negative, is the kit clock's time at which out's first frame is
// heard; the pass is then reported in lastPass.
void mixerRender(Mixer& mixer, int16_t* out, size_t frames, int64_t heardAtUs = -1);

// A linear-interpolated rate conversion of interleaved 16-bit audio (1 or 2
// channels) into stereo at kMixRate; used when a sound is loaded.
void resampleToMixRate(const int16_t* in, size_t frames, int32_t channels, int32_t rate, int16_t* out,
                       size_t outFrames);
size_t resampledFrames(size_t frames, int32_t rate);

}  // namespace kit
