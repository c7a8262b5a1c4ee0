// The page: text lines laid out character by character, the bracketed tags,
// new pages and the page record handed to the backlog.
// Declared in text/message_window.h, the one header of the message window.
#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

#include "data/definition_text.h"
#include "engine/engine.h"
#include "graphics/layers.h"
#include "graphics/picture_cache.h"
#include "scenario/interpreter.h"
#include "screens/backlog.h"
#include "script/s_bank.h"
#include "sound/sound_channels.h"
#include "text/message_window.h"

namespace text {

namespace {

constexpr int32_t kTopMargin = 12;          // every row sits this far below its line pitch
constexpr int32_t kRubyByteAdvance = 5;     // ruby glyphs move on by this many pixels per byte
constexpr int32_t kRubyStep = 10;           // ruby fades in at this step
constexpr int32_t kTagTransition = 4;       // the BG and FACE tags change with this transition
constexpr int32_t kClickWaitCharacters = 20;
constexpr int32_t kMaxTextSpeed = 255;

// The no-line-start characters, sorted.
constexpr uint16_t kNoLineStart[] = {
    0x8141, 0x8142, 0x8145, 0x8148, 0x8149, 0x8158, 0x815B, 0x815C, 0x8160, 0x8163, 0x8176, 0x8178,
    0x817A, 0x817C, 0x82A1, 0x82A3, 0x82A5, 0x82A7, 0x82C1, 0x82E1, 0x82E3, 0x82E5, 0x82EC, 0x8340,
    0x8342, 0x8344, 0x8346, 0x8348, 0x8362, 0x8383, 0x8385, 0x8387, 0x838E, 0x8395, 0x8396, 0x839F,
};
// A line that starts with one of these keeps column 0 under the indent switch.
constexpr uint16_t kOpeningBrackets[] = {0x8175, 0x8177, 0x8169, 0x8179};   // 「 『 （ 【

bool isLead(char c) { return isLeadByte(static_cast<uint8_t>(c)); }
uint32_t codeAt(const std::string& s, size_t i) {
    return (uint32_t(uint8_t(s[i])) << 8) | uint8_t(s[i + 1]);
}

// The index of the "]" that closes a tag opened before from, skipping two-byte characters; npos when none.
size_t closingBracket(const std::string& s, size_t from) {
    for (size_t i = from; i < s.size(); ++i) {
        if (isLead(s[i])) {
            ++i;
            continue;
        }
        if (s[i] == ']') return i;
    }
    return std::string::npos;
}

auto& banks(Engine& e) { return e.banks.S; }
bool skipping(const Engine& e) { return e.quickButtons.skipMode; }
int32_t indentColumn(const Engine& e) { return e.settings.indent ? 2 : 0; }

void deleteGlyph(Engine& e, Glyph& g) {
    if (!g.kana) kit::kitDeleteDrawable(e.kit, g.drawable);   // kana drawables are shared
    kit::deleteImage(e.kit.images, g.image);
    g = Glyph{};
}

// A glyph's image from an atlas cell: colour bytes the grey, alpha the halo.
int32_t glyphImage(Engine& e, const uint8_t* cell, int32_t width, int32_t height) {
    int32_t image = kit::createImage(e.kit.images, width, height, true);
    kit::Image* img = kit::imageAt(e.kit.images, image);
    if (!img || !cell) return image;
    const size_t plane = size_t(width) * height;
    for (size_t i = 0; i < plane; ++i) {
        uint32_t grey = cell[i], halo = cell[plane + i];
        img->pixels[i] = (halo << 24) | (grey * 0x010101u);
    }
    return image;
}

Glyph* newGlyph(Engine& e) {
    MessageWindowState& w = e.messageWindow;
    // Past the page's limit further characters are not laid out at all.
    if (w.glyphCount >= kPageGlyphs) return nullptr;
    Glyph& g = w.glyphs[w.glyphCount++];
    g = Glyph{};
    return &g;
}

// Creates the glyph of a character at a speed.
void makeGlyph(Engine& e, uint32_t code, uint32_t colour, int32_t x, int32_t y, int32_t speed) {
    MessageWindowState& w = e.messageWindow;
    if (code < 0x20) return;
    Glyph* g = newGlyph(e);
    if (!g) return;
    speed = std::clamp(speed, 0, kMaxTextSpeed);
    // Instant text does not stagger: every glyph shows in the first frame.
    if (speed > 254) {
        g->step = 255;
    } else {
        g->step = speed / 4 + 8;
        w.revealBase += (255 - speed) / 3 + 2;
    }
    g->counter = w.revealBase;
    g->effect = w.effect;
    g->colour = colour & 0xFFFFFF;
    g->x = x;
    g->y = y;
    const GlyphAtlas& atlas = e.glyphAtlas;
    g->width = atlas.cellWidth;
    g->height = atlas.cellHeight;
    if (code >= kFirstKana && code < kFirstKana + kKanaPictures && atlas.kanaImages[code - kFirstKana] >= 0) {
        g->kana = int32_t(code - kFirstKana) + 1;
        g->drawable = kanaDrawable(e, g->kana);
        return;
    }
    g->image = glyphImage(e, glyphAt(atlas, code), atlas.cellWidth, atlas.cellHeight);
    g->drawable = kit::kitMakeDrawable(e.kit, g->image);
}

// The ruby tag: small glyphs above the current row.
void layOutRuby(Engine& e, const std::string& ruby) {
    MessageWindowState& w = e.messageWindow;
    auto& S = banks(e);
    GlyphAtlas& atlas = e.glyphAtlas;
    int32_t column = w.column == 0 ? indentColumn(e) : w.column;
    // The layout values are script variables: compute in 64 bits and keep far off screen.
    auto fit = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN / 4, INT32_MAX / 4)); };
    int32_t baseX = fit(int64_t(column) * S[script::kCharacterPitch] / 2 + w.faceWidth);
    int32_t y = fit(int64_t(w.row) * S[script::kLinePitch] - e.settings.rubyRaise + kTopMargin);
    for (size_t i = 0; i < ruby.size(); ++i) {
        size_t at = i;
        uint32_t code = uint8_t(ruby[i]);
        if (isLead(ruby[i])) {
            if (i + 1 >= ruby.size()) break;   // a lead byte without its trail
            code = codeAt(ruby, i);
            ++i;
        }
        if (code == ' ' || code == 0x8140) continue;   // blanks take their room only
        bool rendered = renderSizedGlyph(atlas, code, e.settings.rubySize);
        Glyph* g = newGlyph(e);
        if (!g) return;
        g->counter = w.revealBase;
        g->step = kRubyStep;
        g->colour = uint32_t(S[script::kTextColour]) & 0xFFFFFF;
        g->x = baseX + int32_t(std::min<size_t>(at, 1 << 20)) * kRubyByteAdvance;
        g->y = y;
        g->width = atlas.scratchWidth;
        g->height = atlas.scratchHeight;
        // A character the font cannot render keeps its place with an empty picture.
        g->image = glyphImage(e, rendered ? atlas.scratchGlyph.data() : nullptr, atlas.scratchWidth, atlas.scratchHeight);
        g->drawable = kit::kitMakeDrawable(e.kit, g->image);
    }
}

