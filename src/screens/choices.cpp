/*
 * Runs the script's block forms: choice lists, click maps, switches and computed jumps.
 * startBlockForm decodes the block record, evaluates the options' conditions and either sends the
 * interpreter straight to a position or opens a screen. The current depth's table then holds the
 * shown options' texts and jump targets, packed without gaps, and the boxes or map areas run
 * parallel to it. choiceHover turns the mouse position into a 1-based item number, which
 * choiceClick uses to find the target, resume the script and close the screen. The draw functions
 * read the same state, and drawing a map also advances its fades.
 */
#include "screens/choices.h"

#include <algorithm>
#include <array>

#include "data/definition_text.h"
#include "data/picture_loader.h"
#include "engine/dispatcher.h"
#include "engine/engine.h"
#include "engine/error_report.h"
#include "graphics/image_helpers.h"
#include "graphics/transitions.h"
#include "kit/kit.h"
#include "kit/render.h"
#include "scenario/interpreter.h"
#include "screens/save_data.h"
#include "script/byte_writer.h"
#include "script/compiled_script.h"
#include "script/expression_compiler.h"
#include "script/g_bank.h"
#include "script/operand_layout.h"
#include "script/s_bank.h"
#include "sound/sound_channels.h"
#include "text/glyph_draw.h"
#include "text/message_window.h"
#include "text/quick_buttons.h"

