// A bounded byte writer over a caller's buffer: writes past the end are
// dropped and remembered, never performed.
#pragma once

#include <cstdint>

namespace script {

struct ByteWriter {
    uint8_t* data = nullptr;
    int capacity = 0;
    int length = 0;
    bool overflow = false;
};

inline void putByte(ByteWriter& out, int value) {
    if (out.length >= out.capacity) {
        out.overflow = true;
        return;
    }
    out.data[out.length++] = uint8_t(value);
}
inline void putWord(ByteWriter& out, int value) {  // little-endian
    putByte(out, value & 0xFF);
    putByte(out, (value >> 8) & 0xFF);
}
inline void putDword(ByteWriter& out, int32_t value) {
    uint32_t v = uint32_t(value);
    for (int i = 0; i < 4; ++i) putByte(out, int((v >> (8 * i)) & 0xFF));
}

}  // namespace script
