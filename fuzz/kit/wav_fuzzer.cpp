// Arbitrary bytes as a WAV recording, the way `orbe-tool wady encode` takes
// one: read, written back and read again to the same samples, then encoded as
// a music track whose header reads back with the recording's format. The
// first byte chooses the delta scale (0: the encoder picks) and the next two
// the loop start.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/wady_decoder.h"
#include "data/wady_encoder.h"
#include "kit/wav_io.h"

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    kit::PcmAudio audio;
    std::string error;
    if (!kit::readWav(data + 3, size - 3, audio, error)) {
        check(!error.empty());
        return 0;
    }
    check(audio.channels > 0 && audio.channels <= kit::kWavMaxChannels);
    check(audio.samples.size() % size_t(audio.channels) == 0);
    kit::PcmAudio again;
    std::vector<uint8_t> written = kit::writeWav(audio);
    check(kit::readWav(written.data(), written.size(), again, error));
    check(again.rate == audio.rate && again.channels == audio.channels && again.samples == audio.samples);

    data::WadyEncodeOptions options;
    options.scale = data[0];
    options.loopStartFrame = int64_t(data[1] | data[2] << 8);
    std::vector<uint8_t> track;
    if (!data::encodeWady(audio, options, track, error)) {
        check(!error.empty());
        return 0;
    }
    data::WadyHeader header;
    check(data::readWadyHeader(track.data(), track.size(), track.size(), header) == data::WadyHeaderError::None);
    check(int32_t(header.channels) == audio.channels && int64_t(header.rate) == audio.rate);
    return 0;
}