namespace screens {

namespace {

// Error texts in the engine's words (Shift-JIS).
const char kMsgMap[] = "CMAP ";
const char kMsgMissing[] = "\x82\xaa\x82\xc8\x82\xa2";                                            // がない
const char kMsgTooManyOptions[] = "\x91\x49\x91\xf0\x8e\x88\x82\xaa\x91\xbd\x82\xb7\x82\xac\x82\xe9";   // 選択肢が多すぎる
const char kMsgTooManyAreas[] =                                                                     // クリック範囲が多すぎる
    "\x83\x4e\x83\x8a\x83\x62\x83\x4e\x94\xcd\x88\xcd\x82\xaa\x91\xbd\x82\xb7\x82\xac\x82\xe9";
const char kMsgPresetOutOfRange[] =                                                                 // 選択肢の番号が範囲外
    "\x91\x49\x91\xf0\x8e\x88\x82\xcc\x94\xd4\x8d\x86\x82\xaa\x94\xcd\x88\xcd\x8a\x4f";
const char kMsgNestedTooDeep[] =                                                                    // 選択肢のネストが深すぎる
    "\x91\x49\x91\xf0\x8e\x88\x82\xcc\x83\x6c\x83\x58\x83\x67\x82\xaa\x90\x5b\x82\xb7\x82\xac\x82\xe9";
const char kMsgNothingToChoose[] =                                                                  // 選べる選択肢がない
    "\x91\x49\x82\xd7\x82\xe9\x91\x49\x91\xf0\x8e\x88\x82\xaa\x82\xc8\x82\xa2";

constexpr int32_t kChoiceOpenTransition = 2;   // the screen transition when a choice list opens
constexpr int32_t kMapDefaultTransition = 1;
constexpr int32_t kMapType2Transition = 4;     // type 2 maps without a transition of their own
constexpr int32_t kDefaultGap = 20;            // between plates when the settings give none
constexpr int32_t kSoundHover = 4;             // system sounds
constexpr int32_t kSoundChoose = 3;
constexpr int32_t kFallbackPlateWidth = 500;   // "sys_sel" missing: a plain plate of this size
constexpr int32_t kFallbackPlateHeight = 40;
constexpr int kMapConditionBytes = 512;        // compiled "OBJ" condition

// Select and ClickMap may open a screen and wait for the player; Switch and ComputedJump are
// settled inside startBlockForm without one.
enum class Form { Select, ClickMap, Switch, ComputedJump };

void report(Engine& e, const std::string& text) { engine::reportScriptError(e, script::kErrorKindScript, text); }

// The table row for the present nesting depth. It follows the interpreter's depth, so
// startBlockForm calls enterBlock before anything here fills or reads a row; the clamp keeps the
// index inside the table at any depth.
ChoiceDepth& currentDepth(Engine& e) {
    return e.choices.depths[std::clamp(e.interp.nestingDepth, 0, kChoiceDepths - 1)];
}

// ---- Pictures

void releasePicture(Engine& e, ChoicePicture& p) {
    // Frees both handles and then resets the whole record, so a second release does not see the
    // old handles again.
    kit::kitDeleteDrawable(e.kit, p.drawable);
    kit::deleteImage(e.kit.images, p.image);
    p = ChoicePicture{};
}

// Puts an image and a new drawable for it into p, freeing what p held before. When the image has
// no size to report, the result is false and p stays empty.
bool adoptPicture(Engine& e, ChoicePicture& p, int32_t image) {
    releasePicture(e, p);
    if (!kit::imageSize(e.kit.images, image, p.width, p.height)) return false;
    p.image = image;
    p.drawable = kit::kitMakeDrawable(e.kit, image);
    return true;
}

// An empty name is a field left out and is not reported. Both that case and a missing picture
// leave p holding whatever it held before, because only adoptPicture releases it.
bool loadNamedPicture(Engine& e, ChoicePicture& p, const std::string& name) {
    if (name.empty()) return false;
    int32_t image = data::loadPicture(e.archives, e.kit.images, name);
    if (image < 0) {
        report(e, "GRA:" + name + " " + kMsgMissing);
        return false;
    }
    return adoptPicture(e, p, image);
}

// "sys_sel" and "sys_sel2"; without "sys_sel" a plain half-transparent plate.
void loadPlates(Engine& e) {
    ChoiceState& c = e.choices;
    int32_t plate = data::loadPicture(e.archives, e.kit.images, "sys_sel");
    if (plate < 0) {
        plate = kit::createImage(e.kit.images, kFallbackPlateWidth, kFallbackPlateHeight, true);
        kit::fillImage(e.kit.images, plate, kit::bgra(64, 64, 64, 128));
    }
    adoptPicture(e, c.plate, plate);
    int32_t hover = data::loadPicture(e.archives, e.kit.images, "sys_sel2");
    // A missing "sys_sel2" is not reported: drawChoiceList then keeps the normal plate under a
    // hovered option and changes only the text picture.
    if (hover >= 0) adoptPicture(e, c.hoverPlate, hover);
}

// The option text centred in a transparent plate-sized picture.
void makeTextPicture(Engine& e, ChoicePicture& p, const std::string& text, int32_t colour, int32_t w, int32_t h) {
    kit::Image image = kit::makeImage(w, h, true);
    const text::GlyphAtlas& atlas = e.glyphAtlas;
    int32_t pitch = atlas.font.size;
    // Without glyph data the picture stays transparent but is still adopted, so the option has a
    // drawable of plate size.
    if (text::atlasGlyphs(atlas).data)
        text::drawCentredString(atlas, text, pitch, uint32_t(colour), (h - atlas.cellHeight) / 2, image);
    adoptPicture(e, p, kit::adoptImage(e.kit.images, std::move(image)));
}

// G60: the pointer moves onto the first choice.
void movePointerTo(Engine& e, int32_t x, int32_t y) {
    if (e.banks.G[script::kPointerToChoice] == 0) return;
    // Callers pass game coordinates; the offset of the game area is added here, as the draw
    // functions do.
    kit::kitMovePointer(e.kit, x + e.screenMode.gameAreaOffsetX, y + e.screenMode.gameAreaOffsetY);
}

// ---- The choice list

// S32 or S33; while the variable reset has not given them a value yet (0 would
// draw no text at all), the message window's working copy of the same colour.
int32_t choiceColour(Engine& e, int index) {
    int32_t colour = e.banks.S[index];
    // The fallback counts from the text colour's index, so this works only for indices from
    // kTextColour upwards that have an entry in the window's colours.
    return colour != 0 ? colour : int32_t(e.messageWindow.colours[size_t(index - script::kTextColour)]);
}

// The height the list is centred on: the setting if there is one, otherwise the middle of the
// space above the message window while it is shown, otherwise the middle of the screen. A window
// at y 440 gives 220; a 600 high screen without a window gives 300.
int32_t listCentreY(Engine& e) {
    const auto& s = e.settings;
    if (s.choiceCentreY != 0) return s.choiceCentreY;
    if (e.banks.S[script::kWindowShown] != 0) return s.normalWindow.windowY / 2;
    return s.screenHeight / 2;
}

// Needs the depth row filled by collectOptions. The plates are loaded first because their size
// fixes the boxes and the text pictures, and the mode changes only after the boxes are complete.
void openChoiceList(Engine& e) {
    ChoiceState& c = e.choices;
    auto& s = e.settings;
    const ChoiceDepth& depth = currentDepth(e);
    int32_t count = depth.count;
    graphics::startTransition(e, kChoiceOpenTransition);
    loadPlates(e);
    int32_t w = c.plate.width, h = c.plate.height;
    int32_t centre = listCentreY(e);
    // A 0 in the settings is derived once and then kept.
    if (s.choiceLeftX == 0) s.choiceLeftX = (s.screenWidth - w) / 2;
    // Because the derived values stay in the settings, later lists reuse the left edge worked out
    // from the first plate's width.
    if (s.choiceGap == 0) s.choiceGap = kDefaultGap;
    int32_t x = s.choiceLeftX, step = h + s.choiceGap;
    for (int32_t i = 0; i < count; ++i) {
        ChoiceBox& box = c.boxes[i];
        box.x0 = x;
        // Each option takes one plate plus one gap, and the gap after the last option counts in
        // the centring. With height 40, gap 20, centre 300 and three options the step is 60, so
        // the tops are 300 - 90 = 210, then 270 and 330.
        box.y0 = centre + step * i - step * count / 2;
        box.x1 = x + w;
        box.y1 = box.y0 + h;
        makeTextPicture(e, box.normal, depth.texts[i], choiceColour(e, script::kChoiceColour), w, h);
        makeTextPicture(e, box.hover, depth.texts[i], choiceColour(e, script::kChoiceHoverColour), w, h);
    }
    c.shownCount = count;
    c.hovered = 0;
    // One pixel inside the corner, so the pointer lands within the first box.
    if (count > 0) movePointerTo(e, c.boxes[0].x0 + 1, c.boxes[0].y0 + 1);
    e.dispatch.gameMode = engine::kModeChoice;
    autoSave(e);
}

// ---- The click map

struct MapReader {
    // Carried from line to line while one map block is read; the lines are handled in order and
    // later ones rely on what earlier ones left here and in the choice state.
    Engine& e;
    int32_t transition = kMapDefaultTransition;
    size_t option = 0;   // the next option of the block an area line belongs to
};

// Reads the pictures and the transition. In type 2, field 3 is a picture, field 4 carries the fade
// flag for the whole map and field 5 the transition.
void readGraLine(MapReader& r, const std::string& line) {
    Engine& e = r.e;
    ChoiceState& c = e.choices;
    loadNamedPicture(e, c.base, data::field(line, 1));
    loadNamedPicture(e, c.hoverPicture, data::field(line, 2));
    if (c.mapType == 2) {
        loadNamedPicture(e, c.third, data::field(line, 3));
        c.mapFades = data::field(line, 4).find('F') != std::string::npos;
        int32_t t = data::numberField(line, 5);
        r.transition = t != 0 ? t : kMapType2Transition;
        return;
    }
    std::string third = data::field(line, 3);
    // In the other types field 3 serves two uses: a nonzero number is the transition, anything
    // else is a picture name. A nonzero field 4 is applied last and wins, so 7 in field 3 and 5 in
    // field 4 give transition 5.
    int32_t time = data::numberField(line, 3);
    if (time != 0) r.transition = time;
    else loadNamedPicture(e, c.third, third);
    if (data::numberField(line, 4) != 0) r.transition = data::numberField(line, 4);
}

void readPartsLine(MapReader& r, const std::string& line) {
    ChoiceState& c = r.e.choices;
    loadNamedPicture(r.e, c.base, data::field(line, 1));
    // Type 1 maps draw from the numbered parts, and drawClickMap returns for them before it would
    // use the hover picture.
    releasePicture(r.e, c.hoverPicture);
    for (int i = 0; i < kMapParts; ++i) loadNamedPicture(r.e, c.parts[i], data::field(line, 2 + i));
}

// "OBJ:" condition, picture, x, y: the condition is compiled now and decides
// whether the picture goes onto the base picture.
void readObjectLine(MapReader& r, const std::string& line) {
    Engine& e = r.e;
    std::array<uint8_t, kMapConditionBytes> code{};
    script::ByteWriter out{code.data(), int(code.size())};
    script::ErrorSink sink = engine::engineErrorSink(e);
    script::compileExpression(data::field(line, 1), out, sink, e.interp.slots[script::kScenarioSlot].line);
    script::ExpressionContext context{e.banks, e.interp.random, sink};
    // The overflow test comes first, so a condition that did not fit the buffer is not evaluated
    // in its cut form; its picture is left out.
    if (out.overflow || !script::evaluateExpression(code.data(), size_t(out.length), script::EvaluationMode::Condition,
                                                    context).value)
        return;
    int32_t picture = data::loadPicture(e.archives, e.kit.images, data::field(line, 2));
    if (picture < 0) {
        report(e, "GRA:" + data::field(line, 2) + " " + kMsgMissing);
        return;
    }
    // Blends into the base image itself, so the line that loads the base must come before the
    // "OBJ" lines, and later objects cover earlier ones.
    graphics::alphaComposite(e.kit.images, e.choices.base.image, data::numberField(line, 3), data::numberField(line, 4),
                             picture);
    // The pixels are now part of the base, so the loaded picture is no longer needed.
    kit::deleteImage(e.kit.images, picture);
}

// Area lines pair with the block's options in source order. The counter moves on even for an
// option that is not offered, so its line is used up. With options A, B and C and B hidden, the
// second line is skipped and C's area becomes areas[1], matching targets[1], which choiceClick
// reads.
void readAreaLine(MapReader& r, const std::string& line) {
    ChoiceState& c = r.e.choices;
    size_t option = r.option++;
    if (option >= c.enabled.size() || !c.enabled[option]) return;
    if (c.areaCount >= kMapAreas) {
        // Areas past the sixteenth have no fade level: they are left out.
        report(r.e, kMsgTooManyAreas);
        return;
    }
    MapArea& a = c.areas[c.areaCount++];
    // Clears what an earlier map left in this entry, its fade level included.
    a = MapArea{};
    auto n = [&](int i) { return data::numberField(line, i); };
    auto given = [&](int i) { return !data::field(line, i).empty(); };
    switch (c.mapType) {
    case 0: {
        std::string mark = data::field(line, 0);
        a.fades = !mark.empty() && mark[0] == '*';
        a.x0 = n(1), a.y0 = n(2), a.x1 = n(3), a.y1 = n(4);
        // The test is on the text, not the number, so a written 0 places the hover piece at 0,
        // while an empty field falls back to the area's own corner.
        a.hoverX = given(5) ? n(5) : a.x0;
        a.hoverY = given(6) ? n(6) : a.y0;
        break;
    }
    case 1: {
        a.x0 = n(0), a.y0 = n(1), a.part = n(2);
        // Parts are numbered from 1. The clickable size comes from the part's picture, so "GPARTS"
        // must precede the area lines; a number out of range gives an empty rectangle that
        // choiceHover cannot hit.
        const ChoicePicture* part = a.part >= 1 && a.part <= kMapParts ? &c.parts[a.part - 1] : nullptr;
        a.x1 = a.x0 + (part ? part->width : 0);
        a.y1 = a.y0 + (part ? part->height : 0);
        a.hoverX = n(3), a.hoverY = n(4), a.hoverPart = n(5);
        break;
    }
    default:
        a.x0 = n(0), a.y0 = n(1), a.x1 = n(2), a.y1 = n(3);
        a.hoverX = a.x0, a.hoverY = a.y0;
        a.fades = c.mapFades;
        break;
    }
}

void readMapLine(MapReader& r, const std::string& line) {
    std::string key = data::upperCase(data::field(line, 0));
    // "TYPE" has to come before the "GRA" and area lines, since both read their fields according
    // to it. A line with no known key counts as an area line and so uses up an option.
    if (key == "TYPE") r.e.choices.mapType = data::numberField(line, 1);
    else if (key == "GPARTS") readPartsLine(r, line);
    else if (key == "GRA") readGraLine(r, line);
    else if (key == "OBJ") readObjectLine(r, line);
    else readAreaLine(r, line);
}

// False when the map is not in "_MAP" (the screen does not open).
bool openClickMap(Engine& e, const std::string& name) {
    ChoiceState& c = e.choices;
    // Drops a cancel target that collectOptions stored for this block, so choiceClick finds none
    // on a map. The list of enabled options is kept, because the area lines need it.
    c.cancelTarget = 0;
    c.mapType = 0;
    c.mapFades = false;
    c.areaCount = 0;
    c.hovered = 0;
    if (!scenario::loadScript(e, "_MAP", script::kDefinitionSlot)) return false;
    const std::vector<std::string> lines = e.interp.slots[script::kDefinitionSlot].texts;
    std::string wanted = ":" + data::upperCase(name);
    auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return data::upperCase(l) == wanted; });
    if (at == lines.end()) {
        report(e, kMsgMap + name + kMsgMissing);
        return false;
    }
    MapReader reader{e};
    // The block runs from the line after its label to the next line that starts with a colon, or
    // to the end of the texts.
    for (++at; at != lines.end() && !(at->size() > 0 && (*at)[0] == ':'); ++at)
        if (!at->empty()) readMapLine(reader, *at);
    // The base may have received "OBJ" pictures: its drawable is made now.
    kit::kitDeleteDrawable(e.kit, c.base.drawable);
    c.base.drawable = c.base.image >= 0 ? kit::kitMakeDrawable(e.kit, c.base.image) : -1;
    c.shownCount = c.areaCount;
    if (c.areaCount > 0) movePointerTo(e, c.areas[0].x0 + 1, c.areas[0].y0 + 1);
    e.dispatch.gameMode = engine::kModeClickMap;
    // Started only after all lines are read, because a "GRA" line may have replaced the default.
    graphics::startTransition(e, reader.transition);
    // Saved once the map is open, so the saved nesting depth is one less and
    // loading runs the CLICKMAP record again at the depth it had.
    if (e.banks.S[script::kGameState] == script::kGameStateInGame) autoSave(e);
    return true;
}

