// A file mapped read-only into memory: its pages are read from the disk only
// when first touched, so a large cache costs neither a whole read at start
// nor memory for the parts never looked at. The engine replaces such files
// by writing a new one and renaming it over the old, so a mapping keeps
// seeing the file it opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kit {

class MappedFile {
public:
    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    MappedFile(MappedFile&& other) noexcept { *this = static_cast<MappedFile&&>(other); }
    MappedFile& operator=(MappedFile&& other) noexcept;
    ~MappedFile() { close(); }

    // Maps the whole of a regular file; false (and nothing mapped) when it is
    // missing, empty, not a regular file or cannot be mapped.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return data_ != nullptr; }
    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }

private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace kit