uint32_t tagColour3(const std::string& digits) {
    auto at = [&](size_t i) { return uint32_t(graphics::colourDigit(i < digits.size() ? digits[i] : 'X')); };
    return (at(0) << 16) | (at(1) << 8) | at(2);
}

// The U tag: waits for the voice or the effect; true when the layout stops.
bool untilTag(Engine& e, const std::string& argument) {
    if (skipping(e)) return true;
    auto& d = e.dispatch;
    bool voice = sound::isVoicePlaying(e, 0), effect = sound::isSoundEffectPlaying(e);
    if (argument.empty()) {
        if (!voice && !effect) return false;
        d.waitState = engine::kWaitVoiceAndEffect;
        return true;
    }
    if (argument == "CV") {
        if (!voice) return false;
        d.waitState = engine::kWaitVoice;
        return true;
    }
    if (argument == "SE") {
        if (!effect) return false;
        d.waitState = engine::kWaitSoundEffect;
        return true;
    }
    return true;
}

// Runs a tag; true when it stops the layout.
bool runTag(Engine& e, const std::string& tag) {
    MessageWindowState& w = e.messageWindow;
    if (!tag.empty() && tag[0] == '~') {
        layOutRuby(e, tag.substr(1));
        return false;
    }
    if (!tag.empty() && tag[0] == '=') {
        e.dispatch.waitState = engine::kWaitClick;
        autoTime(e, kClickWaitCharacters);
        return true;
    }
    size_t blank = tag.find(' ');
    std::string name = data::upperCase(tag.substr(0, blank));
    std::string argument = blank == std::string::npos ? std::string() : tag.substr(blank + 1);
    if (name == "U") return untilTag(e, data::upperCase(argument));
    if (name == "SEOFF") {
        sound::stopSoundEffect(e);
    } else if (name == "CV") {
        if (!skipping(e)) sound::playVoice(e, argument);
        sound::setReplayVoice(e, argument);   // the voice-replay button plays it again
    } else if (name == "SE") {
        if (!skipping(e)) sound::playSoundEffect(e, argument);
    } else if (name == "BG") {
        if (!skipping(e)) graphics::setBackground(e, data::upperCase(argument), kTagTransition);
    } else if (name == "FACE") {
        setFace(e, argument, kTagTransition);
    } else if (name == "W") {
        if (skipping(e)) return false;
        e.dispatch.waitTimer = std::max(0, data::parseNumber(argument));
        e.dispatch.yieldRequested = 1;   // the wait begins with the next frame, before the next record
        return true;
    } else if (name == "S") {
        w.speedOverride = std::clamp(data::parseNumber(argument), 0, kMaxTextSpeed);
    } else if (name == "E") {
        w.effect = data::parseNumber(argument);   // effects past 6 are not drawn
    } else if (name == "C") {
        w.lineColour = tagColour3(argument);
    } else if (name.size() == 4 && name[0] == 'C' && argument.empty()) {
        w.lineColour = tagColour3(name.substr(1));   // "[Crgb]", the colour tag as other texts write it
    }
    return false;   // SPR, FONT and unknown tags do nothing
}

