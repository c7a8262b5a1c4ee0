/*
 * Checks the archive code by building small archives, mostly inside a scratch game folder, and
 * reading them back. The index tests compare a parsed table with what was written, then damage it
 * and expect a refusal that leaves no entries behind. The MediaGame tests open a set of archives
 * once the files are on disk and follow entries into a temporary directory. The last two tests
 * cover ZIP archives, which are reached through paths that treat the archive as a folder.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "data/archive_index.h"
#include "data/archive_set.h"
#include "data/archive_writer.h"
#include "data/game_files.h"
#include "data/temp_extract.h"
#include "game_folder.h"
#include "kit/zip_archive.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Uses EXPECT rather than ASSERT because a fatal assertion returns without a value and so works
// only in void functions. After a failed build the caller still goes on with whatever out holds.
Bytes archive(uint8_t kind, data::RecordLayout layout, const std::vector<data::ArchiveInput>& entries) {
    Bytes out;
    EXPECT_TRUE(data::buildArchive(kind, 'N', layout, entries, out));
    return out;
}

// Leaves readFlagBase at its default; a test that needs another value sets it on the result.
data::ArchiveInput input(const char* name, Bytes bytes, int8_t type = 0) {
    data::ArchiveInput in;
    in.name = name;
    in.bytes = std::move(bytes);
    in.entryType = type;
    return in;
}

TEST(ArchiveIndex, ReadsWhatTheWriterWrites) {
    std::vector<data::ArchiveInput> entries = {input("bg01", {1, 2, 3}, 1), input("A_VERY_LONG_ENTRY_NAME_01", {4}, 7)};
    entries[0].readFlagBase = 42;
    Bytes bytes = archive(data::kKindPatch, data::RecordLayout::Patch, entries);
    std::vector<data::ArchiveEntry> index;
    ASSERT_TRUE(data::parseArchiveIndex(bytes.data(), bytes.size(), data::kKindPatch, data::RecordLayout::Patch, index));
    ASSERT_EQ(index.size(), 2u);
    // The name went in as "bg01", so the round trip also shows that names come back in upper case.
    EXPECT_EQ(index[0].name, "BG01");
    EXPECT_EQ(index[0].readFlagBase, 42);
    EXPECT_EQ(index[0].entryType, 1);
    EXPECT_EQ(index[1].name, "A_VERY_LONG_ENTRY_NAME_01");
    EXPECT_EQ(index[1].entryType, 7);
    EXPECT_EQ(index[1].size, 1);
    // Offsets count from the start of the file, not from the end of the table, so they index bytes
    // directly.
    EXPECT_EQ(bytes[size_t(index[1].offset)], 4);
    // other kinds are refused, the unchecked kind takes any header
    EXPECT_FALSE(data::parseArchiveIndex(bytes.data(), bytes.size(), data::kKindPictures, data::RecordLayout::Plain, index));
    EXPECT_TRUE(data::parseArchiveIndex(bytes.data(), bytes.size(), data::kKindUnchecked, data::RecordLayout::Plain, index));
}

struct BadIndex {
    const char* what;
    Bytes bytes;
};

TEST(ArchiveIndex, RefusesDamagedTables) {
    Bytes good = archive(data::kKindPictures, data::RecordLayout::Plain, {input("A", {1}), input("B", {2})});
    // Changes a fresh copy, so each case carries a single fault and a refusal can be put down to
    // that field alone.
    auto withU16 = [&](size_t at, uint16_t v) {
        Bytes b = good;
        kit::writeU16(b.data() + at, v);
        return b;
    };
    Bytes cut = good;
    // Keeps the whole header but only 10 bytes of the record table, so the count in the header
    // promises more than the file holds.
    cut.resize(data::kArchiveHeaderSize + 10);
    Bytes magic = good;
    magic[0] = 'X';
    const BadIndex cases[] = {
        {"empty", {}},
        {"header cut short", Bytes(good.begin(), good.begin() + 10)},
        {"record table cut short", cut},
        {"record count past the file", withU16(data::kArchiveRecordCountOffset, 60000)},
        {"record size past the file", withU16(data::kArchiveRecordSizeOffset, 65535)},
        {"record size zero", withU16(data::kArchiveRecordSizeOffset, 0)},
        {"record size without room for a name", withU16(data::kArchiveRecordSizeOffset, 8)},
        {"wrong magic", magic},
    };
    for (const BadIndex& c : cases) {
        std::vector<data::ArchiveEntry> index;
        EXPECT_FALSE(data::parseArchiveIndex(c.bytes.data(), c.bytes.size(), data::kKindPictures,
                                             data::RecordLayout::Plain, index))
            << c.what;
        // A refusal must not leave half a table behind, even when the first records were readable.
        EXPECT_TRUE(index.empty()) << c.what;
    }
    // A record size too small for the patch fields is refused for patches only.
    Bytes tight = archive(data::kKindPatch, data::RecordLayout::Plain, {input("A", {1})});
    // Size 13 passes for the plain layout and fails for the patch layout, while size 8 above is
    // too small even for plain. The minimum therefore depends on the layout asked for, not on the
    // kind in the header.
    kit::writeU16(tight.data() + data::kArchiveRecordSizeOffset, 13);
    kit::writeU16(tight.data() + data::kArchiveRecordCountOffset, 1);
    std::vector<data::ArchiveEntry> index;
    EXPECT_FALSE(data::parseArchiveIndex(tight.data(), tight.size(), data::kKindPatch, data::RecordLayout::Patch, index));
    EXPECT_TRUE(data::parseArchiveIndex(tight.data(), tight.size(), data::kKindPatch, data::RecordLayout::Plain, index));
    // A name that fills its field without a NUL ends at the field.
    Bytes noNul = archive(data::kKindPictures, data::RecordLayout::Plain, {input("ABCDEFGHIJKLMNOP", {1})});
    ASSERT_TRUE(data::parseArchiveIndex(noNul.data(), noNul.size(), data::kKindPictures, data::RecordLayout::Plain, index));
    EXPECT_EQ(index[0].name, "ABCDEFGHIJKLMNOP");
    // Overwriting 20 bytes also replaces what followed the 16-letter name, so the parser has to
    // stop at the field's width and return exactly 20 letters.
    std::fill(noNul.begin() + 16, noNul.begin() + 16 + 20, 'Z');
    ASSERT_TRUE(data::parseArchiveIndex(noNul.data(), noNul.size(), data::kKindPictures, data::RecordLayout::Plain, index));
    EXPECT_EQ(index[0].name, std::string(20, 'Z'));
}

TEST(ArchiveIndex, EntriesOutsideTheFileAreNotRead) {
    GameFolder game;
    Bytes bytes = archive(data::kKindPictures, data::RecordLayout::Plain, {input("A", {1, 2, 3, 4})});
    std::string path = game.write("ob_gra.orb", bytes);
    data::ArchiveIndex index;
    ASSERT_EQ(data::readArchiveIndexFile(path, data::kKindPictures, data::RecordLayout::Plain, index), data::IndexRead::Read);
    data::ArchiveEntry entry = index.entries[0];
    Bytes out;
    ASSERT_TRUE(data::readEntryBytes(path, entry, out));
    EXPECT_EQ(out, (Bytes{1, 2, 3, 4}));
    // The entry's 4 bytes end the file, so size 5, or size 4 from one byte later, runs over by
    // one. An offset past the end is refused even for size 0. The last pair adds up to more than
    // an int32 holds, so a bounds check that adds in 32 bits would wrap and could let it through.
    const std::pair<int32_t, int32_t> bad[] = {
        {-1, 4}, {entry.offset, -1}, {entry.offset, 5}, {int32_t(bytes.size()) + 1, 0}, {entry.offset + 1, 4},
        {0x7FFFFFFF, 0x7FFFFFFF},
    };
    for (const auto& [offset, size] : bad) {
        data::ArchiveEntry e = entry;
        e.offset = offset;
        e.size = size;
        EXPECT_FALSE(data::readEntryBytes(path, e, out)) << offset << " " << size;
        // out still held the 4 bytes of the good read before the first bad case, so a failed read
        // has to clear it.
        EXPECT_TRUE(out.empty());
    }
    // A file whose table reaches past its end is ignored, but counts as present.
    bytes.resize(data::kArchiveHeaderSize + 3);
    game.write("ob_gra.orb", bytes);
    EXPECT_EQ(data::readArchiveIndexFile(path, data::kKindPictures, data::RecordLayout::Plain, index), data::IndexRead::Ignored);
    EXPECT_TRUE(index.present);
    EXPECT_TRUE(index.entries.empty());
    // A file that is not there gives Missing, which callers can tell apart from a damaged one that
    // gives Ignored.
    EXPECT_EQ(data::readArchiveIndexFile(game.path("none.orb"), data::kKindPictures, data::RecordLayout::Plain, index),
              data::IndexRead::Missing);
}

// Each test gets its own folder, temporary directory and archive set, so files extracted by one
// cannot satisfy another.
struct MediaGame : ::testing::Test {
    GameFolder game;
    kit::TempDirectory temp;
    data::ArchiveSet set;
    Bytes ogg = {'O', 'g', 'g', 'S', 1, 2, 3};
    Bytes mpg = {0, 0, 1, 0xBA, 9, 9};

    void SetUp() override {
        // Some entries have names that are paths, and one has a two-byte character ending in 0x5C,
        // the code of a backslash. They are stored like any other entry, so the checks have to
        // happen on extraction.
        game.write("ob_ogm.orb", archive(0, data::RecordLayout::Plain, {input("TRACK1", ogg), input("../EVIL", ogg),
                                                                         input("..", ogg), input("A\\B", ogg),
                                                                         input("\x95\x5c", ogg)}));
        game.write("ob_anim.orb", archive(0, data::RecordLayout::Plain, {input("OPENING", mpg)}));
        game.write("ob_bgm.orb", archive(0, data::RecordLayout::Plain, {input("M01", ogg)}));
        game.write("ob_apnd2.orb", archive(data::kKindPatch, data::RecordLayout::Patch,
                                           {input("PMUSIC", ogg, data::kEntryMusic), input("PMOVIE", mpg, data::kEntryMovie),
                                            input("PPIC", ogg, data::kEntryPicture)}));
        // Has to come after the writes, because the set is filled from the archives found in the
        // folder.
        data::openAllArchives(set, game.dir, "");
    }
    void TearDown() override { kit::removeTempDirectory(temp); }

    Bytes contents(const std::string& path) {
        Bytes bytes;
        kit::readWholeFile(path, bytes);
        return bytes;
    }
};

TEST_F(MediaGame, MusicAndMoviesAreCopiedIntoThePrivateDirectory) {
    std::string music = data::extractMedia(set, temp, "track1", true);
    // The file is named after the archive's entry, in upper case, and gains an extension that the
    // entry does not have.
    ASSERT_EQ(music, kit::tempDirectoryPath(temp) + "/TRACK1.ogg");
    EXPECT_EQ(contents(music), ogg);
    // The request may carry an extension and any letter case: "Opening.mpg" finds the entry
    // OPENING.
    std::string movie = data::extractMedia(set, temp, "Opening.mpg", false);
    ASSERT_EQ(movie, kit::tempDirectoryPath(temp) + "/OPENING.mpg");
    EXPECT_EQ(contents(movie), mpg);
    EXPECT_EQ(set.lastMediaTempFile, movie);
    // a movie already extracted is used as it is; music is always written anew
    kit::writeWholeFile(movie, Bytes{7});
    // The single byte 7 works as a marker: it survives in the movie, which shows that the file was
    // not written again, and is replaced in the music.
    kit::writeWholeFile(music, Bytes{7});
    EXPECT_EQ(data::extractMedia(set, temp, "OPENING", false), movie);
    EXPECT_EQ(contents(movie), Bytes{7});
    EXPECT_EQ(data::extractMedia(set, temp, "TRACK1", true), music);
    EXPECT_EQ(contents(music), ogg);
    EXPECT_EQ(data::extractMedia(set, temp, "NOSUCH", true), "");
    EXPECT_EQ(data::extractMedia(set, temp, "OPENING", true), "");   // music looks only in ob_ogm.orb
    // from a patch, by entry type
    std::string patchMusic = data::extractFromPatch(set, temp, "pmusic", 0);
    EXPECT_EQ(contents(patchMusic), ogg);
    EXPECT_EQ(patchMusic, set.lastPatchTempFile);
    EXPECT_EQ(contents(data::extractFromPatch(set, temp, "PMOVIE", 1)), mpg);
    EXPECT_EQ(data::extractFromPatch(set, temp, "PMOVIE", 0), "");
    EXPECT_EQ(data::extractFromPatch(set, temp, "PPIC", 0), "");
    // deleting removes the last extracted files and forgets them
    std::string lastPatch = set.lastPatchTempFile, lastMedia = set.lastMediaTempFile;
    data::deleteTemporaryFiles(set);
    EXPECT_TRUE(set.lastMediaTempFile.empty());
    EXPECT_TRUE(set.lastPatchTempFile.empty());
    EXPECT_FALSE(std::filesystem::exists(lastPatch));
    EXPECT_FALSE(std::filesystem::exists(lastMedia));
}

TEST_F(MediaGame, NamesFromArchivesNeverLeaveTheDirectory) {
    std::string dir = kit::tempDirectoryPath(temp);
    // The first three names really are entries of ob_ogm.orb, so the empty result comes from the
    // name itself and not from a failed search. The fourth asks for one of them with an extension
    // added.
    for (const char* name : {"../EVIL", "..", "A\\B", "A\\B.MPG"}) EXPECT_EQ(data::extractMedia(set, temp, name, true), "") << name;
    EXPECT_FALSE(std::filesystem::exists(dir + "/../EVIL.ogg"));
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    // a Shift-JIS name whose second byte is 0x5C is a plain name
    std::string path = data::extractMedia(set, temp, "\x95\x5c", true);
    EXPECT_EQ(path, dir + "/\x95\x5c.ogg");
    EXPECT_EQ(contents(path), ogg);
}

TEST_F(MediaGame, NumberedMusic) {
    std::string path;
    data::ArchiveEntry entry;
    // Returns 0 when the track is found and 1 when it is not. Track 1 is the entry M01, and the
    // result is the archive's path plus the entry to read from it, with no temporary file.
    EXPECT_EQ(data::findNumberedMusic(set, 1, path, entry), 0);
    EXPECT_EQ(path, set.bgm.fileName);
    EXPECT_EQ(entry.size, int32_t(ogg.size()));
    EXPECT_EQ(data::findNumberedMusic(set, 2, path, entry), 1);
    // ob_ogm.orb, when there, plays numbered music through the kit instead
    EXPECT_TRUE(set.numberedMusicFromKit);
    EXPECT_FALSE(set.numberedMusicFromBgm);
}

TEST(GameFiles, NumberedMusicFromEitherFormOfTheMusicArchive) {
    const Bytes ogg = {'O', 'g', 'g', 'S', 5};
    // Runs the same checks on the game's own format and on a ZIP file, both called ob_ogm.orb. The
    // zip flag is printed on failure to show which round broke.
    for (bool zip : {false, true}) {
        GameFolder game;
        // ZIP entries are stored with their extension and the others without, yet the requests
        // below are the same for both.
        if (zip)
            ASSERT_TRUE(kit::writeZipArchive(game.path("ob_ogm.orb"), {{"BGM01.OGG", ogg}, {"Theme.ogg", ogg}}));
        else
            game.write("ob_ogm.orb", archive(0, data::RecordLayout::Plain, {input("BGM01", ogg), input("THEME", ogg)}));
        data::ArchiveSet set;
        data::openAllArchives(set, game.dir, "");
        ASSERT_TRUE(set.numberedMusicFromKit);
        Bytes out;
        // The part before the file name stands for the archive without its ".orb", and slashes and
        // backslashes may be mixed.
        EXPECT_TRUE(data::readGameFile(set, game.dir + "/ob_ogm\\BGM01.OGG", out)) << zip;
        EXPECT_EQ(out, ogg) << zip;
        EXPECT_FALSE(data::readGameFile(set, game.dir + "/ob_ogm\\BGM02.OGG", out)) << zip;
        // BGM01 exists, but only in ob_ogm.orb, so the folder part must decide which archive is
        // searched.
        EXPECT_FALSE(data::readGameFile(set, game.dir + "/ob_cv\\BGM01.OGG", out)) << zip;
        // and music by name
        kit::TempDirectory temp;
        std::string path = data::extractMedia(set, temp, "theme", true);
        EXPECT_FALSE(path.empty()) << zip;
        Bytes extracted;
        kit::readWholeFile(path, extracted);
        EXPECT_EQ(extracted, ogg) << zip;
        EXPECT_EQ(data::extractMedia(set, temp, "none", true), "") << zip;
        // There is no fixture here to clean up, so each round removes its own directory.
        kit::removeTempDirectory(temp);
    }
}

TEST(KitArchive, FilesInsideZipArchivesByFolderPath) {
    GameFolder game;
    std::vector<kit::ZipInput> entries = {{"A01.ogg", {1, 2}}, {"sub/Deep.txt", {3}}};
    ASSERT_TRUE(kit::writeZipArchive(game.path("ob_SE.orb"), entries));
    Bytes out;
    // Archive, folder and file names match in any letter case and with either separator: "ob_se"
    // finds ob_SE.orb, and "SUB\deep.txt" finds sub/Deep.txt.
    const std::pair<const char*, Bytes> found[] = {
        {"ob_se\\a01.OGG", {1, 2}}, {"OB_SE/A01.ogg", {1, 2}}, {"ob_se\\SUB\\deep.txt", {3}}};
    for (const auto& [path, bytes] : found) {
        EXPECT_TRUE(kit::readKitFile(game.path(path), out)) << path;
        EXPECT_EQ(out, bytes) << path;
        EXPECT_TRUE(kit::kitFileExists(game.path(path))) << path;
    }
    // The four misses are an absent entry, an absent archive, an entry asked for without its
    // archive, and the archive's name with no entry. Reading and the existence check must agree on
    // each.
    for (const char* path : {"ob_se\\A02.ogg", "ob_cv\\A01.ogg", "A01.ogg", "ob_se"}) {
        EXPECT_FALSE(kit::readKitFile(game.path(path), out)) << path;
        EXPECT_FALSE(kit::kitFileExists(game.path(path))) << path;
    }
    // a real file of that path wins over the archive
    game.write("ob_se/A01.ogg", {9});
    ASSERT_TRUE(kit::readKitFile(game.path("ob_se\\A01.ogg"), out));
    EXPECT_EQ(out, Bytes{9});
    // a damaged archive is simply not found
    game.write("ob_cv.orb", {'P', 'K', 3, 4, 0, 0});
    EXPECT_FALSE(kit::readKitFile(game.path("ob_cv\\x.ogg"), out));
}

}  // namespace
