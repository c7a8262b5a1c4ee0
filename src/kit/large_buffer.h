// Buffers of many megabytes (the glyph atlas and its cache file). Fresh memory
// costs a page fault for every 4 KiB on first touch, which on a virtual machine
// can cost more than reading the bytes themselves; where the system offers huge
// pages, these buffers ask for them. Elements are default-initialised: a buffer
// that is about to be filled from a file is not cleared first (assign zeros
// where zeros are meant).
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace kit {

void* allocateLarge(size_t bytes);
void freeLarge(void* memory);

template <typename T>
struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <typename U>
    LargeAllocator(const LargeAllocator<U>&) {}
    T* allocate(size_t n) {
        void* memory = allocateLarge(n * sizeof(T));
        if (!memory) throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* p, size_t) { freeLarge(p); }
    template <typename U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <typename U>
    bool operator==(const LargeAllocator<U>&) const { return true; }
};

using LargeBytes = std::vector<uint8_t, LargeAllocator<uint8_t>>;

}  // namespace kit
