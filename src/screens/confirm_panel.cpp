/*
 * Shows one modal panel at a time over the game: a question with yes and no, a notice with OK, the
 * name entry, or the quick-save notice that fades by itself. openPanel loads the pictures, writes
 * the message into a copy of the body, places everything and last sets e.dispatch.panelKind, which
 * marks the panel as open for the other functions. panelFrame then advances the animation once per
 * frame, drawPanel paints the state, and hover, click and key input meet in pressItem or answerNo.
 * closePanel releases the pictures and clears the kind. Positions in e.panel are relative to the
 * game area, whose offset is added when drawing.
 */
#include "screens/confirm_panel.h"

#include <algorithm>
#include <utility>

#include "data/definition_text.h"
#include "data/picture_loader.h"
#include "debug/small_text.h"
#include "engine/dispatcher.h"
#include "engine/engine.h"
#include "graphics/layers.h"
#include "kit/render.h"
#include "scenario/interpreter.h"
#include "screens/gallery.h"
#include "screens/name_panel.h"
#include "screens/save_screens.h"
#include "screens/system_menu.h"
#include "screens/system_settings.h"
#include "screens/window_menu.h"
#include "script/g_bank.h"
#include "script/s_bank.h"
#include "sound/sound_channels.h"
#include "text/glyph_draw.h"
#include "text/message_window.h"
#include "text/quick_buttons.h"

