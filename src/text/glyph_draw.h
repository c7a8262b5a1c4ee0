// Drawing characters and strings from the glyph atlas into CPU-side 32-bit
// images. A glyph pixel is (grey x 0x010101) AND colour, with the halo as its
// alpha byte, OR-ed into the image: images are cleared to 0 before text goes in.
// Every operation clips at all four edges of the image.
#pragma once

#include <cstdint>
#include <string>

#include "kit/image.h"
#include "text/glyph_atlas.h"

struct Engine;

namespace text {

// Writes the atlas glyph of a code with its top-left corner at (x, y); codes without a slot draw nothing.
void drawCharacter(const GlyphAtlas& atlas, uint32_t code, uint32_t colour, int32_t x, int32_t y, kit::Image& image);
// The same from a glyph rendered at a pixel size (ruby, captions).
void drawSizedCharacter(GlyphAtlas& atlas, uint32_t code, uint32_t colour, int32_t x, int32_t y, int32_t size,
                        kit::Image& image);
// Draws the characters in order, x advancing by pitch / 2 per byte; stops before
// a character whose advance would pass the image's right edge. A lead byte
// without its trail at the end is not drawn.
void drawString(const GlyphAtlas& atlas, const std::string& text, int32_t pitch, uint32_t colour, int32_t x, int32_t y,
                kit::Image& image);
// drawString in the default text colour S30.
void drawStringInTextColour(Engine& engine, const std::string& text, int32_t pitch, int32_t x, int32_t y,
                            kit::Image& image);
// Centred horizontally by the visible length; "[...]" tags take no room, and a
// tag "[Crgb]" switches the colour (each hexadecimal digit d gives d x 16,
// anything else 255). Stops when the next character would reach the right edge.
void drawCentredString(const GlyphAtlas& atlas, const std::string& text, int32_t pitch, uint32_t colour, int32_t y,
                       kit::Image& image);
// Draws glyphs rendered at a pixel size, x advancing by spacing / 2 per byte;
// the full-width space only advances.
void drawSizedString(GlyphAtlas& atlas, const std::string& text, int32_t size, int32_t spacing, uint32_t colour,
                     int32_t x, int32_t y, kit::Image& image);
// The number of bytes outside "[" ... "]" tags (an unclosed tag runs to the end).
int32_t visibleLength(const std::string& text);
// The colour of a "[C" tag's three digits.
uint32_t tagColour(const std::string& digits);

}  // namespace text