// Places one two-byte character of the line; the cursor is already past it.
void layOutCharacter(Engine& e, const std::string& line, uint32_t code) {
    MessageWindowState& w = e.messageWindow;
    auto& S = banks(e);
    const int64_t limit = int64_t(S[script::kCharactersPerLine]) * 2;
    const size_t n = line.size();
    const size_t next = size_t(w.cursor) - 1;   // 0-based index of the following byte
    int32_t hang = next >= n && noLineStart(code) ? 2 : 0;
    if (next < n && limit == int64_t(w.column) + 2) {
        bool nextNoStart = next + 1 < n && isLead(line[next]) && noLineStart(codeAt(line, next));
        if (!noLineStart(code) && nextNoStart) {
            w.column = 0;   // carry this character to the next row with the one that cannot start it
            ++w.row;
        }
    }
    if (w.column >= limit + hang) {
        w.column = indentColumn(e);
        ++w.row;
    }
    if (e.settings.indent && w.column == 0) {
        bool opening = std::find(std::begin(kOpeningBrackets), std::end(kOpeningBrackets), code) !=
                       std::end(kOpeningBrackets);
        if (!opening) w.column = 2;
    }
    int32_t speed = skipping(e) ? kInstantTextSpeed : (w.speedOverride != 0 ? w.speedOverride : w.textSpeed);
    int64_t x = int64_t(w.column) * S[script::kCharacterPitch] / 2 + w.faceWidth;
    int64_t y = int64_t(w.row) * S[script::kLinePitch] + kTopMargin;
    auto fit = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); };
    makeGlyph(e, code, w.lineColour, fit(x), fit(y), speed);
    w.column += 2;
}

void endOfLine(Engine& e) {
    MessageWindowState& w = e.messageWindow;
    auto& S = banks(e);
    // Text modes 1 and 2 count the characters of the whole page for auto mode.
    if (e.settings.textMode == 1 || e.settings.textMode == 2)
        scenario::countShownCharacters(e, w.cursor);
    else
        autoTime(e, w.cursor);
    // The full-screen and custom windows show the click-wait icon where the
    // text ends: just after the line's last character, in the glyphs' own
    // coordinates (the row that follows would leave it alone at the margin).
    auto fit = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); };
    S[script::kClickIconX] = fit(int64_t(w.column) * S[script::kCharacterPitch] / 2 + w.faceWidth);
    S[script::kClickIconY] = fit(int64_t(w.row) * S[script::kLinePitch] + kTopMargin);
    w.column = indentColumn(e);
    ++w.row;
}

// Lays out the last line from the cursor; false when a tag stopped it.
bool layOutLine(Engine& e) {
    MessageWindowState& w = e.messageWindow;
    const std::string& line = w.lines.back();
    const int32_t n = int32_t(line.size());
    while (w.cursor <= n) {
        char b = line[w.cursor - 1];
        if (!isLead(b)) {
            ++w.cursor;
            if (b != '[') continue;   // one-byte characters are not shown
            size_t close = closingBracket(line, size_t(w.cursor - 1));
            if (close == std::string::npos) continue;   // an unclosed "[" is dropped
            std::string tag = line.substr(size_t(w.cursor - 1), close - size_t(w.cursor - 1));
            w.cursor = int32_t(close) + 2;
            if (runTag(e, tag)) return false;
            continue;
        }
        if (w.cursor + 1 > n) {   // a lead byte without its trail ends the line
            ++w.cursor;
            break;
        }
        uint32_t code = codeAt(line, size_t(w.cursor - 1));
        w.cursor += 2;
        layOutCharacter(e, line, code);
    }
    endOfLine(e);
    return true;
}

