// Whether the wide paths over 64-byte vectors are built: MinGW's GCC cannot
// align the stack for them, so they are left to the other x86-64 targets,
// and taken only where the processor has the instructions.
#pragma once

#if defined(__x86_64__) && !defined(_WIN32) && (defined(__GNUC__) || defined(__clang__))
#define CYR_WIDE 1
#include <immintrin.h>
#endif
