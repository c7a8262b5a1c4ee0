#include "kit/gpu_probe.h"

#include <filesystem>
#include <system_error>

namespace kit {

namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Whether dir has an entry whose name begins with one of the prefixes.
template <size_t N>
bool hasEntry(const std::filesystem::path& dir, const char* const (&prefixes)[N]) {
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        for (const char* p : prefixes)
            if (startsWith(name, p)) return true;
    }
    return false;
}

}  // namespace

bool hasGpuDevice(const std::string& devRoot) {
    static const char* const kDrm[] = {"card", "renderD"};
    static const char* const kProprietary[] = {"nvidia", "dxg"};   // and WSL's GPU
    std::filesystem::path root(devRoot);
    return hasEntry(root / "dri", kDrm) || hasEntry(root, kProprietary);
}

}  // namespace kit
