// Feeds arbitrary bytes to the streamed music decoder: the header checks, a
// whole decode, and a looping read that wraps several times past the end.
// Seeds: fuzz/data/wady_seeds/.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "data/wady_decoder.h"
#include "kit/wav_io.h"

// Long tracks are legal but slow to decode under ASan; the checks are the same for every length.
constexpr int64_t kMaxFuzzCodedBytes = 1 << 20;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    data::WadyHeader header;
    if (data::readWadyHeader(bytes, size, size, header) != data::WadyHeaderError::None) return 0;
    if (header.length > kMaxFuzzCodedBytes) return 0;
    kit::PcmAudio audio;
    if (!data::decodeWadyOnce(bytes, size, audio)) __builtin_trap();
    if (audio.samples.size() > size_t(header.length)) __builtin_trap();
    // The player's reader, with a source shorter than the header says when the input is odd-sized.
    const uint8_t* coded = bytes + data::kWadyHeaderSize;
    size_t available = size - data::kWadyHeaderSize - (size & 1);
    data::WadyTrack track;
    data::WadyRead read = [coded, available](uint64_t offset, uint8_t* out, size_t n) -> size_t {
        if (offset >= available) return 0;
        size_t got = n < available - offset ? n : size_t(available - offset);
        std::memcpy(out, coded + offset, got);
        return got;
    };
    if (!data::openWadyTrack(track, header, read)) return 0;
    size_t frames = size_t(header.length / header.channels) * 3 + 7;
    if (frames > size_t(kMaxFuzzCodedBytes)) frames = size_t(kMaxFuzzCodedBytes);
    std::vector<int16_t> out(frames * size_t(header.channels));
    data::readWadyFrames(track, out.data(), frames, (size & 2) != 0);
    return 0;
}
