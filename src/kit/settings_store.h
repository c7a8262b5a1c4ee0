// The per-user settings store that stands in for the registry: one INI file,
// one section per key path ("[Software\Vantorel\ORBE]"), values kept as UTF-8
// text. The engine passes CP932 texts; conversion happens here.
#pragma once

#include <cstdint>
#include <string>

namespace kit {

struct SettingsStore {
    std::string path;   // the INI file
};

// $ORBE_REGISTRY, else $XDG_CONFIG_HOME/orbe/registry.ini, else ~/.config/orbe/registry.ini.
std::string defaultSettingsPath();

// Reads never write. A missing file, section or value, an unreadable file or
// a value that is not a number (for integers) gives the default.
std::string settingsReadText(const SettingsStore& store, const std::string& section, const std::string& name,
                             const std::string& fallback);
int32_t settingsReadInt(const SettingsStore& store, const std::string& section, const std::string& name,
                        int32_t fallback);
// Writes keep every other line of the file as it was; false when the file cannot be written.
bool settingsWriteText(const SettingsStore& store, const std::string& section, const std::string& name,
                       const std::string& value);
bool settingsWriteInt(const SettingsStore& store, const std::string& section, const std::string& name,
                      int32_t value);

// Parses a decimal integer as the registry wrapper does (optional sign, optional "0x" hex); false otherwise.
bool parseSettingsInt(const std::string& text, int32_t& value);

}  // namespace kit
