// SPDX-License-Identifier: MIT
// A preload library for the out-of-memory tests: operator new fails (throws std::bad_alloc) from
// the N-th call on, N from NUMERELLO_FAIL_FROM; at exit it writes the number of calls to the file
// NUMERELLO_COUNT_TO names, when set.

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

unsigned long g_calls = 0;

unsigned long FailFrom() {
    static const unsigned long from = [] {
        const char* text = std::getenv("NUMERELLO_FAIL_FROM");
        return text != nullptr ? std::strtoul(text, nullptr, 10) : 0UL;
    }();
    return from;
}

void* Allocate(std::size_t size) {
    ++g_calls;
    if (FailFrom() != 0 && g_calls >= FailFrom())
        return nullptr;
    return std::malloc(size == 0 ? 1 : size);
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
