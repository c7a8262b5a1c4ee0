#include "scenario/command_dispatch.h"

#include "engine/engine.h"
#include "graphics/layers.h"
#include "graphics/picture_cache.h"
#include "screens/choices.h"
#include "screens/gallery.h"
#include "screens/save_data.h"
#include "script/command.h"
#include "scenario/interpreter.h"
#include "scenario/roll.h"
#include "sound/sound_channels.h"
#include "text/message_window.h"
#include "text/text_flow.h"

namespace scenario {

namespace {

// How a step ends after a command: o ordinary, r ordinary with one run-on
// step, y end the frame; some commands decide by their operands or state.
enum class End : uint8_t {
    Ordinary,
    RunOn,
    Yield,
    YieldUnlessNoTransition,   // BG, GRA, BGKEEP: o with transition 0
    RunOnWithoutTransition,    // FACE: r with transition 0, else o
    RunOnWithoutSecond,        // BGZOOM: r when p1 is 0, else o
    YieldUnlessSkipping,       // UNTIL, MFADE: o in skip mode
    YieldUnlessG52,            // ANIM: o when G52 is set
    YieldInReplay,             // EXIT_KAISO: y when S1 is 2
};

enum class Owner : uint8_t { Interpreter, Pictures, Window, Sound, Screens, Choices, Roll };

// Operand layout: t b w d s v as in the command table; "#" marks the next b as
// a count and "*" repeats the following operand that many times.
struct CommandRule {
    uint8_t opcode;
    const char* name;
    const char* layout;
    End end;
    Owner owner;
};

constexpr CommandRule kCommands[] = {
    {kOpBg, "BG", "ts", End::YieldUnlessNoTransition, Owner::Pictures},
    {kOpBgKeep, "BGKEEP", "ts", End::YieldUnlessNoTransition, Owner::Pictures},
    {kOpSpr, "SPR", "t#b*s", End::Ordinary, Owner::Pictures},
    {kOpClearSprites, "CLRS", "t", End::Ordinary, Owner::Pictures},
    {kOpVoice, "CV", "s", End::Ordinary, Owner::Sound},
    {kOpSe, "SE", "s", End::Ordinary, Owner::Sound},
    {kOpSeLoop, "SELOOP", "sb", End::Ordinary, Owner::Sound},
    {kOpSeOff, "SEOFF", "b", End::Ordinary, Owner::Sound},
    {kOpXfade, "XFADE", "", End::Ordinary, Owner::Interpreter},
    {kOpMusic, "MUSIC", "w", End::Ordinary, Owner::Sound},
    {kOpSelect, "SELECT", "", End::Yield, Owner::Choices},
    {kOpClickMap, "CLICKMAP", "", End::Yield, Owner::Choices},
    {kOpShake, "SHAKE", "bww", End::Ordinary, Owner::Pictures},
    {kOpWinOpen, "WIN_OPEN", "w", End::Yield, Owner::Window},
    {kOpWinClose, "WIN_CLOSE", "w", End::Yield, Owner::Window},
    {kOpSleep, "SLEEP", "w", End::Yield, Owner::Interpreter},
    {kOpUntil, "UNTIL", "b", End::YieldUnlessSkipping, Owner::Interpreter},
    {kOpGameInit, "GAMEINIT", "", End::Ordinary, Owner::Screens},
    {kOpSwitch, "SWITCH", "", End::Yield, Owner::Choices},
    {kOpBring, "BRING", "b#b*b", End::Ordinary, Owner::Pictures},
    {kOpTitle, "TITLE", "s", End::Ordinary, Owner::Interpreter},
    {kOpSaveCtrl, "SAVECTRL", "b", End::Ordinary, Owner::Interpreter},
    {kOpMask, "MASK", "s", End::Yield, Owner::Pictures},
    {kOpMap, "MAP", "s", End::Yield, Owner::Screens},
    {kOpDebugMode, "DBG_MODE", "b", End::Ordinary, Owner::Interpreter},
    {kOpGameClear, "GAMECLR", "", End::Yield, Owner::Screens},
    {kOpExitGame, "EXITGAME", "", End::Yield, Owner::Screens},
    {kOpLoad, "LOAD", "b", End::Yield, Owner::Screens},
    {kOpComputedJump, "CJMP", "", End::Yield, Owner::Choices},
    {kOpSetName, "SETNAME", "sb", End::Yield, Owner::Window},
    {kOpConfig, "CONFIG", "", End::Yield, Owner::Screens},
    {kOpViewer, "VIEWER", "b", End::Yield, Owner::Screens},
    {kOpOverlay, "OVR", "ts", End::Ordinary, Owner::Pictures},
    {kOpWatch, "WATCH", "b", End::Ordinary, Owner::Interpreter},
    {kOpObjSet, "OBJ_SET", "bswwb", End::RunOn, Owner::Pictures},
    {kOpObjDel, "OBJ_DEL", "b", End::RunOn, Owner::Pictures},
    {kOpObjMove, "OBJ_MOV", "bbwwww", End::Ordinary, Owner::Pictures},
    {kOpAnim, "ANIM", "s", End::YieldUnlessG52, Owner::Pictures},
    {kOpMakeMask, "MAKE_MASK", "b", End::Ordinary, Owner::Pictures},
    {kOpTwSet, "TW_SET", "b", End::Ordinary, Owner::Interpreter},
    {kOpWeb, "WEB", "s", End::Yield, Owner::Screens},
    {kOpFace, "FACE", "bs", End::RunOnWithoutTransition, Owner::Window},
    {kOpObj, "OBJ", "#b*v", End::Ordinary, Owner::Interpreter},
    {kOpSpecial, "SPECIAL", "b", End::Ordinary, Owner::Interpreter},
    {kOpScroll, "SCROLL", "sbb", End::Ordinary, Owner::Pictures},
    {kOpRollMode, "ROLLMODE", "bwwb", End::Ordinary, Owner::Roll},
    {kOpGraEntry, "GRA_ENTRY", "s", End::Ordinary, Owner::Screens},
    {kOpUpdate, "UPDATE", "t", End::Yield, Owner::Pictures},
    {kOpInSpr, "IN_SPR", "bwww", End::Yield, Owner::Pictures},
    {kOpOutSpr, "OUT_SPR", "bwww", End::Yield, Owner::Pictures},
    {kOpMovSpr, "MOV_SPR", "bwww", End::Yield, Owner::Pictures},
    {kOpClick, "CLICK", "", End::Yield, Owner::Interpreter},
    {kOpCls, "CLS", "", End::Yield, Owner::Window},
    {kOpPosSpr, "POS_SPR", "bwww", End::RunOn, Owner::Pictures},
    {kOpMaskFade, "MFADE", "ws", End::YieldUnlessSkipping, Owner::Pictures},
    {kOpChar, "CHAR", "bsww", End::RunOn, Owner::Pictures},
    {kOpDelChar, "DEL_CHAR", "b", End::RunOn, Owner::Pictures},
    {kOpMemClear, "MEMCLR", "", End::Ordinary, Owner::Pictures},
    {kOpMulti, "MULTI", "s", End::Ordinary, Owner::Sound},
    {kOpChangeWindow, "CHG_TW", "swwwwwwwwww", End::Ordinary, Owner::Window},
    {kOpTwMode, "TW_MODE", "b", End::Ordinary, Owner::Window},
    {kOpTransSpr, "TRANS_SPR", "bb", End::RunOn, Owner::Pictures},
    {kOpZoomSpr, "ZOOM_SPR", "bww", End::RunOn, Owner::Pictures},
    {kOpDict, "DICT", "w", End::Ordinary, Owner::Screens},
    {kOpSaveThumb, "SAVE_THMB", "s", End::Ordinary, Owner::Screens},
    {kOpLoopSeFadeOut, "LPSEFO", "wb", End::Ordinary, Owner::Sound},
    {kOpBgZoom, "BGZOOM", "wwww", End::RunOnWithoutSecond, Owner::Pictures},
    {kOpLoopSeFadeIn, "LPSEFI", "swb", End::Ordinary, Owner::Sound},
    {kOpLoopSeCross, "LPSEXF", "sw", End::Ordinary, Owner::Sound},
    {kOpSeenFlag, "SEENFLAG", "bss", End::Ordinary, Owner::Screens},
    {kOpSetSpr, "SET_SPR", "b", End::Ordinary, Owner::Interpreter},
    {kOpBgAnim, "BG_ANIM", "stb", End::Ordinary, Owner::Pictures},
    {kOpBgVoice, "BGCV", "s", End::Ordinary, Owner::Sound},
    {kOpExitKaiso, "EXIT_KAISO", "", End::YieldInReplay, Owner::Screens},
    {kOpManpu, "MANPU", "sb", End::Ordinary, Owner::Pictures},
    {kOpSelTree, "SELTREE", "s", End::Yield, Owner::Screens},
    {kOpFlagSet, "FLAGSET", "bwww", End::Ordinary, Owner::Interpreter},
    {kOpFlagSet2, "FLAGSET2", "b#bw*w", End::Ordinary, Owner::Interpreter},
    {kOpFullOpen, "FULLOPEN", "", End::Ordinary, Owner::Screens},
};

const CommandRule* findRule(uint8_t opcode) {
    for (const CommandRule& rule : kCommands)
        if (rule.opcode == opcode) return &rule;
    return nullptr;
}

struct Decoder {
    Engine& e;
    ScriptSlot& slot;
    Command& command;
    int32_t byte() {
        auto& st = e.interp;
        return st.readPosition < st.recordEnd ? slot.code[st.readPosition++] : 0;
    }
    int32_t word() {
        int32_t lo = byte();
        return lo | (byte() << 8);
    }
    void push(int32_t value, std::string text = std::string()) {
        command.values.push_back(value);
        command.texts.push_back(std::move(text));
    }
    void operand(char type) {
        switch (type) {
        case 't':
        case 'b': push(byte()); break;
        case 'w': push(static_cast<int16_t>(word())); break;
        case 'v': push(word()); break;
        case 'd': {
            uint32_t lo = static_cast<uint32_t>(word());
            push(static_cast<int32_t>(lo | (static_cast<uint32_t>(word()) << 16)));
            break;
        }
        case 's': {
            uint16_t index = static_cast<uint16_t>(word());
            bool ok = true;
            std::string text = slotText(slot, index, ok);
            push(index == kNoText ? -1 : index, text);
            break;
        }
        default: break;
        }
    }
    void layout(const char* pattern) {
        int32_t count = 0;
        for (const char* p = pattern; *p; ++p) {
            if (*p == '#') {
                count = byte();
                push(count);
                ++p;   // the counted b itself
            } else if (*p == '*') {
                ++p;
                for (int32_t i = 0; i < count && *p; ++i) operand(*p);
            } else {
                operand(*p);
            }
        }
    }
};

// Words of SET_SPR: Tn for n values.
constexpr int32_t kSetSprOffsets[6] = {0, 0, 1, 3, 6, 10};
constexpr int32_t kKeepValue = 0x7FFF;

void setSprites(Engine& e, Decoder& in) {
    auto& S = e.banks.S;
    int32_t kind = in.command.values[0];
    if (kind == 3) {
        engine::rederiveLayoutValues(e);
        return;
    }
    in.layout("#b*w");
    int32_t n = std::min<int32_t>(in.command.values[1], 5);
    for (int32_t i = 0; i < n; ++i) {
        int32_t value = in.command.values[2 + i];
        if (value == kKeepValue) continue;
        int32_t index = kind == 0 ? 70 + kSetSprOffsets[n] + i : kind == 1 ? 55 + kSetSprOffsets[n] + i : 170 + i;
        S[index] = value;
    }
}

void writeBankValue(Engine& e, int32_t bank, int32_t index, int32_t value, bool keepZero) {
    auto& b = e.banks;
    switch (bank) {
    case 0:
        if (index >= 0 && index < kECount) b.E[index] = value != 0;
        break;
    case 1:
        if (index >= 0 && index < kFCount) b.F[index] = value != 0;
        break;
    case 2:
        if (index >= 0 && index < kVCount && !(keepZero && value == 0)) b.V[index] = static_cast<int16_t>(value);
        break;
    case 3:
        if (index >= 0 && index < kSCount && !(keepZero && value == 0)) b.S[index] = value;
        break;
    default: break;
    }
}

void runInterpreterCommand(Engine& e, Decoder& in) {
    Command& c = in.command;
    auto& S = e.banks.S;
    auto& d = e.dispatch;
    bool skipping = e.quickButtons.skipMode;
    switch (c.opcode) {
    case kOpSleep:
        if ((!skipping && e.banks.G[62] == 0) || S[3] != 0) d.waitTimer = static_cast<uint16_t>(c.values[0]);
        if (d.gameMode == engine::kModeRoll) rollText(e, std::string());
        break;
    case kOpUntil:
        if (skipping) break;
        if (c.values[0] == 1 && sound::isVoicePlaying(e, 0)) d.waitState = engine::kWaitVoice;
        if (c.values[0] == 2 && sound::isSoundEffectPlaying(e)) d.waitState = engine::kWaitSoundEffect;
        if (c.values[0] == 0 && (sound::isVoicePlaying(e, 0) || sound::isSoundEffectPlaying(e)))
            d.waitState = engine::kWaitVoiceAndEffect;
        break;
    case kOpClick:
        d.waitState = engine::kWaitClick;
        text::startAutoCountdown(e, 20);
        break;
    case kOpTwSet: S[14] = c.values[0]; break;
    case kOpSaveCtrl:
        S[0] = c.values[0];
        notBuilt(e, "refreshWindowMenu");
        break;
    case kOpTitle:
        e.interp.titleText = c.texts[0];
        graphics::emptyPictureCache(e);
        break;
    case kOpDebugMode: e.interp.debugMode = c.values[0]; break;
    case kOpWatch:
        if (c.values[0] < 254) {
            in.operand('v');
            if (c.values[0] < kWatchEntries) e.interp.watch[c.values[0]] = c.values[1] + 1;
        } else {
            e.interp.watchShown = c.values[0] == 255;
        }
        break;
    case kOpObj: {
        // The first value names the object; the others are its fields 1..n-1.
        ErrorSink sink = engineErrorSink(e);
        int32_t n = c.values[0];
        if (n < 1) break;
        // An empty field (0xFFFF) reads as 0 without an error.
        auto plain = [&](int32_t code) { return code == kNoVariable ? 0 : readOperand(e.banks, code, sink); };
        int32_t k = plain(c.values[1]);
        for (int32_t m = 1; m < n; ++m) {
            int32_t index = 200 + 8 * k + m;
            if (index >= 0 && index < kSCount) S[index] = plain(c.values[1 + m]);
        }
        break;
    }
    case kOpSetSpr: setSprites(e, in); break;
    case kOpFlagSet: {
        int32_t bank = c.values[0], first = c.values[1], last = c.values[2], value = c.values[3];
        for (int32_t i = first; i <= last; ++i) writeBankValue(e, bank, i, value, true);
        if (bank == 0) screens::writeSystemData(e);
        break;
    }
    case kOpFlagSet2: {
        int32_t bank = c.values[0], n = c.values[1], first = c.values[2];
        for (int32_t i = 0; i < n && 3 + i < int32_t(c.values.size()); ++i)
            writeBankValue(e, bank, first + i, c.values[3 + i], false);
        if (bank == 0) screens::writeSystemData(e);
        break;
    }
    default: break;   // XFADE, SPECIAL: nothing
    }
}

bool yieldsFor(Engine& e, const CommandRule& rule, const Command& c, bool& runOn) {
    runOn = false;
    switch (rule.end) {
    case End::Ordinary: return false;
    case End::RunOn: runOn = true; return false;
    case End::Yield: return true;
    case End::YieldUnlessNoTransition: return c.values[0] != 0;
    case End::RunOnWithoutTransition: runOn = c.values[0] == 0; return false;
    case End::RunOnWithoutSecond: runOn = c.values.size() > 1 && c.values[1] == 0; return false;
    case End::YieldUnlessSkipping: return !e.quickButtons.skipMode;
    case End::YieldUnlessG52: return e.banks.G[52] == 0;
    case End::YieldInReplay: return e.banks.S[1] == 2;
    }
    return false;
}

}  // namespace

int32_t runCommand(Engine& e, ScriptSlot& slot, uint8_t opcode) {
    InterpreterState& st = e.interp;
    const CommandRule* rule = findRule(opcode);
    if (!rule) {
        // An opcode no compiler writes: skip the record.
        slot.position = st.recordEnd;
        return kStepDone;
    }
    Command command;
    command.opcode = opcode;
    command.name = rule->name;
    command.line = slot.line;
    Decoder in{e, slot, command};
    in.layout(rule->layout);
    bool runOn = false;
    bool yield = yieldsFor(e, *rule, command, runOn);
    switch (rule->owner) {
    case Owner::Interpreter: runInterpreterCommand(e, in); break;
    case Owner::Pictures: graphics::runPictureCommand(e, command); break;
    case Owner::Window: text::runWindowCommand(e, command); break;
    case Owner::Sound: sound::runSoundCommand(e, command); break;
    case Owner::Screens: screens::runScreenCommand(e, command); break;
    case Owner::Choices: screens::startBlockForm(e, command); break;
    case Owner::Roll: runRollCommand(e, command); break;
    }
    slot.position = st.recordEnd;
    if (runOn) e.dispatch.runOnCount = 1;
    if (yield) return kStepEndFrame;
    return e.banks.S[10] != 0 ? kStepEndFrame : kStepDone;
}

}  // namespace scenario
