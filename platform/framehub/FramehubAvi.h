// FramehubAvi.h - the AVI files of a time-lapse: fixed frame rate, MJPEG or uncompressed, grey for mono.
#pragma once

#include <cstdint>

struct FramehubAvi;

// Creates the AVI file for frames of width x height: MJPEG at `quality` 1..100, uncompressed when
// `quality` is negative; `frameRate` frames per second; one grey sample per pixel when `mono`.
// Null when the file cannot be made.
FramehubAvi* framehub_avi_open(const char16_t* path, int width, int height, int quality, int frameRate,
                               bool mono);
// Appends one frame given as the rows of a 24-bit DIB (bottom row first, rows padded to 4 bytes).
bool framehub_avi_write(FramehubAvi* avi, const void* rows);
// Finishes the file and releases the handle; null is ignored. False when the file could not be finished.
bool framehub_avi_close(FramehubAvi* avi);
// Whether frames of width x height are what the file takes.
bool framehub_avi_fits(const FramehubAvi* avi, int width, int height);
// Frames written so far.
int64_t framehub_avi_frames(const FramehubAvi* avi);