// Copies the area's own rectangle out of the hover picture to the hover position. An area from
// (100, 50) to (180, 90) takes the 80 by 40 piece at (100, 50).
void drawAreaPiece(Engine& e, const MapArea& a, int32_t ox, int32_t oy) {
    kit::kitDrawPart(e.kit, ox + a.hoverX, oy + a.hoverY, a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0,
                     e.choices.hoverPicture.drawable, true);
}

// ---- Reaching a block form

struct BlockRecord {
    // The decoded head of a block. Option positions and the end are offsets into the running
    // slot's code; variable stays at kNoVariable for forms that have none.
    Form form = Form::Select;
    int32_t variable = script::kNoVariable;
    std::string mapName;
    std::vector<int32_t> options;   // positions of the option records
    int32_t end = 0;
};

// The head, option positions and end of a block form, from its operands:
// SELECT and CJMP "v#b*pp", CLICKMAP "s#b*pp", SWITCH "#b*pp". False for a
// record cut short.
bool readBlockRecord(const script::Command& c, BlockRecord& out) {
    // Operands are taken strictly in order through this index. For a computed jump, the values
    // variable, 2, 40, 75, 120 give options at 40 and 75 and the end at 120. Completeness is
    // checked last, so out must not be used when the result is false.
    size_t next = 0;
    switch (c.opcode) {
    case script::kOpSelect: out.form = Form::Select; out.variable = c.value(next++); break;
    case script::kOpClickMap: out.form = Form::ClickMap; out.mapName = c.text(next++); break;
    case script::kOpSwitch: out.form = Form::Switch; break;
    case script::kOpComputedJump: out.form = Form::ComputedJump; out.variable = c.value(next++); break;
    default: return false;
    }
    int32_t n = c.value(next++);
    for (int32_t i = 0; i < n; ++i) out.options.push_back(c.value(next++));
    out.end = c.value(next);
    return c.complete;
}

