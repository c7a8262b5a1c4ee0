// Writes the seed inputs of save_slot_fuzzer and system_data_fuzzer, made by
// the encoders, into corpus/save_slot and corpus/system_data under the folder
// given (the fuzzers' own input forms: a slot file's first bytes, trailing
// zeros cut; a mode byte, a position and the bytes to place there).
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/save_slot_file.h"
#include "data/system_data_file.h"
#include "kit/byte_order.h"
#include "kit/files.h"

namespace {

bool put(const std::string& path, std::vector<uint8_t> bytes) {
    while (!bytes.empty() && bytes.back() == 0) bytes.pop_back();
    return kit::writeWholeFile(path, bytes);
}

std::vector<uint8_t> slotStart(const data::SlotHeader& header) {
    auto block = std::make_unique<std::array<uint8_t, data::kSlotHeaderSize>>();
    data::encodeSlotHeader(header, *block);
    return std::vector<uint8_t>(block->begin(), block->end());
}

// Mode byte (bit 0: make the checksum right; bit 1: replace the flag area
// instead of ORing it; bit 2: the input itself is the old file), position / 2,
// then the bytes.
constexpr uint8_t kSealed = 1, kReplace = 2;
std::vector<uint8_t> systemSeed(uint8_t mode, data::SystemDataField field, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> seed = {mode, 0, 0};
    kit::writeU16(seed.data() + 1, uint16_t(data::systemDataField(field).offset / 2));
    seed.insert(seed.end(), bytes.begin(), bytes.end());
    return seed;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_seed_writer CORPUS_DIR\n");
        return 2;
    }
    std::string slots = std::string(argv[1]) + "/save_slot/";
    std::string system = std::string(argv[1]) + "/system_data/";
    std::filesystem::create_directories(slots);
    std::filesystem::create_directories(system);

    data::SlotHeader header;
    bool ok = put(slots + "empty", slotStart(header));
    header.caption = data::slotCaption({2024, 5, 1, 9, 5, 7}, "\x91\xE6\x88\xEA\x98\x62");
    header.script = "MAIN";
    header.callStackScripts[0] = "SUB";
    header.background = "BG01";
    header.sprites[0] = "CHR_A";
    header.pageText = "line one\nline two";
    header.objects[3] = "OBJ";
    header.mangaSymbols[1] = "MANPU";
    for (int i = 0; i < 3; ++i) header.backlog.push_back({"page " + std::to_string(i), "BG01", "A,,12", "who,V1"});
    ok = put(slots + "scene_with_backlog", slotStart(header)) && ok;
    // Past the header: a 4 x 4 thumbnail and the start of the V block.
    std::vector<uint8_t> whole = slotStart(header);
    whole.insert(whole.end(), 4 * 4 * 4, 0x40);
    whole.insert(whole.end(), 64, 0x01);
    ok = put(slots + "into_the_banks", whole) && ok;
    std::vector<uint8_t> bad = slotStart(header);
    bad[0] = 0xFF, bad[1] = 0x7F;   // more entries than the header holds
    ok = put(slots + "count_past_header", bad) && ok;
    // A backlog that fills the block to its last byte.
    header.backlog.assign(1, {std::string(32768 - 400, 'p'), "", "", ""});
    ok = put(slots + "full_block", slotStart(header)) && ok;

    using F = data::SystemDataField;
    ok = put(system + "marks", systemSeed(kSealed, F::ReadMarks, {0x81, 0, 0xFF})) && ok;
    ok = put(system + "settings", systemSeed(kSealed, F::E, std::vector<uint8_t>(125 + 400, 0x11))) && ok;
    ok = put(system + "shared_bytes", systemSeed(kSealed, F::SharedB, {1, 2, 3})) && ok;
    ok = put(system + "flag_area_replaced", systemSeed(kSealed | kReplace, F::ReservedFlags, {0xF0, 0x0F})) && ok;
    ok = put(system + "bad_checksum", systemSeed(0, F::G, {0, 0, 0, 0x80})) && ok;
    return ok ? 0 : 1;
}
