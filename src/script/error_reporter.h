// The one sink for compile and run-time errors: every message is kept (kind
// and text) so that --verbose, the state dump and the error log can show it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace script {

constexpr size_t kMaxKeptErrors = 10000;   // older messages beyond this are counted, not kept

struct ReportedError {
    int32_t kind = 0;
    std::string text;   // CP932
};

struct ErrorReporter {
    std::vector<ReportedError> errors;
    int64_t dropped = 0;
    bool verbose = false;   // also print each message to standard error
};

void reportError(ErrorReporter& reporter, int32_t kind, const std::string& text);

}  // namespace script
