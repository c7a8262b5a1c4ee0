// What each command of command_descriptions.h is for, in one line, and how its
// parameters are written: the words of the authors' reference. One row per
// command, in the table's order; a command added there without a row here
// does not compile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "script/command_descriptions.h"

namespace script {

// Pairs an opcode with two pieces of reference text and has the compiler prove that the resulting
// list runs parallel to the command table. The rows are constant data, so summariesFollowTheTable
// can walk both arrays during compilation and the static_assert turns its answer into a build
// result; nothing is checked at run time. Once that has passed, index i names the same command in
// kCommandSummaries and kCommandDescriptions, so a reader holding a table index needs no search.
// To add a command, insert its row here at the position it has in the table, in the same change.
struct CommandSummary {
    // Ties the row to its table entry: the check compares this value with the opcode at the same
    // index, so it is what makes a misplaced row visible. Rows are keyed by opcode and not by
    // source name, so names that share one opcode share one row. The kOpJump row, for example, has
    // to explain both JMP and CHAIN, and the kOpObjMove row covers OBJ_IN, OBJ_OUT and OBJ_MOV.
    uint8_t opcode;
    // Square brackets enclose what may be left out, including the comma in front of it, "=" gives
    // the value used then, "|" separates alternatives and "..." means more of the same.
    // "PICTURE[,TRANSITION=1]" thus allows a picture alone, which counts as transition 1, or a
    // picture, a comma and a number. The compile-time check does not look at this text, so a
    // default changed in writeOperands has to be changed here by hand; LINE_HEIGHT=40, for one,
    // repeats kRollDefaultSpeed of command_table.cpp.
    const char* parameters;   // the parameter text as written after the name ("" for none)
    // Must hold at least one character, because the check rejects an empty string here while it
    // accepts one in parameters. A row that leaves this member out does not build either: the
    // pointer would be null, and reading its first character is not allowed in a constant
    // expression.
    const char* summary;      // what the command does, in one line
};

// clang-format off
inline constexpr CommandSummary kCommandSummaries[] = {
    {kOpBg,            "PICTURE[,TRANSITION=1]",            "show a background picture, removing the shown sprites"},
    {kOpBgKeep,        "PICTURE[,TRANSITION=1]",            "show a background picture and keep the sprites"},
    {kOpSpr,           "NAME[,NAME...][,TRANSITION=1]",     "show up to six sprites at once in position order; \"-\" keeps a position as it was"},
    {kOpClearSprites,  "[TRANSITION=1]",                    "remove the sprites"},
    {kOpVoice,         "VOICE",                             "play a voice"},
    {kOpSe,            "EFFECT",                            "play a sound effect once"},
    {kOpSeLoop,        "EFFECT,CHANNEL",                    "start a looping sound effect on a channel; the name 0 stops it"},
    {kOpSeOff,         "CHANNEL",                           "stop looping channel CHANNEL (0: all) and the one-shot effect"},
    {kOpXfade,         "",                                  "does nothing (kept for old scripts)"},
    {kOpMusic,         "N",                                 "play numbered music N; a negative N fades the music out by -N a frame; 0 stops"},
    {kOpJump,          "SCRIPT[:LABEL]",                    "go to another script, forgetting the calls (JMP also clears the pictures and the screen, CHAIN does not)"},
    {kOpCall,          "SCRIPT[:LABEL]",                    "call a script; its END returns here"},
    {kOpGo,            "LABEL",                             "jump to a label of this script"},
    {kOpIf,            "CONDITION [@COMMAND | !CALCULATION]", "run the next line or { block } only when the condition holds"},
    {kOpElse,          "",                                  "run the next line or { block } only when the IF before skipped its own"},
    {kOpEnd,           "",                                  "return to the calling script (every script ends with one)"},
    {kOpStop,          "",                                  "leave skip mode and end the frame"},
    {kOpSelect,        "[PRESET]",                          "offer a choice of the < option lines in the { block } below; each option's lines run when it is taken"},
    {kOpClickMap,      "MAP",                               "open a click map (pictures to click, from _MAP) with the < option lines below as its targets"},
    {kOpShake,         "KIND,AMPLITUDE,TIME",              "shake the screen (all 0: a sideways swing of 10 pixels)"},
    {kOpWinOpen,       "[TIME]",                            "open the message window"},
    {kOpWinClose,      "[TIME]",                            "close the message window"},
    {kOpSleep,         "MS",                                "wait a number of milliseconds"},
    {kOpUntil,         "[CV|SE]",                           "wait until the voice (CV), the sound effect (SE) or both have ended"},
    {kOpGameInit,      "",                                  "reset the game state for a new game"},
    {kOpLoop,          "[CONDITION]",                       "repeat the { block } below while the condition holds (always without one)"},
    {kOpSwitch,        "",                                  "run the first < option line below whose condition holds"},
    {kOpBring,         "[FAST|SLOW],VALUE...",              "bring sprites in with their values"},
    {kOpTitle,         "TEXT",                              "set the title text shown on saves"},
    {kOpSaveCtrl,      "N",                                 "set the save control S0 (0: saving allowed)"},
    {kOpMask,          "PICTURE",                           "load the mask picture of masked transitions"},
    {kOpMap,           "NAME",                              "open the title-specific map screen"},
    {kOpDebugMode,     "N",                                 "turn the debug mode on or off"},
    {kOpGameClear,     "",                                  "mark the game as cleared"},
    {kOpExitGame,      "",                                  "save the shared data and ask the player to quit"},
    {kOpLoad,          "N",                                 "load save N, or open the load screen for 0"},
    {kOpComputedJump,  "[VARIABLE=S6]",                     "jump to the < option line below whose number the variable holds"},
    {kOpSetName,       "PROMPT,SLOT",                       "ask the player for a name (slot 0-3, written $0-$3 in the text)"},
    {kOpConfig,        "",                                  "open the configuration screen"},
    {kOpViewer,        "N",                                 "open gallery or viewer N of _view"},
    {kOpOverlay,       "PICTURE[,TRANSITION=1]",            "show an overlay picture over the scene"},
    {kOpWatch,         "ON | OFF | ENTRY,VARIABLE",         "the debug watch list"},
    {kOpObjSet,        "N,PICTURE,X,Y[,FLAG]",              "place screen object N"},
    {kOpObjDel,        "N",                                 "remove screen object N (a negative N removes all)"},
    {kOpObjMove,       "N,TIME,X,Y",                        "move screen object N in (OBJ_IN), out (OBJ_OUT) or across (OBJ_MOV)"},
    {kOpAnim,          "MOVIE",                             "play a movie over the whole screen"},
    {kOpMaintenance,   "N",                                 "maintenance hook; in the game it only ends the frame"},
    {kOpBreak,         "",                                  "leave the innermost choice block"},
    {kOpMakeMask,      "N",                                 "make generated mask N for masked transitions"},
    {kOpTwSet,         "N",                                 "set the message-window-shown flag S14"},
    {kOpWeb,           "ADDRESS",                           "open an address in the player's browser (letters kept as written)"},
    {kOpFace,          "[PICTURE][,TRANSITION=1]",          "show a face picture in the message window; no picture removes it"},
    {kOpVsync,         "",                                  "end the frame"},
    {kOpObj,           "N,VALUE,VALUE[,VALUE...]",          "set the fields of screen object N"},
    {kOpSpecial,       "N",                                 "does nothing (kept for old scripts)"},
    {kOpScroll,        "PICTURE,DIRECTION[,SPEED=1]",       "scroll a tall or wide picture past"},
    {kOpRollMode,      "ON,CENTRE_X,INTERVAL[,LINE_HEIGHT=40]", "start (ON not 0) or end (0) the rolling credits"},
    {kOpGraEntry,      "PICTURE",                           "record a picture as seen for the gallery"},
    {kOpGame,          "",                                  "end the frame"},
    {kOpUpdate,        "[TRANSITION=0]",                    "redraw the screen with a transition"},
    {kOpInSpr,         "POSITION,TIME,X,Y",                 "a sprite enters"},
    {kOpOutSpr,        "POSITION,TIME,X,Y",                 "a sprite leaves"},
    {kOpMovSpr,        "POSITION,TIME,X,Y",                 "a sprite moves"},
    {kOpClick,         "",                                  "wait for a click without starting a new page"},
    {kOpCls,           "",                                  "start a new page of message text at once"},
    {kOpPosSpr,        "POSITION,X,Y",                      "place a sprite"},
    {kOpMaskFade,      "TIME,PICTURE",                      "fade through a mask picture"},
    {kOpChar,          "N,PICTURE,X,Y",                     "place free character picture N"},
    {kOpDelChar,       "N",                                 "remove free character picture N (a negative N removes all)"},
    {kOpMemClear,      "",                                  "clear the picture caches and the screen"},
    {kOpMulti,         "NAME",                              "play a sound set"},
    {kOpChangeWindow,  "PICTURE,VALUE x 10",                "change the message window's picture and layout (window mode 2)"},
    {kOpTwMode,        "N",                                 "message-window mode: 0 the window, 1 full-screen text, 2 the CHG_TW window"},
    {kOpTransSpr,      "POSITION,OPACITY",                  "set a sprite's opacity"},
    {kOpZoomSpr,       "SLOT,PERCENT",                       "zoom a free character picture"},
    {kOpDict,          "N",                                 "register dictionary entry N"},
    {kOpSaveThumb,     "PICTURE",                           "use a picture as the thumbnail of the next saves"},
    {kOpLoopSeFadeOut, "TIME,CHANNEL",                      "fade a looping sound effect out"},
    {kOpBgZoom,        "ZOOM,TIME,X,Y",                     "zoom (in thousandths) or pan the background"},
    {kOpLoopSeFadeIn,  "EFFECT,TIME,CHANNEL",               "fade a looping sound effect in"},
    {kOpLoopSeCross,   "EFFECT,TIME",                       "cross-fade to another looping sound effect"},
    {kOpReadFlag,      "SET,FIRST,LAST",                    "set or clear a range of read-text marks"},
    {kOpSeenFlag,      "SET,FIRST,LAST",                    "set or clear a range of gallery seen marks"},
    {kOpSetSpr,        "X|Y|A,VALUE... | R",                "set the standard sprite positions (X, Y), opacities (A) or reset them (R)"},
    {kOpBgAnim,        "[!]MOVIE[,TRANSITION=1]",           "play a movie as the background (\"!\": once, without looping)"},
    {kOpBgVoice,       "VOICE | OFF",                       "play a background voice; OFF stops it"},
    {kOpExitKaiso,     "",                                  "leave a scene replay started from the gallery"},
    {kOpCall2,         "SCRIPT[:LABEL]",                    "run a script in the second slot until it returns"},
    {kOpManpu,         "SYMBOL,POSITION",                   "show a manga symbol (from _manpu) over a sprite"},
    {kOpSelTree,       "NAME",                              "open the selection tree"},
    {kOpFlagSet,       "BANK,FIRST,LAST,VALUE",             "fill a range of bank E, F, V or S with a value"},
    {kOpFlagSet2,      "BANK,FIRST,VALUE...",               "write a list of values into bank E, F, V or S from FIRST on"},
    {kOpFullOpen,      "",                                  "open every gallery entry"},
};
// clang-format on

namespace command_detail {

// Compares the two arrays position by position and gives up at the first difference. Being
// constexpr, it can be evaluated by the static_assert below, which needs both arrays to be usable
// in constant expressions as well. It proves the count, the order and that a summary is present,
// but not that the wording is right: two rows whose texts were exchanged while their opcodes
// stayed in place would still pass.
constexpr bool summariesFollowTheTable() {
    // The counts must agree before the loop starts, since the loop is bounded by this array alone
    // and uses its index on both. With one summary too many, the last step would read past the end
    // of the table; with one too few, the loop would finish without noticing the command that has
    // no row.
    if (std::size(kCommandSummaries) != std::size(kCommandDescriptions)) return false;
    // Matching by index, not by searching, is what enforces the order. If the first two rows,
    // kOpBg and kOpBgKeep, were swapped, i = 0 would already find unequal opcodes and return
    // false, although both commands still have a summary. The opcode is compared first, so the
    // summary is only read for a row that is in its place.
    for (size_t i = 0; i < std::size(kCommandSummaries); ++i)
        if (kCommandSummaries[i].opcode != kCommandDescriptions[i].opcode || kCommandSummaries[i].summary[0] == '\0')
            return false;
    // Reached only when the counts are equal and each index has passed both tests, so true means a
    // one-to-one match.
    return true;
}

}  // namespace command_detail

// Stands in the header, so each source file that includes it repeats the check at no run-time
// cost. A command added to the table, removed from it or moved within it stops the build here
// until this list has the same shape. The message does not say which row differs, so compare the
// two lists from the top.
static_assert(command_detail::summariesFollowTheTable(),
              "every command has one summary, in the order of the command table");

}  // namespace script