struct OptionRecord {
    std::string text;
    int32_t body = 0;
    bool shown = false;
};

// An option record: kind 10, text index, condition. Shown when the condition holds.
bool readOption(Engine& e, const script::ScriptSlot& slot, int32_t position, OptionRecord& out) {
    script::RecordView record;
    if (!script::readRecordAt(slot.code, position, record)) return false;
    // The option's body starts right behind its record, which makes this the jump target.
    out.body = record.end;
    if (record.length < 3 || slot.code[record.body] != script::kKindOption) return false;
    int32_t at = record.body + 1;
    script::Command option;
    script::readOperands(slot, at, record.end, script::kOptionLayout, option);
    out.text = option.text(0);
    const uint8_t* condition = slot.code.data() + at;
    size_t conditionSize = size_t(record.end - at);
    // An option without a condition is shown.
    if (conditionSize == 0 || condition[0] == script::kTokenEnd) {
        out.shown = true;
        return true;
    }
    script::ErrorSink sink = engine::engineErrorSink(e);
    script::ExpressionContext context{e.banks, e.interp.random, sink};
    out.shown = script::evaluateExpression(condition, conditionSize, script::EvaluationMode::Condition, context).value;
    return true;
}

// Step 3: the options in source order, their conditions, and the cancel option.
// Returns the body of the first option whose condition holds (for SWITCH), or 0.
int32_t collectOptions(Engine& e, const script::ScriptSlot& slot, const BlockRecord& block,
                       std::vector<int32_t>& bodies) {
    ChoiceState& c = e.choices;
    ChoiceDepth& depth = currentDepth(e);
    depth.count = 0;
    // Flags from the previous block would otherwise pair map lines with the wrong options.
    c.enabled.fill(0);
    int32_t firstHolding = 0;
    for (size_t i = 0; i < block.options.size(); ++i) {
        OptionRecord option;
        bool read = readOption(e, slot, block.options[i], option);
        // One entry per option, hidden, cancelling or unreadable ones too, so a preset counts
        // source positions and ignores conditions: with B hidden, preset 2 still goes to B's body.
        // An unreadable option leads to the block's end.
        bodies.push_back(read ? option.body : block.end);
        if (!read || !option.shown) continue;
        // Set before the "CANCEL" test, so an option with that text can also be the one a switch
        // takes. A body lies behind a record and cannot be at 0, which leaves 0 free to mean none.
        if (firstHolding == 0) firstHolding = option.body;
        if (data::upperCase(option.text) == "CANCEL") {
            // With several such options whose conditions hold, the last one stays.
            c.cancelTarget = option.body;
            continue;
        }
        if (i >= size_t(kChoiceOptions)) {
            // Only twenty options fit the tables: the rest are never offered.
            if (i == size_t(kChoiceOptions)) report(e, kMsgTooManyOptions);
            continue;
        }
        // The flag is indexed by source position, the depth row by order among the shown options;
        // readAreaLine depends on this difference.
        c.enabled[i] = 1;
        depth.texts[depth.count] = option.text;
        depth.targets[depth.count] = option.body;
        ++depth.count;
    }
    return firstHolding;
}

