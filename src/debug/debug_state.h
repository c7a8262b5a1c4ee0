// The logs kept for authors and testers.
#pragma once

#include <string>
#include <vector>

namespace debug {

struct DebugLogs {
    bool errorLogOn = false;       // OB_LOG_ERR
    // Where the log files go: "" is the game folder; a game installed where
    // it cannot write keeps them beside its saves in the player's data folder.
    std::string folder;
    bool sequenceLogOn = false;    // OB_LOG_SEQ
    std::vector<std::string> errorLines;      // CP932
    std::vector<std::string> sequenceLines;   // CP932: the chain of scripts entered
    bool startupLogOn = false;     // INIT_LOG or OB_LOG_INIT
    std::vector<std::string> startupLines;
};

}  // namespace debug
