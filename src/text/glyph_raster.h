// Rendering one glyph into a cell of the atlas (or the scratch cell): the grey
// plane from the font's outline (or plain text output, or the heart mark) and
// the alpha plane, a blurred and widened copy that gives each character its
// dark soft outline.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/font_face.h"
#include "text/glyph_atlas.h"

namespace text {

// What one rendering thread needs; each thread has its own face.
struct GlyphRaster {
    kit::FontFace* face = nullptr;   // set to the em size of the render; nullptr renders nothing
    int32_t ascent = 0;              // of the face at that size
    int32_t size = 0;                // m of the render: the atlas size, or the sized glyph's size
    bool sized = false;              // a sized render (different baseline term)
    const FontChoice* font = nullptr;
    kit::GlyphBitmap bitmap;         // reused between glyphs
    std::vector<uint8_t> canvas;     // plain mode: the cell as a canvas draws it
};

// A cell: grey and alpha planes of width x height, plus a scratch plane of the same size.
struct GlyphCell {
    uint8_t* grey;
    uint8_t* alpha;
    uint8_t* scratch;
    int32_t width, height;
};

// Renders a code point into the cell (cleared first); heart asks for the heart mark in the glyph's box.
void rasterGlyph(GlyphRaster& raster, char32_t codePoint, bool heart, GlyphCell cell);
// A box of cell pixels, right and bottom exclusive.
struct InkBox {
    int32_t left, top, right, bottom;
};

// One pass of the 3 x 3 smoothing filter over every pixel off the border (border pixels of dst untouched).
void smoothingPass(const uint8_t* src, uint8_t* dst, int32_t width, int32_t height, int32_t gain);
// The same pass limited to a box (and to the pixels off the border); dst outside it is untouched.
void smoothingPassIn(const uint8_t* src, uint8_t* dst, int32_t width, int32_t height, int32_t gain, InkBox box);
// The four passes that build the alpha plane from the grey plane, whose ink lies
// within the box; alpha and scratch planes are clear outside it to begin with.
void buildHalo(GlyphCell cell, InkBox ink);
void buildHalo(GlyphCell cell);   // ink anywhere

}  // namespace text
