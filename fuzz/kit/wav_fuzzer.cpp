// Arbitrary bytes as a WAV recording, the way `orbe-tool wady encode` takes
// one: read, written back and read again to the same samples, then encoded as
// a music track whose header reads back with the recording's format. The
// first byte chooses the delta scale (0: the encoder picks) and the next two
// the loop start.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "../fuzz_parts.h"
#include "data/wady_decoder.h"
#include "data/wady_encoder.h"
#include "kit/wav_io.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    kit::PcmAudio audio;
    std::string error;
    if (!kit::readWav(data + 3, size - 3, audio, error)) {
        fuzz_parts::require(!error.empty());
        return 0;
    }
    fuzz_parts::require(audio.channels > 0 && audio.channels <= kit::kWavMaxChannels);
    fuzz_parts::require(audio.samples.size() % size_t(audio.channels) == 0);
    kit::PcmAudio again;
    std::vector<uint8_t> written = kit::writeWav(audio);
    fuzz_parts::require(kit::readWav(written.data(), written.size(), again, error));
    fuzz_parts::require(again.rate == audio.rate && again.channels == audio.channels && again.samples == audio.samples);

    data::WadyEncodeOptions options;
    options.scale = data[0];
    options.loopStartFrame = int64_t(data[1] | data[2] << 8);
    std::vector<uint8_t> track;
    if (!data::encodeWady(audio, options, track, error)) {
        fuzz_parts::require(!error.empty());
        return 0;
    }
    data::WadyHeader header;
    fuzz_parts::require(data::readWadyHeader(track.data(), track.size(), track.size(), header) == data::WadyHeaderError::None);
    fuzz_parts::require(int32_t(header.channels) == audio.channels && int64_t(header.rate) == audio.rate);
    return 0;
}
