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
// Appends a start-up step and rewrites the start-up log at once (when it is on).
void logStartupStep(Engine& engine, const std::string& line);

}  // namespace debug
