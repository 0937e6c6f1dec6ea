// EdfPyramidFusion.h - focus-stacking methods 0 (sharpest sample) and 1 (energy-weighted mean).
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "imaging/multi/EdfEngine.h"

// An image job of method 0 or 1 whose pixel loops `workers` threads share (0: all inline).
void RunEdfPyramidImageJob(const std::vector<const uint8_t*>& images, int32_t width, int32_t height,
                           uint8_t* result, int32_t jobWord, const EdfParams& params, EdfCallback callback,
                           uint64_t context, const std::atomic<int32_t>& run, int workers);
// A file job of method 0 or 1, with the workers its size and the machine allow.
void RunEdfPyramidFileJob(const char* const* files, int count, int32_t jobWord, const EdfParams& params,
                          EdfCallback callback, uint64_t context, const std::atomic<int32_t>& run);

// Adds energy times coefficient (in 8-bit units) to a 32-bit sum with its weight sum, halving the
// sum, the energy and the weight sum when the sum would leave the 32-bit range either way.
void AccumulateEdfSample(int32_t& sum, int32_t& weightSum, int32_t energy, int32_t coefficient);
