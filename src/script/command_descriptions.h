// The commands of the script language, one row each: the only description of
// a command. The opcode enum, the compiler's vocabulary and operand forms, the
// operand layouts, how a step ends after the command and the unit that carries
// it out all come from ORBE_COMMANDS below. Adding a command is one row here
// and one case in its owner's switch.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace script {

// How the parameters of a command become operand values (command_table.cpp).
enum class OperandForm : uint8_t {
    None, Background, Overlay, Sprites, Transition1, Transition0, TextAll, TextP0, TextP0ByteP1,
    ByteP0, WordP0, LeadByteTextAll, Condition, Loop, BlockForm, Shake, Until, Bring, SetName,
    Watch, ObjSet, ByteP0Negative255, ObjMove, ByteAll, Web, Face, Obj, Scroll, RollMode, SpriteMove,
    PosSpr, MaskFade, Char, ChangeWindow, TwoBytes, ZoomSpr, LoopSeFadeOut, BgZoom, LoopSeFadeIn,
    LoopSeCross, ReadFlag, SeenFlag, SetSpr, BgAnim, FlagSet, FlagSet2,
};

// A constant first operand that tells the names of one opcode apart.
enum class LeadByte : uint8_t {
    None,
    AliasIndex,   // the name's place in the row's list: JMP 0, CHAIN 1; OBJ_IN 0, OBJ_OUT 1, OBJ_MOV 2
};

// How a step ends after the command: Ordinary goes on (unless S10 asks for one
// record a frame), RunOn goes on with one more step this frame, Yield ends
// the frame; the others decide by their operands or state.
enum class StepEnd : uint8_t {
    Ordinary,
    RunOn,
    Yield,
    YieldUnlessNoTransition,   // BG, GRA, BGKEEP: Ordinary with transition 0 (outside the roll)
    RunOnWithoutTransition,    // FACE: RunOn with transition 0, else Ordinary
    RunOnWithoutSecond,        // BGZOOM: RunOn when p1 is 0, else Ordinary
    YieldUnlessSkipping,       // UNTIL, MFADE: Ordinary in skip mode
    YieldUnlessMoviesOff,      // ANIM: Ordinary when movies are off (G52)
    YieldInReplay,             // EXIT_KAISO: Yield when S1 is 2
    ControlFlow,               // the interpreter's control flow decides
};

// The unit that carries a command out; the game layer maps each to its entry
// point (scenario/command_dispatch.cpp).
enum class CommandOwner : uint8_t {
    ControlFlow,   // the interpreter's own flow: jumps, calls, blocks, frame ends
    Interpreter,   // interpreter or S-bank state only
    Pictures, Window, Sound, Screens,
    Choices,       // the block forms
    Saves, Roll,
};

