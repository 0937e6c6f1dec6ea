// The focus-stacking engine: one thread that runs the job posted in a shared block, one job at
// a time. The idle event is a token: whoever posts a command takes it first, and the engine
// gives it back when that command is done, so a block is never overwritten while still needed.
#pragma once

#include <cstdint>

constexpr int32_t kEdfQuit = 0;
constexpr int32_t kEdfNoJob = 1;
constexpr int32_t kEdfImageJob = 256;
constexpr int32_t kEdfFileJob = 257;
constexpr int kEdfMaxImages = 512;

// Codes of the job callback besides progress (0 to kEdfDone percent).
constexpr int32_t kEdfDone = 100;
constexpr int32_t kEdfAskResult = 1000;    // a file job asks for its result bitmap
constexpr int32_t kEdfImageLoaded = 1001;  // an image of an image job is in the engine
constexpr int32_t kEdfNotFused = -1;       // nothing could be registered against the reference
constexpr int32_t kEdfNoMemory = -3;
constexpr int32_t kEdfCancelled = -4;
constexpr int32_t kEdfFileMissing = -8;  // value: the file's index
constexpr int32_t kEdfSizeDiffers = -9;  // value: the image's index
constexpr int32_t kEdfNot24Bit = -10;
constexpr int32_t kEdfTooManyImages = -11;  // refused before submission

// Job word: alignment mode in bits 8 to 11, method in the low byte.
constexpr int32_t kEdfMethodMask = 0xFF;
constexpr int kEdfAlignShift = 8;
constexpr int32_t kEdfAlignMask = 0xF;
constexpr int32_t kEdfMethodMaxFocus = 0;
constexpr int32_t kEdfMethodWeighted = 1;
constexpr int32_t kEdfMethodFft = 2;

struct EdfParams {
    int32_t values[6];
};

using EdfCallback = void* (*)(intptr_t value, uint32_t width, uint32_t height, uint64_t context,
                              int32_t code);

struct EdfJobBlock {
    int32_t command;
    uint64_t context;
    int32_t width;
    int32_t height;
    int32_t jobWord;  // alignment << 8 | method
    EdfParams params;
    EdfCallback callback;
    const void* images[kEdfMaxImages];
    void* result;
    uint64_t count;
};

// Starts the engine thread once per process; returns at once. When the thread cannot start, every
// later submit ends at once with kEdfNoMemory.
void InitEdfEngine();
// Stops a running job, ends the engine thread and waits for it.
void ShutdownEdfEngine();
// Stops the running job, if any, and returns when the engine is idle again.
void CancelEdfJob();
// Hands a job on 24-bit images (pixel rows padded to four bytes, all width by height) to the engine;
// waits while an earlier job runs. The caller keeps the images and the result alive until the
// job's last callback.
void SubmitEdfImages(const void* const* images, uint64_t count, int32_t width, int32_t height,
                     int32_t jobWord, const EdfParams& params, void* result, EdfCallback callback,
                     uint64_t context);
// The same for image files (UTF-8 paths); the result is asked for with kEdfAskResult.
void SubmitEdfFiles(const char* const* files, uint64_t count, int32_t jobWord, const EdfParams& params,
                    EdfCallback callback, uint64_t context);
// Whether the engine thread runs (between InitEdfEngine and ShutdownEdfEngine).
bool EdfEngineRunning();
