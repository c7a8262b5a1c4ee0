/*
 * Mixes sound and stream slots into 16-bit stereo. A call to mixerRender first drains the command
 * queue, so a command takes effect at the start of the call it is taken in; then it sums the
 * active slots chunk by chunk in floats and clips the sums at the end. Commands set up slot state,
 * mixing advances it, and ends, positions and the command count go back through atomics.
 * pushCommand is for the producing thread and popCommand for the mixing one. The resampling
 * functions share none of this state and work on whole buffers.
 */
#include "kit/sound_mixer.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// Saturates before converting, so a loud sum flattens at the limit: 40000 becomes 32767 rather
// than wrapping to -25536.
int16_t clip(float v) {
    if (v > 32767.0f) return 32767;
    if (v < -32768.0f) return -32768;
    return int16_t(std::lrintf(v));
}

// Changes slot state only and mixes nothing. c.index must already be in range for its kind of
// slot, which takeCommands checks.
void takeCommand(Mixer& m, const MixerCommand& c) {
    switch (c.op) {
    case MixerCommand::PlaySound: {
        MixSound& s = m.sounds[size_t(c.index)];
        // The full reset drops the position and any fade left by the slot's previous play.
        s = MixSound{};
        s.active = c.frames > 0;
        s.loop = c.loop;
        s.samples = c.samples;
        s.frames = c.frames;
        // A loop start at or past the end would send the position outside the buffer, so with 100
        // frames a loopStart of 100 becomes 0.
        s.loopStart = c.loopStart < c.frames ? c.loopStart : 0;
        s.serial = c.serial;
        s.gain = s.target = c.gain;   // a new sound starts at its volume, not with a ramp
        // An empty sound never reaches mixSound, so its end has to be reported here.
        if (!s.active) m.soundReports[size_t(c.index)].endedSerial.store(c.serial, std::memory_order_release);
        break;
    }
    case MixerCommand::StopSound: m.sounds[size_t(c.index)].active = false; break;
    case MixerCommand::SoundVolume: m.sounds[size_t(c.index)].target = c.gain; break;
    case MixerCommand::FadeOutSound: {
        MixSound& s = m.sounds[size_t(c.index)];
        // At least one frame, because 0 means no fade and would divide by zero below. A gain of
        // 0.8 over 4 frames steps down by 0.2.
        s.fadeLeft = std::max<uint32_t>(c.fadeFrames, 1);
        s.fadeStep = s.gain / float(s.fadeLeft);
        break;
    }
    case MixerCommand::PlayStream: {
        MixStream& s = m.streams[size_t(c.index)];
        // Null samples resume the stream already in the slot, keeping its ring, position and gain.
        if (c.samples) {   // a new ring: start from its beginning
            s = MixStream{};
            s.open = true;
            s.ring = c.samples;
            s.ringFrames = c.frames;
            s.channels = c.channels;
            // Rounded up, so a whole number of milliseconds plays a whole number of source frames.
            s.step = ((uint64_t(uint32_t(c.rate)) << 32) + uint64_t(kMixRate) - 1) / uint64_t(kMixRate);
            s.gain = s.target = c.gain;
            m.streamReports[size_t(c.index)].consumed.store(0, std::memory_order_relaxed);
            m.streamReports[size_t(c.index)].ended.store(false, std::memory_order_release);
        }
        s.loop = c.loop;
        // Resuming a slot that was stopped or never opened leaves it silent.
        s.active = s.open && s.ringFrames > 0;
        break;
    }
    case MixerCommand::PauseStream: m.streams[size_t(c.index)].active = false; break;
    // Clearing the slot drops the ring pointer before the command is counted as carried out.
    case MixerCommand::StopStream: m.streams[size_t(c.index)] = MixStream{}; break;
    case MixerCommand::StreamVolume: m.streams[size_t(c.index)].target = c.gain; break;
    }
}

void takeCommands(Mixer& m) {
    MixerCommand c;
    uint64_t n = 0;
    while (popCommand(m.commands, c)) {
        // Relies on the order of Op: PlayStream and everything after it address stream slots,
        // everything before it sound slots. A bad index is skipped but still counted, so
        // carriedOut keeps step with the commands pushed.
        if (c.index >= 0 && c.index < (c.op >= MixerCommand::PlayStream ? kMixerStreams : kMixerSounds))
            takeCommand(m, c);
        ++n;
    }
    // Added after the slots have changed, with release order, so a thread that acquires the new
    // count knows the old sample pointers are no longer in use.
    if (n) m.carriedOut.fetch_add(n, std::memory_order_release);
}

