#include "kit/large_buffer.h"

#include <sys/mman.h>

#include <cstdlib>

namespace kit {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;   // x86-64 and arm64 transparent huge pages

}  // namespace

void* allocateLarge(size_t bytes) {
    if (bytes < kHugePage) return std::malloc(bytes ? bytes : 1);
    size_t rounded = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    void* memory = std::aligned_alloc(kHugePage, rounded);
    if (memory) ::madvise(memory, rounded, MADV_HUGEPAGE);   // a hint: refusal leaves normal pages
    return memory;
}

void freeLarge(void* memory) { std::free(memory); }

}  // namespace kit