void recordPage(Engine& e) {
    MessageWindowState& w = e.messageWindow;
    const auto& S = e.banks.S;
    std::vector<std::string> voices = sound::pageVoices(e);
    std::vector<std::string> tagVoices;
    PageRecord r;
    r.text = pageBacklogText(w.lines, tagVoices);
    if (r.text.empty()) return;
    voices.insert(voices.end(), tagVoices.begin(), tagVoices.end());
    for (size_t i = 0; i < voices.size(); ++i) r.voices += (i ? "," : "") + voices[i];
    const graphics::SceneLayers& l = e.layers;
    r.background = l.background.name;
    if (S[script::kBgMode] != 0)
        r.background += "," + std::to_string(S[script::kBgZoom]) + "," + std::to_string(S[script::kBgTargetX]) + "," +
                        std::to_string(S[script::kBgTargetY]);
    int32_t sprites = std::min<int32_t>(l.spriteCount, int32_t(l.spriteNames.size()));
    for (int32_t i = 0; i < sprites; ++i) r.sprites += (i ? "," : "") + l.spriteNames[i];
    if (sprites > 0) r.sprites += "," + std::to_string(l.spriteLine);
    r.speakerVoices = w.speaker + "," + r.voices;
    w.lastPage = r;
    ++w.pagesRecorded;
    screens::recordBacklogPage(e, r.text, r.background, r.sprites, r.speakerVoices);
}

}  // namespace

int32_t kanaDrawable(Engine& e, int32_t kana) {
    if (kana < 1 || kana > kKanaPictures) return -1;
    int32_t& d = e.messageWindow.kanaDrawables[kana - 1];
    if (!kit::drawableAt(std::as_const(e.kit.renderer.drawables), d)) d = kit::kitMakeDrawable(e.kit, e.glyphAtlas.kanaImages[kana - 1]);
    return d;
}

bool noLineStart(uint32_t code) {
    return std::binary_search(std::begin(kNoLineStart), std::end(kNoLineStart), uint16_t(code)) && code <= 0xFFFF;
}

std::string pageBacklogText(const std::vector<std::string>& lines, std::vector<std::string>& voices) {
    std::string joined;
    bool first = true;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        if (!first) joined += "\r\n";
        joined += line;
        first = false;
    }
    // Tags never contain line breaks, so one pass keeps the voices and drops every tag.
    std::string out;
    for (size_t i = 0; i < joined.size(); ++i) {
        if (isLead(joined[i]) && i + 1 < joined.size()) {
            out.append(joined, i, 2);
            ++i;
            continue;
        }
        if (joined[i] != '[') {
            out += joined[i];
            continue;
        }
        size_t close = closingBracket(joined, i + 1);
        if (close == std::string::npos) {
            out.append(joined, i, std::string::npos);
            break;
        }
        std::string tag = joined.substr(i + 1, close - i - 1);
        if (tag.size() >= 3 && (tag[0] == 'c' || tag[0] == 'C') && (tag[1] == 'v' || tag[1] == 'V') && tag[2] == ' ')
            voices.push_back(tag.substr(3));
        i = close;
    }
    // A line that held only tags leaves a double break behind.
    for (size_t at; (at = out.find("\r\n\r\n")) != std::string::npos;) out.erase(at, 2);
    return out;
}

int32_t autoTime(Engine& e, int32_t length) {
    int32_t factor = e.quickButtons.autoMode;
    if (factor != 0)
        e.messageWindow.autoCountdown =
            int32_t(std::clamp<int64_t>((int64_t(length) / 15 + 5) * (int64_t(factor) + 1), 0, INT32_MAX));
    return length;
}

void addTextLine(Engine& e, const std::string& line, uint32_t colour) {
    MessageWindowState& w = e.messageWindow;
    w.pendingLine = line;
    w.hasPendingLine = true;
    w.lineColour = colour & 0xFFFFFF;
    if (skipping(e)) e.dispatch.runOnCount = 1;
    layOut(e);
}

