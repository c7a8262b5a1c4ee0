// Helpers shared by the tests: temporary folders and running the programs.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <string>

namespace testing_support {

// A fresh folder under the system's temporary directory, removed at the end.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A parameterised test's name holds a "/": one folder, not a parent left behind.
        std::string name = info ? info->name() : "x";
        std::replace(name.begin(), name.end(), '/', '_');
        path = std::filesystem::temp_directory_path() / ("orbe-test-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

struct RunResult {
    int status = -1;
    std::string output;   // standard output and standard error together
};

// Runs a shell command line; the status is the exit code (-1 when killed).
inline RunResult runCommand(const std::string& command) {
    RunResult result;
    std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    int raw = ::pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

inline std::string shellQuote(const std::string& s) { return "'" + s + "'"; }

}  // namespace testing_support

namespace testing_support {

// Writes a game folder's _CONFIG.ORB from its text form with orbe-tool.
inline bool buildConfig(const std::string& gameDir, const std::string& configText) {
    std::filesystem::create_directories(gameDir);
    std::string textPath = gameDir + "/_CONFIG.txt";
    std::FILE* f = std::fopen(textPath.c_str(), "wb");
    if (!f) return false;
    std::fwrite(configText.data(), 1, configText.size(), f);
    std::fclose(f);
    RunResult r = runCommand(shellQuote(ORBE_TOOL_EXE) + " config build " + shellQuote(textPath) + " -o " +
                             shellQuote(gameDir + "/_CONFIG.ORB"));
    return r.status == 0;
}

inline std::string readText(const std::string& path) {
    std::string out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    std::fclose(f);
    return out;
}

}  // namespace testing_support
