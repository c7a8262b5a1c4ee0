// The error and sequence logs, written at a normal shutdown, and the start-up log.
#pragma once

#include <string>

struct Engine;

namespace debug {

inline constexpr const char* kErrorLogFile = "_LOG_ERR.TXT";
inline constexpr const char* kSequenceLogFile = "_LOG_SEQ.TXT";
inline constexpr const char* kStartupLogFile = "\x8b\x4e\x93\xae\x83\x8d\x83\x4f.txt";   // 起動ログ.txt

// Appends to the error log when it is on.
void recordErrorLine(Engine& engine, const std::string& line);
// Appends to the sequence log when it is on.
void recordSequenceLine(Engine& engine, const std::string& line);
// Writes _LOG_ERR.TXT and _LOG_SEQ.TXT for the logs that are on.
void writeDebugLogs(Engine& engine);
// What the player is told at the end of a run that reported errors without
// --verbose: how many, the first few in full (UTF-8) and where to find them all.
// Empty when no error was reported.
std::string errorSummary(const Engine& engine);
// Where a log file of that name is written (the game folder, or the player's data folder).
std::string logPath(const Engine& engine, const std::string& name);
inline constexpr int kSummaryErrorsShown = 5;
// Appends a start-up step and rewrites the start-up log at once (when it is on).
void logStartupStep(Engine& engine, const std::string& line);

}  // namespace debug
