// LibraryApi - the entry points of the camera-driver and network-camera libraries, bound by name at start-up.
#pragma once

#include "driver/include/zenvoycam.h"
#include "platform/orielnam/Orielnam.h"

// Each slot has exactly the type the library's own header gives the exported function, so no call goes
// through a pointer of another function type. A slot is null when the library does not export the name.
struct ZenvoycamApi {
    decltype(&::Zenvoycam_deBayerV2) deBayerV2 = nullptr;
    decltype(&::Zenvoycam_write_UART) write_UART = nullptr;
    decltype(&::Zenvoycam_read_UART) read_UART = nullptr;
    decltype(&::DllputPrivateFlag) DllputPrivateFlag = nullptr;
    decltype(&::DllgetPrivateFlag) DllgetPrivateFlag = nullptr;
    decltype(&::DllGetDefAE) DllGetDefAE = nullptr;
    decltype(&::DllAwbOnce) DllAwbOnce = nullptr;
    decltype(&::DllGigeWriteId) DllGigeWriteId = nullptr;
    decltype(&::DllGigeReadId) DllGigeReadId = nullptr;
    decltype(&::DllWritePtr) DllWritePtr = nullptr;
    decltype(&::DllLensName) DllLensName = nullptr;
    decltype(&::Zenvoycam_EnumV2) EnumV2 = nullptr;
    decltype(&::Zenvoycam_Open) Open = nullptr;
};

struct OrielnamApi {
    decltype(&::Orielnam_Open) Open = nullptr;
    decltype(&::Orielnam_PriFlag) PriFlag = nullptr;
    decltype(&::Orielnam_StartPushMode) StartPushMode = nullptr;
    decltype(&::Orielnam_Stop) Stop = nullptr;
    decltype(&::Orielnam_get_Chrome) get_Chrome = nullptr;
    decltype(&::Orielnam_get_Duration) get_Duration = nullptr;
    decltype(&::Orielnam_get_HFlip) get_HFlip = nullptr;
    decltype(&::Orielnam_get_Device) get_Device = nullptr;
    decltype(&::Orielnam_get_Negative) get_Negative = nullptr;
    decltype(&::Orielnam_get_Para) get_Para = nullptr;
    decltype(&::Orielnam_get_Size) get_Size = nullptr;
    decltype(&::Orielnam_get_CapSize) get_CapSize = nullptr;
    decltype(&::Orielnam_get_VFlip) get_VFlip = nullptr;
    decltype(&::Orielnam_put_Chrome) put_Chrome = nullptr;
    decltype(&::Orielnam_put_VFlip) put_VFlip = nullptr;
    decltype(&::Orielnam_put_HFlip) put_HFlip = nullptr;
    decltype(&::Orielnam_put_Negative) put_Negative = nullptr;
    decltype(&::Orielnam_put_Para) put_Para = nullptr;
    decltype(&::Orielnam_get_Pos) get_Pos = nullptr;
    // A still: (camera, 0, callback (data, length, 40-byte header, type), type).
    decltype(&::Orielnam_Capture) Capture = nullptr;
    decltype(&::Orielnam_get_Codec) get_Codec = nullptr;
    // Dark-field correction of a still in place: (camera, 24-bit pixels in rows padded to four bytes,
    // width, height).
    decltype(&::Orielnam_Dfc) Dfc = nullptr;
    decltype(&::Orielnam_Step) Step = nullptr;
    decltype(&::Orielnam_get_Size_ById) get_Size_ById = nullptr;
};

// The process-wide records, filled once by LibraryBinding::Bind.
extern ZenvoycamApi g_zenvoycam;
extern OrielnamApi g_orielnam;
