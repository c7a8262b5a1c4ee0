// The message font at start-up: the face and size chosen from the settings,
// the atlas read from "_FONTSET.ORB" or rendered anew, and the kana pictures.
#pragma once

#include <string>
#include <vector>

#include "text/glyph_atlas.h"

struct Engine;

namespace engine {
struct InstallSettings;
}

namespace text {

// The face and size from the settings: FONT_NAME when set, else "ＭＳ 明朝" or
// "ＭＳ ゴシック" by the configured font type, or "メイリオ" when the
// configuration prefers it and it is installed.
FontChoice chooseFont(const engine::InstallSettings& settings, const std::vector<std::string>& japaneseFaces);
// Chooses the font (the installed faces are listed when the choice depends on them).
void chooseFonts(Engine& engine);
// Reads the atlas from "_FONTSET.ORB" when the file matches the font, renders
// it anew otherwise, then makes the kana pictures.
void prepareGlyphCache(Engine& engine);
// Stores the font values in the game key, renders every glyph on all cores and
// rewrites "_FONTSET.ORB".
void rebuildGlyphAtlas(Engine& engine);

}  // namespace text