// One row: X(Id, opcode, name, names, form, lead, layout, end, owner)
//   Id      the opcode's enumerator is kOp<Id>
//   name    the command as errors and logs name it
//   names   the source names, "|" between them, each matched as a prefix of the
//           upper-cased command text (a trailing blank is part of the name). The
//           compiler tries every row's names in table order, so a name that
//           starts with another's must come first (GAMEINIT and GAMECLR before
//           GAME); a static_assert below keeps every name reachable.
//   form    OperandForm, lead LeadByte
//   layout  the operands in record order (letters in operand_layout.h)
//   end     StepEnd, owner CommandOwner
// clang-format off
#define ORBE_COMMANDS(X) \
    X(Bg,            16,  "BG",          "BG |GRA ",                  Background,        None,       "ts",          YieldUnlessNoTransition, Pictures) \
    X(BgKeep,        17,  "BGKEEP",      "BGKEEP ",                   Background,        None,       "ts",          YieldUnlessNoTransition, Pictures) \
    X(Spr,           18,  "SPR",         "SPR",                       Sprites,           None,       "t#b*s",       Ordinary,                Pictures) \
    X(ClearSprites,  19,  "CLRS",        "CLRS|CLRB",                 Transition1,       None,       "t",           Ordinary,                Pictures) \
    X(Voice,         20,  "CV",          "CV ",                       TextAll,           None,       "s",           Ordinary,                Sound) \
    X(Se,            21,  "SE",          "SE ",                       TextP0,            None,       "s",           Ordinary,                Sound) \
    X(SeLoop,        22,  "SELOOP",      "SELOOP",                    TextP0ByteP1,      None,       "sb",          Ordinary,                Sound) \
    X(SeOff,         23,  "SEOFF",       "SEOFF",                     ByteP0,            None,       "b",           Ordinary,                Sound) \
    X(Xfade,         24,  "XFADE",       "XFADE ",                    None,              None,       "",            Ordinary,                Interpreter) \
    X(Music,         25,  "MUSIC",       "MUSIC ",                    WordP0,            None,       "w",           Ordinary,                Sound) \
    X(Jump,          26,  "JMP",         "JMP |CHAIN ",               LeadByteTextAll,   AliasIndex, "bs",          ControlFlow,             ControlFlow) \
    X(Call,          27,  "CALL",        "CALL ",                     TextAll,           None,       "s",           ControlFlow,             ControlFlow) \
    X(Go,            28,  "GO",          "GO ",                       TextAll,           None,       "s",           ControlFlow,             ControlFlow) \
    X(If,            29,  "IF",          "IF ",                       Condition,         None,       "e",           ControlFlow,             ControlFlow) \
    X(Else,          30,  "ELSE",        "ELSE",                      None,              None,       "",            ControlFlow,             ControlFlow) \
    X(End,           31,  "END",         "END|RETURN",                None,              None,       "",            ControlFlow,             ControlFlow) \
    X(Stop,          32,  "STOP",        "STOP",                      None,              None,       "",            ControlFlow,             ControlFlow) \
    X(Select,        33,  "SELECT",      "SELECT",                    BlockForm,         None,       "v#b*pp",      Ordinary,                Choices) \
    X(ClickMap,      34,  "CLICKMAP",    "CLICKMAP",                  BlockForm,         None,       "s#b*pp",      Ordinary,                Choices) \
    X(Shake,         35,  "SHAKE",       "SHAKE ",                    Shake,             None,       "bww",         Ordinary,                Pictures) \
    X(WinOpen,       36,  "WIN_OPEN",    "WIN_OPEN",                  WordP0,            None,       "w",           Yield,                   Window) \
    X(WinClose,      37,  "WIN_CLOSE",   "WIN_CLOSE",                 WordP0,            None,       "w",           Yield,                   Window) \
    X(Sleep,         38,  "SLEEP",       "SLEEP ",                    WordP0,            None,       "w",           Yield,                   Interpreter) \
    X(Until,         39,  "UNTIL",       "UNTIL",                     Until,             None,       "b",           YieldUnlessSkipping,     Interpreter) \
    X(GameInit,      40,  "GAMEINIT",    "GAMEINIT",                  None,              None,       "",            Ordinary,                Saves) \
    X(Loop,          41,  "LOOP",        "LOOP",                      Loop,              None,       "e",           ControlFlow,             ControlFlow) \
    X(Switch,        42,  "SWITCH",      "SWITCH",                    BlockForm,         None,       "#b*pp",       Ordinary,                Choices) \
    X(Bring,         43,  "BRING",       "BRING ",                    Bring,             None,       "b#b*b",       Ordinary,                Pictures) \
    X(Title,         44,  "TITLE",       "TITLE ",                    TextAll,           None,       "s",           Ordinary,                Interpreter) \
    X(SaveCtrl,      45,  "SAVECTRL",    "SAVECTRL ",                 ByteP0,            None,       "b",           Ordinary,                Interpreter) \
    X(Mask,          46,  "MASK",        "MASK",                      TextAll,           None,       "s",           Yield,                   Pictures) \
    X(Map,           47,  "MAP",         "MAP",                       TextAll,           None,       "s",           Yield,                   Screens) \
    X(DebugMode,     48,  "DBG_MODE",    "DBG_MODE",                  ByteP0,            None,       "b",           Ordinary,                Interpreter) \
    X(GameClear,     49,  "GAMECLR",     "GAMECLR",                   None,              None,       "",            Yield,                   Saves) \
    X(ExitGame,      50,  "EXITGAME",    "EXITGAME",                  None,              None,       "",            Yield,                   Saves) \
    X(Load,          51,  "LOAD",        "LOAD",                      ByteP0,            None,       "b",           Yield,                   Saves) \
    X(ComputedJump,  52,  "CJMP",        "CJMP",                      BlockForm,         None,       "v#b*pp",      Ordinary,                Choices) \
    X(SetName,       53,  "SETNAME",     "SETNAME",                   SetName,           None,       "sb",          Yield,                   Screens) \
    X(Config,        54,  "CONFIG",      "CONFIG",                    None,              None,       "",            Yield,                   Screens) \
    X(Viewer,        55,  "VIEWER",      "VIEWER ",                   ByteP0,            None,       "b",           Yield,                   Screens) \
    X(Overlay,       56,  "OVR",         "OVR ",                      Overlay,           None,       "ts",          Ordinary,                Pictures) \
    X(Watch,         57,  "WATCH",       "WATCH ",                    Watch,             None,       "b?v",         Ordinary,                Interpreter) \
    X(ObjSet,        59,  "OBJ_SET",     "OBJ_SET ",                  ObjSet,            None,       "bswwb",       RunOn,                   Pictures) \
    X(ObjDel,        60,  "OBJ_DEL",     "OBJ_DEL ",                  ByteP0Negative255, None,       "b",           RunOn,                   Pictures) \
    X(ObjMove,       61,  "OBJ_MOV",     "OBJ_IN |OBJ_OUT |OBJ_MOV ", ObjMove,           AliasIndex, "bbwwww",      Ordinary,                Pictures) \
    X(Anim,          65,  "ANIM",        "ANIM ",                     TextAll,           None,       "s",           YieldUnlessMoviesOff,    Pictures) \
    X(Maintenance,   66,  "MAINTENANCE", "MAINTENANCE",               ByteAll,           None,       "b",           ControlFlow,             ControlFlow) \
    X(Break,         67,  "BREAK",       "BREAK",                     None,              None,       "",            ControlFlow,             ControlFlow) \
    X(MakeMask,      68,  "MAKE_MASK",   "MAKE_MASK ",                ByteAll,           None,       "b",           Ordinary,                Pictures) \
    X(TwSet,         69,  "TW_SET",      "TW_SET",                    ByteAll,           None,       "b",           Ordinary,                Interpreter) \
    X(Web,           70,  "WEB",         "WEB ",                      Web,               None,       "s",           Yield,                   Screens) \
    X(Face,          71,  "FACE",        "FACE",                      Face,              None,       "bs",          RunOnWithoutTransition,  Window) \
    X(Vsync,         72,  "VSYNC",       "VSYNC",                     None,              None,       "",            ControlFlow,             ControlFlow) \
    X(Obj,           73,  "OBJ",         "OBJ ",                      Obj,               None,       "#b*v",        Ordinary,                Interpreter) \
    X(Special,       74,  "SPECIAL",     "SPECIAL",                   ByteP0,            None,       "b",           Ordinary,                Interpreter) \
    X(Scroll,        75,  "SCROLL",      "SCROLL ",                   Scroll,            None,       "sbb",         Ordinary,                Pictures) \
    X(RollMode,      76,  "ROLLMODE",    "ROLLMODE ",                 RollMode,          None,       "bwwb",        Ordinary,                Roll) \
    X(GraEntry,      77,  "GRA_ENTRY",   "GRA_ENTRY ",                TextAll,           None,       "s",           Ordinary,                Screens) \
    X(Game,          78,  "GAME",        "GAME",                      None,              None,       "",            ControlFlow,             ControlFlow) \
    X(Update,        79,  "UPDATE",      "UPDATE",                    Transition0,       None,       "t",           Yield,                   Pictures) \
    X(InSpr,         80,  "IN_SPR",      "IN_SPR ",                   SpriteMove,        None,       "bwww",        Yield,                   Pictures) \
    X(OutSpr,        81,  "OUT_SPR",     "OUT_SPR ",                  SpriteMove,        None,       "bwww",        Yield,                   Pictures) \
    X(MovSpr,        82,  "MOV_SPR",     "MOV_SPR",                   SpriteMove,        None,       "bwww",        Yield,                   Pictures) \
    X(Click,         83,  "CLICK",       "CLICK",                     None,              None,       "",            Yield,                   Interpreter) \
    X(Cls,           84,  "CLS",         "CLS",                       None,              None,       "",            Yield,                   Window) \
    X(PosSpr,        85,  "POS_SPR",     "POS_SPR ",                  PosSpr,            None,       "bwww",        RunOn,                   Pictures) \
    X(MaskFade,      86,  "MFADE",       "MFADE",                     MaskFade,          None,       "ws",          YieldUnlessSkipping,     Pictures) \
    X(Char,          87,  "CHAR",        "CHAR",                      Char,              None,       "bsww",        RunOn,                   Pictures) \
    X(DelChar,       88,  "DEL_CHAR",    "DEL_CHAR",                  ByteP0Negative255, None,       "b",           RunOn,                   Pictures) \
    X(MemClear,      89,  "MEMCLR",      "MEMCLR",                    None,              None,       "",            Ordinary,                Pictures) \
    X(Multi,         90,  "MULTI",       "MULTI ",                    TextP0,            None,       "s",           Ordinary,                Sound) \
    X(ChangeWindow,  91,  "CHG_TW",      "CHG_TW ",                   ChangeWindow,      None,       "swwwwwwwwww", Ordinary,                Window) \
    X(TwMode,        92,  "TW_MODE",     "TW_MODE",                   ByteAll,           None,       "b",           Ordinary,                Window) \
    X(TransSpr,      93,  "TRANS_SPR",   "TRANS_SPR",                 TwoBytes,          None,       "bb",          RunOn,                   Pictures) \
    X(ZoomSpr,       94,  "ZOOM_SPR",    "ZOOM_SPR",                  ZoomSpr,           None,       "bww",         RunOn,                   Pictures) \
    X(Dict,          95,  "DICT",        "DICT",                      WordP0,            None,       "w",           Ordinary,                Screens) \
    X(SaveThumb,     96,  "SAVE_THMB",   "SAVE_THMB",                 TextAll,           None,       "s",           Ordinary,                Saves) \
    X(LoopSeFadeOut, 97,  "LPSEFO",      "LPSEFO",                    LoopSeFadeOut,     None,       "wb",          Ordinary,                Sound) \
    X(BgZoom,        99,  "BGZOOM",      "BGZOOM",                    BgZoom,            None,       "wwww",        RunOnWithoutSecond,      Pictures) \
    X(LoopSeFadeIn,  100, "LPSEFI",      "LPSEFI",                    LoopSeFadeIn,      None,       "swb",         Ordinary,                Sound) \
    X(LoopSeCross,   101, "LPSEXF",      "LPSEXF",                    LoopSeCross,       None,       "sw",          Ordinary,                Sound) \
    X(ReadFlag,      102, "READFLAG",    "READFLAG",                  ReadFlag,          None,       "bdd",         ControlFlow,             ControlFlow) \
    X(SeenFlag,      103, "SEENFLAG",    "SEENFLAG",                  SeenFlag,          None,       "bss",         Ordinary,                Saves) \
    X(SetSpr,        104, "SET_SPR",     "SET_SPR",                   SetSpr,            None,       "b?#b*w",      Ordinary,                Interpreter) \
    X(BgAnim,        105, "BG_ANIM",     "BG_ANIM",                   BgAnim,            None,       "stb",         Ordinary,                Pictures) \
    X(BgVoice,       106, "BGCV",        "BGCV",                      TextAll,           None,       "s",           Ordinary,                Sound) \
    X(ExitKaiso,     107, "EXIT_KAISO",  "EXIT_KAISO",                None,              None,       "",            YieldInReplay,           Screens) \
    X(Call2,         108, "CALL2",       "CALL2 ",                    TextAll,           None,       "s",           ControlFlow,             ControlFlow) \
    X(Manpu,         109, "MANPU",       "MANPU ",                    TextP0ByteP1,      None,       "sb",          Ordinary,                Pictures) \
    X(SelTree,       110, "SELTREE",     "SELTREE",                   TextAll,           None,       "s",           Yield,                   Screens) \
    X(FlagSet,       111, "FLAGSET",     "FLAGSET ",                  FlagSet,           None,       "bwww",        Ordinary,                Interpreter) \
    X(FlagSet2,      112, "FLAGSET2",    "FLAGSET2 ",                 FlagSet2,          None,       "b#bw*w",      Ordinary,                Interpreter) \
    X(FullOpen,      113, "FULLOPEN",    "FULLOPEN",                  None,              None,       "",            Ordinary,                Screens)
