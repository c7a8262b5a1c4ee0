// Sprite-set and background-set definitions: "_sprset" and "_bgset" describe
// bodies, faces and parts in blocks; each block expands into every combination,
// a set named "#" + name followed by the pictures to compose.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct SetDefinitions {
    std::vector<std::string> spriteSets;       // kind 0, from "_sprset"
    std::vector<std::string> backgroundSets;   // kind 1, from "_bgset"
};

// Expands the texts of a compiled definition script (the first text is skipped).
std::vector<std::string> expandSetDefinitions(const std::vector<std::string>& texts);

}  // namespace engine
