// orbe-tool check: the static checks of a game's source folder before it
// ships. check_command.cpp reads the folder and the settings and reports;
// check_scripts.cpp walks the compiled scripts.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/archive_set.h"
#include "data/config_block.h"
#include "script/compiled_script.h"

namespace tool {

struct Finding {
    std::string file;   // as the author opens it
    int line = 0;       // 1-based; 0 for the file as a whole
    bool error = true;  // else a warning
    std::string text;
};

struct SourceScript {
    std::string name;    // upper-cased, as scripts name it
    std::string path;    // the source file
    bool definitions = false;   // a "#RULE" definition file
    script::CompiledScript image;
};

// The message window layout of one window mode, from the installation file.
struct WindowGeometry {
    int32_t pitch = 0, linePitch = 0, perLine = 0, lines = 0;
    int32_t pictureWidth = 0, pictureHeight = 0, x = 0, y = 0;
    int32_t textWidth = 0, textHeight = 0, textX = 0, textY = 0;
};
WindowGeometry windowGeometry(const data::ConfigBlock& block, data::ConfigFieldId id);

struct CheckInput {
    std::vector<SourceScript> scripts;
    data::ArchiveSet archives;
    std::string gameDir;   // where the archives are
    WindowGeometry normalWindow, fullScreenText;
    bool indent = false;
};

// Every finding of the scripts: missing pictures, sounds, movies and
// scripts, jumps to labels that do not exist, labels nothing jumps to, text
// lines the window cannot hold and choices without an option.
void checkScripts(CheckInput& input, std::vector<Finding>& findings);

}  // namespace tool
