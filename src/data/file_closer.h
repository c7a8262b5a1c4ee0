// Closes a C file on every path out of a reader.
#pragma once

#include <cstdio>

namespace data {

struct FileCloser {
    std::FILE* file;
    ~FileCloser() {
        if (file) std::fclose(file);
    }
};

}  // namespace data
