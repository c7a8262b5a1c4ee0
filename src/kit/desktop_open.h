// Handing an address to the desktop's opener (xdg-open): a web page or a mail
// address that the game links to. The address goes to the opener as one
// argument of a program started directly, never through a shell.
#pragma once

#include <string>
#include <vector>

namespace kit {

struct Kit;

struct DesktopOpener {
    std::string program = "xdg-open";   // looked up on PATH
    std::vector<std::string> handed;     // every address handed over (UTF-8), in order, for tests and dumps
};

enum class OpenResult { Opened, Refused, Failed };

// Only web pages and mail addresses open: "http://", "https://" (something
// after the slashes) or "mailto:" (something after the colon), scheme letters
// in any case, no control bytes. Anything else (files, other programs' URL
// schemes, option-like text) is refused.
bool isOpenableAddress(const std::string& utf8);

// Hands a CP932 address to the opener. Refused when it is no openable
// address; Failed when the opener could not be started. The headless backend
// records the address but starts nothing.
OpenResult kitOpenAddress(Kit& kit, const std::string& addressCp932);

// Starts program (looked up on PATH) with exactly one argument, without a
// shell, and reaps it in the background. False when it could not be started.
bool spawnDetached(const std::string& program, const std::string& argument);

}  // namespace kit
