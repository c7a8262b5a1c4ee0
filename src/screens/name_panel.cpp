#include "screens/name_panel.h"

#include <algorithm>
#include <vector>

#include "data/definition_text.h"
#include "data/picture_loader.h"
#include "engine/engine.h"
#include "kit/render.h"
#include "screens/player_names.h"
#include "script/g_bank.h"
#include "sound/sound_channels.h"
#include "text/glyph_draw.h"
#include "text/message_window.h"
#include "text/quick_buttons.h"

namespace screens {

namespace {

// Without "sys_panel" (or its OK button) the panel is a plain plate of this size.
constexpr int32_t kFallbackPanelWidth = 400;
constexpr int32_t kFallbackPanelHeight = 160;
constexpr int32_t kFallbackButtonWidth = 80;
constexpr int32_t kFallbackButtonHeight = 28;
constexpr int32_t kButtonBottomGap = 16;   // buttons sit this far above the panel's bottom edge
constexpr int32_t kPromptLineGap = 32;
constexpr int32_t kTypedX = 80;            // the typed name: from the corner, 3H / 4 - 20 down
constexpr int32_t kTypedRaise = 20;
constexpr int32_t kCandidateInset = 30;    // the input method's text: 30 in from the left and bottom edges
constexpr int32_t kOkItem = 2;
constexpr int32_t kLeftButton = 1, kRightButton = 2;
// System sounds of the panel.
constexpr int32_t kSoundOpen = 5, kSoundHover = 4, kSoundClose = 2;

bool open(const Engine& e) { return e.dispatch.panelKind == engine::kPanelNameEntry; }

void release(Engine& e, PanelPicture& p) {
    kit::kitDeleteDrawable(e.kit, p.drawable);
    kit::deleteImage(e.kit.images, p.image);
    p = PanelPicture{};
}

bool adopt(Engine& e, PanelPicture& p, int32_t image) {
    release(e, p);
    if (image < 0 || !kit::imageSize(e.kit.images, image, p.width, p.height)) return false;
    p.image = image;
    p.drawable = kit::kitMakeDrawable(e.kit, image);
    return true;
}

bool loadOrPlate(Engine& e, PanelPicture& p, const char* name, int32_t w, int32_t h, uint32_t colour) {
    if (adopt(e, p, data::loadPicture(e.archives, e.kit.images, name))) return true;
    int32_t plate = kit::createImage(e.kit.images, w, h, true);
    kit::fillImage(e.kit.images, plate, colour);
    return adopt(e, p, plate);
}

// The prompt's lines: split at line breaks and at "\n" written out (a "\" that
// is the second byte of a double-byte character is no break).
std::vector<std::string> promptLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size();) {
        size_t n = data::charLength(text, i);
        if (text[i] == '\n') {
            lines.emplace_back();
        } else if (n == 1 && text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            lines.emplace_back();
            n = 2;
        } else {
            lines.back().append(text, i, n);
        }
        i += n;
    }
    return lines;
}

int32_t pitch(const Engine& e) { return e.glyphAtlas.font.size; }
bool glyphsReady(const Engine& e) { return text::atlasGlyphs(e.glyphAtlas).data != nullptr; }

// Each line centred by its length in bytes, 32 pixels apart around the text top.
void makePrompt(Engine& e, NamePanelState& p) {
    kit::Image image = kit::makeImage(p.body.width, p.body.height, true);
    if (glyphsReady(e)) {
        std::vector<std::string> lines = promptLines(p.message);
        int32_t n = int32_t(lines.size()), s = pitch(e);
        int32_t top = e.settings.panelTextTop != 0 ? e.settings.panelTextTop : p.body.height / 4;
        for (int32_t i = 0; i < n; ++i) {
            int32_t x = (p.body.width - int32_t(lines[size_t(i)].size()) * s / 2) / 2;
            text::drawStringInTextColour(e, lines[size_t(i)], s, x, top + kPromptLineGap * i - 16 * n + 16, image);
        }
    }
    adopt(e, p.prompt, kit::adoptImage(e.kit.images, std::move(image)));
}

// A line of text in a transparent picture just large enough for it.
void makeLine(Engine& e, PanelPicture& picture, const std::string& text) {
    release(e, picture);
    if (text.empty() || !glyphsReady(e)) return;
    int32_t w = std::max<int32_t>(1, int32_t(text.size()) * pitch(e) / 2 + e.glyphAtlas.cellWidth);
    kit::Image image = kit::makeImage(w, std::max(1, e.glyphAtlas.cellHeight), true);
    text::drawStringInTextColour(e, text, pitch(e), 0, 0, image);
    adopt(e, picture, kit::adoptImage(e.kit.images, std::move(image)));
}

void showTypedText(Engine& e) {
    NamePanelState& p = e.namePanel;
    const kit::TextInput& field = e.kit.textInput;
    if (field.text != p.typedShown) {
        p.typedShown = field.text;
        makeLine(e, p.typed, p.typedShown);
    }
    if (field.candidate != p.candidateShown) {
        p.candidateShown = field.candidate;
        makeLine(e, p.candidate, p.candidateShown);
    }
}

