// Where a game writes when its own folder cannot take files (a game installed
// read-only, for example under /usr/share): the per-user data and cache
// folders of the XDG base-directory rules.
#pragma once

#include <string>

namespace kit {

// $XDG_DATA_HOME, else ~/.local/share; $XDG_CACHE_HOME, else ~/.cache. A
// relative value is not a base directory and is ignored.
std::string userDataHome();
std::string userCacheHome();

// Whether a file can be made in the folder: tried by making one and removing
// it again, which also sees read-only mounts and folders of other users.
bool directoryWritable(const std::string& path);

// A form of a (UTF-8) text that is one file name: letters, digits, "-", "_",
// "." and non-ASCII characters stay; anything else becomes "_"; a leading dot
// too, so the folder is never hidden. Empty becomes "game".
std::string fileNameSafe(const std::string& text);

// The places a game writes to: its save folder and the folder of its glyph
// cache. An empty cacheFolder is the game folder itself.
struct WritePlaces {
    std::string saveFolder;
    std::string cacheFolder;
    bool inGameFolder = true;
};
// A writable game folder keeps "save" and itself; otherwise saves go under
// <data home>/orbe/<game>/save and the cache under <cache home>/orbe/<game>,
// <game> being the file-name-safe form of the game's name (its registry key).
WritePlaces writePlacesFor(bool gameFolderWritable, const std::string& gameName);

}  // namespace kit
