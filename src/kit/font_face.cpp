#include "kit/font_face.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstring>
#include <mutex>

#include "kit/text_encoding.h"

namespace kit {

namespace {

const FcChar8* fc(const char* s) { return reinterpret_cast<const FcChar8*>(s); }

// Fontconfig's configuration is one per process and is loaded on its first
// use; the atlas builders look fonts up on their own threads while the game
// may look one up for a screen. Every call into fontconfig takes this lock, so
// no two threads are inside it at once whatever the installed version makes
// of that. Look-ups are rare (a few per start), so nobody waits in practice.
std::mutex& fontconfigLock() {
    static std::mutex lock;
    return lock;
}

// Engine texts name the classic faces; a name that says Mincho wants a serif face.
const char* genericFamilyFor(const std::string& nameUtf8) {
    std::string lower = nameUtf8;
    // Lower case is for the Latin spellings only; the Japanese word is looked for in the untouched
    // name. The lambda takes unsigned char because tolower is undefined for negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    bool mincho = nameUtf8.find("明朝") != std::string::npos || lower.find("mincho") != std::string::npos ||
                  lower.find("serif") != std::string::npos;
    return mincho ? "serif" : "sans-serif";
}

bool coversJapanese(FcPattern* font) {
    FcLangSet* langs = nullptr;
    // The language set still belongs to the pattern and must not be destroyed here.
    return FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch && langs &&
           FcLangSetHasLang(langs, fc("ja")) == FcLangEqual;
}

// The file, face index and family of a match.
bool takeMatch(FcPattern* match, FontFile& out) {
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) return false;
    out.path = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    out.index = index;
    out.familyUtf8 =
        FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch ? reinterpret_cast<const char*>(family) : "";
    return true;
}

// The best match of a pattern (destroyed here) that passes the check.
bool matchWith(FcPattern* pattern, bool (*fits)(FcPattern* match, char32_t code), char32_t code, FontFile& out) {
    // FcFontMatch expects both substitutions to have been made: the configuration's rules first,
    // then defaults for whatever is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    // Fontconfig returns the nearest font even when it lacks what was asked for, so fits decides
    // whether it counts. The test and the copying both have to come before the match is destroyed.
    bool ok = match && fits(match, code) && takeMatch(match, out);
    if (match) FcPatternDestroy(match);
    return ok;
}

// Matches the families in order, asking fontconfig for Japanese coverage; false
// when the best match still has no Japanese glyphs.
bool matchJapanese(const std::vector<std::string>& familiesUtf8, FontFile& out) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    // The order of adding is the order of preference.
    for (const std::string& family : familiesUtf8) FcPatternAddString(pattern, FC_FAMILY, fc(family.c_str()));
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, fc("ja"));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    // The pattern keeps its own copy of the set, so this one can go at once.
    FcLangSetDestroy(langs);
    return matchWith(pattern, [](FcPattern* match, char32_t) { return coversJapanese(match); }, 0, out);
}

bool hasCharacter(FcPattern* match, char32_t code) {
    FcCharSet* chars = nullptr;
    return FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch && chars &&
           FcCharSetHasChar(chars, code);
}

bool hasWideCharacter(const std::string& utf8) {
    // In UTF-8 every byte of a character beyond ASCII is 0x80 or above, so one such byte is
    // enough.
    return std::any_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

bool findFontFile(const std::string& faceCp932, FontFile& out) {
    std::string name = cp932ToUtf8(faceCp932);
    std::lock_guard<std::mutex> hold(fontconfigLock());
    const char* generic = genericFamilyFor(name);
    if (!name.empty() && matchJapanese({name, generic}, out)) return true;
    return matchJapanese({generic}, out) || matchJapanese({"sans-serif"}, out);
}

bool findFontFileForCharacter(char32_t code, FontFile& out) {
    std::lock_guard<std::mutex> hold(fontconfigLock());
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* chars = FcCharSetCreate();
    if (!pattern || !chars) {
        if (pattern) FcPatternDestroy(pattern);
        if (chars) FcCharSetDestroy(chars);
        return false;
    }
    FcCharSetAddChar(chars, code);
    FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    FcCharSetDestroy(chars);
    FcPatternAddString(pattern, FC_FAMILY, fc("sans-serif"));
    return matchWith(pattern, hasCharacter, code, out);
}

std::vector<std::string> listJapaneseFaces() {
    std::vector<std::string> names;
    std::unique_lock<std::mutex> hold(fontconfigLock());
    FcPattern* pattern = FcNameParse(fc(":lang=ja"));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr);
    FcFontSet* fonts = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        for (int k = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, k, &family) == FcResultMatch; ++k) {
            std::string utf8 = reinterpret_cast<const char*>(family);
            FcChar8* lang = nullptr;
            bool japaneseName = FcPatternGetString(fonts->fonts[i], FC_FAMILYLANG, k, &lang) == FcResultMatch &&
                                std::strcmp(reinterpret_cast<const char*>(lang), "ja") == 0;
            if (utf8.empty() || utf8[0] == '@' || !(japaneseName || hasWideCharacter(utf8))) continue;
            std::string cp932;
            if (convertText(utf8, Encoding::Utf8, Encoding::Cp932, cp932)) names.push_back(cp932);
        }
    }
    if (fonts) FcFontSetDestroy(fonts);
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
    hold.unlock();
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// Each face has a FreeType library of its own, so handles share no FreeType state. The pointers
// start null so that FontFaceCloser can clean up after a partly failed open.
struct FontFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    bool bold = false;
};

