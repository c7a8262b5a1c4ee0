// WAV files of 16-bit samples: the authoring tools read recordings from them
// and the headless kit writes its mixed output to them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

struct PcmAudio {
    int32_t rate = 0;
    int32_t channels = 0;
    std::vector<int16_t> samples;   // interleaved
    size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
};

constexpr int32_t kWavMaxChannels = 8;   // more than any recording we convert

// Reads RIFF WAVE bytes: PCM of 8, 16, 24 or 32 bits, or 32-bit float,
// converted to 16 bits. False with a reason on anything else or malformed.
bool readWav(const uint8_t* bytes, size_t size, PcmAudio& out, std::string& error);
// 16-bit PCM WAV bytes.
std::vector<uint8_t> writeWav(const PcmAudio& audio);
// The 44-byte header of a 16-bit PCM WAV holding dataBytes of samples.
std::vector<uint8_t> wavHeader(int32_t rate, int32_t channels, uint32_t dataBytes);

}  // namespace kit
