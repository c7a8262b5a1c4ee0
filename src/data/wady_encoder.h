// The streamed music encoder: for each sample it chooses the delta step or the
// absolute byte that keeps the error smallest over that sample and the next.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/wav_io.h"

namespace data {

struct WadyEncodeOptions {
    int32_t scale = 0;             // delta scale 1..255; 0 chooses the one with the best signal-to-noise ratio
    int64_t loopStartFrame = 0;    // where the track continues after its end
};

// Encodes 16-bit audio (one or two channels, 1000..192000 Hz) into a whole
// track, header included. False with a reason on input it cannot take.
bool encodeWady(const kit::PcmAudio& audio, const WadyEncodeOptions& options, std::vector<uint8_t>& out,
                std::string& error);
// The scale encodeWady chooses when none is given.
int32_t chooseWadyScale(const kit::PcmAudio& audio);
// Signal-to-noise ratio in dB of decoded against original (same length); 200 when identical.
double signalToNoiseDb(const int16_t* original, const int16_t* decoded, size_t count);

}  // namespace data
