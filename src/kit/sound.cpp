#include "kit/sound.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "kit/files.h"
#include "kit/kit.h"
#include "kit/ogg_decode.h"
#include "kit/sound_mixer.h"
#include "kit/wav_io.h"
#include "kit/zip_archive.h"

namespace kit {

namespace {

constexpr int32_t kHandleSlotBits = 8;           // handle = generation << 8 | slot
constexpr int32_t kMaxStreamRingSeconds = 16;    // the music ring holds four seconds
constexpr int32_t kQueueFullWaits = 200;         // 1 ms each: a device that stopped taking commands
constexpr int32_t kMinStreamRate = 1000;
constexpr int32_t kMaxStreamRate = 384000;
constexpr int32_t kStreamedRingSeconds = 4;      // decoded music ahead of the play position
constexpr uint32_t kStreamedRefillBlocks = 16;   // refills wait until a sixteenth of the ring is free
constexpr uint64_t kNoEnd = UINT64_MAX;

struct SoundEntry {
    bool used = false;
    uint32_t generation = 0;
    std::vector<int16_t> pcm;      // stereo frames at kMixRate
    int32_t rate = 0;              // as recorded
    uint32_t loopStart = 0;        // in output frames
    float gain = 1.0f;
    int32_t volume = 255;
    uint32_t serial = 0;           // the last play's serial
    bool playing = false;          // as far as the engine has asked
    bool fading = false;           // released by the engine, fading out in the mixer
    // Streamed sounds play through a mixer stream, decoded as they play.
    int32_t streamSlot = -1;
    std::shared_ptr<OggReader> reader;
    int32_t channels = 2;
    std::vector<int16_t> ring;     // ringFrames x channels at the recorded rate
    uint32_t ringFrames = 0;
    uint64_t written = 0;          // frames decoded into the ring since the play began
    uint64_t endFrame = kNoEnd;    // where the sound ends when it does not loop
    int64_t loopSample = 0;
    bool loop = false;
};

struct StreamEntry {
    bool used = false;
    uint32_t generation = 0;
    std::vector<int16_t> ring;
    int32_t rate = 0, channels = 0;
    uint32_t ringFrames = 0;
    bool started = false, playing = false;
    float gain = 1.0f;
    int32_t volume = 0;            // hundredths of a dB
    bool forSound = false;         // taken by a streamed sound, not an engine stream
    uint64_t startCommand = 0;     // the commands sent up to and with the one that started its ring
};

// Sample buffers the mixer may still read: freed once it has carried out the command that let go of them.
struct Retired {
    uint64_t afterCommand = 0;
    std::vector<int16_t> samples;
};

}  // namespace

struct SoundSystem {
    Mixer mixer;
    std::array<SoundEntry, kMixerSounds> sounds;
    std::array<StreamEntry, kMixerStreams> streams;
    std::vector<Retired> retired;
    uint64_t sent = 0;              // commands pushed
    bool outputOpen = false;        // a device, or the headless virtual output
    bool deviceOpen = false;        // the mixer runs on the device's thread
    bool started = false;           // virtual time has an origin
    int64_t mixedMs = 0;            // virtual output: the clock time mixed up to
    bool capturing = false;
    std::string capturePath;
    std::vector<int16_t> captured;
    std::vector<int16_t> scratch;
};

namespace {

SoundSystem& system(Kit& kit) {
    if (!kit.sound) kit.sound = std::make_shared<SoundSystem>();
    return *kit.sound;
}

void freeRetired(SoundSystem& s) {
    uint64_t done = s.mixer.carriedOut.load(std::memory_order_acquire);
    std::erase_if(s.retired, [done](const Retired& r) { return r.afterCommand <= done; });
}

void send(SoundSystem& s, const MixerCommand& c) {
    for (int32_t attempt = 0; !pushCommand(s.mixer.commands, c); ++attempt) {
        if (!s.deviceOpen) {
            mixerRender(s.mixer, nullptr, 0);   // virtual time: the mixer is ours to run
            continue;
        }
        if (attempt >= kQueueFullWaits) return;   // the device has stalled; the command is dropped
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ++s.sent;
    freeRetired(s);
}

void retire(SoundSystem& s, std::vector<int16_t>& samples);

// Slots whose fade-out the mixer has finished become free.
void reclaimFaded(SoundSystem& s) {
    for (size_t i = 0; i < s.sounds.size(); ++i) {
        SoundEntry& e = s.sounds[i];
        if (!e.used || !e.fading) continue;
        if (s.mixer.soundReports[i].endedSerial.load(std::memory_order_acquire) != e.serial) continue;
        e.used = e.fading = e.playing = false;
        retire(s, e.pcm);
    }
}

void retire(SoundSystem& s, std::vector<int16_t>& samples) {
    if (samples.empty()) return;
    s.retired.push_back({s.sent, std::move(samples)});
    samples = {};
    freeRetired(s);
}

SoundEntry* soundAt(Kit& kit, int32_t handle, int32_t& slot) {
    if (handle < 0 || !kit.sound) return nullptr;
    slot = handle & ((1 << kHandleSlotBits) - 1);
    if (slot >= kMixerSounds) return nullptr;
    SoundEntry& e = kit.sound->sounds[size_t(slot)];
    if (!e.used || e.generation != uint32_t(handle >> kHandleSlotBits)) return nullptr;
    return &e;
}

StreamEntry* streamAt(Kit& kit, int32_t handle, int32_t& slot) {
    if (handle < 0 || !kit.sound) return nullptr;
    slot = handle & ((1 << kHandleSlotBits) - 1);
    if (slot >= kMixerStreams) return nullptr;
    StreamEntry& e = kit.sound->streams[size_t(slot)];
    if (!e.used || e.generation != uint32_t(handle >> kHandleSlotBits)) return nullptr;
    return &e;
}

int32_t makeHandle(uint32_t& generation, int32_t slot) {
    generation = generation % 0x7FFFFF + 1;   // stays positive in the handle's upper bits
    return int32_t(generation << kHandleSlotBits) | slot;
}

// Decodes bytes into stereo frames at the mix rate.
bool decodeSound(const uint8_t* bytes, size_t size, std::vector<int16_t>& pcm, int32_t& rate) {
    PcmAudio audio;
    if (looksLikeOgg(bytes, size)) {
        DecodedSound d;
        if (!decodeOggVorbis(bytes, size, d)) return false;
        audio.rate = d.rate;
        audio.channels = d.channels;
        audio.samples = std::move(d.samples);
    } else {
        std::string error;
        if (!readWav(bytes, size, audio, error) || audio.channels > 2) return false;
    }
    size_t frames = audio.frames();
    if (frames == 0 || audio.rate <= 0) return false;
    rate = audio.rate;
    size_t outFrames = resampledFrames(frames, audio.rate);
    pcm.resize(outFrames * 2);
    if (audio.rate == kMixRate && audio.channels == 2) std::copy(audio.samples.begin(), audio.samples.end(), pcm.begin());
    else resampleToMixRate(audio.samples.data(), frames, audio.channels, audio.rate, pcm.data(), outFrames);
    return true;
}

float volumeGain(int32_t volume) { return float(std::clamp(volume, 0, 255)) / 255.0f; }

void writeCapture(SoundSystem& s) {
    if (!s.capturing || s.capturePath.empty()) return;
    PcmAudio audio;
    audio.rate = kMixRate;
    audio.channels = 2;
    audio.samples = std::move(s.captured);
    writeWholeFile(s.capturePath, writeWav(audio));
    s.captured.clear();
}

// A command that names only its operation and its sound or stream slot.
void sendSimple(SoundSystem& s, MixerCommand::Op op, int32_t slot) {
    MixerCommand c;
    c.op = op;
    c.index = int16_t(slot);
    send(s, c);
}

// Decodes a streamed sound into its ring up to frame upTo; at the end of the
// data it goes on from the loop start, or marks where the sound ends.
void fillStreamed(SoundEntry& e, uint64_t upTo) {
    int emptyReads = 0;
    while (e.written < upTo) {
        size_t at = size_t(e.written % e.ringFrames);
        size_t n = size_t(std::min<uint64_t>(upTo - e.written, e.ringFrames - at));
        int16_t* to = e.ring.data() + at * size_t(e.channels);
        if (e.written >= e.endFrame) {
            std::fill(to, to + n * size_t(e.channels), int16_t(0));
            e.written += n;
            continue;
        }
        size_t got = readOggFrames(*e.reader, to, n);
        e.written += got;
        if (got > 0) emptyReads = 0;
        if (got == n) continue;
        // The data ended (or the rest cannot be decoded).
        if (e.loop && ++emptyReads < 2 && (seekOggFrame(*e.reader, e.loopSample) || seekOggFrame(*e.reader, 0)))
            continue;
        e.endFrame = e.written;
    }
}

uint64_t consumedFrames(SoundSystem& s, const SoundEntry& e) {
    return s.mixer.streamReports[size_t(e.streamSlot)].consumed.load(std::memory_order_acquire);
}

// Once a present: every playing streamed sound decodes into the ring behind its play position.
void refillStreamedSounds(SoundSystem& s) {
    for (SoundEntry& e : s.sounds) {
        if (!e.used || e.streamSlot < 0 || !e.playing) continue;
        uint64_t consumed = consumedFrames(s, e);
        if (consumed >= e.endFrame) {
            sendSimple(s, MixerCommand::PauseStream, e.streamSlot);
            e.playing = false;
            continue;
        }
        // The mixer reads the frame it is at and the next: the two behind it stay.
        uint64_t upTo = consumed + e.ringFrames - 2;
        if (upTo < e.written + e.ringFrames / kStreamedRefillBlocks) continue;
        fillStreamed(e, upTo);
        s.mixer.streamReports[size_t(e.streamSlot)].written.fetch_add(1, std::memory_order_release);
    }
}

void releaseStreamed(SoundSystem& s, SoundEntry& e) {
    sendSimple(s, MixerCommand::StopStream, e.streamSlot);
    retire(s, e.ring);
    e.reader.reset();
    s.streams[size_t(e.streamSlot)].used = false;
    s.streams[size_t(e.streamSlot)].forSound = false;
    e.streamSlot = -1;
}

void playStreamed(SoundSystem& s, SoundEntry& e, bool loop) {
    sendSimple(s, MixerCommand::StopStream, e.streamSlot);
    retire(s, e.ring);   // the mixer may still read the old ring this instant
    e.ring.assign(size_t(e.ringFrames) * size_t(e.channels), 0);
    e.loop = loop;
    e.written = 0;
    e.endFrame = kNoEnd;
    if (!seekOggFrame(*e.reader, 0)) e.endFrame = 0;
    fillStreamed(e, e.ringFrames);
    MixerCommand c;
    c.op = MixerCommand::PlayStream;
    c.index = int16_t(e.streamSlot);
    c.loop = true;   // the ring turns; the end is decided here
    c.samples = e.ring.data();
    c.frames = e.ringFrames;
    c.channels = e.channels;
    c.rate = e.rate;
    c.gain = e.gain;
    send(s, c);
    e.playing = true;
}

}  // namespace

float streamGain(int32_t hundredthsOfDb) {
    if (hundredthsOfDb <= -9999) return 0.0f;   // the quietest setting the engine asks for is silence
    return std::pow(10.0f, float(std::min(hundredthsOfDb, 0)) / 2000.0f);
}

bool kitOpenSoundOutput(Kit& kit) {
    SoundSystem& s = system(kit);
    if (s.outputOpen) return true;
    // Under the fixed clock the sound is mixed by that clock, as without a
    // window, and not heard: a device plays in real time, so when a voice ends
    // (and with it an auto-mode page) would hang on how fast the frames ran,
    // and a scripted run would not play the same in a window as without one.
    bool clockDriven = kit.kind == BackendKind::Headless || kit.clock.fixed;
    if (!clockDriven && kit.kind == BackendKind::Sdl && kit.backend) s.deviceOpen = kit.backend->openAudio(kit, s.mixer);
    s.outputOpen = s.deviceOpen || clockDriven;
    return s.outputOpen;
}

bool kitSoundOutputOpen(Kit& kit) { return kit.sound && kit.sound->outputOpen; }

void kitCloseSoundOutput(Kit& kit) {
    if (!kit.sound) return;
    SoundSystem& s = *kit.sound;
    if (s.deviceOpen && kit.backend) kit.backend->closeAudio(kit);
    s.deviceOpen = false;
    s.outputOpen = false;
    writeCapture(s);
    s.capturing = false;
    // The mixer no longer runs: every buffer can go.
    for (SoundEntry& e : s.sounds) {
        uint32_t generation = e.generation, serial = e.serial;
        e = SoundEntry{};
        e.generation = generation;
        e.serial = serial;
    }
    for (StreamEntry& e : s.streams) {
        uint32_t generation = e.generation;
        e = StreamEntry{};
        e.generation = generation;
    }
    s.retired.clear();
    s.mixer.sounds.fill(MixSound{});
    s.mixer.streams.fill(MixStream{});
    MixerCommand c;
    uint64_t dropped = 0;
    while (popCommand(s.mixer.commands, c)) ++dropped;
    // Counted as carried out, so what waits on the count (freed buffers, streams' first pass) does not wait forever.
    s.mixer.carriedOut.fetch_add(dropped, std::memory_order_release);
}

void kitCaptureSound(Kit& kit, const std::string& wavPath) {
    SoundSystem& s = system(kit);
    s.capturing = true;
    s.capturePath = wavPath;
}

void kitAdvanceSound(Kit& kit) {
    if (!kit.sound) return;
    SoundSystem& s = *kit.sound;
    refillStreamedSounds(s);
    if (s.deviceOpen) {
        reclaimFaded(s);
        freeRetired(s);
        return;
    }
    int64_t now = kitNowMs(kit);
    if (!s.started) {
        s.started = true;
        s.mixedMs = now;
    }
    if (now <= s.mixedMs) {
        mixerRender(s.mixer, nullptr, 0);
        return;
    }
    size_t frames = size_t(now - s.mixedMs) * size_t(kMixRate) / 1000;
    int64_t heardAtUs = s.mixedMs * 1000;
    s.mixedMs = now;
    s.scratch.resize(frames * 2);
    mixerRender(s.mixer, s.scratch.data(), frames, heardAtUs);
    if (s.capturing) s.captured.insert(s.captured.end(), s.scratch.begin(), s.scratch.end());
    reclaimFaded(s);
    freeRetired(s);
}

int32_t kitLoadSound(Kit& kit, const std::string& kitPath) {
    std::vector<uint8_t> bytes;
    if (!readKitFile(kitPath, bytes)) return -1;
    return kitLoadSoundFromBytes(kit, bytes.data(), bytes.size());
}

int32_t kitLoadSoundFromBytes(Kit& kit, const uint8_t* bytes, size_t size) {
    SoundSystem& s = system(kit);
    reclaimFaded(s);
    freeRetired(s);
    auto free = std::find_if(s.sounds.begin(), s.sounds.end(), [](const SoundEntry& e) { return !e.used; });
    if (free == s.sounds.end() || !bytes) return -1;
    std::vector<int16_t> pcm;
    int32_t rate = 0;
    if (!decodeSound(bytes, size, pcm, rate)) return -1;
    int32_t slot = int32_t(free - s.sounds.begin());
    SoundEntry& e = *free;
    // Generation and serial carry on through the slot's lives, so neither a
    // stale handle nor the last occupant's end report can touch the new sound.
    uint32_t generation = e.generation, serial = e.serial;
    e = SoundEntry{};
    e.serial = serial;
    e.used = true;
    e.pcm = std::move(pcm);
    e.rate = rate;
    return makeHandle(e.generation = generation, slot);
}

int32_t kitLoadStreamedSound(Kit& kit, std::vector<uint8_t> bytes) {
    if (!looksLikeOgg(bytes.data(), bytes.size())) return kitLoadSoundFromBytes(kit, bytes.data(), bytes.size());
    SoundSystem& s = system(kit);
    reclaimFaded(s);
    freeRetired(s);
    auto sound = std::find_if(s.sounds.begin(), s.sounds.end(), [](const SoundEntry& e) { return !e.used; });
    auto stream = std::find_if(s.streams.begin(), s.streams.end(), [](const StreamEntry& e) { return !e.used; });
    if (sound == s.sounds.end() || stream == s.streams.end()) return -1;
    int32_t rate = 0, channels = 0;
    std::shared_ptr<OggReader> reader = openOggReader(std::move(bytes), rate, channels);
    if (!reader) return -1;
    SoundEntry& e = *sound;
    uint32_t generation = e.generation, serial = e.serial;
    e = SoundEntry{};
    e.serial = serial;
    e.used = true;
    e.rate = rate;
    e.channels = channels;
    e.reader = std::move(reader);
    e.ringFrames = uint32_t(rate) * kStreamedRingSeconds;
    e.streamSlot = int32_t(stream - s.streams.begin());
    stream->used = stream->forSound = true;
    stream->generation = stream->generation % 0x7FFFFF + 1;   // no engine stream handle reaches it
    return makeHandle(e.generation = generation, int32_t(sound - s.sounds.begin()));
}

void kitDeleteSound(Kit& kit, int32_t handle) {
    int32_t slot;
    SoundEntry* e = soundAt(kit, handle, slot);
    if (!e) return;
    SoundSystem& s = *kit.sound;
    if (e->streamSlot >= 0) {
        releaseStreamed(s, *e);
        e->used = false;
        e->playing = false;
        return;
    }
    sendSimple(s, MixerCommand::StopSound, slot);
    retire(s, e->pcm);
    e->used = false;
    e->playing = false;
}

void kitFadeOutAndDeleteSound(Kit& kit, int32_t handle, int32_t ms) {
    int32_t slot;
    SoundEntry* e = soundAt(kit, handle, slot);
    if (!e) return;
    if (!kitSoundPlaying(kit, handle) || e->streamSlot >= 0) {
        kitDeleteSound(kit, handle);
        return;
    }
    MixerCommand c;
    c.op = MixerCommand::FadeOutSound;
    c.index = int16_t(slot);
    c.fadeFrames = uint32_t(std::max(ms, 1)) * uint32_t(kMixRate / 1000);
    send(*kit.sound, c);
    // The handle is forgotten now; the slot is reclaimed when the mixer reports the fade's end.
    e->fading = true;
    e->generation = e->generation % 0x7FFFFF + 1;
}

bool kitPlaySound(Kit& kit, int32_t handle, bool loop) {
    int32_t slot;
    SoundEntry* e = soundAt(kit, handle, slot);
    if (!e) return false;
    if (e->streamSlot >= 0) {
        playStreamed(*kit.sound, *e, loop);
        return true;
    }
    MixerCommand c;
    c.op = MixerCommand::PlaySound;
    c.index = int16_t(slot);
    c.loop = loop;
    c.serial = ++e->serial;
    c.samples = e->pcm.data();
    c.frames = uint32_t(e->pcm.size() / 2);
    c.loopStart = e->loopStart;
    c.gain = e->gain;
    send(*kit.sound, c);
    e->playing = true;
    return true;
}

void kitStopSound(Kit& kit, int32_t handle) {
    int32_t slot;
    SoundEntry* e = soundAt(kit, handle, slot);
    if (!e) return;
    if (e->streamSlot >= 0) {
        sendSimple(*kit.sound, MixerCommand::PauseStream, e->streamSlot);
        e->playing = false;
        return;
    }
    sendSimple(*kit.sound, MixerCommand::StopSound, slot);
    e->playing = false;
}

bool kitSoundPlaying(Kit& kit, int32_t handle) {
    int32_t slot;
    SoundEntry* e = soundAt(kit, handle, slot);
    if (!e || !e->playing) return false;
    if (e->streamSlot >= 0) {
        if (consumedFrames(*kit.sound, *e) >= e->endFrame) e->playing = false;
        return e->playing;
    }
    uint32_t ended = kit.sound->mixer.soundReports[size_t(slot)].endedSerial.load(std::memory_order_acquire);
    if (ended == e->serial) e->playing = false;
    return e->playing;
}

void kitSetSoundVolume(Kit& kit, int32_t handle, int32_t volume) {
    int32_t slot;
    SoundEntry* e = soundAt(kit, handle, slot);
    if (!e) return;
    e->volume = std::clamp(volume, 0, 255);
    float gain = volumeGain(volume);
    if (gain == e->gain) return;
    e->gain = gain;
    MixerCommand c;
    c.op = e->streamSlot >= 0 ? MixerCommand::StreamVolume : MixerCommand::SoundVolume;
    c.index = int16_t(e->streamSlot >= 0 ? e->streamSlot : slot);
    c.gain = gain;
    send(*kit.sound, c);
}

int32_t kitSoundVolume(Kit& kit, int32_t handle) {
    int32_t slot;
    SoundEntry* e = soundAt(kit, handle, slot);
    return e ? e->volume : -1;
}

int32_t kitStreamVolume(Kit& kit, int32_t stream) {
    int32_t slot;
    StreamEntry* e = streamAt(kit, stream, slot);
    return e ? e->volume : -10000;
}

void kitSetSoundLoopStart(Kit& kit, int32_t handle, int64_t sample) {
    int32_t slot;
    SoundEntry* e = soundAt(kit, handle, slot);
    if (!e || sample < 0 || e->rate <= 0) return;
    if (e->streamSlot >= 0) {
        e->loopSample = sample;   // past the end, the seek fails and the loop starts from the beginning
        return;
    }
    uint64_t frame = uint64_t(sample) * uint64_t(kMixRate) / uint64_t(e->rate);
    // A loop start past the end loops the whole sound.
    e->loopStart = frame < e->pcm.size() / 2 ? uint32_t(frame) : 0;
}

int32_t kitSoundRate(Kit& kit, int32_t handle) {
    int32_t slot;
    SoundEntry* e = soundAt(kit, handle, slot);
    return e ? e->rate : 0;
}

int32_t kitOpenStream(Kit& kit, int32_t rate, int32_t channels, int32_t ringFrames) {
    if (rate < kMinStreamRate || rate > kMaxStreamRate || channels < 1 || channels > 2 || ringFrames < 2 ||
        int64_t(ringFrames) > int64_t(rate) * kMaxStreamRingSeconds)
        return -1;
    SoundSystem& s = system(kit);
    freeRetired(s);
    auto free = std::find_if(s.streams.begin(), s.streams.end(), [](const StreamEntry& e) { return !e.used; });
    if (free == s.streams.end()) return -1;
    int32_t slot = int32_t(free - s.streams.begin());
    uint32_t generation = free->generation;
    *free = StreamEntry{};
    free->used = true;
    free->rate = rate;
    free->channels = channels;
    free->ringFrames = uint32_t(ringFrames);
    free->ring.assign(size_t(ringFrames) * size_t(channels), 0);
    return makeHandle(free->generation = generation, slot);
}

int16_t* kitStreamRing(Kit& kit, int32_t stream) {
    int32_t slot;
    StreamEntry* e = streamAt(kit, stream, slot);
    return e ? e->ring.data() : nullptr;
}

void kitStreamRingWritten(Kit& kit, int32_t stream) {
    int32_t slot;
    if (!streamAt(kit, stream, slot)) return;
    kit.sound->mixer.streamReports[size_t(slot)].written.fetch_add(1, std::memory_order_release);
}

void kitPlayStream(Kit& kit, int32_t stream, bool loop) {
    int32_t slot;
    StreamEntry* e = streamAt(kit, stream, slot);
    if (!e) return;
    kitStreamRingWritten(kit, stream);
    MixerCommand c;
    c.op = MixerCommand::PlayStream;
    c.index = int16_t(slot);
    c.loop = loop;
    if (!e->started) {
        c.samples = e->ring.data();
        c.frames = e->ringFrames;
        c.channels = e->channels;
        c.rate = e->rate;
        c.gain = e->gain;
    }
    send(*kit.sound, c);
    if (!e->started) e->startCommand = kit.sound->sent;
    e->started = true;
    e->playing = true;
}

void kitPauseStream(Kit& kit, int32_t stream) {
    int32_t slot;
    StreamEntry* e = streamAt(kit, stream, slot);
    if (!e) return;
    sendSimple(*kit.sound, MixerCommand::PauseStream, slot);
    e->playing = false;
}

bool kitStreamPlaying(Kit& kit, int32_t stream) {
    int32_t slot;
    StreamEntry* e = streamAt(kit, stream, slot);
    if (!e || !e->playing) return false;
    if (kit.sound->mixer.streamReports[size_t(slot)].ended.load(std::memory_order_acquire)) e->playing = false;
    return e->playing;
}

int64_t kitStreamPosition(Kit& kit, int32_t stream) {
    int32_t slot;
    StreamEntry* e = streamAt(kit, stream, slot);
    if (!e || !e->started) return 0;
    uint64_t consumed = kit.sound->mixer.streamReports[size_t(slot)].consumed.load(std::memory_order_acquire);
    return int64_t(consumed % e->ringFrames);
}

int64_t kitStreamHeardFrames(Kit& kit, int32_t stream) {
    int32_t slot;
    StreamEntry* e = streamAt(kit, stream, slot);
    if (!e || !e->started) return -1;
    PassSnapshot pass;
    if (!readPassReport(kit.sound->mixer.lastPass, pass) || pass.commandsTaken < e->startCommand) return -1;
    int64_t at = int64_t(pass.streamAt[size_t(slot)]);
    if (!pass.streamMoving[size_t(slot)]) return at;
    int64_t sinceUs = std::max<int64_t>(kitNowUs(kit) - pass.heardAtUs, 0);
    return at + sinceUs * e->rate / 1000000;
}

static void setStreamGain(Kit& kit, int32_t stream, float gain) {
    int32_t slot;
    StreamEntry* e = streamAt(kit, stream, slot);
    if (!e || gain == e->gain) return;
    e->gain = gain;
    MixerCommand c;
    c.op = MixerCommand::StreamVolume;
    c.index = int16_t(slot);
    c.gain = gain;
    send(*kit.sound, c);
}

void kitSetStreamLinearVolume(Kit& kit, int32_t stream, int32_t volume) {
    setStreamGain(kit, stream, volumeGain(volume));
}

void kitSetStreamVolume(Kit& kit, int32_t stream, int32_t hundredthsOfDb) {
    int32_t slot;
    StreamEntry* e = streamAt(kit, stream, slot);
    if (!e) return;
    e->volume = hundredthsOfDb;
    setStreamGain(kit, stream, streamGain(hundredthsOfDb));
}

void kitCloseStream(Kit& kit, int32_t stream) {
    int32_t slot;
    StreamEntry* e = streamAt(kit, stream, slot);
    if (!e) return;
    sendSimple(*kit.sound, MixerCommand::StopStream, slot);
    retire(*kit.sound, e->ring);
    e->used = false;
    e->playing = false;
}

}  // namespace kit
