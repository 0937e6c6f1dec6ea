// EdfJobRunner.h - carrying out one focus-stacking job on images in memory or on image files.
#pragma once

#include <atomic>

#include "imaging/multi/EdfEngine.h"

// Both end with exactly one final callback: code 0 with the result, or a negative code.
void RunEdfImageJob(const void* const* images, uint64_t count, int32_t width, int32_t height, void* result,
                    int32_t jobWord, const EdfParams& params, EdfCallback callback, uint64_t context,
                    const std::atomic<int32_t>& run);
void RunEdfFileJob(const void* const* files, uint64_t count, int32_t jobWord, const EdfParams& params,
                   EdfCallback callback, uint64_t context, const std::atomic<int32_t>& run);
