/*
 * Converts a CompiledScript to and from its stored bytes: a header, the code, two bytes per label
 * offset, the texts, then the label names, with each string ended by a NUL. writeCompiledScript
 * and readCompiledScript must keep this same order, since no section records its position; the
 * reader finds each one by advancing pos past the one before. The counts in the header tell it
 * where the sections end.
 */
#include "script/compiled_script.h"

#include <algorithm>
#include <cstring>

#include "data/byte_order.h"

namespace script {
namespace {

using data::readU16;
using data::readU32;

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    size_t at = out.size();
    out.resize(at + 4);
    data::writeU32(out.data() + at, v);
}
void putU16(std::vector<uint8_t>& out, uint16_t v) {
    size_t at = out.size();
    out.resize(at + 2);
    data::writeU16(out.data() + at, v);
}

// Reads count NUL-terminated strings starting at pos; false when one runs past end.
bool readStrings(const uint8_t* data, size_t end, size_t& pos, size_t count, std::vector<std::string>& out) {
    out.clear();
    // A string takes at least its NUL byte, so the bytes left bound how many can follow; a large
    // count cannot cause a larger reservation.
    out.reserve(std::min(count, end - pos));
    for (size_t i = 0; i < count; ++i) {
        const void* nul = pos < end ? std::memchr(data + pos, 0, end - pos) : nullptr;
        if (nul == nullptr) return false;
        size_t length = static_cast<const uint8_t*>(nul) - (data + pos);
        out.emplace_back(reinterpret_cast<const char*>(data + pos), length);
        pos += length + 1;
    }
    return true;
}

}  // namespace

bool readCompiledScriptHeader(const uint8_t* data, size_t size, CompiledScriptHeader& header) {
    if (data == nullptr || size < size_t(kHeaderSize)) return false;
    header.totalSize = readU32(data);
    header.codeLength = readU32(data + 4);
    header.textCount = readU16(data + 8);
    header.labelCount = readU16(data + 10);
    header.lineCount = readU16(data + 12);
    return true;
}

std::vector<uint8_t> writeCompiledScript(const CompiledScript& script) {
    // An offset and a name form one label, so entries without a partner are dropped.
    size_t labels = std::min(script.labelOffsets.size(), script.labelNames.size());
    size_t texts = std::min(script.texts.size(), size_t(kMaxTexts));
    // Counts what follows the header, not the header itself. Ten code bytes, one label "A" and one
    // text "HI" give 10 + 2 + 3 + 2 = 17.
    uint32_t total = uint32_t(script.code.size() + 2 * labels);
    for (size_t i = 0; i < texts; ++i) total += uint32_t(script.texts[i].size() + 1);
    for (size_t i = 0; i < labels; ++i) total += uint32_t(script.labelNames[i].size() + 1);

    std::vector<uint8_t> out;
    out.reserve(kHeaderSize + total);
    putU32(out, total);
    putU32(out, uint32_t(script.code.size()));
    putU16(out, uint16_t(texts));
    putU16(out, uint16_t(labels));
    putU16(out, script.lineCount);
    putU16(out, 0);
    out.insert(out.end(), script.code.begin(), script.code.end());
    for (size_t i = 0; i < labels; ++i) putU16(out, script.labelOffsets[i]);
    for (size_t i = 0; i < texts; ++i) {
        out.insert(out.end(), script.texts[i].begin(), script.texts[i].end());
        out.push_back(0);
    }
    for (size_t i = 0; i < labels; ++i) {
        out.insert(out.end(), script.labelNames[i].begin(), script.labelNames[i].end());
        out.push_back(0);
    }
    return out;
}

// Fills script section by section, so after false it may hold a mix of new and old contents and
// should be discarded.
bool readCompiledScript(const uint8_t* data, size_t size, CompiledScript& script) {
    CompiledScriptHeader header;
    if (!readCompiledScriptHeader(data, size, header)) return false;
    if (header.labelCount > kMaxLabels) return false;
    size_t end = size;
    size_t pos = kHeaderSize;
    // Compares with the bytes left instead of adding to pos, so a huge length cannot wrap around.
    // The header check has ensured that end is not below pos.
    if (header.codeLength > end - pos) return false;
    script.code.assign(data + pos, data + pos + header.codeLength);
    pos += header.codeLength;
    if (size_t(header.labelCount) * 2 > end - pos) return false;
    script.labelOffsets.resize(header.labelCount);
    for (int i = 0; i < header.labelCount; ++i, pos += 2) script.labelOffsets[i] = readU16(data + pos);
    if (!readStrings(data, end, pos, header.textCount, script.texts)) return false;
    if (!readStrings(data, end, pos, header.labelCount, script.labelNames)) return false;
    script.lineCount = header.lineCount;
    return true;
}

}  // namespace script
