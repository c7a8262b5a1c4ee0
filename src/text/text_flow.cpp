/*
 * Passes scenario text and window commands on to the message window. runWindowCommand picks the
 * window call by opcode; a window change goes through changeWindow, which stores the picture name
 * and the layout before it sets the mode. expandNamePlaceholders stands apart from these and
 * returns a new string with the names filled in. The S bank holds the layout, while the picture
 * name and the last face command are kept in e.messageWindow.
 */
#include "text/text_flow.h"

#include "engine/engine.h"
#include "script/compiled_script.h"
#include "script/s_bank.h"
#include "text/glyph_atlas.h"
#include "text/message_window.h"

namespace text {

namespace {

constexpr uint16_t kFullWidthDollar = 0x8190;   // "＄"
constexpr uint16_t kFullWidthZero = 0x824F;     // "０"

void changeWindow(Engine& e, const script::Command& c) {
    auto& S = e.banks.S;
    e.messageWindow.customWindowName = c.text(0);
    // The order is fixed by the command: argument 0 is the picture name and target i takes
    // argument i + 1, so kTextAreaX at index 2 is filled from argument 3.
    const int targets[] = {script::kWindowX, script::kWindowY, script::kTextAreaX, script::kTextAreaY,
                           script::kTextAreaWidth, script::kTextAreaHeight, script::kNamePlateX, script::kNamePlateY,
                           script::kClickIconX, script::kClickIconY};
    for (size_t i = 0; i < std::size(targets); ++i) S[targets[i]] = c.value(i + 1);
    // A second CHG_TW in mode 2 changes the picture too.
    if (S[script::kWindowMode] == kWindowCustom) S[script::kWindowMode] = script::kWindowModeUnset;
    setWindowMode(e, kWindowCustom);
}

}  // namespace

std::string expandNamePlaceholders(const Engine& e, const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint8_t b = uint8_t(text[i]);
        // Only digits 0 to 3 select a name: "$2" becomes names[2], while "$7" or a final "$" is
        // copied unchanged. Inserted names are not scanned again.
        if (b == '$' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3') {
            out += e.settings.names[text[i + 1] - '0'];
            ++i;
            continue;
        }
        if (isLeadByte(b) && i + 1 < text.size()) {
            uint16_t code = uint16_t((b << 8) | uint8_t(text[i + 1]));
            if (code == kFullWidthDollar && i + 3 < text.size()) {
                uint16_t digit = uint16_t((uint8_t(text[i + 2]) << 8) | uint8_t(text[i + 3]));
                // Full-width digits have consecutive codes, so 0x8251 - 0x824F selects names[2].
                if (digit >= kFullWidthZero && digit < kFullWidthZero + 4) {
                    out += e.settings.names[digit - kFullWidthZero];
                    i += 3;
                    continue;
                }
            }
            // Copying both bytes together keeps the scan on character boundaries; otherwise a
            // trail byte 0x81 followed by 0x90 would pass for the dollar sign.
            out.append(text, i, 2);
            ++i;
            continue;
        }
        out += char(b);
    }
    return out;
}

void showMessageLine(Engine& e, const std::string& line, int32_t colour) { addTextLine(e, line, uint32_t(colour)); }

void showSpeakerName(Engine& e, const std::string& name, int32_t colour) { showNamePlate(e, name, uint32_t(colour)); }

void startAutoCountdown(Engine& e, int32_t characters) { autoTime(e, characters); }

void runWindowCommand(Engine& e, const script::Command& c) {
    switch (c.opcode) {
    case script::kOpWinOpen: windowOpen(e, c.value(0)); break;
    case script::kOpWinClose: windowClose(e, c.value(0)); break;
    case script::kOpCls: startNewPage(e); break;
    case script::kOpTwMode:
        // A mode outside the range is ignored and the current one stays.
        if (c.value(0) >= kWindowNormal && c.value(0) <= kWindowCustom) setWindowMode(e, c.value(0));
        break;
    case script::kOpChangeWindow: changeWindow(e, c); break;
    case script::kOpFace:
        e.messageWindow.faceLine = c.line;
        e.messageWindow.faceTransition = c.value(0);
        setFace(e, c.text(1), c.value(0));
        break;
    default: notBuilt(e, c.name); break;
    }
}

}  // namespace text
