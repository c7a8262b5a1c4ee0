// Runs orbe-tool and keeps its standard output and standard error apart.
#pragma once

#include <string>

#include "test_support.h"

namespace tool_run {

struct Streams {
    int status = -1;
    std::string out, err;
};

inline Streams tool(const std::string& args) {
    std::string command = testing_support::shellQuote(ORBE_TOOL_EXE) + " " + args;
    Streams s;
    auto out = testing_support::runCommand("(" + command + " 2>/dev/null)");
    s.status = out.status;
    s.out = out.output;
    s.err = testing_support::runCommand("(" + command + " >/dev/null)").output;
    return s;
}

inline bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace tool_run
