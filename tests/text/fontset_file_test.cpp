/*
 * Checks that a glyph atlas cached on disk is reused only when the file's length, cell size and
 * face name fit the atlas, and is rebuilt otherwise. Two tests go through FontStart, which chooses
 * the fonts and prepares the cache in the current directory, so an InDirectory must point at the
 * temporary folder before one is made. The other two call writeFontset and loadFontset directly on
 * pattern-filled atlases, which avoids rendering. The file they expect is a 128-byte header (cell
 * width, cell height, face name from byte 2) followed by the glyph bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/engine.h"
#include "kit/files.h"
#include "test_support.h"
#include "text/atlas_fixture.h"
#include "text/font_setup.h"
#include "text/fontset_file.h"

namespace {

using testing_support::TempDir;

// The read's result is dropped, so a failed read shows only in what the caller checks afterwards.
std::vector<uint8_t> readBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    kit::readWholeFile(path, bytes);
    return bytes;
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) { kit::writeWholeFile(path, bytes); }

// The atlas's glyphs, wherever they live (rendered or mapped from the cache).
std::vector<uint8_t> glyphsOf(const text::GlyphAtlas& atlas) {
    // atlasGlyphs hands back a pointer and a size, so the bytes are copied to let the tests
    // compare two atlases by value.
    text::AtlasBytes bytes = text::atlasGlyphs(atlas);
    return std::vector<uint8_t>(bytes.data, bytes.data + bytes.size);
}

// A small atlas (size 0: 12 x 22 cells) filled with a pattern, without rendering.
std::unique_ptr<text::GlyphAtlas> patternAtlas(const std::string& face) {
    auto atlas = std::make_unique<text::GlyphAtlas>();
    text::FontChoice font;
    font.faceName = face;
    text::setAtlasFont(*atlas, font);
    // setAtlasFont has to come first, because glyphBytes follows from the chosen font.
    atlas->glyphs.resize(size_t(atlas->glyphBytes) * text::kGlyphSlots);
    // The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, but byte 256
    // is 1792 + 1, which wraps to 1. Glyphs read from a shifted offset would therefore differ.
    for (size_t i = 0; i < atlas->glyphs.size(); ++i) atlas->glyphs[i] = uint8_t(i * 7 + i / 251);
    return atlas;
}

// Runs the font steps of a start in the current directory, as the start-up sequence does.
struct FontStart {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    FontStart(const std::string& registry, int32_t configSize, int32_t adjust, const std::string& fontName) {
        Engine& e = *engine;
        e.kit.settings.path = registry;
        e.settings.registryKey = "Test";
        e.settings.registrySection = "Fonts";
        e.settings.configFontSize = configSize;
        e.settings.fontAdjust = adjust;
        // A configured size of 8 with an adjustment of 1 gives 9 here, and the cells become 21 x
        // 31 instead of 20 x 30.
        e.settings.messageFontSize = configSize + adjust;
        e.settings.fontName = fontName;
        text::chooseFonts(e);
        text::prepareGlyphCache(e);
    }
    const text::GlyphAtlas& atlas() const { return engine->glyphAtlas; }
};

// Changes the process's current directory for the length of a scope. The old directory is saved by
// the member initializer, which runs before the constructor body moves away from it.
struct InDirectory {
    std::string previous = kit::currentDirectory();
    explicit InDirectory(const std::string& dir) { kit::changeDirectory(dir); }
    ~InDirectory() { kit::changeDirectory(previous); }
};

TEST(FontsetFile, ReusedOnTheNextStartAndRebuiltWhenSizeOrFaceChanges) {
    TempDir dir;
    // Declared after dir so that it is destroyed first: the process leaves the temporary folder
    // before that folder is removed.
    InDirectory here(dir.path.string());
    const std::string registry = dir / "registry.ini";
    const std::string file = dir / text::kFontsetFileName;

    FontStart first(registry, 8, 0, "");
    EXPECT_FALSE(first.atlas().fromCache);
    std::vector<uint8_t> bytes = readBytes(file);
    // Size 8 adds 8 to both sides of the 12 x 22 cell, giving 20 x 30 with two bytes per pixel.
    // This is an ASSERT because the next lines index into bytes.
    ASSERT_EQ(bytes.size(), size_t(text::kFontsetHeaderBytes) + size_t(20 * 30 * 2) * text::kGlyphSlots);
    EXPECT_EQ(bytes[0], 20);
    EXPECT_EQ(bytes[1], 30);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[2])), text::kMinchoFace);
    std::vector<uint8_t> shown = glyphsOf(first.atlas());
    // The four-iterator form also compares lengths, so the glyph data must fill the file exactly
    // from byte 128 to its end.
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), bytes.begin() + 128, bytes.end()));
    EXPECT_TRUE(first.atlas().glyphs.empty());   // once written, the file serves and the rendered copy goes
    // The rebuild stored the font values in the game key.
    EXPECT_EQ(kit::settingsReadText(first.engine->kit.settings, "Software\\Test\\Fonts", "FONT_NAME", ""), text::kMinchoFace);
    // The fallback of -1 differs from the expected 0, so a value that was never stored fails the
    // check.
    EXPECT_EQ(kit::settingsReadInt(first.engine->kit.settings, "Software\\Test\\Fonts", "FONT_ADJ", -1), 0);
    EXPECT_EQ(kit::liveImageCount(first.engine->kit.images), text::kKanaPictures);

    // A new Engine with the same registry file, folder and settings, so only what is on disk can
    // carry over from the first start.
    FontStart second(registry, 8, 0, "");
    EXPECT_TRUE(second.atlas().fromCache);
    EXPECT_TRUE(second.atlas().glyphs.empty());   // mapped, not copied into memory
    EXPECT_TRUE(glyphsOf(second.atlas()) == glyphsOf(first.atlas()));
    EXPECT_EQ(kit::liveImageCount(second.engine->kit.images), text::kKanaPictures);

    FontStart adjusted(registry, 8, 1, "");   // FONT_ADJ + 1: both cell sizes change
    EXPECT_FALSE(adjusted.atlas().fromCache);
    bytes = readBytes(file);
    EXPECT_EQ(bytes[0], 21);
    EXPECT_EQ(bytes[1], 31);

    FontStart otherFace(registry, 8, 1, text::kGothicFace);   // same size, another face
    EXPECT_FALSE(otherFace.atlas().fromCache);
    // By now otherFace has rewritten the cache at the same size, so this also needs adjusted's
    // atlas to go on showing its own glyphs. If both showed the new file, they would be equal.
    EXPECT_FALSE(glyphsOf(otherFace.atlas()) == glyphsOf(adjusted.atlas()));
    bytes = readBytes(file);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[2])), text::kGothicFace);
    FontStart again(registry, 8, 1, text::kGothicFace);
    EXPECT_TRUE(again.atlas().fromCache);
}

TEST(FontsetFile, TruncatedOrForeignFilesAreNeverTrusted) {
    TempDir dir;
    const std::string path = dir / "fontset.orb";
    auto atlas = patternAtlas(text::kMinchoFace);
    ASSERT_TRUE(text::writeFontset(*atlas, path));
    const std::vector<uint8_t> good = readBytes(path);
    ASSERT_EQ(good.size(), 128 + atlas->glyphs.size());

    // One alteration of a good file: what labels a failure, change edits a copy of the bytes, and
    // loads says whether the result must still be accepted.
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> change;
        bool loads;
    };
    // Only bytes 122 to 127 and those after the name's terminating zero may vary. Any other
    // length, cell size or name must be refused, even when the glyph bytes are intact. The ^= 1
    // edits change a byte whatever value it held.
    const Case cases[] = {
        {"as written", [](std::vector<uint8_t>&) {}, true},
        {"unused header bytes", [](std::vector<uint8_t>& b) { std::fill(b.begin() + 122, b.begin() + 128, 0xAB); }, true},
        {"bytes after the name's end", [](std::vector<uint8_t>& b) { b[2 + 20] = 'x'; }, true},
        {"cut by one byte", [](std::vector<uint8_t>& b) { b.pop_back(); }, false},
        {"header only", [](std::vector<uint8_t>& b) { b.resize(128); }, false},
        {"shorter than a header", [](std::vector<uint8_t>& b) { b.resize(60); }, false},
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }, false},
        {"one byte too many", [](std::vector<uint8_t>& b) { b.push_back(0); }, false},
        {"other cell width", [](std::vector<uint8_t>& b) { b[0] ^= 1; }, false},
        {"other cell height", [](std::vector<uint8_t>& b) { b[1] ^= 1; }, false},
        {"other face", [](std::vector<uint8_t>& b) { b[3] ^= 1; }, false},
        {"face name cut short", [](std::vector<uint8_t>& b) { b[2 + 4] = 0; }, false},
        {"foreign bytes", [](std::vector<uint8_t>& b) { std::fill(b.begin(), b.begin() + 128, 0x5A); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        c.change(bytes);
        writeBytes(path, bytes);
        auto fresh = patternAtlas(text::kMinchoFace);
        // The font and cell size stay set while the pattern goes, so glyphs found afterwards can
        // only have come from the file.
        fresh->glyphs.clear();
        EXPECT_EQ(text::loadFontset(*fresh, path), c.loads);
        EXPECT_EQ(fresh->fromCache, c.loads);
        EXPECT_EQ(text::atlasGlyphs(*fresh).data != nullptr, c.loads);
        if (c.loads) {
            EXPECT_TRUE(glyphsOf(*fresh) == glyphsOf(*atlas));
        }
    }
    auto missing = patternAtlas(text::kMinchoFace);
    EXPECT_FALSE(text::loadFontset(*missing, dir / "none.orb"));

    // The name compares over its first 120 bytes, like the field that holds it.
    auto longName = patternAtlas(std::string(130, 'N'));
    ASSERT_TRUE(text::writeFontset(*longName, path));
    // The two names, 130 and 125 bytes long, first differ at byte 121, just past the part that is
    // compared.
    auto sameStart = patternAtlas(std::string(120, 'N') + "other");
    EXPECT_TRUE(text::loadFontset(*sameStart, path));
}

TEST(FontsetFile, AFailedWriteDeletesTheFileAndKeepsTheAtlas) {
    TempDir dir;
    const std::string path = dir / text::kFontsetFileName;
    auto atlas = patternAtlas(text::kMinchoFace);
    writeBytes(path, {1, 2, 3});   // a stale cache
    // A directory in the temporary file's place makes the write fail. This relies on writeFontset
    // using the suffix .tmp~, so the two must change together.
    std::filesystem::create_directory(path + ".tmp~");   // the new file cannot be made
    EXPECT_FALSE(text::writeFontset(*atlas, path));
    // The stale three bytes must go too, although the write never reached them; the atlas in
    // memory is then the only copy of the glyphs.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(atlas->glyphs.size(), size_t(atlas->glyphBytes) * text::kGlyphSlots);
    std::filesystem::remove(path + ".tmp~");
    EXPECT_TRUE(text::writeFontset(*atlas, path));
    EXPECT_TRUE(text::loadFontset(*atlas, path));
}

TEST(FontsetFile, AStartWithADamagedCacheRebuildsAndRewritesIt) {
    TempDir dir;
    InDirectory here(dir.path.string());
    const std::string file = dir / text::kFontsetFileName;
    FontStart first(dir / "registry.ini", 4, 0, "");
    std::vector<uint8_t> good = readBytes(file);
    // Half the file keeps the whole header, so the cell size and face still match and only the
    // length gives the damage away.
    std::vector<uint8_t> cut(good.begin(), good.begin() + long(good.size() / 2));
    writeBytes(file, cut);
    FontStart second(dir / "registry.ini", 4, 0, "");
    EXPECT_FALSE(second.atlas().fromCache);
    // This holds only while rendering gives the same bytes on each run, so glyph output must not
    // depend on thread timing.
    EXPECT_EQ(readBytes(file), good);   // rendered again, byte for byte
}

}  // namespace
