// The installation file _CONFIG.ORB: a fixed 4096-byte block. The field table
// here is the one description of its layout; the engine's reader, the text
// dump and the text build all walk it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace data {

constexpr size_t kConfigBlockSize = 4096;
using ConfigBlock = std::array<uint8_t, kConfigBlockSize>;

enum class FieldType { Text, Int16, Uint16, Uint8, Int8, Int32, Hex32, Bytes };

struct ConfigField {
    const char* name;
    uint16_t offset;
    FieldType type;
    uint16_t count;   // elements (for Text and Bytes: the width in bytes)
};

// Every named field, in offset order. Bytes not covered are reserved; they are
// kept by the text form as "reserved_<offset>" lines when they are not zero.
const std::vector<ConfigField>& configFields();
size_t fieldByteWidth(const ConfigField& field);

// Reads a block from file bytes: a shorter file leaves the rest zero, a longer one is cut.
ConfigBlock configBlockFromBytes(const std::vector<uint8_t>& bytes);

// Little-endian field access.
int16_t blockInt16(const ConfigBlock& block, size_t offset);
uint16_t blockUint16(const ConfigBlock& block, size_t offset);
int32_t blockInt32(const ConfigBlock& block, size_t offset);
uint8_t blockByte(const ConfigBlock& block, size_t offset);
// A NUL-padded text of at most width bytes, up to the first NUL.
std::string blockText(const ConfigBlock& block, size_t offset, size_t width);

// The readable text form: one "name = value" line per field.
std::string configBlockToText(const ConfigBlock& block);
// Builds a block from the text form; false with "line N: why" in error.
bool configBlockFromText(const std::string& text, ConfigBlock& block, std::string& error);

}  // namespace data
