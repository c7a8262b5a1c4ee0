/*
 * Chooses where a game's saves and cache go. The caller passes in whether the game folder is
 * writable, which directoryWritable can find out; if it is not, the paths are built from
 * environment variables and a cleaned game name. Apart from the write test nothing touches the
 * disk, so the returned folders may not exist yet.
 */
#include "kit/user_folders.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace kit {

namespace {

constexpr const char* kSaveFolderName = "save";
constexpr const char* kEngineFolderName = "orbe";
constexpr size_t kMaxNameBytes = 120;   // well inside the 255 bytes of a file name

std::string baseDirectory(const char* variable, const char* fallbackUnderHome) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    // With HOME unset or empty the path starts at the current directory.
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/" + fallbackUnderHome;
}

bool keptInName(unsigned char c) {
    return c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
           c == '_' || c == '.';
}

}  // namespace

std::string userDataHome() { return baseDirectory("XDG_DATA_HOME", ".local/share"); }
std::string userCacheHome() { return baseDirectory("XDG_CACHE_HOME", ".cache"); }

bool directoryWritable(const std::string& path) {
    std::string pattern = (path.empty() ? std::string(".") : path) + "/.orbe-write-test-XXXXXX";
    // mkstemp writes the chosen name over the X's, so it needs a writable, terminated buffer;
    // unlink then uses that name.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(name.data());
    return true;
}

std::string fileNameSafe(const std::string& text) {
    std::string out;
    for (unsigned char c : text) out += keptInName(c) ? char(c) : '_';
    if (out.size() > kMaxNameBytes) {
        // If a three-byte character covers bytes 118 to 120, the cut moves back from 120 to 118
        // and drops it whole.
        size_t cut = kMaxNameBytes;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;   // not inside a character
        out.resize(cut);
    }
    // This also turns ".." into "_.", so the name cannot lead to the parent folder.
    if (!out.empty() && out[0] == '.') out[0] = '_';
    return out.empty() ? "game" : out;
}

WritePlaces writePlacesFor(bool gameFolderWritable, const std::string& gameName) {
    if (gameFolderWritable) return {kSaveFolderName, "", true};
    std::string game = std::string("/") + kEngineFolderName + "/" + fileNameSafe(gameName);
    return {userDataHome() + game + "/" + kSaveFolderName, userCacheHome() + game, false};
}

}  // namespace kit
