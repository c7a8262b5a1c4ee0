// A throw-away game folder for archive tests: source files are written under
// it and archives are made from them by the real orbe-tool.
#pragma once

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/byte_order.h"
#include "kit/files.h"
#include "kit/png_io.h"

struct GameFolder {
    kit::TempDirectory temp;
    std::string dir;

    GameFolder() { dir = kit::tempDirectoryPath(temp); }
    ~GameFolder() { kit::removeTempDirectory(temp); }
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    std::string path(const std::string& name) const { return dir + "/" + name; }

    // Writes bytes to a file under the folder (directories made as needed) and returns its path.
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::string full = path(name);
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        kit::writeWholeFile(full, bytes);
        return full;
    }

    // A 4 x 3 PNG of one colour.
    std::string png(const std::string& name, uint32_t color) const {
        kit::Image image = kit::makeImage(4, 3);
        for (uint32_t& p : image.pixels) p = color;
        std::vector<uint8_t> bytes;
        kit::encodePng(image, bytes);
        return write(name, bytes);
    }

    // A compiled script image: the 16-byte header (size after it, code length,
    // source lines) and the given body.
    static std::vector<uint8_t> compiledScript(uint16_t sourceLines, const std::vector<uint8_t>& body) {
        std::vector<uint8_t> bytes(16 + body.size(), 0);
        kit::writeU32(bytes.data(), uint32_t(body.size()));
        kit::writeU32(bytes.data() + 4, uint32_t(body.size()));
        kit::writeU16(bytes.data() + 12, sourceLines);
        std::copy(body.begin(), body.end(), bytes.begin() + 16);
        return bytes;
    }

    // Runs orbe-tool with the arguments (already quoted as needed); its exit status.
    int tool(const std::string& args) const {
        int status = std::system((std::string(ORBE_TOOL_EXE) + " " + args).c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};
