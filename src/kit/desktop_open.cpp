/*
 * Passes web and mail links to the desktop's opener program. kitOpenAddress converts the CP932
 * text to UTF-8, checks it, records it in the kit and then starts the opener, except on the
 * headless backend. The check runs on the converted text, the same bytes the opener receives.
 */
#include "kit/desktop_open.h"

#include <spawn.h>
#include <sys/wait.h>

#include <string_view>
#include <thread>

#include "kit/kit.h"
#include "kit/text_encoding.h"

extern char** environ;

namespace kit {

namespace {

// Only text is folded to lower case, so prefix must already be lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool hasControlBytes(std::string_view text) {
    // Reading bytes as unsigned keeps UTF-8 bytes from 0x80 up from counting as negative and so as
    // control bytes.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

}  // namespace

bool isOpenableAddress(const std::string& utf8) {
    if (hasControlBytes(utf8)) return false;
    for (std::string_view scheme : {"http://", "https://", "mailto:"})
        if (startsWithNoCase(utf8, scheme)) return utf8.size() > scheme.size();
    return false;
}

bool spawnDetached(const std::string& program, const std::string& argument) {
    // posix_spawnp takes non-const argument pointers, hence the local copies.
    std::string arg0 = program, arg1 = argument;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    // The opener may run a while (some wait for the browser); a thread of its
    // own reaps it so no zombie is left and the frame loop never waits.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

OpenResult kitOpenAddress(Kit& kit, const std::string& addressCp932) {
    std::string utf8 = cp932ToUtf8(addressCp932);
    if (!isOpenableAddress(utf8)) return OpenResult::Refused;
    // Recorded before the start is tried, so an address whose result is Failed is listed too.
    kit.opener.handed.push_back(utf8);
    if (kit.kind == BackendKind::Headless) return OpenResult::Opened;
    return spawnDetached(kit.opener.program, utf8) ? OpenResult::Opened : OpenResult::Failed;
}

}  // namespace kit
