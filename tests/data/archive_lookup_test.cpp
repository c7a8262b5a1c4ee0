#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "data/archive_set.h"
#include "data/definition_text.h"
#include "data/picture_loader.h"
#include "game_folder.h"
#include "kit/jpeg_io.h"
#include "kit/zip_archive.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kYellow = 0xFFFFFF00,
                   kMagenta = 0xFFFF00FF;

std::vector<uint8_t> bodyOf(int length, uint8_t seed) {
    std::vector<uint8_t> body;
    for (int i = 0; i < length; ++i) body.push_back(uint8_t(seed + i * 7));
    return body;
}

// Every archive kind at once, so that each name shows one level of the precedence.
struct PrecedenceGame : ::testing::Test {
    GameFolder game;
    data::ArchiveSet set;
    kit::ImageTable images;

    void SetUp() override {
        auto g = [&](const char* colour, const char* name, uint32_t c) { return game.png(std::string(colour) + "/" + name + ".png", c); };
        std::string script = game.write("src/_start.bin", GameFolder::compiledScript(3, bodyOf(20, 1)));
        ASSERT_EQ(game.tool("pack scripts " + game.path("ob_scr.orb") + " " + script), 0);
        // ob_gra.orb: BG01..BG07 red, then a second BG07 in green that is never found
        std::string gra;
        for (const char* n : {"BG01", "BG02", "BG03", "BG04", "BG05", "BG06", "BG07"}) gra += " " + g("red", n, kRed);
        gra += " " + g("green7", "bg07", kGreen);
        gra += " " + g("red", "\xEF\xBC\x9F\xE9\xA1\x94", kRed);   // "？顔.png": a UTF-8 file name
        ASSERT_EQ(game.tool("pack pictures " + game.path("ob_gra.orb") + gra), 0);
        std::string gra2;
        for (const char* n : {"BG01", "BG02", "BG03", "BG04"}) gra2 += " " + g("green", n, kGreen);
        ASSERT_EQ(game.tool("pack pictures " + game.path("ob_gra2.orb") + gra2), 0);
        // PNG archives: ob_pg.orb yellow, ob_pg2.orb magenta
        std::string pg;
        for (const char* n : {"BG01", "BG02", "BG03", "BG08"}) pg += " " + g("yellow", n, kYellow);
        ASSERT_EQ(game.tool("pack kit " + game.path("ob_pg.orb") + pg), 0);
        ASSERT_EQ(game.tool("pack kit " + game.path("ob_pg2.orb") + " " + g("magenta", "bg08", kMagenta)), 0);
        // the patch: BG01 and BG02 blue, and a compiled script named BG06
        std::string patchScript = game.write("patch/BG06.bin", GameFolder::compiledScript(1, bodyOf(4, 9)));
        ASSERT_EQ(game.tool("pack patch " + game.path("ob_apnd1.orb") + " " + g("blue", "BG01", kBlue) + " " +
                            g("blue", "BG02", kBlue) + " " + patchScript),
                  0);
        // the JPEG archive: BG01 in grey
        kit::Image grey = kit::makeImage(16, 16);
        for (uint32_t& p : grey.pixels) p = 0x00808080;   // no alpha in the source
        std::vector<uint8_t> jpeg;
        ASSERT_TRUE(kit::encodeJpeg(grey, 90, jpeg));
        ASSERT_EQ(game.tool("pack jpeg " + game.path("ob_jpg.orb") + " " + game.write("jpeg/BG01.jpg", jpeg)), 0);
        ASSERT_EQ(data::openAllArchives(set, game.dir, ""), 0);
    }

    uint32_t colourOf(const char* name) {
        int32_t handle = data::loadPicture(set, images, name);
        const kit::Image* image = kit::imageAt(images, handle);
        if (!image || image->pixels.empty()) return 0;
        uint32_t colour = image->pixels[0];
        kit::deleteImage(images, handle);
        return colour;
    }
};

