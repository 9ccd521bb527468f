// SPDX-License-Identifier: MIT
// A preload library for the out-of-memory tests: malloc, calloc and realloc fail (answer null)
// from the N-th allocation on, counting those calls and operator new together, N from
// NUMERELLO_FAIL_FROM, from the first allocation of the process on (the C++ runtime's own before
// main included); operator new fails too (throws std::bad_alloc, unless the program brings an
// operator new of its own, which then sees malloc fail). At exit it writes the number of
// allocations to the file NUMERELLO_COUNT_TO names, when set.

#include <cstdio>
#include <cstdlib>
#include <new>

// glibc's own allocator, under the names it exports for this.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* p, std::size_t size);

namespace {

unsigned long g_calls = 0;

unsigned long FailFrom() {
    static const unsigned long from = [] {
        const char* text = std::getenv("NUMERELLO_FAIL_FROM");
        return text != nullptr ? std::strtoul(text, nullptr, 10) : 0UL;
    }();
    return from;
}

bool Fails() {
    ++g_calls;
    return FailFrom() != 0 && g_calls >= FailFrom();
}

void* Allocate(std::size_t size) {
    return Fails() ? nullptr : __libc_malloc(size == 0 ? 1 : size);
}

struct CountAtExit {
    ~CountAtExit() {
        if (const char* path = std::getenv("NUMERELLO_COUNT_TO")) {
            if (FILE* file = std::fopen(path, "w")) {
                std::fprintf(file, "%lu\n", g_calls);
                std::fclose(file);
            }
        }
    }
} g_countAtExit;

} // namespace

extern "C" void* malloc(std::size_t size) {
    return Fails() ? nullptr : __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
    return Fails() ? nullptr : __libc_calloc(count, size);
}
extern "C" void* realloc(void* p, std::size_t size) {
    return Fails() ? nullptr : __libc_realloc(p, size);
}

void* operator new(std::size_t size) {
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