// Adds one sound to the accumulator; volume changes glide over the chunk.
void mixSound(Mixer& m, int index, float* acc, size_t frames) {
    MixSound& s = m.sounds[size_t(index)];
    float gain = s.gain;
    // A change from 0.2 to 0.6 over 256 frames adds about 0.00156 per frame, which avoids a click.
    float slope = (s.target - s.gain) / float(frames);
    for (size_t i = 0; i < frames; ++i) {
        // Tested before a frame is read, so a sound whose last frame closes a chunk is reported as
        // ended in the next one.
        if (s.position >= s.frames) {
            if (!s.loop) {
                s.active = false;
                break;
            }
            s.position = s.loopStart;
        }
        // A fade takes the place of the volume ramp, so a new target does not disturb it. Its last
        // step ends the sound without mixing a frame.
        if (s.fadeLeft) {
            gain = std::max(gain - s.fadeStep, 0.0f);
            if (--s.fadeLeft == 0) {
                s.active = false;
                break;
            }
        } else {
            gain += slope;
        }
        const int16_t* f = s.samples + 2 * size_t(s.position++);
        acc[2 * i] += f[0] * gain;
        acc[2 * i + 1] += f[1] * gain;
    }
    // Landing exactly on the target keeps rounding errors from building up; an unfinished fade
    // carries its own gain into the next chunk.
    s.gain = s.fadeLeft ? gain : s.target;
    if (!s.active) m.soundReports[size_t(index)].endedSerial.store(s.serial, std::memory_order_release);
}

