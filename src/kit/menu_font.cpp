/*
 * Draws the menu bar with FreeType: background and separator first, then for each visible item its
 * highlight and its label, glyph by glyph. Each character comes from the main face or from a
 * fallback face that is looked up once and kept in MenuFont. Without a font the bar is still
 * drawn, only without text.
 */
#include "kit/menu_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <string>

#include "kit/font_face.h"

namespace kit {

// Owns the library, the main face and the faces in fallbackFaces. fallbackFor only points at
// those, and many characters may share one face.
struct MenuFont {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // Faces for characters the main face lacks, by code point (nullptr: none
    // installed has it), found once: the bar is drawn at every present.
    std::map<uint32_t, FT_Face> fallbackFor;
    std::map<std::string, FT_Face> fallbackFaces;   // by "path:index", owned
    // Faces go before the library, since closing the library destroys the faces still open in it.
    // The null checks let a half-loaded font be destroyed too.
    ~MenuFont() {
        for (auto& [key, fallback] : fallbackFaces)
            if (fallback) FT_Done_Face(fallback);
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

constexpr int32_t kMenuGlyphPixels = 14;
constexpr uint32_t kBarColor = bgra(0xEC, 0xEC, 0xEC);
constexpr uint32_t kTextColor = bgra(0x10, 0x10, 0x10);
constexpr uint32_t kDisabledColor = bgra(0x90, 0x90, 0x90);
constexpr uint32_t kSeparatorColor = bgra(0xC0, 0xC0, 0xC0);
constexpr uint32_t kOpenItemColor = bgra(0xC8, 0xD8, 0xF0);   // the open item whose sub-items follow it

// Decodes one UTF-8 code point at s[i], advancing i; 0xFFFD for a broken sequence.
uint32_t nextCodePoint(const std::string& s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    // The lead byte's top bits give the number of bytes that follow. E3 81 82 has two: 3, then
    // 0xC1, then 0x3042.
    int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
    uint32_t cp = extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
    if (extra == 0) return 0xFFFD;
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size()) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

// Coverage 0 keeps the pixel and 255 gives the full colour; a channel of 236 under 16 at coverage
// 128 becomes 125. The result is always opaque.
uint32_t blend(uint32_t under, uint32_t color, uint8_t coverage) {
    auto mix = [&](int shift) {
        int a = (under >> shift) & 0xFF, b = (color >> shift) & 0xFF;
        return static_cast<uint32_t>((a * (255 - coverage) + b * coverage) / 255) << shift;
    };
    return 0xFF000000u | mix(16) | mix(8) | mix(0);
}

// The face that draws a code point: the main one, or an installed face that has it.
FT_Face faceFor(MenuFont* font, uint32_t cp) {
    if (FT_Get_Char_Index(font->face, cp) != 0) return font->face;
    auto known = font->fallbackFor.find(cp);
    // A stored null is an answer as well: it skips the search, and the main face draws its
    // missing-glyph shape.
    if (known != font->fallbackFor.end()) return known->second ? known->second : font->face;
    FT_Face fallback = nullptr;
    FontFile file;
    if (findFontFileForCharacter(cp, file)) {
        // The index belongs in the key because one font file can hold several faces.
        std::string key = file.path + ":" + std::to_string(file.index);
        auto& slot = font->fallbackFaces[key];
        if (!slot && FT_New_Face(font->library, file.path.c_str(), file.index, &slot) == 0)
            FT_Set_Pixel_Sizes(slot, 0, kMenuGlyphPixels);
        fallback = slot;
    }
    font->fallbackFor[cp] = fallback;
    return fallback ? fallback : font->face;
}

void drawLabel(MenuFont* font, const std::string& label, int32_t x, uint32_t color, Image& out) {
    if (!font) return;
    // (22 + 14) / 2 - 2 puts the baseline at row 16 of the bar.
    int32_t baseline = (kMenuBarHeight + kMenuGlyphPixels) / 2 - 2;
    size_t i = 0;
    while (i < label.size()) {
        uint32_t cp = nextCodePoint(label, i);
        FT_Face face = faceFor(font, cp);
        // The character is already consumed, so a glyph that fails to load is left out without
        // taking any width.
        if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot g = face->glyph;
        for (unsigned row = 0; row < g->bitmap.rows; ++row) {
            // bitmap_top counts upwards from the baseline: a value of 11 starts the glyph at row
            // 5.
            int32_t y = baseline - g->bitmap_top + static_cast<int32_t>(row);
            if (y < 0 || y >= out.height) continue;
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                int32_t px = x + g->bitmap_left + static_cast<int32_t>(col);
                if (px < 0 || px >= out.width) continue;
                // Rows lie pitch bytes apart, which can be more than the glyph's width.
                uint8_t coverage = g->bitmap.buffer[row * g->bitmap.pitch + col];
                out.row(y)[px] = blend(out.row(y)[px], color, coverage);
            }
        }
        // The advance is in 64ths of a pixel: 448 moves 7 pixels on.
        x += static_cast<int32_t>(g->advance.x >> 6);
    }
}

}  // namespace

// On a failed step the early return drops the only reference, and the destructor releases what was
// already opened.
std::shared_ptr<MenuFont> loadMenuFont() {
    FontFile file;
    if (!findFontFile("", file)) return nullptr;   // the default Japanese sans face
    auto font = std::make_shared<MenuFont>();
    if (FT_Init_FreeType(&font->library) != 0) return nullptr;
    if (FT_New_Face(font->library, file.path.c_str(), file.index, &font->face) != 0) return nullptr;
    FT_Set_Pixel_Sizes(font->face, 0, kMenuGlyphPixels);
    return font;
}

void drawMenuBar(MenuFont* font, const MenuBar& menu, Image& out) {
    fillBox(out, 0, 0, out.width, out.height, kBarColor);
    fillBox(out, 0, out.height - 1, out.width, out.height, kSeparatorColor);
    for (size_t i = 0; i < menu.items.size(); ++i) {
        if (!menuItemVisible(menu, i)) continue;
        int32_t left, right;
        menuItemSpan(menu, i, left, right);
        // Filled before the label, which is blended over it, and one row short so that the
        // separator stays visible.
        if (menu.items[i].text == menu.openItem) fillBox(out, left, 0, right, out.height - 1, kOpenItemColor);
        drawLabel(font, menu.items[i].label, left + kMenuItemPadding,
                  menu.items[i].enabled ? kTextColor : kDisabledColor, out);
    }
}

}  // namespace kit
