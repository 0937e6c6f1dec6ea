// RowExtremes.h - byte-wise minimum, maximum and keep-unless-neutral over whole rows on vector registers.
#pragma once

#include <cstddef>
#include <cstdint>

// out[i] = min(a[i], b[i]) and max(a[i], b[i]) for i < n; `out` may be `a`.
void MinOf(uint8_t* out, const uint8_t* a, const uint8_t* b, size_t n);
void MaxOf(uint8_t* out, const uint8_t* a, const uint8_t* b, size_t n);
// acc[i] = min(acc[i], in[i]) for i < n.
void MinInto(uint8_t* acc, const uint8_t* in, size_t n);
// acc[i] = max(acc[i], in[i]) for i < n.
void MaxInto(uint8_t* acc, const uint8_t* in, size_t n);
// out[i] = in[i] wherever in[i] differs from `neutral`, for i < n.
void CopyUnless(uint8_t* out, const uint8_t* in, uint8_t neutral, size_t n);