namespace screens {

namespace {

using engine::PanelKind;

// Without "sys_panel" (or its buttons) the panel is a plain plate of this size.
constexpr int32_t kFallbackPanelWidth = 400;
constexpr int32_t kFallbackPanelHeight = 160;
constexpr int32_t kFallbackButtonWidth = 80;
constexpr int32_t kFallbackButtonHeight = 28;
constexpr uint32_t kFallbackPanelColour = kit::bgra(48, 48, 64, 224);
constexpr uint32_t kFallbackButtonColour = kit::bgra(96, 96, 128, 255);
constexpr uint32_t kFallbackHoverColour = kit::bgra(144, 144, 192, 255);
constexpr uint32_t kFallbackLabelColour = 0xFFFFFFFF;
constexpr const char* kYesLabel = "\x82\xCD\x82\xA2";              // はい
constexpr const char* kNoLabel = "\x82\xA2\x82\xA2\x82\xA6";     // いいえ
constexpr const char* kOkLabel = "OK";
constexpr int32_t kButtonBottomGap = 16;   // buttons sit this far above the panel's bottom edge
constexpr int32_t kLineGap = 32;           // between the message's lines
constexpr int32_t kOpeningSteps = 7;       // the body opens over this many frames
constexpr int32_t kOpeningDivisions = 16;  // step k shows a half-height of k x H / 16
constexpr int32_t kYesBlinkFrames = 20;    // the yes button blinks this long before the panel closes
constexpr int32_t kYesBlinkBit = 4;        // the yes button is left out on frames with this bit set
constexpr int32_t kLeftButton = 1, kRightButton = 2;
constexpr char kPictureMark = '>';         // a message naming a picture instead of a text
constexpr const char* kTitleScript = "stitle";
constexpr const char* kTitleBackground = "S000";
constexpr int32_t kTitleTransition = 133;
// System sounds of the panel.
constexpr int32_t kSoundYes = 1, kSoundClose = 2, kSoundHover = 4, kSoundOpen = 5;
// Keys the panel answers to (DirectInput scan codes).
constexpr int32_t kKeyEscape = 1, kKeyTab = 15, kKeyEnter = 28, kKeyPadEnter = 156, kKeyLeft = 203, kKeyRight = 205;

bool isOpen(const Engine& e) { return e.dispatch.panelKind != engine::kPanelNone; }
int32_t kind(const Engine& e) { return e.dispatch.panelKind; }

// The kinds without a yes button are answered with the second button alone or, for the quick-save
// notice, have no button at all.
bool hasYes(int32_t k) {
    return k != engine::kPanelNameEntry && k != engine::kPanelQuickSaveDone && k != engine::kPanelNoNormalSaves;
}
// The second button is "no" on a question and OK on the name entry and on the notice that there
// are no normal saves.
bool hasSecond(int32_t k) { return k != engine::kPanelQuickSaveDone; }

ConfirmText textOfKind(int32_t k) {
    switch (k) {
    case engine::kPanelNameEntry: return kConfirmChangeName;
    case engine::kPanelEndGame: return kConfirmExit;
    case engine::kPanelReturnToTitle: return kConfirmTitle;
    case engine::kPanelOverwriteSlot: return kConfirmOverSave;
    case engine::kPanelDeleteSlot: return kConfirmDelete;
    case engine::kPanelQuickSaveDone: return kConfirmQuickSave;
    case engine::kPanelLoadSlot: return kConfirmLoad;
    case engine::kPanelEndReplay: return kConfirmKaiso;
    case engine::kPanelCopyOntoSlot: return kConfirmOverCopy;
    default: return kConfirmCantSave;
    }
}

// False means the picture could not be taken over. Whatever p held before is released in either
// case.
bool loadNamed(Engine& e, PanelPicture& p, const std::string& name) {
    return adoptPanelPicture(e, p, data::loadPicture(e.archives, e.kit.images, name));
}

int32_t plate(Engine& e, int32_t w, int32_t h, uint32_t colour) {
    int32_t image = kit::createImage(e.kit.images, w, h, true);
    kit::fillImage(e.kit.images, image, colour);
    return image;
}

void loadOrPlate(Engine& e, PanelPicture& p, const char* name, int32_t w, int32_t h, uint32_t colour) {
    if (!loadNamed(e, p, name)) adoptPanelPicture(e, p, plate(e, w, h, colour));
}

// A button of a game without button pictures: a plate with its label in small text.
void labelledPlate(Engine& e, PanelPicture& p, int32_t w, int32_t h, uint32_t colour, const char* label) {
    kit::Image image = kit::makeImage(w, h, true);
    kit::fillBox(image, 0, 0, w, h, colour);
    // Counted in bytes, so a double-byte character takes two advances: "OK" counts 2, the yes
    // label 4 and the no label 6.
    int32_t length = int32_t(std::string(label).size());
    debug::drawSmallText(e.smallText, label, (w - length * debug::kSmallAdvance) / 2, (h - debug::kSmallGlyph) / 2,
                         image, kFallbackLabelColour, w + 2 * debug::kSmallAdvance);
    // The store takes over the pixels here, so the local image must not be used after the move.
    adoptPanelPicture(e, p, kit::adoptImage(e.kit.images, std::move(image)));
}

// The game's button picture; false (and a labelled plate) without it.
bool buttonOrPlate(Engine& e, PanelPicture& p, const char* name, int32_t w, int32_t h, uint32_t colour,
                   const char* label) {
    if (loadNamed(e, p, name)) return true;
    labelledPlate(e, p, w, h, colour, label);
    return false;
}

// The order matters: the OK picture gives its size to its hover plate and to the "no" plate, and
// the "no" picture gives its size to its own hover plate and to the button area.
void loadPictures(Engine& e, PanelState& p) {
    // The backdrop is optional; no plate takes its place.
    loadNamed(e, p.back, "sys_panel_back");
    loadOrPlate(e, p.body, "sys_panel", kFallbackPanelWidth, kFallbackPanelHeight, kFallbackPanelColour);
    const int32_t w = kFallbackButtonWidth, h = kFallbackButtonHeight;
    // Remembered for the yes button: plates labelled "yes" are made only when the game has no OK
    // picture of its own either.
    bool ownOk = buttonOrPlate(e, p.ok, "sys_panel_o1", w, h, kFallbackButtonColour, kOkLabel);
    buttonOrPlate(e, p.okHover, "sys_panel_o2", p.ok.width, p.ok.height, kFallbackHoverColour, kOkLabel);
    // Without yes pictures the yes button is drawn with the OK pictures (labelled
    // plates when the game has neither).
    if (!loadNamed(e, p.yes, "sys_panel_y1") && !ownOk) labelledPlate(e, p.yes, w, h, kFallbackButtonColour, kYesLabel);
    if (!loadNamed(e, p.yesHover, "sys_panel_y2") && !ownOk)
        labelledPlate(e, p.yesHover, w, h, kFallbackHoverColour, kYesLabel);
    buttonOrPlate(e, p.no, "sys_panel_n1", p.ok.width, p.ok.height, kFallbackButtonColour, kNoLabel);
    buttonOrPlate(e, p.noHover, "sys_panel_n2", p.no.width, p.no.height, kFallbackHoverColour, kNoLabel);
    // The buttons are as large as the "no" button's picture.
    p.buttonWidth = p.no.width;
    // The placing and the hit test use this one size for both buttons, even if the yes or OK
    // picture drawn there is larger or smaller.
    p.buttonHeight = p.no.height;
}

bool glyphsReady(const Engine& e) { return text::atlasGlyphs(e.glyphAtlas).data != nullptr; }

// The body with the message's lines written into it, or the named picture.
void makeFace(Engine& e, PanelState& p) {
    if (p.showsPicture) {
        const SystemSettingsState& s = e.systemSettings;
        // The first character is the mark that says a picture follows, so the name starts after
        // it.
        if (loadNamed(e, p.picture, p.message.substr(1))) {
            // The place is relative to the body. When centred, the set x is the middle of the
            // picture: x 200 with a width of 120 gives 140.
            p.pictureX = s.confirmPictureX - (s.confirmPictureCentred ? p.picture.width / 2 : 0);
            p.pictureY = s.confirmPictureY;
        }
        return;
    }
    const kit::Image* body = kit::imageAt(e.kit.images, p.body.image);
    if (!body) return;
    // A copy is written on, so the body picture itself stays without text.
    kit::Image face = *body;
    // Without glyphs the panel still opens, with a face that has no message on it.
    if (glyphsReady(e)) {
        int32_t size = e.glyphAtlas.font.size;
        for (const PanelLine& line :
             layoutPanelMessage(p.message, p.body.width, p.body.height, e.settings.panelTextTop, size))
            text::drawStringInTextColour(e, line.text, size, line.x, line.y, face);
    }
    adoptPanelPicture(e, p.face, kit::adoptImage(e.kit.images, std::move(face)));
}

// Centred; the buttons a quarter of the width in from either side and 16
// pixels above the bottom edge; kind 10's OK halfway between the two places.
void placePanel(Engine& e, PanelState& p, int32_t k) {
    const engine::InstallSettings& s = e.settings;
    p.x = (s.screenWidth - p.body.width) / 2;
    p.y = (s.screenHeight - p.body.height) / 2;
    // Example with no offsets, the plain plates and a 640 x 480 screen: the body starts at 120,
    // 160, and the buttons at y 160 + 160 - 28 - 16 = 276.
    int32_t buttonY = p.y + p.body.height - p.buttonHeight - kButtonBottomGap;
    // In the same example the yes button starts at x 120 + 100 - 40 = 180 and the second one at
    // 120 + 300 - 40 = 380.
    p.yesX = p.x + p.body.width / 4 - p.buttonWidth / 2 + s.panelYesOffsetX;
    p.yesY = buttonY + s.panelYesOffsetY;
    p.secondX = p.x + 3 * p.body.width / 4 - p.buttonWidth / 2 + s.panelNoOffsetX;
    p.secondY = buttonY + s.panelNoOffsetY;
    // Averaged after the installation offsets are added, so both offsets have a share in it; in
    // the example (180 + 380) / 2 = 280.
    if (k == engine::kPanelNoNormalSaves) p.secondX = (p.yesX + p.secondX) / 2;
    // If the player has chosen this, the pointer jumps one pixel inside the yes button's corner.
    // The game area's offset is added because the panel's own coordinates leave it out.
    if (e.banks.G[script::kPointerToChoice] != 0)
        kit::kitMovePointer(e.kit, p.yesX + 1 + e.screenMode.gameAreaOffsetX,
                            p.yesY + 1 + e.screenMode.gameAreaOffsetY);
}

bool inside(const Engine& e, int32_t x, int32_t y, int32_t w, int32_t h) {
    int32_t mx = e.dispatch.mouseX, my = e.dispatch.mouseY;
    // The right and bottom edges are outside: a button at 180 with a width of 80 covers 180 to
    // 259.
    return mx >= x && mx < x + w && my >= y && my < y + h;
}

int32_t itemUnderPointer(const Engine& e) {
    const PanelState& p = e.panel;
    // Yes is tested first, so it wins if offsets make the two buttons overlap.
    if (hasYes(kind(e)) && inside(e, p.yesX, p.yesY, p.buttonWidth, p.buttonHeight)) return kPanelItemYes;
    if (hasSecond(kind(e)) && inside(e, p.secondX, p.secondY, p.buttonWidth, p.buttonHeight)) return kPanelItemSecond;
    return kPanelItemNone;
}

void setHovered(Engine& e, int32_t item) {
    // The sound marks the arrival on a button; staying on it or leaving for empty space is silent.
    if (item != e.panel.hovered && item != kPanelItemNone) sound::playSystemSound(e, kSoundHover);
    e.panel.hovered = item;
}

void returnToTitle(Engine& e) {
    engine::resetToScenario(e);
    e.banks.S[script::kGameState] = script::kGameStateTitle;
    graphics::setBackground(e, kTitleBackground, kTitleTransition);
    // Emptied before the jump, so the title script does not start with the callers of the scene
    // that was left.
    scenario::clearCallStack(e);
    scenario::jumpToScript(e, kTitleScript, false);
}

void pressYes(Engine& e) {
    PanelState& p = e.panel;
    int32_t k = kind(e);
    // Set before the switch because the return to the title closes the panel in there, and that
    // close has to put the animation back to still.
    p.animation = kPanelYesBlink;
    p.animationFrame = 0;
    switch (k) {
    case engine::kPanelEndGame:
        engine::resetToScenario(e);
        // The quit is only requested here; the panel itself goes on to its blink.
        e.clock.quitRequested = 1;
        break;
    case engine::kPanelReturnToTitle:
        returnToTitle(e);
        closePanel(e);   // at once, without the blink
        break;
    case engine::kPanelEndReplay: endReplay(e); break;
    // Overwriting, deleting, loading and copying slots come here; the kind tells the save screen
    // which of them was confirmed.
    default: saveScreenConfirmed(e, k); break;
    }
    sound::playSystemSound(e, kSoundYes);
}

// A press of one of the panel's items (a click on it, or Enter on the focus).
void pressItem(Engine& e, int32_t item) {
    int32_t k = kind(e);
    if (item == kPanelItemSecond) {
        // On the name entry the second button is OK: it hands over to nameEntryAccept and does not
        // close the panel from here.
        if (k == engine::kPanelNameEntry) {
            nameEntryAccept(e);
            return;
        }
        sound::playSystemSound(e, kSoundClose);
        closePanel(e);
    } else if (item == kPanelItemYes && hasYes(k)) {
        pressYes(e);
    }
}

void answerNo(Engine& e) {
    sound::playSystemSound(e, kSoundClose);
    closePanel(e);
}

void drawButton(Engine& e, int32_t x, int32_t y, const PanelPicture& normal, const PanelPicture& hover, bool hovered) {
    int32_t ox = e.screenMode.gameAreaOffsetX, oy = e.screenMode.gameAreaOffsetY;
    // Without a hover picture the button keeps its normal look under the pointer.
    int32_t picture = hovered && hover.drawable >= 0 ? hover.drawable : normal.drawable;
    kit::kitDrawPicture(e.kit, ox + x, oy + y, picture, true);
}

void drawFace(Engine& e) {
    const PanelState& p = e.panel;
    int32_t ox = e.screenMode.gameAreaOffsetX + p.x, oy = e.screenMode.gameAreaOffsetY + p.y;
    if (p.showsPicture) {
        kit::kitDrawPicture(e.kit, ox, oy, p.body.drawable, true);
        kit::kitDrawPicture(e.kit, ox + p.pictureX, oy + p.pictureY, p.picture.drawable, true);
    } else {
        kit::kitDrawPicture(e.kit, ox, oy, p.face.drawable, true);
    }
}

}  // namespace

void releasePanelPicture(Engine& e, PanelPicture& p) { text::releaseWindowPart(e, p); }

// Takes over the image: p keeps it on success, and it is deleted if its size cannot be read. The
// picture p held before is released first, even when the new one fails.
bool adoptPanelPicture(Engine& e, PanelPicture& p, int32_t image) {
    releasePanelPicture(e, p);
    // Lets callers pass the result of a load straight in, with a negative number for a picture
    // that was not found.
    if (image < 0) return false;
    if (!kit::imageSize(e.kit.images, image, p.width, p.height)) {
        kit::deleteImage(e.kit.images, image);
        return false;
    }
    p.image = image;
    p.drawable = kit::kitMakeDrawable(e.kit, image);
    return true;
}

// Splits the message at line breaks and gives each line a place relative to the body's corner. It
// uses nothing but its arguments.
std::vector<PanelLine> layoutPanelMessage(const std::string& message, int32_t width, int32_t height, int32_t textTop,
                                          int32_t textSize) {
    // Starts with one line, so an empty message gives one empty line and the count below is at
    // least 1.
    std::vector<PanelLine> lines(1);
    for (size_t i = 0; i < message.size();) {
        // Steps by whole characters, so the second byte of a double-byte character is not examined
        // on its own.
        size_t n = data::charLength(message, i);
        if (message[i] == '\n') {
            lines.emplace_back();
        } else if (n == 1 && message[i] == '\\' && i + 1 < message.size() &&
                   (message[i + 1] == 'n' || message[i + 1] == 'N')) {
            // Written out; the compiler upper-cases definition lines, so "\N" is one too.
            // A "\" that is the trail byte of a double-byte character is no break.
            lines.emplace_back();
            // Skips the letter along with the backslash.
            n = 2;
        } else {
            lines.back().text.append(message, i, n);
        }
        i += n;
    }
    int32_t count = int32_t(lines.size());
    // A textTop of 0 means no value of its own: the text is then centred around a quarter of the
    // height.
    int32_t top = textTop != 0 ? textTop : height / 4;
    for (int32_t i = 0; i < count; ++i) {
        PanelLine& line = lines[size_t(i)];
        // Each byte counts as half the text size, so a double-byte character is a full size wide.
        // Ten bytes at size 24 are 120 wide, and in a body of 400 they start at 140.
        line.x = (width - int32_t(line.text.size()) * textSize / 2) / 2;
        // The block of lines stays centred on top: one line lies at top, two at top - 16 and top +
        // 16, three at top - 32, top and top + 32.
        line.y = top + kLineGap * i - kLineGap / 2 * count + kLineGap / 2;
    }
    return lines;
}

// Opacity of the quick-save notice by frame: it rises from 32 at 1 to 224 at 7, holds 255 from 8
// to 24, falls to 31 at 31 and is 0 from 32 on, which is panelFrame's sign to close.
int32_t quickSaveNoticeOpacity(int32_t counter) {
    if (counter <= 0) return 0;
    if (counter <= 7) return counter * 32;
    if (counter <= 23) return 255;
    if (counter <= 31) return 1023 - 32 * counter;
    return 0;
}

void openConfirmPanel(Engine& e, int32_t k) { openPanel(e, k, confirmText(e, textOfKind(k))); }

void openPanel(Engine& e, int32_t k, const std::string& message) {
    // A panel already open is left as it is, and the new request is dropped without a sound; so is
    // a kind outside the range.
    if (isOpen(e) || k <= engine::kPanelNone || k > engine::kPanelNoNormalSaves) return;
    closeSystemMenu(e);   // the menu and the panel exclude each other
    sound::playSystemSound(e, kSoundOpen);
    setWindowMenuItems(e, kWindowMenuAllOff);
    text::finishTyping(e);
    text::setSkipMode(e, false);
    PanelState& p = e.panel;
    p.message = message;
    p.showsPicture = !message.empty() && message[0] == kPictureMark;
    // These three build on each other: the face is copied from the body picture, and the placing
    // needs the sizes of the body and the buttons.
    loadPictures(e, p);
    makeFace(e, p);
    placePanel(e, p, k);
    // From here on isOpen is true. The kind is set this late, which is why placePanel is given k
    // and does not read it from the state.
    e.dispatch.panelKind = PanelKind(k);
    p.hovered = kPanelItemNone;
    p.fadeCounter = 0;
    p.animationFrame = 0;
    // The name entry and the quick-save notice skip the opening, since panelFrame handles them on
    // paths of their own that do not advance it.
    p.animation = k == engine::kPanelNameEntry || k == engine::kPanelQuickSaveDone ? kPanelStill : kPanelOpening;
    if (k == engine::kPanelNameEntry) nameEntryOpened(e);
}

void closePanel(Engine& e) {
    // The name entry is told first, while the kind and the panel's pictures are still in place.
    if (kind(e) == engine::kPanelNameEntry) nameEntryClosed(e);
    PanelState& p = e.panel;
    for (PanelPicture* picture : {&p.back, &p.body, &p.face, &p.picture, &p.ok, &p.okHover, &p.yes, &p.yesHover, &p.no,
                                  &p.noHover})
        releasePanelPicture(e, *picture);
    p.hovered = kPanelItemNone;
    p.animation = kPanelStill;
    // Read before the kind is cleared, so the window menu is refreshed only if a panel was really
    // open.
    bool wasOpen = isOpen(e);
    e.dispatch.panelKind = engine::kPanelNone;
    if (wasOpen) setWindowMenuItems(e, kWindowMenuRefresh);
}

void panelFrame(Engine& e) {
    if (!isOpen(e)) return;
    PanelState& p = e.panel;
    switch (kind(e)) {
    case engine::kPanelNameEntry: nameEntryFrame(e); return;
    case engine::kPanelQuickSaveDone:
        // Counted up before the test: the first frame gives 1 and opacity 32, so the notice does
        // not close on the 0 it starts with.
        ++p.fadeCounter;
        if (quickSaveNoticeOpacity(p.fadeCounter) == 0) closePanel(e);
        return;
    default: break;
    }
    // Steps 1 to 7 are shown and the eighth call ends the opening.
    if (p.animation == kPanelOpening && ++p.animationFrame > kOpeningSteps) {
        p.animation = kPanelStill;
        p.animationFrame = 0;
    } else if (p.animation == kPanelYesBlink && ++p.animationFrame >= kYesBlinkFrames) {
        // Reached on the twentieth frame after yes. What was confirmed has already been carried
        // out in pressYes; the blink only delays the closing.
        closePanel(e);
    }
}

void drawPanel(Engine& e) {
    if (!isOpen(e)) return;
    const PanelState& p = e.panel;
    int32_t k = kind(e);
    int32_t ox = e.screenMode.gameAreaOffsetX, oy = e.screenMode.gameAreaOffsetY;
    if (k == engine::kPanelQuickSaveDone) {
        int32_t opacity = quickSaveNoticeOpacity(p.fadeCounter);
        if (opacity <= 0) return;
        // The notice fades as a whole with this opacity; it is put back to 255 afterwards so that
        // later drawing is not faded too.
        kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, opacity);
        drawFace(e);
        kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
        return;
    }
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
    kit::kitDrawPicture(e.kit, ox, oy, p.back.drawable, true);
    if (p.animation == kPanelOpening) {
        // The max covers a draw before the first frame has counted. With a body 160 high, step 1
        // shows 10 pixels on either side of the middle and step 7 shows 70; the full height
        // appears once the panel is still.
        int32_t half = std::max(1, p.animationFrame) * p.body.height / kOpeningDivisions;
        int32_t middle = oy + p.y + p.body.height / 2;
        // A picture message opens with the bare body, and its picture joins when the opening is
        // over.
        int32_t face = p.showsPicture ? p.body.drawable : p.face.drawable;
        kit::kitDrawStretched(e.kit, ox + p.x, middle - half, ox + p.x + p.body.width, middle + half, face, true);
        // The buttons are left out until the panel is fully open.
        return;
    }
    drawFace(e);
    // Bit value 4 is set on frames 4 to 7 and 12 to 15, so the button vanishes twice during the 20
    // frames.
    bool blinkOff = p.animation == kPanelYesBlink && (p.animationFrame & kYesBlinkBit) != 0;
    if (hasYes(k) && !blinkOff) {
        // The normal and the hover picture come from the same set: both the yes button's own or
        // both the OK button's.
        bool own = p.yes.drawable >= 0;
        drawButton(e, p.yesX, p.yesY, own ? p.yes : p.ok, own ? p.yesHover : p.okHover, p.hovered == kPanelItemYes);
    }
    bool secondHovered = p.hovered == kPanelItemSecond;
    if (k == engine::kPanelNameEntry || k == engine::kPanelNoNormalSaves)
        drawButton(e, p.secondX, p.secondY, p.ok, p.okHover, secondHovered);
    else
        drawButton(e, p.secondX, p.secondY, p.no, p.noHover, secondHovered);
    if (k == engine::kPanelNameEntry) drawNameEntry(e);
}

