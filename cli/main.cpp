// SPDX-License-Identifier: MIT
// numerello-convert: the dialog's conversion for scripts and terminals, on the same engine.

#include "CommandLine.h"
#include "OutOfMemory.h"
#include "platform/text/FloatEnvironment.h"

#include <cstdlib>
#include <new>
#include <string_view>
#include <unistd.h>
#include <vector>

// The program's allocation: malloc, then the new handler if one is set, then OutOfMemory, which
// ends the program with status 3 without throwing (cli/OutOfMemory.h says why). These replace
// the C++ library's for every allocation of the process, the library's own and those before
// main included. The library's operator delete (free) matches them. (Not under the sanitizers,
// whose runtimes bring allocators of their own.)
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define NUMERELLO_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define NUMERELLO_OWN_ALLOCATOR 1
#endif

#if !defined(NUMERELLO_OWN_ALLOCATOR)
namespace {

void* Allocate(std::size_t size) {
    for (;;) {
        if (void* p = std::malloc(size == 0 ? 1 : size))
            return p;
        if (const std::new_handler handler = std::get_new_handler())
            handler();
        else
            cli::OutOfMemory();
    }
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size == 0 ? 1 : size + align - 1) / align * align;
    for (;;) {
        if (void* p = std::aligned_alloc(align, rounded))
            return p;
        if (const std::new_handler handler = std::get_new_handler())
            handler();
        else
            cli::OutOfMemory();
    }
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
#endif

int main(int argc, char** argv) {
    cli::FdSource in(STDIN_FILENO);
    cli::FdSink out(STDOUT_FILENO);
    cli::FdSink err(STDERR_FILENO);
    if (!numbers::UseIeeeArithmetic()) {
        static_cast<void>(err.WriteAll("numerello-convert: this processor's floating-point "
                                       "arithmetic cannot be set to IEEE 754 round-to-nearest "
                                       "with subnormal numbers\n"));
        return cli::kExitIo;
    }
    try {
        const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        return cli::RunCommandLine(args, cli::Streams{in, out, err});
    } catch (const std::bad_alloc&) {
        // Where the sanitizers' allocators throw: a fixed text through write(2), nothing here
        // may allocate. (A batch has written its whole answers before this.)
        static_cast<void>(cli::WriteLines(err, "numerello-convert: out of memory\n"));
        return cli::kExitIo;
    }
}
