# SPDX-License-Identifier: MIT
# Flags for the project's own code. Warnings are errors in the presets
# (CMAKE_COMPILE_WARNING_AS_ERROR), not for everyone who builds.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
add_library(numerello_flags INTERFACE)
target_compile_options(numerello_flags INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion)
# The same program from any checkout: no absolute source or build path in the objects (debug
# information, and the build ID computed over it).
target_compile_options(numerello_flags INTERFACE
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
    -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)

# numerello_check_flag(FLAG VARIABLE): whether the compiler takes FLAG without a word. Checked
# with -Werror, since clang only warns of a flag that does nothing for the target (clang for
# ARM and -fstack-clash-protection), which a build with warnings as errors then refuses.
function(numerello_check_flag flag variable)
    set(CMAKE_REQUIRED_FLAGS -Werror)
    check_cxx_compiler_flag(${flag} ${variable})
endfunction()

# Every step of the engine is one IEEE 754 double operation, rounded to nearest, and its results
# are the same bits on every machine whatever flags a user or a distribution adds. These come
# after CMAKE_CXX_FLAGS on every compile line, so they win over it: no contraction (a fused
# multiply-add would change the last bits that reach the output, and -ffp-contract=fast or
# -march=native would allow it), no fast-math (-fno-fast-math also undoes -Ofast's and every
# single flag of the group: -funsafe-math-optimizations, -ffinite-math-only, -fassociative-math,
# -freciprocal-math, -fno-signed-zeros), and with g++ no single-precision constants. On x86 the
# arithmetic is SSE2's: 32-bit x86 computes in 80-bit x87 registers by default, which changes
# last bits (SSE2 is above Debian's i386 baseline, which has no SSE). What the target is comes
# from the compiler, not from CMAKE_SYSTEM_PROCESSOR: an i386 container on an x86-64 kernel says
# x86_64 there. The floating-point environment (flush-to-zero that a link with -ffast-math turns
# on, the rounding mode) is set by each program at start-up (platform/text/FloatEnvironment.h).
set(numerello_float_flags -ffp-contract=off -fno-fast-math)
numerello_check_flag(-fno-single-precision-constant NUMERELLO_HAS_NO_SINGLE_PRECISION_CONSTANT)
if(NUMERELLO_HAS_NO_SINGLE_PRECISION_CONSTANT)
    list(APPEND numerello_float_flags -fno-single-precision-constant)
endif()
check_cxx_source_compiles("#if !defined(__i386__) && !defined(__x86_64__)
#error not x86
#endif
int main() { return 0; }" NUMERELLO_TARGETS_X86)
if(NUMERELLO_TARGETS_X86 AND NOT EMSCRIPTEN)
    list(APPEND numerello_float_flags -msse2 -mfpmath=sse)
endif()
target_compile_options(numerello_flags INTERFACE ${numerello_float_flags})
# What the flags give, checked when configuring: a flag that the ones above cannot undo stops the
# configure with the reason. (The check is named by a hash of the flags, so that changed flags
# are checked anew.)
string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
list(JOIN numerello_float_flags " " float_flags)
set(all_flags "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}} ${float_flags}")
string(MD5 flags_hash "${all_flags}")
set(CMAKE_REQUIRED_FLAGS "${CMAKE_CXX_FLAGS_${build_type}} ${float_flags}")
check_cxx_source_compiles([[
#include <cfloat>
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "doubles with excess precision"
#endif
#if defined(__FAST_MATH__) || (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
#error "fast-math"
#endif
#if defined(__ASSOCIATIVE_MATH__) || defined(__RECIPROCAL_MATH__) || defined(__NO_SIGNED_ZEROS__)
#error "fast-math"
#endif
static_assert(0.1 != 0.1f, "constants of single precision");
int main() { return 0; }
]] NUMERELLO_IEEE_DOUBLES_${flags_hash})
unset(CMAKE_REQUIRED_FLAGS)
if(NOT NUMERELLO_IEEE_DOUBLES_${flags_hash})
    message(FATAL_ERROR "The compiler flags (${all_flags}) give double arithmetic that is not "
            "IEEE 754 double precision rounded to nearest (excess precision, fast-math or "
            "single-precision constants), and the project's own flags cannot undo it; results "
            "would change. Remove the flag that causes it (CMakeFiles/CMakeError.log has the "
            "compiler's words).")
endif()

# In WebAssembly the SIMD instructions (in every current browser) carry the SSE2 paths of the
# character checks and the widening, through emscripten's SSE2 header: the same code as on x86.
# emmalloc, emscripten's small allocator, instead of dlmalloc: 3 KB less of the gzipped program;
# the program allocates little, and engine_time measures no difference.
if(EMSCRIPTEN)
    target_compile_options(numerello_flags INTERFACE -msimd128 -msse2)
    target_link_options(numerello_flags INTERFACE -msimd128 "SHELL:-s MALLOC=emmalloc")
endif()
# The size-optimised web build compiles the engine and its text and number operations for speed
# (-O2; about a third of the time of -Os on short requests and a quarter on long numerals, for a
# few KB of the site) and everything else for size. A target asks for speed with the property
# NUMERELLO_SPEED; -Os leaves the build type's flags so that it does not stand before the -O2 of
# those targets (emcc then compiles neither level's code).
if(EMSCRIPTEN AND CMAKE_BUILD_TYPE STREQUAL "MinSizeRel")
    set(CMAKE_CXX_FLAGS_MINSIZEREL "-DNDEBUG")
    target_compile_options(numerello_flags INTERFACE
        $<IF:$<BOOL:$<TARGET_PROPERTY:NUMERELLO_SPEED>>,-O2,-Os>)
    target_link_options(numerello_flags INTERFACE -Os)
endif()

if(NUMERELLO_SANITIZE)
    add_compile_options(-fsanitize=${NUMERELLO_SANITIZE} -fno-omit-frame-pointer
                        -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${NUMERELLO_SANITIZE})
endif()

# What dpkg-buildflags gives a Debian package, for every build unless NUMERELLO_HARDENING is off.
# _FORTIFY_SOURCE needs optimisation, and is left to the builder's flags when they set it; it
# does not go with the sanitizers.
if(NUMERELLO_HARDENING)
    include(CheckPIESupported)
    check_pie_supported()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    target_compile_options(numerello_flags INTERFACE -fstack-protector-strong)
    foreach(flag -fstack-clash-protection -fcf-protection)
        string(MAKE_C_IDENTIFIER "NUMERELLO_HAS${flag}" known)
        numerello_check_flag(${flag} ${known})
        if(${known})
            target_compile_options(numerello_flags INTERFACE ${flag})
        endif()
    endforeach()
    if(NOT NUMERELLO_SANITIZE AND NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
        target_compile_definitions(numerello_flags INTERFACE
            $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
    endif()
    target_link_options(numerello_flags INTERFACE LINKER:-z,relro LINKER:-z,now)
endif()
