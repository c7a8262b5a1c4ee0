// Ogg Vorbis decoding through libvorbisfile, from bytes in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kit {

// The longest sound the kit decodes whole (voices and effects are seconds long;
// this bounds what a damaged or hostile header can make it allocate).
constexpr int64_t kMaxDecodedSeconds = 15 * 60;

struct DecodedSound {
    int32_t rate = 0;
    int32_t channels = 0;              // 1 or 2 (further channels are dropped)
    std::vector<int16_t> samples;      // interleaved
};

// Decodes a whole Ogg Vorbis file. False when the bytes are not Ogg Vorbis or
// give no audio; a file damaged part way keeps what decoded before the damage.
bool decodeOggVorbis(const uint8_t* bytes, size_t size, DecodedSound& out);
// True when the bytes begin like an Ogg stream.
bool looksLikeOgg(const uint8_t* bytes, size_t size);

// Incremental decoding, for music that is decoded as it plays.
struct OggReader;
// Opens a reader over the file's bytes (it keeps them); null when they are not Ogg Vorbis.
std::shared_ptr<OggReader> openOggReader(std::vector<uint8_t> bytes, int32_t& rate, int32_t& channels);
// Reads up to frames frames (interleaved, 1 or 2 channels as opened); 0 at the end or at damage it cannot pass.
size_t readOggFrames(OggReader& reader, int16_t* out, size_t frames);
// Moves to a frame from the start; false when the file cannot seek there.
bool seekOggFrame(OggReader& reader, int64_t frame);

}  // namespace kit
