/*
 * Feeds Ogg Vorbis bytes held in memory to libvorbisfile and turns them into interleaved signed
 * 16-bit samples in one or two channels. Decoding whole and reading in steps both open the stream
 * through the same memory callbacks and the same header checks. A reader has to be opened before
 * it is read or seeked, and it owns its bytes and decoder state. A read goes on from where the
 * last read or seek left the stream.
 */
#include "kit/ogg_decode.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace kit {

namespace {

// Does not own its bytes, so they must outlive it. position never passes size, which keeps the
// subtraction in readMemory from wrapping.
struct MemoryFile {
    const uint8_t* bytes;
    size_t size;
    size_t position;
};

// Works like fread: near the end it copies what is left and returns the number of whole items, 0
// when nothing remains.
size_t readMemory(void* out, size_t size, size_t count, void* source) {
    auto* f = static_cast<MemoryFile*>(source);
    size_t want = size * count;
    size_t got = std::min(want, f->size - f->position);
    std::memcpy(out, f->bytes + f->position, got);
    f->position += got;
    return size ? got / size : 0;
}

// The end itself is a valid target, since libvorbisfile seeks there to measure the stream: in 100
// bytes, position 100 is accepted, while 101 is refused and position stays as it was.
int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(source);
    int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(f->position) : int64_t(f->size);
    int64_t target = base + offset;
    if (target < 0 || target > int64_t(f->size)) return -1;
    f->position = size_t(target);
    return 0;
}

long tellMemory(void* source) { return long(static_cast<MemoryFile*>(source)->position); }

constexpr int32_t kMinRate = 1000;     // below this a header is damaged, not slow
constexpr int32_t kMaxRate = 384000;

}  // namespace

bool looksLikeOgg(const uint8_t* bytes, size_t size) { return size >= 4 && std::memcmp(bytes, "OggS", 4) == 0; }

bool decodeOggVorbis(const uint8_t* bytes, size_t size, DecodedSound& out) {
    out = DecodedSound{};
    if (!looksLikeOgg(bytes, size)) return false;
    MemoryFile file{bytes, size, 0};
    // No close callback: the bytes belong to the caller, and ov_clear frees only the decoder's
    // state.
    ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
    OggVorbis_File vf;
    // libvorbisfile cleans up after a failed open itself, so ov_clear is needed only on the exits
    // below.
    if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) return false;
    vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels < 1 || info->rate < kMinRate || info->rate > kMaxRate) {
        ov_clear(&vf);
        return false;
    }
    out.rate = int32_t(info->rate);
    out.channels = std::min(info->channels, 2);
    int sourceChannels = info->channels;
    // Counted in samples, not frames: stereo at 44100 gives 900 * 44100 * 2 = 79380000.
    size_t limit = size_t(kMaxDecodedSeconds) * size_t(out.rate) * size_t(out.channels);
    std::vector<int16_t> buffer(4096 * size_t(sourceChannels));
    int section = 0;
    while (out.samples.size() < limit) {
        long got = ov_read(&vf, reinterpret_cast<char*>(buffer.data()), int(buffer.size() * 2), 0, 2, 1, &section);
        if (got == OV_HOLE) continue;   // a gap in the data: go on after it
        if (got <= 0) break;            // the end, or damage we cannot pass
        // A chained file may change its channel count; frames are taken as this section has them.
        vorbis_info* now = ov_info(&vf, section);
        int ch = now ? now->channels : sourceChannels;
        size_t frames = size_t(got) / 2 / size_t(ch);
        // Clamping to ch - 1 repeats a mono section in both output channels; source channels past
        // out.channels are skipped.
        for (size_t i = 0; i < frames; ++i)
            for (int c = 0; c < out.channels; ++c) out.samples.push_back(buffer[i * size_t(ch) + size_t(std::min(c, ch - 1))]);
    }
    ov_clear(&vf);
    // The loop tests the limit only between reads, so the last block can run past it.
    if (out.samples.size() > limit) out.samples.resize(limit);
    return !out.samples.empty();
}

// file points into bytes and vf keeps the address of file, so a reader must stay where it was
// built; the shared_ptr hands it around without moving it.
struct OggReader {
    std::vector<uint8_t> bytes;
    MemoryFile file{nullptr, 0, 0};
    OggVorbis_File vf{};
    int32_t channels = 0;
    std::vector<int16_t> scratch;
    bool opened = false;   // a failed open leaves nothing to clear
    ~OggReader() {
        if (opened) ov_clear(&vf);
    }
};

std::shared_ptr<OggReader> openOggReader(std::vector<uint8_t> bytes, int32_t& rate, int32_t& channels) {
    if (!looksLikeOgg(bytes.data(), bytes.size())) return nullptr;
    auto reader = std::make_shared<OggReader>();
    reader->bytes = std::move(bytes);
    reader->file = MemoryFile{reader->bytes.data(), reader->bytes.size(), 0};
    ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
    if (ov_open_callbacks(&reader->file, &reader->vf, nullptr, 0, callbacks) != 0) return nullptr;
    // Set before the header check, so that a stream refused there is still cleared by the
    // destructor.
    reader->opened = true;
    vorbis_info* info = ov_info(&reader->vf, -1);
    if (!info || info->channels < 1 || info->rate < kMinRate || info->rate > kMaxRate) return nullptr;
    rate = int32_t(info->rate);
    channels = reader->channels = std::min(info->channels, 2);
    return reader;
}

// ov_read may return fewer frames than asked for, so this loops until the request is filled; a
// short count therefore means the end or damage.
size_t readOggFrames(OggReader& r, int16_t* out, size_t frames) {
    size_t done = 0;
    while (done < frames) {
        int section = 0;
        vorbis_info* info = ov_info(&r.vf, -1);
        int ch = info ? info->channels : r.channels;
        // Room for just the missing frames, so none are decoded and then dropped: 1000 wanted and
        // 600 done in stereo leaves 800 samples.
        r.scratch.resize((frames - done) * size_t(ch));
        long got = ov_read(&r.vf, reinterpret_cast<char*>(r.scratch.data()), int(r.scratch.size() * 2), 0, 2, 1, &section);
        if (got == OV_HOLE) continue;
        if (got <= 0) break;
        vorbis_info* now = ov_info(&r.vf, section);
        ch = now ? now->channels : ch;
        size_t n = std::min(size_t(got) / 2 / size_t(ch), frames - done);
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < r.channels; ++c)
                out[(done + i) * size_t(r.channels) + size_t(c)] = r.scratch[i * size_t(ch) + size_t(std::min(c, ch - 1))];
        done += n;
    }
    return done;
}

bool seekOggFrame(OggReader& r, int64_t frame) { return ov_pcm_seek(&r.vf, frame) == 0; }

}  // namespace kit
