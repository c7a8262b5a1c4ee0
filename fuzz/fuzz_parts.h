// Shared by the fuzz targets that read files: a scratch folder of the
// process's own (removed when it ends) and a reader that splits one input
// into the parts a target needs.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fuzz_parts {

// A property every input must keep: a breach stops the run as a finding.
inline void require(bool condition) {
    if (!condition) __builtin_trap();
}

// "$TMPDIR/orbe-fuzz-PID" (or under /tmp), made on first use and removed at
// exit. The text is never freed, so the exit handler can still read it.
inline const std::string& scratchFolder() {
    static const std::string* path = [] {
        const char* base = std::getenv("TMPDIR");
        auto* dir = new std::string(std::string(base && *base ? base : "/tmp") + "/orbe-fuzz-" + std::to_string(getpid()));
        std::error_code ec;
        std::filesystem::create_directories(*dir, ec);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchFolder(), ignored);
        });
        return dir;
    }();
    return *path;
}

// Writes bytes as a file of the scratch folder and gives its path.
inline std::string writeScratch(const std::string& name, const void* bytes, size_t size) {
    std::string path = scratchFolder() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(bytes), std::streamsize(size));
    return path;
}
inline std::string writeScratch(const std::string& name, const std::vector<uint8_t>& bytes) {
    return writeScratch(name, bytes.data(), bytes.size());
}

// Takes an input apart front to back; past its end every read gives zeros or nothing.
class InputParts {
public:
    InputParts(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t u16() {
        uint16_t low = byte();
        return uint16_t(low | byte() << 8);
    }
    uint32_t u32() {
        uint32_t low = u16();
        return low | uint32_t(u16()) << 16;
    }
    // A part whose length is given by the two bytes before it (cut at the end of the input).
    std::vector<uint8_t> part() { return take(u16()); }
    std::string text() {
        std::vector<uint8_t> bytes = part();
        return std::string(bytes.begin(), bytes.end());
    }
    std::vector<uint8_t> rest() { return take(size_ - at_); }

private:
    std::vector<uint8_t> take(size_t n) {
        n = std::min(n, size_ - at_);
        std::vector<uint8_t> out(data_ + at_, data_ + at_ + n);
        at_ += n;
        return out;
    }

    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace fuzz_parts
