// The script interpreter: slots, the step, calls and blocks, script and label
// jumps, read-text marks, and what other units ask of it (going on elsewhere,
// entering and leaving blocks, restoring a resume point).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "scenario/roll.h"
#include "script/expression_evaluator.h"
#include "script/script_slots.h"
#include "script/variable_banks.h"

struct Engine;

namespace scenario {

constexpr int kCallStackDepth = 10;     // nested CALLs
constexpr int kReadMarkBytes = 65536;   // one bit per script line of the whole game
constexpr int kSeenMarkBytes = 2048;    // one bit per gallery picture
constexpr int kWatchEntries = 32;       // WATCH list entries
constexpr int32_t kAutoCountdownClickWait = 20;   // characters a CLICK or "=" wait counts as

enum IfState : int32_t { kIfRun = 0, kIfSkipNext = 1, kIfSkippedBlock = 2 };

// Step results.
constexpr int32_t kStepDone = 0;
constexpr int32_t kStepEndFrame = 1;

struct CallFrame {
    std::string name;       // caller's script
    int32_t position = 0;   // where the caller goes on
    int32_t depth = 0;      // nesting depth at the time of the call
};

struct InterpreterState {
    std::array<script::ScriptSlot, script::kSlotCount> slots;
    std::array<CallFrame, kCallStackDepth> callStack;
    int32_t callDepth = 0;          // mirrored in S800
    int32_t nestingDepth = 0;       // mirrored in S801
    int32_t ifState = kIfRun;
    std::string subRunName;         // the CALL2 script; S852 is set while it runs
    int32_t readPosition = 0;       // the shared read position of the record being run
    int32_t recordEnd = 0;          // first byte after the record being run
    bool jumped = false;            // a command moved the read position
    int32_t readFlagBase = -1;      // of the script in slot 0; negative: no marks
    std::array<uint8_t, kReadMarkBytes> readMarks{};
    std::array<uint8_t, kSeenMarkBytes> seenMarks{};
    std::string currentText, currentSpeaker, currentVoice;
    int32_t charactersSinceWait = 0;
    script::RandomSource random;
    std::string titleText;          // TITLE; written into save files
    int32_t debugMode = 0;          // DBG_MODE
    std::array<int32_t, kWatchEntries> watch{};   // WATCH entries: variable code + 1
    bool watchShown = false;
    RollState roll;
};

// Runs one record of the slot (slot 1 while a CALL2 sub-script runs).
int32_t interpreterStep(Engine& engine, int32_t slot = script::kScenarioSlot);
// Loads the named compiled script into a slot; reports "スクリプト<name>がない" on failure.
bool loadScript(Engine& engine, const std::string& name, int32_t slot);
// "NAME" or "NAME:LABEL"; with call the current place is pushed first.
bool jumpToScript(Engine& engine, const std::string& text, bool call);
bool jumpToLabel(Engine& engine, const std::string& name);
// Slot 0 goes to the first record whose source line is line or more.
void seekToLine(Engine& engine, int32_t line);
void clearCallStack(Engine& engine);

// Marks by index (out-of-range indices are ignored and test as clear).
bool testReadMark(const InterpreterState& state, int64_t index);
void setReadMark(InterpreterState& state, int64_t index, bool on);
bool testSeenMark(const InterpreterState& state, int64_t index);
void setSeenMark(InterpreterState& state, int64_t index, bool on);
// The colour a message or speaker line of the slot's current line is shown in
// (read text may get its own colour), with the skip rules and the read mark
// that showing the line applies.
int32_t readTextColour(Engine& engine, const script::ScriptSlot& slot);

// The name of slot 0's script (for the state dump), its position and line.
const script::ScriptSlot& scenarioSlot(const Engine& engine);
// The slot whose record runs now: slot 1 while a CALL2 sub-script runs, else slot 0
// (the error reporter names its script and line).
const script::ScriptSlot& runningSlot(const Engine& engine);

// ---- What the screens ask of the interpreter

// The record being run goes on at position instead of after itself (a block
// form taking an option or passing its block over).
void continueAt(Engine& engine, int32_t position);
// Slot 0 runs the record at position next (a choice taken between steps).
void resumeAt(Engine& engine, int32_t position);
// A block form opens a block: the nesting depth goes up by one (S801 follows).
// Returns the new depth.
int32_t enterBlock(Engine& engine);
// The blocks inside depth are left: the nesting depth becomes depth (S801 follows).
void leaveBlocksTo(Engine& engine, int32_t depth);
// Characters shown since the last wait; a page end starts the auto countdown with them.
void countShownCharacters(Engine& engine, int32_t count);
// The random source starts again from seed (start-up; 0 under the fixed clock).
void seedRandom(Engine& engine, uint64_t seed);
// A new game has no TITLE text yet.
void forgetTitle(Engine& engine);
// Read-text and seen marks: cleared, or the marks of a file added to them.
void clearMarks(Engine& engine);
void mergeMarks(Engine& engine, const std::array<uint8_t, kReadMarkBytes>& readMarks,
                const std::array<uint8_t, kSeenMarkBytes>& seenMarks);

// Where a saved game goes on. The banks (S800, S801 ...) already hold the
// slot's words; this puts the interpreter in the same state.
struct ResumePoint {
    std::string script;                               // slot 0's script
    int32_t position = 0;                             // the record to run next
    int32_t line = 0;                                 // its source line; 0: not known
    int32_t callDepth = 0;
    int32_t nestingDepth = 0;
    std::array<CallFrame, kCallStackDepth> calls;     // callers' scripts, return positions and depths
};
// Loads the script into slot 0 and goes on at the position (at the line after
// the saved one when the script changed since), as the record being run.
void restoreResumePoint(Engine& engine, const ResumePoint& point);
// The texts a save carries for the interpreter: TITLE's, the current line,
// speaker and voice.
void restoreShownTexts(Engine& engine, const std::string& title, const std::string& text,
                       const std::string& speaker, const std::string& voice);

}  // namespace scenario
