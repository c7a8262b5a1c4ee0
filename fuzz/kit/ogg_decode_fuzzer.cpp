// Feeds arbitrary bytes to the kit's Ogg Vorbis decoding, whole and as it
// plays (with a seek back, as a loop does). Seeds: fuzz/kit/ogg_seeds/.
// libvorbisfile 1.3.7 itself loses 8 bytes inside ov_open_callbacks on some
// malformed files it refuses; run with ASAN_OPTIONS=detect_leaks=0 to look
// past that for faults of ours.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit/ogg_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    kit::DecodedSound sound;
    if (kit::decodeOggVorbis(bytes, size, sound)) {
        if (sound.channels < 1 || sound.channels > 2 || sound.samples.size() % size_t(sound.channels)) __builtin_trap();
    }
    int32_t rate = 0, channels = 0;
    auto reader = kit::openOggReader(std::vector<uint8_t>(bytes, bytes + size), rate, channels);
    if (!reader) return 0;
    std::vector<int16_t> out(4096 * 2);
    for (int pass = 0; pass < 2; ++pass) {
        while (kit::readOggFrames(*reader, out.data(), 4096) > 0) {
        }
        kit::seekOggFrame(*reader, 100);
    }
    return 0;
}
