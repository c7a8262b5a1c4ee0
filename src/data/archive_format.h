// Byte layout of the engine's own archive container, shared by the reader and
// by orbe-tool's writer. Little-endian throughout.
//
//   0  "OB"         magic
//   2  marker       "E" in script archives (masked scripts)
//   3  kind         '0' scripts, '1' pictures, '2' patch, '8' JPEG
//   4  uint16       record size R
//   6  uint16       record count N
//   8  8 bytes      unused
//  16  N x R bytes  records; entry data follows anywhere, at absolute offsets
//
// A record starts with the NUL-terminated entry name; its fixed fields are
// counted back from the record's end, so the name field is what is left.
#pragma once

#include <cstddef>
#include <cstdint>

namespace data {

constexpr size_t kArchiveHeaderSize = 16;
constexpr uint8_t kArchiveMagic0 = 'O';
constexpr uint8_t kArchiveMagic1 = 'B';
constexpr size_t kArchiveMarkerOffset = 2;
constexpr size_t kArchiveKindOffset = 3;
constexpr size_t kArchiveRecordSizeOffset = 4;
constexpr size_t kArchiveRecordCountOffset = 6;
constexpr uint8_t kMaskedMarker = 'E';

constexpr uint8_t kKindScripts = '0';
constexpr uint8_t kKindPictures = '1';
constexpr uint8_t kKindPatch = '2';
constexpr uint8_t kKindJpeg = '8';
constexpr uint8_t kKindUnchecked = 0;   // music and movie archives: magic and kind are not checked

// Record fields, as distances back from the end of the record.
constexpr size_t kRecordOffsetFromEnd = 4;         // int32 absolute file offset of the data
constexpr size_t kRecordSizeFromEnd = 8;           // int32 size of the data
constexpr size_t kRecordReadFlagBaseFromEnd = 12;  // int32 read-flag base (scripts, patch)
constexpr size_t kRecordEntryTypeFromEnd = 13;     // int8 entry type (patch)

// Which fixed fields a kind's records carry.
enum class RecordLayout { Plain, Script, Patch };

constexpr size_t recordFixedBytes(RecordLayout layout) {
    return layout == RecordLayout::Patch ? 13 : layout == RecordLayout::Script ? 12 : 8;
}

// Entry types of patch records.
constexpr int8_t kEntryScript = 0;
constexpr int8_t kEntryPicture = 1;   // compressed picture
constexpr int8_t kEntryMusic = 2;     // Ogg Vorbis
constexpr int8_t kEntryMovie = 7;     // MPEG

constexpr int kMaxArchiveRecords = 65535;   // the record count is 16 bits

}  // namespace data