int32_t readPreset(Engine& e, const BlockRecord& block) {
    if (block.variable == script::kNoVariable) return 0;
    script::ErrorSink sink = engine::engineErrorSink(e);
    int32_t value = script::readVariable(e.banks, e.interp.random, block.variable, sink);
    // Computed jumps count from 0 and presets from 1: a value of 2 picks the third option, and -1
    // becomes 0, the value for no preset. For a select, 0 means that the player is asked.
    return block.form == Form::ComputedJump ? value + 1 : value;
}

}  // namespace

void forgetCancelOption(Engine& e) { e.choices.cancelTarget = 0; }

// True only when a screen has opened and the script has to wait. On false, the interpreter has
// been sent to an option body or the block's end, except for an unreadable record, which returns
// before the nesting depth is touched.
bool startBlockForm(Engine& e, const script::Command& command) {
    const script::ScriptSlot& slot = scenario::runningSlot(e);
    BlockRecord block;
    if (!readBlockRecord(command, block)) return false;   // a record cut short: it is passed over
    e.choices.cancelTarget = 0;
    int32_t nesting = scenario::enterBlock(e);
    if (nesting >= kChoiceDepths) {
        // Only ten levels travel with a save: a deeper block is passed over.
        report(e, kMsgNestedTooDeep);
        scenario::continueAt(e, block.end);
        return false;
    }
    // Deeper levels belong to blocks that have ended.
    for (int d = nesting; d < kChoiceDepths; ++d) e.choices.depths[d].blockEnd = 0;
    int32_t preset = readPreset(e, block);
    std::vector<int32_t> bodies;
    int32_t firstHolding = collectOptions(e, slot, block, bodies);
    // Must follow the loop above, which also clears this depth's own entry. jumpToChoiceBlockEnd
    // relies on it after the screen has closed.
    currentDepth(e).blockEnd = block.end;
    if (block.form == Form::Switch) {
        scenario::continueAt(e, firstHolding != 0 ? firstHolding : block.end);
        return false;
    }
    bool presetForm = block.form == Form::Select || block.form == Form::ComputedJump;
    if (presetForm && preset != 0) {
        // A preset past the options (or below them) takes none of them: the block is passed over.
        bool inRange = preset >= 1 && preset <= int32_t(bodies.size());
        if (!inRange) report(e, kMsgPresetOutOfRange);
        scenario::continueAt(e, inRange ? bodies[preset - 1] : block.end);
        return false;
    }
    if (block.form == Form::ComputedJump) {
        // CJMP of -1: no option and no screen; the block is passed over.
        report(e, kMsgPresetOutOfRange);
        scenario::continueAt(e, block.end);
        return false;
    }
    e.choices.shownCount = currentDepth(e).count;
    bool opened = false;
    if (block.form == Form::Select) {
        // Nothing to show and no cancel option would leave the player stuck.
        opened = currentDepth(e).count > 0 || e.choices.cancelTarget != 0;
        if (opened) openChoiceList(e);
        else report(e, kMsgNothingToChoose);
    } else {
        // A map missing from "_MAP" passes the block over.
        opened = openClickMap(e, block.mapName);
    }
    if (!opened) {
        e.choices.cancelTarget = 0;
        scenario::continueAt(e, block.end);
        return false;
    }
    // Reached only with a screen open; the paths that jump or pass the block over leave both
    // fields alone.
    e.dispatch.runOnCount = 0;
    e.dispatch.yieldRequested = 1;
    return true;
}