TEST_F(PrecedenceGame, EachLevelOverridesTheOnesBelow) {
    const std::pair<const char*, uint32_t> cases[] = {
        {"bg02", kBlue},      // a patch beats PNG archives and picture archives
        {"BG03", kYellow},    // a PNG archive beats picture archives
        {"BG04", kGreen},     // ob_gra2.orb beats ob_gra.orb
        {"BG05", kRed},
        {"BG06", kRed},       // a script entry in a patch is not a picture
        {"BG07", kRed},       // of two records with one name, the first is found
        {"BG08", kMagenta},   // ob_pg2.orb beats ob_pg.orb
        {"\x81\x48\x8A\xE7", kRed},   // a UTF-8 file name is packed as its Shift-JIS name
    };
    for (const auto& [name, colour] : cases) EXPECT_EQ(colourOf(name), colour) << name;
    // The JPEG archive beats everything, and its pictures are fully opaque.
    uint32_t jpeg = colourOf("Bg01");
    EXPECT_EQ(kit::pixelAlpha(jpeg), 255);
    EXPECT_NEAR(kit::pixelRed(jpeg), 0x80, 3);
    EXPECT_NEAR(kit::pixelGreen(jpeg), 0x80, 3);
    EXPECT_EQ(data::loadPicture(set, images, "BG99"), kit::kNoHandle);
    EXPECT_EQ(kit::liveImageCount(images), 0);
}

TEST_F(PrecedenceGame, PictureExists) {
    std::vector<std::string> composites = {"#CHR_A"};
    const std::pair<const char*, int> cases[] = {
        {"bg01", 1}, {"BG03", 1}, {"BG05", 1}, {"BG08", 1}, {"BG99", 0}, {"", 0},
        {"S001", 1},   // the reserved picture slots exist without any archive
        {"SFFF", 1}, {"S0001", 0}, {"#chr_a", 1}, {"#CHR_B", 0},
    };
    for (const auto& [name, exists] : cases) EXPECT_EQ(data::pictureExists(set, name, composites), exists) << name;
}

TEST_F(PrecedenceGame, ToolFindsPicturesTheSameWay) {
    std::string out = game.path("out.png");
    ASSERT_EQ(game.tool("picture " + game.dir + " bg02 -o " + out), 0);
    kit::Image image;
    ASSERT_TRUE(kit::readPngFile(out, image));
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.pixels[0], kBlue);
    EXPECT_NE(game.tool("picture " + game.dir + " NOSUCH -o " + out + " 2>/dev/null"), 0);
}

TEST_F(PrecedenceGame, ListShowsOffsetsSizesBasesAndTypes) {
    std::string listing = game.path("list.txt");
    ASSERT_EQ(game.tool("list " + game.path("ob_apnd1.orb") + " > " + listing), 0);
    std::string text;
    ASSERT_TRUE(kit::readWholeFile(listing, text));
    data::ArchiveIndex index;
    ASSERT_EQ(data::readArchiveIndexFile(game.path("ob_apnd1.orb"), data::kKindPatch, data::RecordLayout::Patch, index),
              data::IndexRead::Read);
    std::string expected = "NAME OFFSET SIZE READ_FLAG_BASE TYPE\n";
    for (const data::ArchiveEntry& e : index.entries)
        expected += e.name + " " + std::to_string(e.offset) + " " + std::to_string(e.size) + " " +
                    std::to_string(e.readFlagBase) + " " + std::to_string(e.entryType) + "\n";
    EXPECT_EQ(text, expected);
    EXPECT_NE(text.find("BG06 "), std::string::npos);
    EXPECT_NE(text.find(" -1 0\n"), std::string::npos);   // the script, its lines untracked, type 0
    EXPECT_NE(text.find(" -1 1\n"), std::string::npos);   // the pictures, type 1
}

struct ScriptGame : ::testing::Test {
    GameFolder game;
    std::vector<uint8_t> a = GameFolder::compiledScript(5, bodyOf(40, 3));
    std::vector<uint8_t> b = GameFolder::compiledScript(7, bodyOf(30, 5));
    std::vector<uint8_t> headerOnly = GameFolder::compiledScript(2, {});

    void packBase() {
        std::string files = " " + game.write("s/a.bin", a) + " " + game.write("s/b.bin", b) + " " +
                            game.write("s/short.bin", headerOnly);
        ASSERT_EQ(game.tool("pack scripts " + game.path("ob_scr.orb") + files), 0);
        ASSERT_EQ(game.tool("pack pictures " + game.path("ob_gra.orb") + " " + game.png("p/X.png", kRed)), 0);
    }

    std::vector<uint8_t> read(data::ArchiveSet& set, const char* name, int32_t& base) {
        std::vector<uint8_t> bytes;
        base = -99;
        if (!data::readScriptEntry(set, name, bytes, base)) bytes.clear();
        return bytes;
    }
};

