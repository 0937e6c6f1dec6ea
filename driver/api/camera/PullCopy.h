// PullCopy.h - the checks and copies that put a frame into a pulling caller's buffer.
#pragma once

#include <cstdint>

#include "driver/core/HResult.h"
#include "driver/pipeline/RowSplit.h"

// Checks the bit count a caller asks for against the output kind; bits 0 becomes the kind's own count.
// E_INVALIDARG for a combination the copy cannot make.
HRESULT CheckBits(uint32_t kind, int32_t& bits);

// Copies a processed frame of output kind `kind` into the caller's buffer at `bits` per pixel (checked by
// CheckBits) and row pitch `rowPitch` (0 the padded stride, -1 packed rows), its rows shared out by `split`
// (empty: all on this thread). E_INVALIDARG for a pitch below one row.
HRESULT CopyProcessed(const uint8_t* source, uint32_t width, uint32_t height, uint32_t kind, void* out,
                      int32_t bits, int32_t rowPitch, const zv::RowSplit& split = {});

// Whether a processed `width` x `height` frame of output kind `kind` is, byte for byte, what CopyProcessed
// puts in the caller's buffer at `bits` (checked by CheckBits) and `rowPitch`, in either orientation (a
// quarter turn may come into force while the frame is made): the same pixel size and rows without padding,
// whose bytes the copy would also write. Such a frame can be made in the caller's buffer itself.
bool SameLayoutAsCopy(uint32_t kind, int32_t bits, int32_t rowPitch, uint32_t width, uint32_t height);

// Copies a raw frame whose rows are `rowBytes` long; rowPitch 0 or -1 packs the rows.
HRESULT CopyRaw(const uint8_t* source, uint32_t rowBytes, uint32_t height, void* out, int32_t rowPitch,
                const zv::RowSplit& split = {});