// Searches from the innermost depth outwards for a recorded end that still lies ahead, since an
// end at or before the position belongs to a block already passed. At position 300, with ends 250
// at depth 3 and 480 at depth 2, it leaves to depth 2 and continues at 480. Depth 0 is not looked
// at, and without a match nothing changes.
void jumpToChoiceBlockEnd(Engine& e) {
    const scenario::InterpreterState& st = e.interp;
    int32_t position = scenario::scenarioSlot(e).position;
    for (int d = std::min(st.nestingDepth, kChoiceDepths - 1); d >= 1; --d) {
        int32_t end = e.choices.depths[d].blockEnd;
        if (end == 0 || end <= position) continue;
        scenario::leaveBlocksTo(e, d);
        scenario::continueAt(e, end);
        return;
    }
}

void choiceHover(Engine& e) {
    ChoiceState& c = e.choices;
    int32_t x = e.dispatch.mouseX, y = e.dispatch.mouseY;
    int32_t hovered = 0;
    bool list = e.dispatch.gameMode == engine::kModeChoice;
    int32_t count = list ? c.shownCount : c.areaCount;
    // The first hit ends the search, so where areas overlap the earlier one wins.
    for (int32_t i = 0; i < count && hovered == 0; ++i) {
        int32_t x0 = list ? c.boxes[i].x0 : c.areas[i].x0, y0 = list ? c.boxes[i].y0 : c.areas[i].y0;
        int32_t x1 = list ? c.boxes[i].x1 : c.areas[i].x1, y1 = list ? c.boxes[i].y1 : c.areas[i].y1;
        // Right and bottom edges are outside: a box from 150 to 650 takes x 649 but not 650. The
        // mouse position is compared without the game area's offset, so it must already be in game
        // coordinates.
        if (x0 <= x && x < x1 && y0 <= y && y < y1) hovered = i + 1;
    }
    // The sound plays on moving onto an item or straight from one to another, not while resting on
    // it or leaving to empty space.
    if (hovered != c.hovered && hovered != 0) sound::playSystemSound(e, kSoundHover);
    c.hovered = hovered;
}

