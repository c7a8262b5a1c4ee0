// The scene the composer benchmarks draw: the layers as the commands leave
// them, with the pictures made directly instead of read from archives.
#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "data/archive_writer.h"
#include "data/sample_pictures.h"
#include "data/script_key.h"
#include "engine/engine.h"
#include "kit/files.h"
#include "kit/render.h"
#include "script/compiled_script.h"
#include "script/g_bank.h"
#include "script/s_bank.h"
#include "text/glyph_atlas.h"
#include "text/message_window.h"

namespace bench {

// A character picture: an illustration inside an oval with a soft alpha edge.
inline kit::Image sceneCharacter(int w, int h) {
    kit::Image image = samples::illustration(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double r = std::hypot((x - w / 2.0) / (w * 0.45), (y - h / 2.0) / (h * 0.5));
            double a = r < 0.98 ? 255 : r < 1.0 ? (1.0 - r) / 0.02 * 255 : 0;
            image.row(y)[x] = (image.row(y)[x] & 0xFFFFFF) | (uint32_t(a) << 24);
        }
    return image;
}

// An opaque photo-like background of the screen's size and three characters side by side.
inline void setUpSceneWithCharacters(Engine& e, int width, int height) {
    e.layers.background.name = "BG";
    e.layers.background.drawable = kit::kitMakeDrawableFrom(e.kit, samples::photoLike(width, height));
    e.layers.spriteCount = 3;
    for (int q = 0; q < 3; ++q) {
        graphics::UsageSlot& body = e.usageCaches.bodies[q];
        body.name = "CHARA" + std::to_string(q);
        body.drawable = kit::kitMakeDrawableFrom(e.kit, sceneCharacter(420, 700));
        body.life = 10;
        graphics::SpritePosition& p = e.layers.sprites[q];
        p.partsCount = 1;
        p.body = q;
        p.x = 30 + q * 420;
        p.y = 20;
        e.banks.S[script::kSpriteOpacityFirst + q] = 255 * 256;
    }
}

// A headless engine in the scenario with the glyph atlas rendered (24-pixel
// Mincho) and a message window of perLine x lines characters over the bottom.
inline std::unique_ptr<Engine> makeTextEngine(int width, int height, int perLine, int lines) {
    auto e = std::make_unique<Engine>();
    kit::kitCreate(e->kit, kit::BackendKind::Headless);
    e->settings.screenWidth = e->kit.window.width = width;
    e->settings.screenHeight = e->kit.window.height = height;
    kit::kitStart(e->kit);
    e->dispatch.gameMode = engine::kModeScenario;
    text::FontChoice font;
    font.faceName = text::kMinchoFace;
    font.size = 24;
    text::setAtlasFont(e->glyphAtlas, font);
    text::renderAtlas(e->glyphAtlas, text::renderThreadCount());
    text::makeKanaPictures(e->glyphAtlas, e->kit.images);
    auto& S = e->banks.S;
    S[script::kWindowX] = 20;
    S[script::kWindowY] = height - 250;
    S[script::kTextAreaX] = 40;
    S[script::kTextAreaY] = 20;
    S[script::kCharactersPerLine] = perLine;
    S[script::kLinesPerPage] = lines;
    S[script::kCharacterPitch] = 29;
    S[script::kLinePitch] = 42;
    S[script::kWindowShown] = 1;
    S[script::kWindowMode] = text::kWindowNormal;
    e->banks.G[script::kWindowOpacity] = 220;
    kit::Image window = kit::makeImage(width - 40, 240);
    kit::fillBox(window, 0, 0, width - 40, 240, kit::bgra(20, 26, 48, 200));
    text::WindowPicture& w = e->messageWindow.window;
    w.image = kit::adoptImage(e->kit.images, std::move(window));
    w.drawable = kit::kitMakeDrawable(e->kit, w.image);
    w.width = width - 40;
    w.height = 240;
    return e;
}

// A definition script, masked as the compiler ships it, as the only entry of
// ob_scr.orb in folder (a scratch game the screens read their definitions from).
inline void writeDefinitionArchive(const std::string& folder, const std::string& name,
                                   const script::CompiledScript& definition) {
    std::vector<uint8_t> bytes = script::writeCompiledScript(definition);
    data::maskScript(bytes.data(), bytes.size(), data::defaultScriptKey());
    std::vector<uint8_t> archive;
    data::buildArchive(data::kKindScripts, data::kMaskedMarker, data::RecordLayout::Script,
                       {data::ArchiveInput{name, bytes, 0, 0}}, archive);
    kit::writeWholeFile(folder + "/ob_scr.orb", archive);
}

}  // namespace bench