void layOut(Engine& e) {
    MessageWindowState& w = e.messageWindow;
    auto& S = banks(e);
    if (e.dispatch.overlay > engine::kOverlayWindowHidden && e.dispatch.overlay != engine::kOverlayEmergencyPicture)
        return;
    if (S[script::kClicksIgnored] != 0 && e.quickButtons.autoMode == 0)
        e.quickButtons.autoMode = w.autoCountdown = S[script::kClicksIgnored];   // the script forces auto mode
    if (w.hasPendingLine) {
        w.lines.push_back(std::move(w.pendingLine));
        w.pendingLine.clear();
        w.hasPendingLine = false;
        w.cursor = 1;
        w.textTyping = 1;
        if (w.namePlate == kNamePlateUntilText) {
            w.namePlate = kNamePlateNone;
            w.speaker.clear();
        }
        if (w.textSpeed == kInstantTextSpeed) S[script::kWindowShown] = 1;
        if (S[script::kWindowShown] == 0) windowOpen(e, 0);
        layOutLine(e);
    }
    if (w.glyphCount > 0) w.revealStep = w.glyphs[0].step;
    if (w.lines.empty()) w.textTyping = 0;
}

void startNewPage(Engine& e) {
    MessageWindowState& w = e.messageWindow;
    for (int32_t i = 0; i < w.glyphCount; ++i) deleteGlyph(e, w.glyphs[i]);
    w.glyphCount = 0;
    w.revealBase = w.textSpeed > 254 || skipping(e) ? 0 : 255;
    w.row = w.column = w.speedOverride = w.effect = 0;
    if (e.banks.S[script::kGameState] != script::kGameStateTitle) recordPage(e);
    w.lines.clear();
    w.hasPendingLine = false;
    w.pendingLine.clear();
    w.speaker.clear();
    sound::clearPageVoices(e);
    if (e.settings.nameInsideText) {
        if (w.namePlate == kNamePlateShown) w.namePlate = kNamePlateNone;
    } else if (w.namePlate == kNamePlateShown) {
        w.namePlate = kNamePlateUntilText;
    }
    w.textTyping = 0;
}

void restoreWindowStyle(Engine& e, const std::string& name) { e.messageWindow.customWindowName = name; }

void restorePage(Engine& e, const std::vector<std::string>& lines, uint32_t colour) {
    MessageWindowState& w = e.messageWindow;
    // The page comes back as it was shown: no backlog record, no reveal, no sounds.
    for (int32_t i = 0; i < w.glyphCount; ++i) deleteGlyph(e, w.glyphs[i]);
    w.glyphCount = 0;
    w.row = w.column = w.speedOverride = w.effect = 0;
    w.lines.clear();
    w.hasPendingLine = false;
    w.pendingLine.clear();
    typesetLines(e, colour, lines);
    w.revealBase = 0;
    w.textTyping = 0;
    w.fadeFrames = 0;
    w.fadeValue = e.banks.S[script::kWindowShown] == 1 ? kFullFade : 0;
}

std::vector<std::string> pageLines(const Engine& e) {
    const MessageWindowState& w = e.messageWindow;
    std::vector<std::string> lines = w.lines;
    if (w.hasPendingLine) lines.push_back(w.pendingLine);
    return lines;
}

void finishTyping(Engine& e) {
    MessageWindowState& w = e.messageWindow;
    if (w.textTyping != 1) return;
    for (int32_t i = 0; i < w.glyphCount; ++i) w.glyphs[i].counter = 0;
}

void finishTextEffects(Engine& e) {
    MessageWindowState& w = e.messageWindow;
    for (int32_t i = 0; i < w.glyphCount; ++i) w.glyphs[i].counter = 0;
}

void typesetLines(Engine& e, uint32_t colour, const std::vector<std::string>& lines) {
    MessageWindowState& w = e.messageWindow;
    int32_t limit = e.banks.S[script::kLinesPerPage];
    // Typeset text is only shown: its tags wait for nothing and start no countdown.
    const engine::DispatcherState keep = e.dispatch;
    const int32_t countdown = w.autoCountdown;
    for (const std::string& line : lines) {
        if (w.row >= limit) break;
        w.lines.push_back(line);
        w.cursor = 1;
        w.lineColour = colour & 0xFFFFFF;
        int32_t first = w.glyphCount;
        bool skip = e.quickButtons.skipMode;
        e.quickButtons.skipMode = true;   // instantly revealed, no sounds or waits
        if (!layOutLine(e)) {             // a stopping tag: the next line still takes its own row
            w.column = indentColumn(e);
            ++w.row;
        }
        e.quickButtons.skipMode = skip;
        for (int32_t i = first; i < w.glyphCount; ++i) w.glyphs[i].counter = 0;
    }
    e.dispatch.waitState = keep.waitState;
    e.dispatch.waitTimer = keep.waitTimer;
    e.dispatch.yieldRequested = keep.yieldRequested;
    w.autoCountdown = countdown;
}

}  // namespace text
