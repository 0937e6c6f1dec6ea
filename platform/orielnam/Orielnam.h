// The network-camera library's exported calls. This build reaches no real network camera; with
// ORIELNAM_SIM=1 it offers one simulated camera. Open of "*" and a file's path (UTF-8) plays the
// video file: Step pushes its next frame, get_Duration and get_Pos count frames, and Stop ends it
// and its handle. Calls on any other handle fail with E_HANDLE.
#pragma once

#include <cstdint>

#define ORIELNAM_API extern "C" __attribute__((visibility("default")))

using OrielnamHandle = void*;
using OrielnamResult = int32_t;  // HRESULT-style: negative on failure
using OrielnamFrameCallback = void (*)(void* context, const void* frame, int32_t size);
// A parameter the camera changed itself (a one push finished, auto exposure moved the exposure): its
// number and new value. Called on the library's threads; it must only queue the notice.
using OrielnamEventCallback = void (*)(void* context, uint32_t para, int32_t value);

ORIELNAM_API const char* DllPrefix();

// One listed camera: display name and the address Open takes.
struct OrielnamDevice {
    char16_t name[64];
    char16_t id[64];
};
// Lists up to `capacity` cameras into `list` (may be null); returns how many there are.
ORIELNAM_API uint32_t Orielnam_Enum(OrielnamDevice* list, uint32_t capacity);
ORIELNAM_API OrielnamHandle Orielnam_Open(const char* url);
ORIELNAM_API void Orielnam_Close(OrielnamHandle h);
ORIELNAM_API uint32_t Orielnam_PriFlag(uint32_t value, uint32_t mask);
ORIELNAM_API OrielnamResult Orielnam_StartPushMode(OrielnamHandle h, OrielnamFrameCallback cb,
                                                   int32_t reserved, void* context);
ORIELNAM_API OrielnamResult Orielnam_Stop(OrielnamHandle h);
// Installs the change-notice callback; a null callback removes it, and once this returns no call of the
// previous callback runs any more.
ORIELNAM_API OrielnamResult Orielnam_put_EventCallback(OrielnamHandle h, OrielnamEventCallback cb,
                                                       void* context);
ORIELNAM_API OrielnamResult Orielnam_Step(OrielnamHandle h, int32_t frames);
ORIELNAM_API OrielnamResult Orielnam_get_Duration(OrielnamHandle h, int32_t* value);
ORIELNAM_API OrielnamResult Orielnam_get_Pos(OrielnamHandle h, int32_t* value);
ORIELNAM_API void* Orielnam_get_Device(void* buffer, OrielnamHandle h);
ORIELNAM_API OrielnamResult Orielnam_get_Chrome(OrielnamHandle h, int32_t* value);
ORIELNAM_API OrielnamResult Orielnam_put_Chrome(OrielnamHandle h, int32_t value);
ORIELNAM_API OrielnamResult Orielnam_get_HFlip(OrielnamHandle h, int32_t* value);
ORIELNAM_API OrielnamResult Orielnam_put_HFlip(OrielnamHandle h, int32_t value);
ORIELNAM_API OrielnamResult Orielnam_get_VFlip(OrielnamHandle h, int32_t* value);
ORIELNAM_API OrielnamResult Orielnam_put_VFlip(OrielnamHandle h, int32_t value);
ORIELNAM_API OrielnamResult Orielnam_get_Negative(OrielnamHandle h, int32_t* value);
ORIELNAM_API OrielnamResult Orielnam_put_Negative(OrielnamHandle h, int32_t value);
ORIELNAM_API OrielnamResult Orielnam_get_Para(OrielnamHandle h, uint32_t para, int32_t* value);
ORIELNAM_API OrielnamResult Orielnam_put_Para(OrielnamHandle h, uint32_t para, int32_t value);
ORIELNAM_API OrielnamResult Orielnam_get_Size(OrielnamHandle h, int32_t* width, int32_t* height);
ORIELNAM_API OrielnamResult Orielnam_get_CapSize(OrielnamHandle h, int32_t* width, int32_t* height);
ORIELNAM_API OrielnamResult Orielnam_get_Size_ById(OrielnamHandle h, uint32_t index, int32_t* width,
                                                   int32_t* height);
// The stream codecs of the camera whose device record (as get_Device copied it) is given, as four-character
// codes (first character in the lowest byte) into `codes`, which holds 64; returns how many were written,
// 0 for a null argument. The camera's parameter 24 is the index of the codec it streams.
ORIELNAM_API int32_t Orielnam_get_Codec(const void* device, int32_t* codes);
// A still the camera took: its pixel data and length, the 40-byte bitmap header that describes them, and
// the type given to Capture. Called once per still on the library's thread.
using OrielnamStillCallback = void (*)(const void* data, int32_t length, const void* header, int32_t type);
// Asks a camera that takes stills (device flag 0x8) for one; `callback` receives it later.
ORIELNAM_API OrielnamResult Orielnam_Capture(OrielnamHandle h, int32_t reserved,
                                             OrielnamStillCallback callback, int32_t type);
// The dark-field correction of a still, in place: 24-bit pixels in rows padded to four bytes.
ORIELNAM_API OrielnamResult Orielnam_Dfc(OrielnamHandle h, void* pixels, int32_t width, int32_t height);
