// A bounded byte writer over a caller's buffer: writes past the end are
// dropped and remembered, never performed.
#pragma once

#include <cstdint>

#include "kit/byte_order.h"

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
inline void putBytes(ByteWriter& out, const uint8_t* bytes, int count) {
    for (int i = 0; i < count; ++i) putByte(out, bytes[i]);
}
inline void putWord(ByteWriter& out, int value) {
    uint8_t raw[2];
    kit::writeU16(raw, uint16_t(value));
    putBytes(out, raw, 2);
}
inline void putDword(ByteWriter& out, int32_t value) {
    uint8_t raw[4];
    kit::writeU32(raw, uint32_t(value));
    putBytes(out, raw, 4);
}

}  // namespace script