void choiceClick(Engine& e, int32_t bits) {
    ChoiceState& c = e.choices;
    int32_t target = 0;
    // The cancel option is tested first and so wins when both buttons are reported together; it
    // plays no sound.
    if ((bits & engine::kRightButton) && c.cancelTarget != 0) {
        target = c.cancelTarget;
    } else if ((bits & engine::kLeftButton) && c.hovered > 0 && c.hovered <= c.shownCount) {
        sound::playSystemSound(e, kSoundChoose);
        target = currentDepth(e).targets[c.hovered - 1];
    } else {
        return;
    }
    // The target is already in a local variable, because closing clears the hovered item and the
    // cancel target. The mode is changed last, since it tells which screen to close.
    scenario::resumeAt(e, target);
    if (e.dispatch.gameMode == engine::kModeChoice) closeChoice(e);
    else closeClickMap(e);
    e.dispatch.gameMode = engine::kModeScenario;
}

void closeChoice(Engine& e) {
    ChoiceState& c = e.choices;
    releasePicture(e, c.plate);
    releasePicture(e, c.hoverPlate);
    // Goes over every box, not just the shown ones. The depth table is left as it is, so the
    // block's end can still be found while its option's body runs.
    for (ChoiceBox& box : c.boxes) {
        releasePicture(e, box.normal);
        releasePicture(e, box.hover);
    }
    c.cancelTarget = 0;
    c.shownCount = 0;
    c.hovered = 0;
    // Skipping stops at a choice unless the player's setting lets it run through.
    if (e.banks.G[script::kSkipThroughChoices] == 0) text::setSkipMode(e, false);
    text::startNewPage(e);
}