TEST_F(ScriptGame, ScriptsAreMaskedOnDiskAndComeBackAsCompiled) {
    packBase();
    data::ArchiveSet set;
    ASSERT_EQ(data::openAllArchives(set, game.dir, ""), 0);
    int32_t base = 0;
    EXPECT_EQ(read(set, "a", base), a);
    EXPECT_EQ(base, 0);
    EXPECT_EQ(read(set, "B", base), b);
    EXPECT_EQ(base, 5);   // the lines of the scripts packed before it
    EXPECT_EQ(read(set, "SHORT", base), headerOnly);   // 16 bytes: nothing to unmask
    EXPECT_EQ(base, 12);
    // On disk the header is plain and everything after it is masked.
    std::vector<uint8_t> stored;
    const data::ArchiveEntry* entry = data::findEntry(set.scripts[0], "A");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(data::readEntryBytes(set.scripts[0].fileName, *entry, stored));
    EXPECT_TRUE(std::equal(stored.begin(), stored.begin() + 16, a.begin()));
    EXPECT_FALSE(std::equal(stored.begin() + 16, stored.end(), a.begin() + 16));
    // extract gives the unmasked script
    ASSERT_EQ(game.tool("extract " + game.path("ob_scr.orb") + " a -o " + game.path("a.out")), 0);
    std::vector<uint8_t> extracted;
    ASSERT_TRUE(kit::readWholeFile(game.path("a.out"), extracted));
    EXPECT_EQ(extracted, a);
    EXPECT_EQ(read(set, "NOSUCH", base), std::vector<uint8_t>());
}

TEST_F(ScriptGame, LaterArchivesAndPatchesOverrideAndUnmarkedArchivesAreIgnored) {
    packBase();
    std::vector<uint8_t> a2 = GameFolder::compiledScript(5, bodyOf(40, 100));
    std::vector<uint8_t> b3 = GameFolder::compiledScript(7, bodyOf(12, 50));
    std::vector<uint8_t> aPatch = GameFolder::compiledScript(5, bodyOf(8, 200));
    ASSERT_EQ(game.tool("pack scripts " + game.path("ob_scr2.orb") + " " + game.write("s2/a.bin", a2)), 0);
    ASSERT_EQ(game.tool("pack scripts " + game.path("ob_scr3.orb") + " " + game.write("s3/b.bin", b3)), 0);
    // ob_scr2.orb loses its "E" marker: the whole archive is ignored.
    std::vector<uint8_t> scr2;
    ASSERT_TRUE(kit::readWholeFile(game.path("ob_scr2.orb"), scr2));
    scr2[2] = 'N';
    ASSERT_TRUE(kit::writeWholeFile(game.path("ob_scr2.orb"), scr2));
    data::ArchiveSet set;
    ASSERT_EQ(data::openAllArchives(set, game.dir, ""), 0);
    int32_t base = 0;
    EXPECT_EQ(read(set, "A", base), a);
    EXPECT_EQ(read(set, "B", base), b3);
    EXPECT_TRUE(set.scripts[1].present);
    EXPECT_TRUE(set.scripts[1].entries.empty());
    // A patch beats every script archive; its scripts are stored plain.
    ASSERT_EQ(game.tool("pack patch " + game.path("ob_apnd3.orb") + " " + game.write("p/a.bin", aPatch)), 0);
    ASSERT_EQ(data::openAllArchives(set, game.dir, ""), 0);
    EXPECT_EQ(read(set, "a", base), aPatch);
    EXPECT_EQ(base, -1);
}

TEST_F(ScriptGame, AnotherKeyIsUsedWhenGiven) {
    const char* otherKey = "00112233445566778899AABBCCDD";
    std::string files = " " + game.write("s/a.bin", a);
    ASSERT_EQ(game.tool(std::string("--key ") + otherKey + " pack scripts " + game.path("ob_scr.orb") + files), 0);
    ASSERT_EQ(game.tool("pack pictures " + game.path("ob_gra.orb") + " " + game.png("p/X.png", kRed)), 0);
    data::ArchiveSet set;
    ASSERT_EQ(data::openAllArchives(set, game.dir, ""), 0);
    int32_t base = 0;
    EXPECT_NE(read(set, "A", base), a);
    ASSERT_TRUE(data::parseScriptKey(otherKey, set.scriptKey));
    EXPECT_EQ(read(set, "A", base), a);
    // malformed keys are refused
    EXPECT_EQ(game.tool("--key 0011 pack scripts " + game.path("x.orb") + files + " 2>/dev/null"), 2);
    data::ScriptKey key = data::defaultScriptKey();
    for (const char* bad : {"", "0011", "00112233445566778899AABBCCDDEE", "00112233445566778899AABBCCDG"})
        EXPECT_FALSE(data::parseScriptKey(bad, key)) << bad;
    EXPECT_EQ(key, data::defaultScriptKey());
}

