#pragma once

#include <cstdint>

// Entry points of the camera-driver and network-camera libraries, bound by name at start-up.
// A pointer is null when the library does not export the name.

struct ZenvoycamApi {
    void (*deBayerV2)(uint32_t pattern, int width, int height, const void* raw, void* pixels,
                      uint8_t bitDepth, uint8_t bitCount) = nullptr;
    int32_t (*write_UART)(void* camera, const uint8_t* data, uint32_t length) = nullptr;
    int32_t (*read_UART)(void* camera, uint8_t* buffer, uint32_t length) = nullptr;
    int32_t (*DllputPrivateFlag)(uint32_t value, uint32_t mask) = nullptr;
    uint32_t (*DllgetPrivateFlag)() = nullptr;
    int32_t (*DllGetDefAE)(int32_t* time, uint16_t* gain) = nullptr;
    int (*DllAwbOnce)(void* pixels, int width, int height, int left, int top, int right, int bottom,
                      int bitsPerSample) = nullptr;
    int32_t (*DllGigeWriteId)(void* camera, const char* key, int length, void* buffer) = nullptr;
    int32_t (*DllGigeReadId)(void* camera, const char* key, int length, void* buffer) = nullptr;
    int32_t (*DllWritePtr)(void* camera, const char* name, int32_t value, void* extra) = nullptr;
    const char* (*DllLensName)(uint16_t lens) = nullptr;
    uint32_t (*EnumV2)(void* records) = nullptr;
    void* (*Open)(const char16_t* id) = nullptr;
};

using OrielnamHandle = void*;

struct OrielnamApi {
    OrielnamHandle (*Open)(const char* url) = nullptr;
    uint32_t (*PriFlag)(uint32_t value, uint32_t mask) = nullptr;
    int32_t (*StartPushMode)(OrielnamHandle, void (*)(void*, const void*, int32_t), int32_t, void*) = nullptr;
    int32_t (*Stop)(OrielnamHandle) = nullptr;
    int32_t (*get_Chrome)(OrielnamHandle, int32_t*) = nullptr;
    int32_t (*get_Duration)(OrielnamHandle, int32_t*) = nullptr;
    int32_t (*get_HFlip)(OrielnamHandle, int32_t*) = nullptr;
    void* (*get_Device)(void* buffer, OrielnamHandle) = nullptr;
    int32_t (*get_Negative)(OrielnamHandle, int32_t*) = nullptr;
    int32_t (*get_Para)(OrielnamHandle, uint32_t, int32_t*) = nullptr;
    int32_t (*get_Size)(OrielnamHandle, int32_t*, int32_t*) = nullptr;
    int32_t (*get_CapSize)(OrielnamHandle, int32_t*, int32_t*) = nullptr;
    int32_t (*get_VFlip)(OrielnamHandle, int32_t*) = nullptr;
    int32_t (*put_Chrome)(OrielnamHandle, int32_t) = nullptr;
    int32_t (*put_VFlip)(OrielnamHandle, int32_t) = nullptr;
    int32_t (*put_HFlip)(OrielnamHandle, int32_t) = nullptr;
    int32_t (*put_Negative)(OrielnamHandle, int32_t) = nullptr;
    int32_t (*put_Para)(OrielnamHandle, uint32_t, int32_t) = nullptr;
    int32_t (*get_Pos)(OrielnamHandle, int32_t*) = nullptr;
    // A still: (camera, 0, callback (data, length, 40-byte header, type), type).
    int32_t (*Capture)(OrielnamHandle, int32_t, void (*)(const void*, int32_t, const void*, int32_t),
                       int32_t) = nullptr;
    int32_t (*get_Codec)(OrielnamHandle, int32_t*) = nullptr;
    // Dark-field correction of a still in place: (camera, 24-bit pixels in rows padded to four bytes,
    // width, height).
    int32_t (*Dfc)(OrielnamHandle, void*, int32_t, int32_t) = nullptr;
    int32_t (*Step)(OrielnamHandle, int32_t) = nullptr;
    int32_t (*get_Size_ById)(OrielnamHandle, uint32_t, int32_t*, int32_t*) = nullptr;
};

// The process-wide records, filled once by LibraryBinding::Bind.
extern ZenvoycamApi g_zenvoycam;
extern OrielnamApi g_orielnam;