void closeClickMap(Engine& e) {
    ChoiceState& c = e.choices;
    c.cancelTarget = 0;
    c.hovered = 0;
    // Covers the whole table, so no fade is left over for the next map.
    for (MapArea& a : c.areas) a.level = 0;
    c.areaCount = 0;
    c.shownCount = 0;
    releasePicture(e, c.base);
    releasePicture(e, c.hoverPicture);
    releasePicture(e, c.third);
    for (ChoicePicture& p : c.parts) releasePicture(e, p);
}

// Frees the pictures of both screens, whichever is open. The mode, the cancel target and the depth
// table are not touched.
void resetChoicePictures(Engine& e) {
    ChoiceState& c = e.choices;
    for (ChoiceBox& box : c.boxes) {
        releasePicture(e, box.normal);
        releasePicture(e, box.hover);
    }
    for (ChoicePicture* p : {&c.plate, &c.hoverPlate, &c.base, &c.hoverPicture, &c.third}) releasePicture(e, *p);
    for (ChoicePicture& p : c.parts) releasePicture(e, p);
    // Nothing is left to draw or to hover.
    c.shownCount = 0;
    c.areaCount = 0;
    c.hovered = 0;
}

void drawChoiceList(Engine& e) {
    ChoiceState& c = e.choices;
    int32_t ox = e.screenMode.gameAreaOffsetX, oy = e.screenMode.gameAreaOffsetY;
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
    for (int32_t i = 0; i < c.shownCount; ++i) {
        const ChoiceBox& box = c.boxes[i];
        bool hovered = c.hovered == i + 1;
        // The hover plate is optional; the text picture below still changes to its hover colour
        // without it. The plate is drawn first so that the text lies on top.
        int32_t plate = hovered && c.hoverPlate.drawable >= 0 ? c.hoverPlate.drawable : c.plate.drawable;
        kit::kitDrawPicture(e.kit, ox + box.x0, oy + box.y0, plate, true);
        kit::kitDrawPicture(e.kit, ox + box.x0, oy + box.y0, hovered ? box.hover.drawable : box.normal.drawable, true);
    }
}

void drawClickMap(Engine& e) {
    ChoiceState& c = e.choices;
    int32_t ox = e.screenMode.gameAreaOffsetX, oy = e.screenMode.gameAreaOffsetY;
    kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
    kit::kitDrawPicture(e.kit, ox, oy, c.base.drawable, true);
    if (c.mapType == 1) {
        auto drawPart = [&](int32_t part, int32_t x, int32_t y) {
            if (part >= 1 && part <= kMapParts) kit::kitDrawPicture(e.kit, ox + x, oy + y, c.parts[part - 1].drawable, true);
        };
        // All parts go down first, then the hovered area's part, so that it covers its neighbours.
        for (int32_t i = 0; i < c.areaCount; ++i) drawPart(c.areas[i].part, c.areas[i].x0, c.areas[i].y0);
        if (c.hovered > 0 && c.hovered <= c.areaCount) {
            const MapArea& a = c.areas[c.hovered - 1];
            drawPart(a.hoverPart, a.hoverX, a.hoverY);
        }
        return;
    }
    for (int32_t i = 0; i < c.areaCount; ++i) {
        MapArea& a = c.areas[i];
        if (c.hovered == i + 1) {
            // Full level while hovered, so a fade starts from the top each time the pointer
            // leaves.
            a.level = kFadeLevels;
            drawAreaPiece(e, a, ox, oy);
        } else if (a.level > 0) {
            // Level 10 draws with alpha 160 and the next call with 9 and 144; the cap is needed
            // because level 16 would give 256.
            kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, std::min(255, a.level * 16));
            drawAreaPiece(e, a, ox, oy);
            // Back to full strength, or the next hovered piece would be drawn faded.
            kit::kitSetDrawBlendMode(e.kit, kit::BlendMode::Alpha, 255);
            // The level drops once per draw call, so the fade's speed follows the drawing rate. An
            // area that does not fade falls to 0 at once, after this one last draw.
            a.level = std::max(0, a.level - (a.fades ? 1 : kFadeLevels));
        }
    }
}

}  // namespace screens
