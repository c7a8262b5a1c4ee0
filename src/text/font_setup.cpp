#include "text/font_setup.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/error_report.h"
#include "engine/install_settings.h"
#include "kit/files.h"
#include "text/fontset_file.h"

namespace text {

namespace {

constexpr int32_t kGothicType = 1;   // configured font type 1; anything else is Mincho

}  // namespace

FontChoice chooseFont(const engine::InstallSettings& s, const std::vector<std::string>& japaneseFaces) {
    FontChoice font;
    font.faceName = s.fontType == kGothicType ? kGothicFace : kMinchoFace;
    if (s.preferMeiryo && std::find(japaneseFaces.begin(), japaneseFaces.end(), kMeiryoFace) != japaneseFaces.end())
        font.faceName = kMeiryoFace;
    if (!s.fontName.empty()) font.faceName = s.fontName;
    font.size = s.messageFontSize;
    font.bold = s.fontBold != 0;
    font.primitive = s.fontPrimitive != 0;
    font.yAdjust = s.fontYAdjust;
    font.heartMark = s.heartBitmap != 0;
    return font;
}

void chooseFonts(Engine& e) {
    GlyphAtlas& atlas = e.glyphAtlas;
    // The face list matters to the choice only when Meiryo is preferred.
    static const std::vector<std::string> none;
    setAtlasFont(atlas, chooseFont(e.settings, e.settings.preferMeiryo ? japaneseFaceList(atlas) : none));
}

namespace {

// The cache beside the game, or in the per-user cache folder of an installed game.
std::string fontsetPath(const Engine& e) {
    const std::string& folder = e.glyphAtlas.cacheFolder;
    return folder.empty() ? kit::resolvePath(kFontsetFileName) : folder + "/" + kFontsetFileName;
}

}  // namespace

void prepareGlyphCache(Engine& e) {
    std::string path = fontsetPath(e);
    // Something else under the cache's name (a FIFO, a folder) is never read;
    // the glyphs are drawn anew and a real cache file takes its place when it can.
    kit::PathKind kind = kit::pathKind(path);
    if (kind != kit::PathKind::None && kind != kit::PathKind::Regular)
        engine::reportScriptError(e, engine::kErrorKindPlain,
                                  std::string(kFontsetFileName) + " is not a regular file: the glyphs are drawn anew");
    if (!loadFontset(e.glyphAtlas, path)) rebuildGlyphAtlas(e);
    makeKanaPictures(e.glyphAtlas, e.kit.images);
}

void rebuildGlyphAtlas(Engine& e) {
    const engine::InstallSettings& s = e.settings;
    std::string section = engine::gameKeySection(s);
    kit::settingsWriteText(e.kit.settings, section, "FONT_NAME", e.glyphAtlas.font.faceName);
    kit::settingsWriteInt(e.kit.settings, section, "FONT_BOLD", s.fontBold);
    kit::settingsWriteInt(e.kit.settings, section, "FONT_ADJ", s.fontAdjust);
    kit::settingsWriteInt(e.kit.settings, section, "FONT_Y_ADJ", s.fontYAdjust);
    renderAtlas(e.glyphAtlas, renderThreadCount());
    // Once written, the atlas is used from the file like on every later start,
    // and the rendered copy (tens of megabytes, mostly never shown) is let go.
    std::string path = fontsetPath(e);
    if (writeFontset(e.glyphAtlas, path) && loadFontset(e.glyphAtlas, path)) e.glyphAtlas.fromCache = false;
}

}  // namespace text
