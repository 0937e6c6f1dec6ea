// TargetRegion.h - marks a stretch of a file whose functions are compiled for one instruction set.
#pragma once

// Only the functions between ZV_TARGET_BEGIN("isa") and ZV_TARGET_END get the instruction set, so
// nothing above the baseline reaches code that runs before the dispatchers have checked the processor,
// nor the shared inline functions the linker may keep from any file. Each compiler has its own pragma.
#define ZV_TARGET_PRAGMA_TEXT(text) _Pragma(#text)
#define ZV_TARGET_PRAGMA(text) ZV_TARGET_PRAGMA_TEXT(text)
#if defined(__clang__)
#define ZV_TARGET_BEGIN(isa) \
    ZV_TARGET_PRAGMA(clang attribute push(__attribute__((target(isa))), apply_to = function))
#define ZV_TARGET_END ZV_TARGET_PRAGMA(clang attribute pop)
#else
#define ZV_TARGET_BEGIN(isa) ZV_TARGET_PRAGMA(GCC push_options) ZV_TARGET_PRAGMA(GCC target(isa))
#define ZV_TARGET_END ZV_TARGET_PRAGMA(GCC pop_options)
#endif

// The loops of the functions between ZV_VECTORIZE_BEGIN and ZV_VECTORIZE_END are vectorized at the build's
// own optimisation level even where they need run-time checks (GCC's -O2 leaves those loops scalar; clang
// vectorizes them anyway).
#if defined(__clang__)
#define ZV_VECTORIZE_BEGIN
#define ZV_VECTORIZE_END
#else
#define ZV_VECTORIZE_BEGIN             \
    ZV_TARGET_PRAGMA(GCC push_options) \
    ZV_TARGET_PRAGMA(GCC optimize("tree-vectorize", "vect-cost-model=dynamic", "no-trapping-math"))
#define ZV_VECTORIZE_END ZV_TARGET_PRAGMA(GCC pop_options)
#endif