// clang-format on

// Command opcodes; record kinds (compiled_script.h) lie below the first.
enum Opcode : uint8_t {
#define ORBE_OPCODE(id, code, ...) kOp##id = code,
    ORBE_COMMANDS(ORBE_OPCODE)
#undef ORBE_OPCODE
};

constexpr uint8_t kFirstOpcode = 16;

struct CommandDescription {
    uint8_t opcode;
    const char* name;
    std::string_view names;   // "|" between the source names
    OperandForm form;
    LeadByte lead;
    const char* layout;
    StepEnd end;
    CommandOwner owner;
};

inline constexpr CommandDescription kCommandDescriptions[] = {
#define ORBE_DESCRIPTION(id, code, name, names, form, lead, layout, end, owner) \
    {kOp##id, name, names, OperandForm::form, LeadByte::lead, layout, StepEnd::end, CommandOwner::owner},
    ORBE_COMMANDS(ORBE_DESCRIPTION)
#undef ORBE_DESCRIPTION
};

namespace command_detail {

constexpr int16_t kNoRow = -1;

// Row numbers by opcode, so the interpreter finds a row without a search.
constexpr std::array<int16_t, 256> rowsByOpcode() {
    std::array<int16_t, 256> rows{};
    rows.fill(kNoRow);
    for (size_t i = 0; i < std::size(kCommandDescriptions); ++i) rows[kCommandDescriptions[i].opcode] = int16_t(i);
    return rows;
}

inline constexpr std::array<int16_t, 256> kRowsByOpcode = rowsByOpcode();

constexpr bool opcodesAscendAboveRecordKinds() {
    int previous = kFirstOpcode - 1;
    for (const CommandDescription& row : kCommandDescriptions) {
        if (row.opcode <= previous) return false;
        previous = row.opcode;
    }
    return true;
}

constexpr bool isLayoutLetter(char c) {
    return c == 't' || c == 'b' || c == 'w' || c == 'd' || c == 'v' || c == 's' || c == 'p' || c == 'e' ||
           c == '#' || c == '*' || c == '?';
}

constexpr bool rowIsComplete(const CommandDescription& row) {
    if (row.name == nullptr || row.name[0] == '\0' || row.names.empty() || row.layout == nullptr) return false;
    if (row.owner > CommandOwner::Roll || row.end > StepEnd::ControlFlow) return false;
    // The interpreter's own commands end their step themselves, and only they do.
    if ((row.owner == CommandOwner::ControlFlow) != (row.end == StepEnd::ControlFlow)) return false;
    // The block forms are the Choices unit's.
    if ((row.form == OperandForm::BlockForm) != (row.owner == CommandOwner::Choices)) return false;
    for (const char* p = row.layout; *p; ++p)
        if (!isLayoutLetter(*p)) return false;
    return true;
}

constexpr bool everyRowIsComplete() {
    for (const CommandDescription& row : kCommandDescriptions)
        if (!rowIsComplete(row)) return false;
    return true;
}

}  // namespace command_detail

static_assert(command_detail::opcodesAscendAboveRecordKinds(),
              "rows are in ascending opcode order, each opcode once, above the record kinds");
static_assert(command_detail::everyRowIsComplete(),
              "every command has a name, source names, a valid layout, an owner and a step end that fits it");

// The row of an opcode, or nullptr for a byte that is no command.
constexpr const CommandDescription* describeCommand(uint8_t opcode) {
    int16_t row = command_detail::kRowsByOpcode[opcode];
    return row == command_detail::kNoRow ? nullptr : &kCommandDescriptions[row];
}

// One source name of a command, in the order the compiler tries them.
struct CommandAlias {
    std::string_view name;   // trailing blank included where there is one
    uint8_t opcode;
    OperandForm form;
    int8_t lead;             // the constant first operand, or -1
};

namespace command_detail {

constexpr size_t aliasCount() {
    size_t count = 0;
    for (const CommandDescription& row : kCommandDescriptions)
        for (char c : row.names) count += c == '|';
    return count + std::size(kCommandDescriptions);
}

constexpr std::array<CommandAlias, aliasCount()> aliases() {
    std::array<CommandAlias, aliasCount()> out{};
    size_t next = 0;
    for (const CommandDescription& row : kCommandDescriptions) {
        std::string_view rest = row.names;
        for (int8_t index = 0;; ++index) {
            size_t bar = rest.find('|');
            int8_t lead = row.lead == LeadByte::AliasIndex ? index : int8_t(-1);
            out[next++] = {rest.substr(0, bar), row.opcode, row.form, lead};
            if (bar == std::string_view::npos) break;
            rest.remove_prefix(bar + 1);
        }
    }
    return out;
}

}  // namespace command_detail

// Every source name, row by row: the compiler's search order.
inline constexpr std::array<CommandAlias, command_detail::aliasCount()> kCommandAliases = command_detail::aliases();

namespace command_detail {

// A name that begins with an earlier one could never be matched.
constexpr bool everyNameIsReachable() {
    for (size_t i = 0; i < kCommandAliases.size(); ++i) {
        if (kCommandAliases[i].name.empty()) return false;
        for (size_t j = i + 1; j < kCommandAliases.size(); ++j)
            if (kCommandAliases[j].name.starts_with(kCommandAliases[i].name)) return false;
    }
    return true;
}

}  // namespace command_detail

static_assert(command_detail::everyNameIsReachable(),
              "no source name begins with a name that the compiler tries before it");

}  // namespace script
