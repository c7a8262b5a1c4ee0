// The picture decoder's vector paths, for the decoder itself and for tests
// that hold each against the baseline one. Every path gives the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace data {

// True when the processor has AVX2, so undoDeltaStage takes the AVX2 loop.
bool pictureDecoderHasAvx2();

// Restores whole blocks of 8 pixels of the delta stage from the first pixel
// on and returns how many pixels it restored: 0 without AVX2.
size_t undoDeltaAvx2(uint8_t* bytes, size_t pixels);

// undoDeltaStage without the AVX2 loop: the baseline vectors and words.
void undoDeltaStageBaseline(uint8_t* bytes, size_t size);

}  // namespace data
