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

// Starts the engine thread once per process; returns at once.
void InitEdfEngine();
// Stops a running job, ends the engine thread and waits for it.
void ShutdownEdfEngine();
// Stops the running job, if any, and returns when the engine is idle again.
void CancelEdfJob();
// Whether the engine thread runs (between InitEdfEngine and ShutdownEdfEngine).
bool EdfEngineRunning();
