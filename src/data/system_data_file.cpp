/*
 * Converts the system data between values in memory and a fixed-size image that ends its encoding
 * with a checksum, and reads and writes that image as a file. Saving starts from the old file's
 * bytes when their size is right, so the reserved word is carried over and the reserved flags can
 * be merged. Decoding fills the output before it compares checksums, so the caller decides what to
 * do with values that fail the test.
 */
#include "data/system_data_file.h"

#include <cstring>
#include <filesystem>

#include "data/definition_text.h"
#include "kit/byte_order.h"
#include "kit/files.h"

namespace data {

using kit::readI32;
using kit::readU32;
using kit::writeU32;

const char* systemDataReadText(SystemDataRead result) {
    switch (result) {
    case SystemDataRead::Read: return "read";
    case SystemDataRead::Missing: return "no such file";
    case SystemDataRead::WrongSize: return "the file has the wrong size";
    case SystemDataRead::BadChecksum: return "the checksum does not match";
    }
    return "?";
}

namespace {

// Neither overload checks bounds; the image must already have its full size.
uint8_t* at(std::vector<uint8_t>& image, SystemDataField field) { return image.data() + systemDataField(field).offset; }
const uint8_t* at(const uint8_t* image, SystemDataField field) { return image + systemDataField(field).offset; }

// count should be a multiple of 8, because only count / 8 whole bytes are cleared before bits are
// set. Flag 13 becomes bit 5 of byte 1.
void packBits(const uint8_t* flags, size_t count, uint8_t* out) {
    std::memset(out, 0, count / 8);
    for (size_t k = 0; k < count; ++k)
        if (flags[k]) out[k / 8] = uint8_t(out[k / 8] | (1u << (k % 8)));
}

// Uses the same lowest-bit-first order as packBits and gives exactly 0 or 1.
void unpackBits(const uint8_t* in, size_t count, uint8_t* flags) {
    for (size_t k = 0; k < count; ++k) flags[k] = uint8_t((in[k / 8] >> (k % 8)) & 1);
}

// Everything but the reserved word, the reserved flags and the checksum.
void putShared(std::vector<uint8_t>& image, const SystemData& d) {
    std::memcpy(at(image, SystemDataField::ReadMarks), d.readMarks.data(), kReadMarkBytes);
    std::memcpy(at(image, SystemDataField::SeenMarks), d.seenMarks.data(), kSeenMarkBytes);
    packBits(d.E.data(), kSavedECount, at(image, SystemDataField::E));
    uint8_t* g = at(image, SystemDataField::G);
    for (size_t i = 0; i < kSavedGCount; ++i) writeU32(g + 4 * i, uint32_t(d.G[i]));
    std::memcpy(at(image, SystemDataField::SharedB), d.sharedB.data(), kSharedBCount);
}

void sealChecksum(std::vector<uint8_t>& image) {
    // Must be the last step, as any later change to the checksummed bytes makes the stored value
    // stale.
    writeU32(at(image, SystemDataField::Checksum), systemDataChecksum(image.data()));
}

}  // namespace

// The checksum field has to lie outside the summed range, since its content differs between
// sealing and checking.
uint32_t systemDataChecksum(const uint8_t* image) { return crc32Update(image, kSystemDataChecksummedBytes, 0); }

uint32_t storedSystemDataChecksum(const uint8_t* image) { return readU32(at(image, SystemDataField::Checksum)); }

// Builds the image from d alone, reserved parts included, unlike systemDataImage, which starts
// from an old file.
std::vector<uint8_t> encodeSystemData(const SystemData& d) {
    std::vector<uint8_t> image(kSystemDataSize, 0);
    writeU32(at(image, SystemDataField::ReservedWord), d.reservedWord);
    std::memcpy(at(image, SystemDataField::ReservedFlags), d.reservedFlags.data(), kReservedFlagBytes);
    putShared(image, d);
    sealChecksum(image);
    return image;
}

// A wrong size leaves out untouched. After BadChecksum it is completely filled with the values as
// stored.
SystemDataRead decodeSystemData(const uint8_t* bytes, size_t size, SystemData& out) {
    if (size != kSystemDataSize) return SystemDataRead::WrongSize;
    out.reservedWord = readU32(at(bytes, SystemDataField::ReservedWord));
    std::memcpy(out.readMarks.data(), at(bytes, SystemDataField::ReadMarks), kReadMarkBytes);
    std::memcpy(out.seenMarks.data(), at(bytes, SystemDataField::SeenMarks), kSeenMarkBytes);
    std::memcpy(out.reservedFlags.data(), at(bytes, SystemDataField::ReservedFlags), kReservedFlagBytes);
    unpackBits(at(bytes, SystemDataField::E), kSavedECount, out.E.data());
    const uint8_t* g = at(bytes, SystemDataField::G);
    for (size_t i = 0; i < kSavedGCount; ++i) out.G[i] = readI32(g + 4 * i);
    std::memcpy(out.sharedB.data(), at(bytes, SystemDataField::SharedB), kSharedBCount);
    return storedSystemDataChecksum(bytes) == systemDataChecksum(bytes) ? SystemDataRead::Read
                                                                         : SystemDataRead::BadChecksum;
}

std::vector<uint8_t> systemDataImage(const std::vector<uint8_t>& oldFile, const SystemData& memory,
                                     ReservedFlagMerge merge) {
    // An old file of any other size counts as absent and gives way to zeros. Its checksum is not
    // tested here, and the reserved word comes from this image, not from memory.
    std::vector<uint8_t> image = oldFile.size() == kSystemDataSize ? oldFile : std::vector<uint8_t>(kSystemDataSize, 0);
    putShared(image, memory);
    uint8_t* flags = at(image, SystemDataField::ReservedFlags);
    // With Or, an old byte 1 and a memory byte 4 give 5; otherwise the memory byte replaces the
    // old one and gives 4.
    for (size_t i = 0; i < kReservedFlagBytes; ++i)
        flags[i] = merge == ReservedFlagMerge::Or ? uint8_t(flags[i] | memory.reservedFlags[i]) : memory.reservedFlags[i];
    sealChecksum(image);
    return image;
}

namespace {

// True when path is a regular file of exactly the system data's size.
bool hasSystemDataSize(const std::string& path) {
    // The error_code overloads report failures without throwing, and an error in either call makes
    // the result false.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == kSystemDataSize &&
           !ec;
}

}  // namespace

SystemDataRead readSystemDataFile(const std::string& path, SystemData& out) {
    std::error_code ec;
    // A path that exists but is not a regular file passes this test and is reported as WrongSize
    // below.
    if (!std::filesystem::exists(path, ec)) return SystemDataRead::Missing;
    // A file of the wrong size is never taken in, however large it is.
    if (!hasSystemDataSize(path)) return SystemDataRead::WrongSize;
    std::vector<uint8_t> bytes;
    // A failed read also gives WrongSize. The decoder checks the size again, which catches a file
    // that changed after the first look.
    if (!kit::readWholeFile(path, bytes)) return SystemDataRead::WrongSize;
    return decodeSystemData(bytes.data(), bytes.size(), out);
}

// Copies the bytes without testing the checksum, so the caller must have found the damage. The
// result is empty when the size is wrong or the read fails.
std::string keepDamagedSystemData(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!hasSystemDataSize(path) || !kit::readWholeFile(path, bytes)) return std::string();
    return kit::writeCopyUnderFreeName(path + kDamagedSystemDataSuffix, bytes);
}

bool writeSystemDataFile(const std::string& path, const SystemData& memory, ReservedFlagMerge merge) {
    std::vector<uint8_t> old;
    // The read result needs no branch: unless old ends up with exactly the right size,
    // systemDataImage starts from zeros.
    if (hasSystemDataSize(path)) kit::readWholeFile(path, old);
    return kit::writeFileAtomically(path, systemDataImage(old, memory, merge));
}

}  // namespace data
