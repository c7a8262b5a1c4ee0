#include "scenario/command_dispatch.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/error_report.h"
#include "graphics/layers.h"
#include "graphics/picture_cache.h"
#include "screens/choices.h"
#include "screens/gallery.h"
#include "screens/save_data.h"
#include "screens/window_menu.h"
#include "script/command.h"
#include "script/command_table.h"
#include "script/g_bank.h"
#include "script/operand_layout.h"
#include "script/s_bank.h"
#include "scenario/interpreter.h"
#include "scenario/roll.h"
#include "sound/sound_channels.h"
#include "text/message_window.h"
#include "text/text_flow.h"

namespace scenario {

using namespace script;  // the language types the interpreter runs

namespace {

// SET_SPR: a set of n sprites takes its positions from entry Tn of the
// standard position tables.
constexpr int32_t kSetSprMaxValues = 5;   // a sprite set has at most five positions
constexpr int32_t kSetSprOffsets[kSetSprMaxValues + 1] = {0, 0, 1, 3, 6, 10};
constexpr int32_t kKeepValue = 0x7FFF;
enum SetSprKind : int32_t { kSetSprX = 0, kSetSprY = 1, kSetSprOpacity = 2, kSetSprReset = 3 };
static_assert(kSetSprOffsets[kSetSprMaxValues] + kSetSprMaxValues == kSpriteXCount);
static_assert(kSetSprMaxValues == kSpriteDefaultOpacityCount);

void setSprites(Engine& e, const Command& c) {
    auto& S = e.banks.S;
    int32_t kind = c.values[0];
    if (kind == kSetSprReset) {
        engine::rederiveLayoutValues(e);
        return;
    }
    if (kind > kSetSprOpacity || c.values.size() < 2) return;   // no kind the compiler writes, or a record cut short
    int32_t n = std::min<int32_t>({c.values[1], kSetSprMaxValues, int32_t(c.values.size()) - 2});
    for (int32_t i = 0; i < n; ++i) {
        int32_t value = c.values[2 + i];
        if (value == kKeepValue) continue;
        int32_t index = kind == kSetSprX   ? kSpriteXFirst + kSetSprOffsets[n] + i
                        : kind == kSetSprY ? kSpriteYFirst + kSetSprOffsets[n] + i
                                           : kSpriteDefaultOpacityFirst + i;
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

void runInterpreterCommand(Engine& e, const Command& c) {
    auto& S = e.banks.S;
    auto& d = e.dispatch;
    bool skipping = e.quickButtons.skipMode;
    switch (c.opcode) {
    case kOpSleep:
        // The time is a signed word: a negative time waits for nothing.
        if ((!skipping && e.banks.G[kEffectsOff] == 0) || S[kEffectsForced] != 0) d.waitTimer = std::max(c.values[0], 0);
        if (d.gameMode == engine::kModeRoll) rollSleep(e);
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
        text::startAutoCountdown(e, kAutoCountdownClickWait);
        break;
    case kOpTwSet: S[kWindowShown] = c.values[0]; break;
    case kOpSaveCtrl:
        S[kSaveControl] = c.values[0];
        screens::setWindowMenuItems(e, screens::kWindowMenuRefresh);
        break;
    case kOpTitle:
        e.interp.titleText = c.texts[0];
        graphics::emptyPictureCache(e);
        break;
    case kOpDebugMode: e.interp.debugMode = c.values[0]; break;
    case kOpWatch:
        if (c.values[0] < kWatchOff) {
            if (c.values[0] < kWatchEntries && c.values.size() > 1) e.interp.watch[c.values[0]] = c.values[1] + 1;
        } else {
            e.interp.watchShown = c.values[0] == kWatchOn;
        }
        break;
    case kOpObj: {
        // The first value names the object; the others are its fields 1..n-1.
        ErrorSink sink = engine::engineErrorSink(e);
        int32_t n = c.values[0];
        if (n < 1) break;
        // An empty field (0xFFFF) reads as 0 without an error.
        auto plain = [&](int32_t code) { return code == kNoVariable ? 0 : readOperand(e.banks, code, sink); };
        int32_t k = plain(c.values[1]);
        // Only the object table: a number past it would write other engine state.
        if (k < 0 || k >= kObjectCount) break;
        for (int32_t m = 1; m < n && m < kObjectFields && 1 + m < int32_t(c.values.size()); ++m)
            S[kObjectFirst + kObjectFields * k + m] = plain(c.values[1 + m]);
        break;
    }
    case kOpSetSpr: setSprites(e, c); break;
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

bool yieldsFor(Engine& e, StepEnd end, const Command& c, bool& runOn) {
    runOn = false;
    switch (end) {
    case StepEnd::Ordinary: return false;
    case StepEnd::RunOn: runOn = true; return false;
    case StepEnd::Yield: return true;
    case StepEnd::YieldUnlessNoTransition: return c.values[0] != 0 || e.dispatch.gameMode == engine::kModeRoll;
    case StepEnd::RunOnWithoutTransition: runOn = c.values[0] == 0; return false;
    case StepEnd::RunOnWithoutSecond: runOn = c.values.size() > 1 && c.values[1] == 0; return false;
    case StepEnd::YieldUnlessSkipping: return !e.quickButtons.skipMode;
    case StepEnd::YieldUnlessMoviesOff: return e.banks.G[kMoviesOff] == 0;
    case StepEnd::YieldInReplay: return e.banks.S[kGameState] == kGameStateReplay;
    case StepEnd::ControlFlow: return false;   // never here: the interpreter runs these itself
    }
    return false;
}

}  // namespace

int32_t runCommand(Engine& e, ScriptSlot& slot, uint8_t opcode) {
    InterpreterState& st = e.interp;
    const CommandDescription* rule = describeCommand(opcode);
    if (!rule || rule->owner == CommandOwner::ControlFlow) {
        // An opcode no compiler writes (or control flow, which never comes here): skip the record.
        slot.position = st.recordEnd;
        return kStepDone;
    }
    Command command;
    command.opcode = opcode;
    command.name = rule->name;
    command.line = slot.line;
    // A bad text index reads as an empty text here; the unit that uses it reports what is missing.
    readOperands(slot, st.readPosition, st.recordEnd, rule->layout, command);
    bool runOn = false;
    bool yield = yieldsFor(e, rule->end, command, runOn);
    switch (rule->owner) {
    case CommandOwner::ControlFlow: break;   // run by the interpreter before it gets here
    case CommandOwner::Interpreter: runInterpreterCommand(e, command); break;
    case CommandOwner::Pictures: graphics::runPictureCommand(e, command); break;
    case CommandOwner::Window: text::runWindowCommand(e, command); break;
    case CommandOwner::Sound: sound::runSoundCommand(e, command); break;
    case CommandOwner::Screens: screens::runScreenCommand(e, command); break;
    case CommandOwner::Choices: yield = screens::startBlockForm(e, command); break;
    case CommandOwner::Saves: screens::runSaveCommand(e, command); break;
    case CommandOwner::Roll: runRollCommand(e, command); break;
    }
    slot.position = st.jumped ? st.readPosition : st.recordEnd;   // a block form or a load sent the script on
    if (runOn) e.dispatch.runOnCount = 1;
    if (yield) return kStepEndFrame;
    return e.banks.S[kFramePerRecord] != 0 ? kStepEndFrame : kStepDone;
}

}  // namespace scenario