// The layout of a confirmation panel: centred, its buttons a quarter of the
// width in from either side and 16 pixels above the bottom edge.
void placePanel(Engine& e, NamePanelState& p) {
    const engine::InstallSettings& s = e.settings;
    p.x = (s.screenWidth - p.body.width) / 2;
    p.y = (s.screenHeight - p.body.height) / 2;
    int32_t buttonY = p.y + p.body.height - p.buttonHeight - kButtonBottomGap;
    p.okX = p.x + 3 * p.body.width / 4 - p.buttonWidth / 2 + s.panelNoOffsetX;
    p.okY = buttonY + s.panelNoOffsetY;
    if (e.banks.G[script::kPointerToChoice] != 0) {
        int32_t yesX = p.x + p.body.width / 4 - p.buttonWidth / 2 + s.panelYesOffsetX;
        kit::kitMovePointer(e.kit, yesX + 1 + e.screenMode.gameAreaOffsetX,
                            buttonY + s.panelYesOffsetY + 1 + e.screenMode.gameAreaOffsetY);
    }
}

void loadPictures(Engine& e, NamePanelState& p) {
    loadOrPlate(e, p.body, "sys_panel", kFallbackPanelWidth, kFallbackPanelHeight, kit::bgra(48, 48, 64, 224));
    loadOrPlate(e, p.ok, "sys_panel_o1", kFallbackButtonWidth, kFallbackButtonHeight, kit::bgra(96, 96, 128, 255));
    adopt(e, p.okHover, data::loadPicture(e.archives, e.kit.images, "sys_panel_o2"));
    // The buttons are as large as the "no" button's picture; the OK picture stands in without it.
    PanelPicture no;
    if (adopt(e, no, data::loadPicture(e.archives, e.kit.images, "sys_panel_n1"))) {
        p.buttonWidth = no.width;
        p.buttonHeight = no.height;
    } else {
        p.buttonWidth = p.ok.width;
        p.buttonHeight = p.ok.height;
    }
    release(e, no);
}

bool insideOk(const Engine& e) {
    const NamePanelState& p = e.namePanel;
    int32_t x = e.dispatch.mouseX, y = e.dispatch.mouseY;
    return x >= p.okX && x < p.okX + p.buttonWidth && y >= p.okY && y < p.okY + p.buttonHeight;
}

// Takes the typed name; a refused one empties the field and the panel stays.
void accept(Engine& e) {
    if (acceptName(e, e.namePanel.nameSlot, e.kit.textInput.text))
        closeNamePanel(e);
    else
        kit::kitStartTextInput(e.kit, kTypedNameBytes);
}

}  // namespace

void openNamePanel(Engine& e, int32_t slot, const std::string& message) {
    if (open(e)) closeNamePanel(e);
    sound::playSystemSound(e, kSoundOpen);
    text::finishTyping(e);
    text::setSkipMode(e, false);
    NamePanelState& p = e.namePanel;
    p.nameSlot = slot;
    p.message = message;
    p.hovered = 0;
    loadPictures(e, p);
    makePrompt(e, p);
    placePanel(e, p);
    e.dispatch.panelKind = engine::kPanelNameEntry;
    kit::kitStartTextInput(e.kit, kTypedNameBytes);
}

void closeNamePanel(Engine& e) {
    NamePanelState& p = e.namePanel;
    kit::kitStopTextInput(e.kit);
    for (PanelPicture* picture : {&p.body, &p.prompt, &p.ok, &p.okHover, &p.typed, &p.candidate}) release(e, *picture);
    p.typedShown.clear();
    p.candidateShown.clear();
    p.hovered = 0;
    if (open(e)) e.dispatch.panelKind = engine::kPanelNone;
}

void namePanelFrame(Engine& e) {
    if (!open(e)) return;
    switch (kit::kitUpdateTextInput(e.kit)) {
    case kit::TextInputState::Closed: kit::kitStartTextInput(e.kit, kTypedNameBytes); break;
    case kit::TextInputState::Typing: showTypedText(e); break;
    case kit::TextInputState::Finished: accept(e); break;
    case kit::TextInputState::Cancelled:
        restoreDefaultName(e, e.namePanel.nameSlot);
        closeNamePanel(e);
        break;
    }
}

void drawNamePanel(Engine& e) {
    if (!open(e)) return;
    const NamePanelState& p = e.namePanel;
    int32_t ox = e.screenMode.gameAreaOffsetX, oy = e.screenMode.gameAreaOffsetY;
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
    kit::kitDrawPicture(e.kit, ox + p.x, oy + p.y, p.body.drawable, true);
    kit::kitDrawPicture(e.kit, ox + p.x, oy + p.y, p.prompt.drawable, true);
    bool hover = p.hovered == kOkItem && p.okHover.drawable >= 0;
    kit::kitDrawPicture(e.kit, ox + p.okX, oy + p.okY, hover ? p.okHover.drawable : p.ok.drawable, true);
    kit::kitDrawPicture(e.kit, ox + p.x + kTypedX, oy + p.y + 3 * p.body.height / 4 - kTypedRaise, p.typed.drawable,
                        true);
    kit::kitDrawPicture(e.kit, ox + p.x + kCandidateInset, oy + p.y + p.body.height - kCandidateInset,
                        p.candidate.drawable, true);
}

void namePanelHover(Engine& e) {
    if (!open(e)) return;
    int32_t item = insideOk(e) ? kOkItem : 0;
    if (item != e.namePanel.hovered && item != 0) sound::playSystemSound(e, kSoundHover);
    e.namePanel.hovered = item;
}

void namePanelClick(Engine& e, int32_t buttonBits) {
    if (!open(e)) return;
    if (buttonBits & kRightButton) {
        sound::playSystemSound(e, kSoundClose);
        closeNamePanel(e);
        return;
    }
    if ((buttonBits & kLeftButton) && insideOk(e)) {
        kit::kitUpdateTextInput(e.kit);   // what was typed before the click counts
        accept(e);
    }
}

}  // namespace screens
