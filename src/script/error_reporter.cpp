/*
 * Prints a message first if verbose is set, so one that is then only counted because the list is
 * full still shows.
 */
#include "script/error_reporter.h"

#include <cstdio>

#include "kit/text_encoding.h"

namespace script {

void reportError(ErrorReporter& reporter, int32_t kind, const std::string& text) {
    if (reporter.verbose) std::fprintf(stderr, "orbe: error %d: %s\n", kind, kit::cp932ToUtf8(text).c_str());
    if (reporter.errors.size() >= kMaxKeptErrors) {
        ++reporter.dropped;
        return;
    }
    reporter.errors.push_back({kind, text});
}

}  // namespace script
