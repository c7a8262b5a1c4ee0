// Copies music and movie entries out of archives into the private temporary
// directory, for the players that need a file, and deletes them again.
#pragma once

#include <string>
#include <string_view>

#include "data/archive_set.h"
#include "kit/files.h"

namespace data {

constexpr size_t kExtractChunkBytes = 16 * 1024 * 1024;   // one copy buffer per extraction

// Music (isMusic) from ob_ogm.orb as NAME.ogg, always written anew (the
// archive may be of the engine's own format or a kit-format one), or a movie
// from ob_anim.orb as NAME.mpg, reused when already extracted. A ".MPG" in the
// name is removed first. Returns the file's path, or an empty text when the
// name is not in the archive, cannot be a plain file name, or copying fails.
std::string extractMedia(ArchiveSet& set, kit::TempDirectory& temp, std::string_view name, bool isMusic);
// A patch entry of type music (kind 0) or movie (kind 1), patches 9 down to 1,
// always written anew. Returns the path or an empty text.
std::string extractFromPatch(ArchiveSet& set, kit::TempDirectory& temp, std::string_view name, int kind);
// Deletes the last extracted files; a path is forgotten once its file is gone.
void deleteTemporaryFiles(ArchiveSet& set);

// True when name can be used as a file name inside the temporary directory:
// not empty, no directory separators ("/", or "\" outside a Shift-JIS
// character), no NUL, and not "." or "..".
bool isPlainFileName(std::string_view name);

}  // namespace data
