// Slot files and the system-data file: layouts checked at their offsets by
// this test's own reader, round trips, captions, and damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/save_slot_file.h"
#include "data/system_data_file.h"
#include "kit/files.h"
#include "test_support.h"

namespace {

// ---- the test's own reading of the bytes ----

int32_t le32(const std::vector<uint8_t>& b, size_t at) {
    // The bytes are joined as unsigned values, because shifting a high byte into the sign bit of
    // an int is best avoided; the last cast restores the sign, so FB FF FF FF reads as -5. The
    // at() calls throw if a file is shorter than expected instead of reading past it.
    return int32_t(uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 |
                   uint32_t(b.at(at + 3)) << 24);
}
// The two bytes first make an int from 0 to 65535, and the cast to 16 bits brings the sign back:
// FE FF is 0xFFFE, read as -2.
int16_t le16(const std::vector<uint8_t>& b, size_t at) { return int16_t(b.at(at) | b.at(at + 1) << 8); }
// Flags are packed lowest bit first, with k counted from the byte at the given offset: k = 9 is
// bit 1 of the second byte.
bool bit(const std::vector<uint8_t>& b, size_t at, size_t k) { return (b.at(at + k / 8) >> (k % 8)) & 1; }

// The NUL-ended texts from offset 2 on, as many as asked for.
std::vector<std::string> headerTexts(const std::vector<uint8_t>& b, size_t count) {
    std::vector<std::string> out;
    size_t at = 2;
    // Stops at the end of the header block even if fewer texts were found. The list then comes out
    // shorter, and the caller's comparison fails.
    while (out.size() < count && at < 32768) {
        size_t end = at;
        while (end < 32768 && b[end]) ++end;
        // An empty text is kept as an entry of its own, since two NULs in a row mean an unused
        // field and dropping it would shift the texts behind it.
        out.emplace_back(reinterpret_cast<const char*>(b.data() + at), end - at);
        at = end + 1;
    }
    return out;
}

// Bit by bit, no table: the reference for the engine's CRC variant.
uint32_t referenceCrc(const uint8_t* p, size_t n) {
    // The register starts at 0 and is returned without a final inversion. The common CRC-32 uses
    // the same polynomial but starts from all ones and inverts the result, so a library's crc32
    // would give other values.
    uint32_t r = 0;
    for (size_t i = 0; i < n; ++i) {
        r ^= p[i];
        // One step for each bit: the bit that falls out at the low end decides whether the
        // polynomial is mixed in.
        for (int k = 0; k < 8; ++k) r = (r >> 1) ^ ((r & 1) ? 0xEDB88320u : 0);
    }
    return r;
}

// Every text of items 1 to 23 distinct, named after its place.
std::unique_ptr<data::SlotFile> sampleSlot() {
    auto slot = std::make_unique<data::SlotFile>();
    data::SlotHeader& h = slot->header;
    h.caption = data::slotCaption({2024, 5, 1, 9, 5, 7}, "Chapter");
    h.script = "MAIN";
    for (int i = 0; i < 10; ++i) h.callStackScripts[i] = "call" + std::to_string(i);
    h.background = "BG01";
    h.overlay = "OVR1";
    h.maskFade = "MASK1";
    for (int i = 0; i < 40; ++i) h.sprites[i] = "spr" + std::to_string(i);
    h.nameBox = "namebox";
    h.lastVoice = "V001";
    h.thumbnailPicture = "THMB";
    h.pageText = "line one\nline two";
    for (int i = 0; i < 5; ++i) h.reservedTexts[i] = "res" + std::to_string(i);
    h.title = "Chapter";
    h.loopSound = "SE_RAIN";
    for (int i = 0; i < 32; ++i) h.objects[i] = "obj" + std::to_string(i);
    h.face = "FACE1";
    h.windowStyle = "TW2";
    h.speaker = "\x8E\x84";   // Shift-JIS 私
    h.voiceTags = "V001,V002";
    h.backgroundAnimation = "ANIM";
    h.currentVoice = "V002";
    for (int i = 0; i < 5; ++i) h.mangaSymbols[i] = "manpu" + std::to_string(i);
    for (int i = 0; i < 5; ++i) h.skippedTexts[i] = h.pageText;
    h.backlog = {{"newest page", "BG01", "A,B,12", "who,V1"}, {"older page", "BG00", "", "them,"}};
    slot->thumbnail.resize(3 * 2 * 4);
    // The bytes run from 1 to 24, so none is zero or 255. FilesOnDisk relies on this to see that
    // the thumbnail reader replaces the fourth byte of a pixel.
    for (size_t i = 0; i < slot->thumbnail.size(); ++i) slot->thumbnail[i] = uint8_t(i + 1);
    data::SlotBanks& b = slot->banks;
    // The banks get values in their first and last places, with some negative ones, so a shifted
    // block, a wrong element size or a lost sign shows up.
    b.V[0] = -2, b.V[9999] = 0x1234;
    b.B[0] = 1, b.B[19999] = 2, b.B[29999] = 0xFE;
    b.F[0] = 1, b.F[9] = 1, b.F[9999] = 1;
    b.D[0] = -5, b.D[999] = 0x7FFFFFFF;
    b.R[0] = 6, b.R[999] = -7;
    b.L[0] = -1, b.L[999] = 77;
    // S[499] and S[500] stand on either side of a border: the file holds S0 to S499 a second time
    // behind the L values, and S500 onward just once.
    b.S[0] = 0x01020304, b.S[499] = -9, b.S[500] = 11, b.S[999] = 12;
    return slot;
}

TEST(SlotFile, EveryBlockLiesAtItsOffset) {
    auto slot = sampleSlot();
    std::vector<uint8_t> file;
    int stored = -1;
    ASSERT_TRUE(data::encodeSlotFile(*slot, file, &stored));
    // 3 x 2 pixels at 4 bytes each are 24 bytes. The thumbnail lies between the header and the
    // banks, so the offset of each bank moves up by P, while the header offsets do not.
    const size_t P = 3 * 2 * 4;
    ASSERT_EQ(file.size(), P + 100018);
    // Both backlog entries fit, and the count handed back must equal the count word at the start
    // of the file.
    EXPECT_EQ(stored, 2);

    // Header: the count word, then every text in the file's order, then the backlog.
    EXPECT_EQ(le16(file, 0), 2);
    // The list is spelled out here rather than taken from the encoder, so two fields that swap
    // places in both encoder and decoder are still caught. A round trip alone would miss that.
    std::vector<std::string> expected = {slot->header.caption, "MAIN"};
    for (int i = 0; i < 10; ++i) expected.push_back("call" + std::to_string(i));
    for (const char* s : {"BG01", "OVR1", "MASK1"}) expected.push_back(s);
    for (int i = 0; i < 40; ++i) expected.push_back("spr" + std::to_string(i));
    for (const char* s : {"namebox", "V001", "THMB", "line one\nline two"}) expected.push_back(s);
    for (int i = 0; i < 5; ++i) expected.push_back("res" + std::to_string(i));
    for (const char* s : {"Chapter", "SE_RAIN"}) expected.push_back(s);
    for (int i = 0; i < 32; ++i) expected.push_back("obj" + std::to_string(i));
    for (const char* s : {"FACE1", "TW2", "\x8E\x84", "V001,V002", "ANIM", "V002"}) expected.push_back(s);
    for (int i = 0; i < 5; ++i) expected.push_back("manpu" + std::to_string(i));
    for (int i = 0; i < 5; ++i) expected.push_back("line one\nline two");
    // Backlog entries newest first, each as speakers, background, sprites, page text.
    for (const char* s : {"who,V1", "BG01", "A,B,12", "newest page", "them,", "BG00", "", "older page"})
        expected.push_back(s);
    // 114 texts are always present, empty or not, and each of the two backlog entries adds 4 more.
    ASSERT_EQ(expected.size(), 114u + 8u);
    // The texts have no fixed offsets of their own. One missing or extra NUL moves everything
    // after it, so the whole sequence is compared at once.
    EXPECT_EQ(headerTexts(file, expected.size()), expected);

    // Thumbnail at 32768 as given.
    EXPECT_TRUE(std::equal(slot->thumbnail.begin(), slot->thumbnail.end(), file.begin() + 32768));
    // Banks.
    EXPECT_EQ(le16(file, 32768 + P), -2);
    // V has 10000 values of 2 bytes, so the last one starts 19998 bytes into the block and B
    // follows at 52768 + P.
    EXPECT_EQ(le16(file, 32768 + P + 2 * 9999), 0x1234);
    EXPECT_EQ(file[52768 + P], 1);
    EXPECT_EQ(file[52768 + P + 19999], 2);
    EXPECT_EQ(file[52768 + P + 29999], 0xFE);
    // The 10000 flags take one bit each, 1250 bytes in all, which is why the next block starts at
    // 84018 + P.
    for (size_t k : {0, 9, 9999}) EXPECT_TRUE(bit(file, 82768 + P, k)) << "F" << k;
    EXPECT_FALSE(bit(file, 82768 + P, 8));
    EXPECT_EQ(file[82768 + P + 1], 0x02);   // F9 is bit 1 of byte 1
    EXPECT_EQ(le32(file, 84018 + P), -5);
    EXPECT_EQ(le32(file, 84018 + P + 4 * 999), 0x7FFFFFFF);
    EXPECT_EQ(le32(file, 88018 + P), 6);
    EXPECT_EQ(le32(file, 88018 + P + 4 * 999), -7);
    EXPECT_EQ(le16(file, 92018 + P), -1);
    EXPECT_EQ(le16(file, 92018 + P + 2 * 999), 77);
    // The 1000 L values take 2000 bytes, and the copy of S0 to S499 fills another 2000, up to the
    // full S block at 96018 + P.
    EXPECT_EQ(le32(file, 92018 + P + 2000), 0x01020304);   // S0 again behind the L values
    EXPECT_EQ(le32(file, 92018 + P + 2000 + 4 * 499), -9);
    EXPECT_EQ(le32(file, 96018 + P), 0x01020304);
    EXPECT_EQ(le32(file, 96018 + P + 4 * 500), 11);
    EXPECT_EQ(le32(file, 96018 + P + 4 * 999), 12);
}

TEST(SlotFile, RoundTripsAndTheSBlockWins) {
    auto slot = sampleSlot();
    // Names as long as a field can be, Shift-JIS bytes, separators and line breaks survive as bytes.
    slot->header.sprites[39] = std::string(255, '\x82');
    // A name that looks like a path is plain data to the slot format and must come back byte for
    // byte.
    slot->header.objects[0] = "..\\..\\evil/name";
    std::vector<uint8_t> file;
    ASSERT_TRUE(data::encodeSlotFile(*slot, file));
    auto back = std::make_unique<data::SlotFile>();
    // The thumbnail's byte count, 24 here, is not stored in the file. The caller has to supply it,
    // and the offsets of the banks depend on it.
    ASSERT_EQ(data::decodeSlotFile(file.data(), file.size(), 24, *back), data::SlotRead::Read);
    EXPECT_TRUE(*back == *slot);

    // A different copy of S0..S499 behind the L values loses to the S block.
    const size_t lBlockSCopy = 92018 + 24 + 2000;
    // Changes the lowest byte of S0 in the copy from 0x04 to 0x55. A decoder that took the copy
    // would return 0x01020355.
    file[lBlockSCopy] = 0x55;
    ASSERT_EQ(data::decodeSlotFile(file.data(), file.size(), 24, *back), data::SlotRead::Read);
    EXPECT_EQ(back->banks.S[0], 0x01020304);

    // A flag stored as any non-zero value comes back as 1.
    slot->banks.F[5] = 7;
    // A flag has a single bit in the file, so the 7 in memory cannot survive. Code that compares a
    // slot before and after saving must expect 1 here.
    ASSERT_TRUE(data::encodeSlotFile(*slot, file));
    ASSERT_EQ(data::decodeSlotFile(file.data(), file.size(), 24, *back), data::SlotRead::Read);
    EXPECT_EQ(back->banks.F[5], 1);
}

TEST(SlotFile, CaptionsAndFileNames) {
    struct Case {
        data::SaveTime time;
        const char* title;
        const char* caption;
    } cases[] = {
        {{2024, 5, 1, 9, 5, 7}, "", "2024/05/01 09:05:07\n"},
        {{2024, 5, 1, 9, 5, 7}, "0", "2024/05/01 09:05:07\n"},
        {{1999, 12, 31, 23, 59, 0}, "\x91\xE6\x88\xEA\x98\x62", "1999/12/31 23:59:00\n\x91\xE6\x88\xEA\x98\x62"},
        {{2025, 1, 2, 3, 4, 5}, "00", "2025/01/02 03:04:05\n00"},
    };
    // A title of exactly "0" counts as no title, while "00" is kept as it is. The line break after
    // the time is written in both cases.
    for (const Case& c : cases) {
        std::string caption = data::slotCaption(c.time, c.title);
        EXPECT_EQ(caption, c.caption);
        // The screens cut the caption at fixed places: date, time, then the comment.
        EXPECT_EQ(caption[10], ' ');
        // The date takes 10 characters, the space 1, the time 8 and the line break 1, so the title
        // starts at 20. Without a title the caption is exactly 20 long, and substr(20) is still
        // valid and gives an empty text.
        EXPECT_EQ(caption.substr(20), std::string(c.title) == "0" ? "" : c.title);
    }
    struct Name {
        int slot;
        const char* name;
    } names[] = {{1, "save01.sav"}, {7, "save07.sav"}, {99, "save99.sav"}, {123, "save123.sav"},
                 {200, "save200.sav"}, {0, ""}, {201, ""}, {-3, ""}};
    // Slots 1 to 200 have names, padded to at least two digits. Numbers outside that range give an
    // empty name, which a caller must not join to a folder and open.
    for (const Name& n : names) EXPECT_EQ(data::slotFileName(n.slot), n.name) << n.slot;

    // Read slot caption: the text at offset 2, cut at 254 bytes without a NUL.
    std::vector<uint8_t> start(256, 'x');
    // With no NUL in 256 bytes the caption ends with the buffer: 256 less the 2 bytes of the count
    // word leaves 254.
    EXPECT_EQ(data::captionFromSlotStart(start.data(), start.size()), std::string(254, 'x'));
    start[2 + 5] = 0;
    EXPECT_EQ(data::captionFromSlotStart(start.data(), start.size()), "xxxxx");
    // One byte does not even hold the count word, so the result is empty; 5 bytes leave 3 for the
    // text.
    EXPECT_EQ(data::captionFromSlotStart(start.data(), 1), "");
    EXPECT_EQ(data::captionFromSlotStart(start.data(), 5), "xxx");
}

// Items 1 to 23 all empty take 2 + 114 bytes; a backlog page of one text of n bytes takes n + 4.
TEST(SlotFile, BacklogKeepsTheNewestEntriesThatFit) {
    struct Case {
        size_t firstPageBytes;
        int stored;
    } cases[] = {
        {32768 - 116 - 4 - 1, 1},   // ends one byte before the end: counted
        {32768 - 116 - 4, 0},       // reaches the end: not counted, and nothing after it
    };
    for (const Case& c : cases) {
        data::SlotHeader header;
        // With 32647 bytes the first page ends at 116 + 32647 + 4 = 32767, one short of the block,
        // and counts. With 32648 it reaches 32768 and does not. The empty second entry needs just
        // 4 bytes and would fit in its place, but it must not be stored: the backlog stops at the
        // first entry that fails, so no gap appears in the history.
        header.backlog = {{std::string(c.firstPageBytes, 'p'), "", "", ""}, {"", "", "", ""}};
        auto block = std::make_unique<std::array<uint8_t, 32768>>();
        int stored = -1;
        ASSERT_TRUE(data::encodeSlotHeader(header, *block, &stored));
        EXPECT_EQ(stored, c.stored) << c.firstPageBytes;
        // The count word in the block must match the number reported to the caller, or a reader
        // would look for entries that are not there.
        EXPECT_EQ(le16(std::vector<uint8_t>(block->begin(), block->begin() + 2), 0), c.stored);
    }

    // A long backlog: only a prefix of the newest pages survives, in order.
    data::SlotHeader header;
    for (int i = 0; i < 3000; ++i) header.backlog.push_back({"page " + std::to_string(i), "BG", "", "who,"});
    auto block = std::make_unique<std::array<uint8_t, 32768>>();
    int stored = 0;
    ASSERT_TRUE(data::encodeSlotHeader(header, *block, &stored));
    // An entry here takes 16 to 19 bytes, growing with the digits of its page number, and 32768 -
    // 116 bytes are free. That makes room for somewhat under 1800 pages, so the list is surely cut
    // but not near either bound.
    EXPECT_GT(stored, 1000);
    EXPECT_LT(stored, 3000);
    data::SlotHeader back;
    ASSERT_EQ(data::decodeSlotHeader(block->data(), back), data::SlotRead::Read);
    ASSERT_EQ(back.backlog.size(), size_t(stored));
    EXPECT_EQ(back.backlog.front().pageText, "page 0");
    // Page numbers run from 0 without gaps, so the last page kept is the count less one.
    EXPECT_EQ(back.backlog.back().pageText, "page " + std::to_string(stored - 1));

    // The scene's own texts must fit whole: a save refuses rather than cut them.
    data::SlotHeader tooBig;
    // 40000 bytes cannot fit in the 32768-byte header. Backlog entries may be dropped for lack of
    // room, but this text belongs to the scene, so encoding fails and gives a reason.
    tooBig.pageText = std::string(40000, 'a');
    std::string why;
    EXPECT_FALSE(data::encodeSlotHeader(tooBig, *block, nullptr, &why));
    EXPECT_NE(why.find("40"), std::string::npos) << why;
}

TEST(SlotFile, DamagedFilesAreRefusedWithoutReadingPastThem) {
    std::vector<uint8_t> good;
    // The sample has a 24-byte thumbnail, so the undamaged file is 100042 bytes long. The decoder
    // is given the same 24 below, which leaves the damage as the sole cause of a refusal.
    ASSERT_TRUE(data::encodeSlotFile(*sampleSlot(), good));
    struct Case {
        const char* what;
        void (*damage)(std::vector<uint8_t>&);
        data::SlotRead result;
    } cases[] = {
        {"cut short", [](std::vector<uint8_t>& f) { f.pop_back(); }, data::SlotRead::WrongSize},
        {"one byte too long", [](std::vector<uint8_t>& f) { f.push_back(0); }, data::SlotRead::WrongSize},
        {"empty", [](std::vector<uint8_t>& f) { f.clear(); }, data::SlotRead::WrongSize},
        {"no NUL anywhere", [](std::vector<uint8_t>& f) { std::fill(f.begin() + 2, f.begin() + 32768, 'A'); },
         data::SlotRead::BadHeader},
        {"last text runs to the end",
         [](std::vector<uint8_t>& f) {
             // A count of zero keeps the backlog out of this case. The 113 empty texts take
             // offsets 2 to 114, and the last of the 114 starts at 115 and finds no NUL before the
             // header ends.
             f[0] = f[1] = 0;
             std::fill(f.begin() + 2, f.begin() + 32768, 0);
             std::fill(f.begin() + 2 + 113, f.begin() + 32768, 'A');   // 113 empty texts, then no end
         },
         data::SlotRead::BadHeader},
        {"negative backlog count", [](std::vector<uint8_t>& f) { f[0] = 0xFF, f[1] = 0xFF; },
         data::SlotRead::BadHeader},
        {"count past the header", [](std::vector<uint8_t>& f) { f[0] = 0x10, f[1] = 0x27; },   // 10000 entries
         data::SlotRead::BadHeader},
        {"count of empty entries that fit",
         [](std::vector<uint8_t>& f) {
             // Zeros read as empty texts: 2 + 114 bytes for the scene and 100 * 4 for the backlog
             // end at 516, far inside the header. A file full of empty entries is therefore valid.
             std::fill(f.begin(), f.begin() + 32768, 0);
             f[0] = 100;
         },
         data::SlotRead::Read},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one kind of damage does not carry over into the
        // next.
        std::vector<uint8_t> file = good;
        c.damage(file);
        auto slot = std::make_unique<data::SlotFile>();
        std::string why;
        EXPECT_EQ(data::decodeSlotFile(file.data(), file.size(), 24, *slot, &why), c.result) << c.what;
        // A refusal must also give its reason in words.
        if (c.result != data::SlotRead::Read) {
            EXPECT_FALSE(why.empty()) << c.what;
        }
    }
    // The size that the game's thumbnail gives decides, not the file.
    auto slot = std::make_unique<data::SlotFile>();
    // A 4 x 4 picture needs 64 bytes, so a file of 100082 is expected and this one, at 100042, is
    // refused.
    EXPECT_EQ(data::decodeSlotFile(good.data(), good.size(), 4 * 4 * 4, *slot), data::SlotRead::WrongSize);
    // Adding 100018 to this size would wrap round to 100012. The huge size must be refused before
    // it is used as an offset.
    EXPECT_EQ(data::decodeSlotFile(good.data(), good.size(), SIZE_MAX - 5, *slot), data::SlotRead::WrongSize);
}

TEST(SlotFile, FilesOnDisk) {
    testing_support::TempDir dir;
    std::string path = dir / data::slotFileName(3);
    auto slot = sampleSlot();
    ASSERT_TRUE(data::writeSlotFile(path, *slot));
    auto back = std::make_unique<data::SlotFile>();
    EXPECT_EQ(data::readSlotFile(path, 24, *back), data::SlotRead::Read);
    EXPECT_TRUE(*back == *slot);
    // The slot holds whatever the previous read left in it, so the result must be checked before
    // the contents are used.
    EXPECT_EQ(data::readSlotFile(path, 32, *back), data::SlotRead::WrongSize);
    EXPECT_EQ(data::readSlotFile(dir / "save04.sav", 24, *back), data::SlotRead::Missing);

    std::string caption;
    // The caption comes before the thumbnail in the file, so it can be read without knowing the
    // picture's size.
    ASSERT_TRUE(data::readSlotCaption(path, caption));
    EXPECT_EQ(caption, "2024/05/01 09:05:07\nChapter");
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(data::readSlotThumbnail(path, 24, pixels));
    // The fourth byte of a pixel comes back as 255, whatever the file holds: the first pixel is
    // stored as 1, 2, 3, 4 and returned as 1, 2, 3, 255.
    for (size_t i = 0; i < pixels.size(); ++i) EXPECT_EQ(pixels[i], i % 4 == 3 ? 255 : i + 1) << i;
    EXPECT_FALSE(data::readSlotThumbnail(dir / "save04.sav", 24, pixels));

    // A save whose rename cannot happen (the name is taken by a folder) reports
    // failure and leaves nothing behind.
    std::filesystem::create_directory(dir / "save05.sav");
    std::string why;
    EXPECT_FALSE(data::writeSlotFile(dir / "save05.sav", *slot, nullptr, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "save05.sav"));
    // A temporary file left over from the failed save would make this 3.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 2);   // save03.sav and the folder
}

std::unique_ptr<data::SystemData> sampleSystemData() {
    auto d = std::make_unique<data::SystemData>();
    d->reservedWord = 0;
    // The first and last bytes of an area are set, with 0x81 marking both the lowest and the
    // highest bit, so reversed bits or a shifted area are noticed in the layout test.
    d->readMarks[0] = 0x81, d->readMarks[65535] = 0x40;
    d->seenMarks[2047] = 0x01;
    d->reservedFlags[3] = 0x10;
    d->E[0] = 1, d->E[999] = 1;
    // The top and bottom bytes of 0x7F000001 differ, so a value written in the wrong byte order
    // cannot pass.
    d->G[0] = -1, d->G[46] = 3, d->G[99] = 0x7F000001;
    d->sharedB[0] = 9, d->sharedB[9999] = 250;
    return d;
}

TEST(SystemDataFile, FieldsLieAtTheirOffsetsUnderTheChecksum) {
    const uint8_t abc[] = {'a', 'b', 'c'};
    // The reference is pinned to a known value first; otherwise an error in it would look like an
    // error in the encoder.
    ASSERT_EQ(referenceCrc(abc, 3), 0xCA6598D0u);   // the reference itself is the engine's variant
    auto d = sampleSystemData();
    std::vector<uint8_t> image = data::encodeSystemData(*d);
    // The parts add up as 4 for the reserved word, 65536 read marks, 2048 seen marks, 512 reserved
    // flags, 125 for E, 400 for G, 4 for the checksum and 10000 shared bytes, 78629 in all.
    ASSERT_EQ(image.size(), 78629u);
    EXPECT_EQ(image[4], 0x81);
    EXPECT_EQ(image[4 + 65535], 0x40);
    EXPECT_EQ(image[65540 + 2047], 0x01);
    EXPECT_EQ(image[67588 + 3], 0x10);
    EXPECT_TRUE(bit(image, 68100, 0));
    EXPECT_TRUE(bit(image, 68100, 999));
    // E999 is bit 7 of byte 124, since 999 = 124 * 8 + 7, and the 1000 flags fill exactly 125
    // bytes.
    EXPECT_EQ(image[68100 + 124], 0x80);
    EXPECT_EQ(le32(image, 68225), -1);
    EXPECT_EQ(le32(image, 68225 + 4 * 46), 3);
    EXPECT_EQ(le32(image, 68225 + 4 * 99), 0x7F000001);
    // The checksum covers the bytes in front of it, including the reserved word, so changing that
    // word means computing it again. The shared bytes behind it are left out.
    EXPECT_EQ(uint32_t(le32(image, 68625)), referenceCrc(image.data(), 68625));
    EXPECT_EQ(image[68629], 9);
    EXPECT_EQ(image[68629 + 9999], 250);

    auto back = std::make_unique<data::SystemData>();
    EXPECT_EQ(data::decodeSystemData(image.data(), image.size(), *back), data::SystemDataRead::Read);
    EXPECT_TRUE(*back == *d);
}

TEST(SystemDataFile, DamageIsToldApartFromAbsence) {
    std::vector<uint8_t> good = data::encodeSystemData(*sampleSystemData());
    struct Case {
        const char* what;
        void (*damage)(std::vector<uint8_t>&);
        data::SystemDataRead result;
    } cases[] = {
        {"a setting changed", [](std::vector<uint8_t>& f) { f[68225 + 4 * 46] ^= 1; }, data::SystemDataRead::BadChecksum},
        {"a read mark changed", [](std::vector<uint8_t>& f) { f[4] ^= 2; }, data::SystemDataRead::BadChecksum},
        {"the checksum changed", [](std::vector<uint8_t>& f) { f[68625] ^= 1; }, data::SystemDataRead::BadChecksum},
        {"a shared byte changed (not covered)", [](std::vector<uint8_t>& f) { f[68629] ^= 1; },
         data::SystemDataRead::Read},
        {"cut short", [](std::vector<uint8_t>& f) { f.resize(68629); }, data::SystemDataRead::WrongSize},
        {"too long", [](std::vector<uint8_t>& f) { f.push_back(0); }, data::SystemDataRead::WrongSize},
        {"empty", [](std::vector<uint8_t>& f) { f.clear(); }, data::SystemDataRead::WrongSize},
    };
    // The file cut to 68629 bytes still has its checksum and everything that it covers, and lacks
    // just the shared bytes. It must count as the wrong size all the same, not as a readable file.
    for (const Case& c : cases) {
        std::vector<uint8_t> file = good;
        c.damage(file);
        auto d = std::make_unique<data::SystemData>();
        EXPECT_EQ(data::decodeSystemData(file.data(), file.size(), *d), c.result) << c.what;
    }

    testing_support::TempDir dir;
    auto d = std::make_unique<data::SystemData>();
    // A missing file has its own result, so a caller can tell a first start from damage.
    EXPECT_EQ(data::readSystemDataFile(dir / "save00.sav", *d), data::SystemDataRead::Missing);
    std::vector<uint8_t> bad = good;
    bad[68225] ^= 0x80;
    ASSERT_TRUE(kit::writeWholeFile(dir / "save00.sav", bad));
    EXPECT_EQ(data::readSystemDataFile(dir / "save00.sav", *d), data::SystemDataRead::BadChecksum);
    // The first 100 bytes of a good file are no use on their own, and the reader reports the size,
    // not the checksum.
    ASSERT_TRUE(kit::writeWholeFile(dir / "save00.sav", std::vector<uint8_t>(good.begin(), good.begin() + 100)));
    EXPECT_EQ(data::readSystemDataFile(dir / "save00.sav", *d), data::SystemDataRead::WrongSize);
}

TEST(SystemDataFile, RewriteKeepsTheReservedWordAndMergesTheFlagArea) {
    testing_support::TempDir dir;
    std::string path = dir / "save00.sav";
    auto old = sampleSystemData();
    // The old file and the memory copy differ in the reserved word, one flag byte and G[46], so
    // the result shows which side each value came from.
    old->reservedWord = 0xDEADBEEF;
    old->reservedFlags[0] = 0x0F;
    std::vector<uint8_t> oldImage = data::encodeSystemData(*old);

    auto memory = sampleSystemData();
    memory->reservedWord = 7;   // memory's word never reaches the file
    memory->reservedFlags[0] = 0xF0;
    memory->G[46] = 5;
    struct Case {
        data::ReservedFlagMerge merge;
        uint8_t flags;
    } cases[] = {{data::ReservedFlagMerge::Or, 0xFF}, {data::ReservedFlagMerge::Replace, 0xF0}};
    // The old file is written again for each mode, so both start from 0x0F in the file and 0xF0 in
    // memory: Or gives 0xFF and Replace gives 0xF0.
    for (const Case& c : cases) {
        ASSERT_TRUE(kit::writeWholeFile(path, oldImage));
        ASSERT_TRUE(data::writeSystemDataFile(path, *memory, c.merge));
        auto back = std::make_unique<data::SystemData>();
        // A result of Read also shows that the checksum was computed after the old word and the
        // merged flags were put in place; a checksum taken earlier would not match.
        ASSERT_EQ(data::readSystemDataFile(path, *back), data::SystemDataRead::Read);
        EXPECT_EQ(back->reservedWord, 0xDEADBEEFu);
        EXPECT_EQ(back->reservedFlags[0], c.flags);
        EXPECT_EQ(back->reservedFlags[3], 0x10);
        EXPECT_EQ(back->G[46], 5);
    }
    // With no old file, or one of the wrong size, the image starts from zeros.
    for (bool damagedOld : {false, true}) {
        std::filesystem::remove(path);
        if (damagedOld) {
            // 500 bytes of 0xFF would leave clear traces, a word of 0xFFFFFFFF and full flags, if
            // any of the wrong-sized file were used.
            ASSERT_TRUE(kit::writeWholeFile(path, std::vector<uint8_t>(500, 0xFF)));
        }
        ASSERT_TRUE(data::writeSystemDataFile(path, *memory, data::ReservedFlagMerge::Or));
        auto back = std::make_unique<data::SystemData>();
        ASSERT_EQ(data::readSystemDataFile(path, *back), data::SystemDataRead::Read);
        // Memory holds 7 here, but the word is still written as 0, because it can only come from a
        // usable old file.
        EXPECT_EQ(back->reservedWord, 0u);
        // Or with a flag area of zeros leaves memory's 0xF0 unchanged.
        EXPECT_EQ(back->reservedFlags[0], 0xF0);
    }
}

}  // namespace
