// Whether the x86 vector kernels are compiled in: on x86-64, unless the build asks for the
// portable loops only (VORN_PORTABLE_ONLY). Each kernel is chosen at run time by what the
// processor runs, and gives the same answers as its portable loop.
#pragma once

#if (defined(__x86_64__) || defined(__i386__)) && !defined(VORN_PORTABLE_ONLY)
#define VORN_X86_KERNELS 1
#else
#define VORN_X86_KERNELS 0
#endif