void panelHover(Engine& e) {
    // Hovering waits until the opening is over and stays fixed during the blink.
    if (!isOpen(e) || e.panel.animation != kPanelStill) return;
    setHovered(e, itemUnderPointer(e));
}

void panelClick(Engine& e, int32_t buttonBits) {
    if (!isOpen(e)) return;
    PanelState& p = e.panel;
    // The answer has been given, so a further click must not carry it out twice or cancel it.
    if (p.animation == kPanelYesBlink) return;
    if (p.animation == kPanelOpening) {
        p.animation = kPanelStill;   // the click ends the opening and then counts
        p.animationFrame = 0;
        // Movements were ignored during the opening, so the highlight is brought up to date here.
        p.hovered = itemUnderPointer(e);
    }
    // The right button means no on every kind of panel, and it wins if both bits are set.
    if (buttonBits & kRightButton) {
        answerNo(e);
        return;
    }
    if (!(buttonBits & kLeftButton)) return;
    int32_t item = itemUnderPointer(e);
    if (item != kPanelItemNone) pressItem(e, item);
}

// False only when no panel is open. Keys the panel has no use for are still claimed, so they do
// not reach what lies behind it.
bool panelKey(Engine& e, int32_t code) {
    if (!isOpen(e)) return false;
    int32_t k = kind(e);
    if (k == engine::kPanelNameEntry) return true;   // the text field takes the keys
    PanelState& p = e.panel;
    if (p.animation == kPanelYesBlink) return true;
    // Any other key is swallowed here, before it can cut the opening short.
    if (code != kKeyEscape && code != kKeyEnter && code != kKeyPadEnter && code != kKeyTab && code != kKeyLeft &&
        code != kKeyRight)
        return true;
    if (p.animation == kPanelOpening) {
        p.animation = kPanelStill;
        p.animationFrame = 0;
    }
    if (code == kKeyEscape || k == engine::kPanelQuickSaveDone) {
        // On the quick-save notice Escape and Enter close it early; Tab and the side arrows do
        // nothing.
        if (code == kKeyEscape || code == kKeyEnter || code == kKeyPadEnter) answerNo(e);
        return true;
    }
    if (code == kKeyEnter || code == kKeyPadEnter) {
        // With nothing highlighted Enter means yes, or the second button on a panel that has no
        // yes.
        int32_t item = p.hovered != kPanelItemNone ? p.hovered : hasYes(k) ? kPanelItemYes : kPanelItemSecond;
        pressItem(e, item);
        return true;
    }
    // Tab and both side arrows all do the same: they switch between the two buttons, and from no
    // highlight they go to yes first.
    if (hasYes(k)) setHovered(e, p.hovered == kPanelItemYes ? kPanelItemSecond : kPanelItemYes);
    else setHovered(e, kPanelItemSecond);
    return true;
}

}  // namespace screens