TEST(ArchiveOpening, RequiredArchivesAndTheAlternativeDirectory) {
    GameFolder game;
    GameFolder cd;
    std::vector<uint8_t> script = GameFolder::compiledScript(1, bodyOf(5, 1));
    std::string scriptFile = game.write("src/s.bin", script);
    std::string picture = game.png("src/P.png", kRed);
    data::ArchiveSet set;
    EXPECT_EQ(data::openAllArchives(set, game.dir, ""), 1);   // nothing there
    ASSERT_EQ(game.tool("pack pictures " + game.path("ob_gra.orb") + " " + picture), 0);
    EXPECT_EQ(data::openAllArchives(set, game.dir, ""), 1);   // no scripts
    EXPECT_EQ(data::openAllArchives(set, game.dir, cd.dir), 1);   // nor in the alternative directory
    ASSERT_EQ(game.tool("pack scripts " + cd.path("ob_scr.orb") + " " + scriptFile), 0);
    ASSERT_EQ(game.tool("pack kit " + cd.path("ob_se.orb") + " " + picture), 0);
    EXPECT_EQ(data::openAllArchives(set, game.dir, ""), 1);
    ASSERT_EQ(data::openAllArchives(set, game.dir, cd.dir), 0);   // scripts from the alternative directory
    std::vector<uint8_t> bytes;
    int32_t base = 0;
    EXPECT_TRUE(data::readScriptEntry(set, "S", bytes, base));
    EXPECT_EQ(bytes, script);
    EXPECT_EQ(set.soundEffectPrefixes[0], cd.dir + "/ob_se\\");
    EXPECT_EQ(set.soundEffectPrefixes[1], game.dir + "/ob_se2\\");
    EXPECT_EQ(set.voicePrefixes[0], game.dir + "/ob_cv\\");
    EXPECT_FALSE(set.pngPresent[0]);
    // the kit finds a file inside a kit-format archive through the prefix, in any case
    EXPECT_TRUE(kit::readKitFile(set.soundEffectPrefixes[0] + "p.PNG", bytes));
    EXPECT_EQ(bytes.size() > 8 && bytes[1] == 'P', true);
    // game files are found in any case
    std::rename(game.path("ob_gra.orb").c_str(), game.path("OB_GRA.ORB").c_str());
    EXPECT_EQ(data::openAllArchives(set, game.dir, cd.dir), 0);
    // ob_gra.orb is not looked for in the alternative directory
    std::remove(game.path("OB_GRA.ORB").c_str());
    ASSERT_EQ(game.tool("pack pictures " + cd.path("ob_gra.orb") + " " + picture), 0);
    EXPECT_EQ(data::openAllArchives(set, game.dir, cd.dir), 1);
}

}  // namespace

// The name index answers exactly as the search in record order does: the
// first entry of a name wins, case does not matter, and an index whose
// entries were changed afterwards falls back to the search.
TEST(ArchiveNameIndex, AnswersAsTheSearchInRecordOrder) {
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        data::ArchiveIndex index;
        int count = int(random() % 300);
        for (int i = 0; i < count; ++i) {
            data::ArchiveEntry entry;
            entry.name = "PIC" + std::to_string(random() % 150);   // many duplicates
            entry.offset = i;
            index.entries.push_back(entry);
        }
        data::ArchiveIndex plain = index;   // never indexed: searched in order
        data::indexEntryNames(index);
        for (int k = 0; k < 200; ++k) {
            std::string name = (k % 3 ? "pic" : "PIC") + std::to_string(random() % 170);
            const data::ArchiveEntry* indexed = data::findEntry(index, name);
            const data::ArchiveEntry* searched = data::findEntry(plain, name);
            ASSERT_EQ(indexed == nullptr, searched == nullptr) << name;
            if (indexed) {
                EXPECT_EQ(indexed->offset, searched->offset) << name;
            }
        }
    }
    data::ArchiveIndex changed;
    changed.entries.push_back({"A", 1});
    data::indexEntryNames(changed);
    changed.entries.insert(changed.entries.begin(), data::ArchiveEntry{"B", 2});
    ASSERT_NE(data::findEntry(changed, "b"), nullptr);
    EXPECT_EQ(data::findEntry(changed, "b")->offset, 2);
    EXPECT_EQ(data::findEntry(changed, "A")->offset, 1);
}
