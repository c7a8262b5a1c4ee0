// Files the engine names by kit path, such as the numbered music
// "ob_ogm\BGM01.OGG", wherever the game keeps them.
#pragma once

#include <string>
#include <vector>

#include "data/archive_set.h"

namespace data {

// Reads a kit path through the kit (a real file, or an entry of the ZIP
// archive standing for its folder); when that finds nothing and the folder is
// the music archive ob_ogm.orb in the engine's own format, reads its entry
// named like the file without its extension ("BGM01"). False when neither has it.
bool readGameFile(const ArchiveSet& set, const std::string& kitPath, std::vector<uint8_t>& out);

}  // namespace data