void mixStream(Mixer& m, int index, float* acc, size_t frames) {
    MixStream& s = m.streams[size_t(index)];
    StreamReport& report = m.streamReports[size_t(index)];
    float gain = s.gain;
    float slope = (s.target - s.gain) / float(frames);
    uint64_t ringLength = uint64_t(s.ringFrames);
    for (size_t i = 0; i < frames; ++i) {
        uint64_t whole = s.position >> 32;
        // Interpolation needs the following frame, so a play-once ring of 100 frames ends when the
        // position reaches frame 99.
        if (!s.loop && whole + 1 >= ringLength) {
            s.active = false;
            report.ended.store(true, std::memory_order_release);
            break;
        }
        float frac = float(s.position & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
        // Only the indices wrap. The position keeps growing across loops, so consumed counts all
        // frames since the start.
        size_t a = size_t(whole % ringLength), b = size_t((whole + 1) % ringLength);
        gain += slope;
        if (s.channels == 2) {
            float l = s.ring[2 * a] + (s.ring[2 * b] - s.ring[2 * a]) * frac;
            float r = s.ring[2 * a + 1] + (s.ring[2 * b + 1] - s.ring[2 * a + 1]) * frac;
            acc[2 * i] += l * gain;
            acc[2 * i + 1] += r * gain;
        } else {
            float v = (s.ring[a] + (s.ring[b] - s.ring[a]) * frac) * gain;
            acc[2 * i] += v;
            acc[2 * i + 1] += v;
        }
        // A 24000 Hz source advances half a frame per output frame, so every second output frame
        // lies midway between two source frames.
        s.position += s.step;
    }
    s.gain = s.target;
    // Published after the ring reads above, so a reader that acquires this count knows those reads
    // are done.
    report.consumed.store(s.position >> 32, std::memory_order_release);
}

void reportPass(Mixer& m, int64_t heardAtUs) {
    PassReport& r = m.lastPass;
    uint32_t sequence = r.sequence.load(std::memory_order_relaxed);
    // An odd sequence marks the report as being written. The fence below keeps the field stores
    // from becoming visible ahead of it.
    r.sequence.store(sequence + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    r.heardAtUs.store(heardAtUs, std::memory_order_relaxed);
    r.commandsTaken.store(m.carriedOut.load(std::memory_order_relaxed), std::memory_order_relaxed);
    for (size_t i = 0; i < m.streams.size(); ++i) {
        r.streamAt[i].store(m.streams[i].position >> 32, std::memory_order_relaxed);
        r.streamMoving[i].store(m.streams[i].active, std::memory_order_relaxed);
    }
    r.sequence.store(sequence + 2, std::memory_order_release);
}

}  // namespace

// When this returns false, out may hold a mixture of passes and must not be used.
bool readPassReport(const PassReport& r, PassSnapshot& out) {
    constexpr int kTries = 64;   // a pass is reported in well under a microsecond
    for (int i = 0; i < kTries; ++i) {
        uint32_t before = r.sequence.load(std::memory_order_acquire);
        if (before == 0) return false;
        if (before & 1) continue;
        out.heardAtUs = r.heardAtUs.load(std::memory_order_relaxed);
        out.commandsTaken = r.commandsTaken.load(std::memory_order_relaxed);
        for (size_t k = 0; k < out.streamAt.size(); ++k) {
            out.streamAt[k] = r.streamAt[k].load(std::memory_order_relaxed);
            out.streamMoving[k] = r.streamMoving[k].load(std::memory_order_relaxed);
        }
        // Keeps the field reads above ahead of the second look at the sequence; an unchanged value
        // then proves they belong to one pass.
        std::atomic_thread_fence(std::memory_order_acquire);
        if (r.sequence.load(std::memory_order_relaxed) == before) return true;
    }
    return false;
}

bool pushCommand(CommandQueue& q, const MixerCommand& c) {
    uint32_t head = q.head.load(std::memory_order_relaxed);
    uint32_t tail = q.tail.load(std::memory_order_acquire);
    // The indices run freely and wrap at 2^32, and unsigned subtraction still gives the fill: head
    // 5 and tail 0xFFFFFFFE mean 7 waiting. The queue size must stay a power of two for the slot
    // index to survive that wrap.
    if (head - tail >= kMixerQueueSize) return false;
    q.items[head % kMixerQueueSize] = c;
    // Release order makes the item visible before the index that announces it.
    q.head.store(head + 1, std::memory_order_release);
    return true;
}

bool popCommand(CommandQueue& q, MixerCommand& c) {
    uint32_t tail = q.tail.load(std::memory_order_relaxed);
    uint32_t head = q.head.load(std::memory_order_acquire);
    if (tail == head) return false;
    // Copied before tail moves, since the producer may reuse the slot as soon as it does.
    c = q.items[tail % kMixerQueueSize];
    q.tail.store(tail + 1, std::memory_order_release);
    return true;
}

void mixerRender(Mixer& m, int16_t* out, size_t frames, int64_t heardAtUs) {
    takeCommands(m);
    // Reported before mixing, so the stream positions belong to the first frame of out, the one
    // heardAtUs speaks of.
    if (frames > 0 && heardAtUs >= 0) reportPass(m, heardAtUs);
    // Ring rewrites done by the engine so far become visible here.
    for (StreamReport& r : m.streamReports) (void)r.written.load(std::memory_order_acquire);
    while (frames > 0) {
        // The accumulator holds one chunk, so 600 frames are mixed as 256, 256 and 88.
        size_t n = std::min<size_t>(frames, kMixChunkFrames);
        float* acc = m.accumulator.data();
        std::fill(acc, acc + 2 * n, 0.0f);
        for (int i = 0; i < kMixerStreams; ++i)
            if (m.streams[size_t(i)].active) mixStream(m, i, acc, n);
        for (int i = 0; i < kMixerSounds; ++i)
            if (m.sounds[size_t(i)].active) mixSound(m, i, acc, n);
        for (size_t i = 0; i < 2 * n; ++i) out[i] = clip(acc[i] * m.masterGain);
        out += 2 * n;
        frames -= n;
    }
}

// Rounds up so the tail is not lost: 100 frames at 44100 Hz give 109.
size_t resampledFrames(size_t frames, int32_t rate) {
    if (rate <= 0) return 0;
    return size_t((uint64_t(frames) * uint64_t(kMixRate) + uint64_t(rate) - 1) / uint64_t(rate));
}

void resampleToMixRate(const int16_t* in, size_t frames, int32_t channels, int32_t rate, int16_t* out,
                       size_t outFrames) {
    if (frames == 0) {
        std::fill(out, out + 2 * outFrames, int16_t(0));
        return;
    }
    uint64_t step = (uint64_t(uint32_t(rate)) << 32) / uint64_t(kMixRate);
    uint64_t pos = 0;
    for (size_t i = 0; i < outFrames; ++i, pos += step) {
        // Both indices stop at the last input frame, so output beyond the input's end repeats that
        // frame instead of reading past the buffer.
        size_t a = std::min<size_t>(size_t(pos >> 32), frames - 1);
        size_t b = std::min<size_t>(a + 1, frames - 1);
        float frac = float(pos & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
        for (int c = 0; c < 2; ++c) {
            int ch = channels == 1 ? 0 : c;
            float va = in[a * size_t(channels) + size_t(ch)], vb = in[b * size_t(channels) + size_t(ch)];
            out[2 * i + size_t(c)] = clip(va + (vb - va) * frac);
        }
    }
}

}  // namespace kit
