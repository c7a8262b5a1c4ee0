// The script interpreter: slots, the step, calls and blocks, script and label
// jumps, read-text marks and the error reporter's link to running scripts.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "scenario/roll.h"
#include "script/error_sink.h"
#include "script/expression_evaluator.h"
#include "script/script_slots.h"
#include "script/variable_banks.h"

struct Engine;

namespace scenario {

using namespace script;  // the language types the interpreter runs

constexpr int kCallStackDepth = 10;     // nested CALLs
constexpr int kReadMarkBytes = 65536;   // one bit per script line of the whole game
constexpr int kSeenMarkBytes = 2048;    // one bit per gallery picture
constexpr int kWatchEntries = 32;       // WATCH list entries
constexpr int32_t kAutoCountdownClickWait = 20;   // characters a CLICK or "=" wait counts as

enum IfState : int32_t { kIfRun = 0, kIfSkipNext = 1, kIfSkippedBlock = 2 };

// Step results.
constexpr int32_t kStepDone = 0;
constexpr int32_t kStepEndFrame = 1;

// Error kinds of the reporter.
constexpr int kErrorKindPlain = 0;
constexpr int kErrorKindDebug = 4;

struct CallFrame {
    std::string name;       // caller's script
    int32_t position = 0;   // where the caller goes on
    int32_t depth = 0;      // nesting depth at the time of the call
};

struct InterpreterState {
    std::array<ScriptSlot, kSlotCount> slots;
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
    RandomSource random;
    std::string titleText;          // TITLE; written into save files
    int32_t debugMode = 0;          // DBG_MODE
    std::array<int32_t, kWatchEntries> watch{};   // WATCH entries: variable code + 1
    bool watchShown = false;
    RollState roll;
};

// Runs one record of the slot (slot 1 while a CALL2 sub-script runs).
int32_t interpreterStep(Engine& engine, int32_t slot = kScenarioSlot);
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
int32_t readTextColour(Engine& engine, const ScriptSlot& slot);

// The error reporter as the compiler and the evaluator see it.
ErrorSink engineErrorSink(Engine& engine);
// Reports in the reporter's form for the kind (kind 1 names the running script and line).
void reportScriptError(Engine& engine, int kind, const std::string& text, int line = kNoLine);

// The name of slot 0's script (for the state dump), its position and line.
const ScriptSlot& scenarioSlot(const Engine& engine);

}  // namespace scenario
