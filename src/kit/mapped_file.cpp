#include "kit/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kit/files.h"

namespace kit {

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        close();
        data_ = other.data_;
        size_ = other.size_;
        other.data_ = nullptr;
        other.size_ = 0;
    }
    return *this;
}

bool MappedFile::open(const std::string& path) {
    close();
    // A FIFO or a device under the file's name is refused without waiting on it.
    int fd = openRegularFileDescriptor(path);
    if (fd < 0) return false;
    struct stat st;
    void* memory = MAP_FAILED;
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        memory = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);   // the mapping keeps the file open
    if (memory == MAP_FAILED) return false;
    data_ = static_cast<const uint8_t*>(memory);
    size_ = static_cast<size_t>(st.st_size);
    return true;
}

void MappedFile::close() {
    if (data_) ::munmap(const_cast<uint8_t*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
}

}  // namespace kit