void FontFaceCloser::operator()(FontFace* f) const {
    if (!f) return;
    // The face goes before its library: FT_Done_FreeType also frees the library's faces, and
    // releasing one afterwards would touch freed memory.
    if (f->face) FT_Done_Face(f->face);
    if (f->library) FT_Done_FreeType(f->library);
    delete f;
}

FontFaceHandle openFontFace(const FontFile& file) {
    FontFaceHandle handle(new FontFace);
    // On either early return the handle's closer releases whatever was already created.
    if (FT_Init_FreeType(&handle->library) != 0) return nullptr;
    if (FT_New_Face(handle->library, file.path.c_str(), file.index, &handle->face) != 0) return nullptr;
    return handle;
}

bool setFontFaceSize(FontFace& f, int32_t emPixels, bool bold) {
    // The bold flag is stored even when the size is then refused. It acts at rendering time, not
    // on the face itself.
    f.bold = bold;
    // A width of 0 tells FreeType to use the same value as the height.
    return emPixels > 0 && FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(emPixels)) == 0;
}

int32_t fontAscent(const FontFace& f) {
    // FreeType gives the ascender in 64ths of a pixel; adding 32 before the shift rounds to the
    // nearest pixel: 850 (13.28) gives 13 and 876 (13.69) gives 14.
    return f.face->size ? static_cast<int32_t>((f.face->size->metrics.ascender + 32) >> 6) : 0;
}

bool renderGlyph(FontFace& f, char32_t codePoint, GlyphShades shades, GlyphBitmap& out) {
    // Emptied before anything can fail, so no earlier glyph is left in a reused bitmap.
    out.width = out.height = out.left = out.top = 0;
    out.pixels.clear();
    FT_UInt index = codePoint ? FT_Get_Char_Index(f.face, codePoint) : 0;
    // Index 0 is the font's missing-glyph shape, which is reported as a failure instead of being
    // drawn.
    if (index == 0) return false;
    // Outlines only: embedded bitmaps would bypass the grey levels and the bold.
    if (FT_Load_Glyph(f.face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) != 0) return false;
    FT_GlyphSlot slot = f.face->glyph;
    // Emboldening thickens the outline, so it has to happen before the outline is turned into
    // pixels.
    if (f.bold) FT_GlyphSlot_Embolden(slot);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    // The copying below takes one byte per pixel, which holds only for the grey format.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
    out.width = static_cast<int32_t>(bitmap.width);
    out.height = static_cast<int32_t>(bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    // A glyph without ink, such as a space, has a 0 by 0 box: pixels stays empty and the call
    // still returns true.
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (int32_t y = 0; y < out.height; ++y) {
        // pitch is the signed step in bytes from one row to the next and may exceed the width, so
        // source rows cannot be copied as one block into the tightly packed result.
        const uint8_t* src = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        uint8_t* dst = out.pixels.data() + static_cast<size_t>(y) * out.width;
        if (shades == GlyphShades::Grey256) {
            std::memcpy(dst, src, static_cast<size_t>(out.width));
        } else {
            // Rounds to the nearest of the 65 levels: 1 gives 0, 2 gives 1, 128 gives 32 and 255
            // gives 64.
            for (int32_t x = 0; x < out.width; ++x) dst[x] = coverageToLevel65(src[x]);
        }
    }
    return true;
}

}  // namespace kit

#if defined(__SANITIZE_ADDRESS__)
// fontconfig keeps its parsed configuration and name tables until the process
// ends, on purpose; a sanitizer build must not report them as our leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
