// Entry points that need no camera: identity, defaults, lens names, device paths and the transports this
// library does not have.
#include <cstdio>
#include <string>

#include "driver/api/camera/BitmapWhiteBalance.h"
#include "driver/api/camera/RawDebayer.h"
#include "driver/api/measure/ClarityFactor.h"
#include "driver/core/ColourTemperature.h"
#include "driver/core/HResult.h"
#include "driver/core/LensTable.h"
#include "driver/core/Log.h"
#include "driver/include/zenvoycam.h"
#include "driver/pipeline/calibration/FlatFieldFile.h"
#include "platform/registry/Utf16Text.h"

namespace {

constexpr uint32_t kAutofocusStep = 5;
constexpr int32_t kDefaultAutoExpoTime = 350000;  // microseconds
constexpr uint16_t kDefaultAutoExpoGain = 500;    // percent

}  // namespace

const char16_t* DllCamName(void) {
    return u"ZenvoyCam";
}

const char16_t* DllMmgrName(void) {
    return u"ZenvoyCam";
}

const char16_t* DllCompany(void) {
    return u"Zenvoy";
}

const char* DllVersion(void) {
    return kLibraryVersion;
}

uint32_t DllAfStep(void) {
    return kAutofocusStep;
}

// Both out pointers are optional: a null one is skipped and the other is still filled, so even two
// nulls return S_OK. With both given, the caller receives 350000 (0.35 s) and 500 (five times).
int32_t DllGetDefAE(int32_t* time, uint16_t* gain) {
    if (time != nullptr) *time = kDefaultAutoExpoTime;
    if (gain != nullptr) *gain = kDefaultAutoExpoGain;
    return S_OK;
}

// Returns null for a code FindLens does not know. Otherwise the name is the table entry's own, so
// callers must not free it.
const char* DllLensName(uint16_t lens) {
    const LensEntry* entry = FindLens(lens);
    return entry != nullptr ? entry->name : nullptr;
}

int32_t DllParseToPidVid(const char16_t* path, uint16_t* vid, uint16_t* pid) {
    if (path == nullptr || vid == nullptr || pid == nullptr) return 0;
    const std::string text = registry::Utf16ToUtf8(path);
    unsigned short v = 0, p = 0;
    // Literal characters in a scanf format match case exactly, so the prefix is tried in lowercase
    // and then in uppercase; a mixed-case prefix matches neither. The hex digits may be in either
    // case.
    if (std::sscanf(text.c_str(), "\\\\?\\usb#vid_%04hx&pid_%04hx", &v, &p) != 2 &&
        std::sscanf(text.c_str(), "\\\\?\\USB#VID_%04hx&PID_%04hx", &v, &p) != 2)
        return 0;
    *vid = v;
    *pid = p;
    return v != 0 && p != 0;
}

int32_t DllGigeEnable(void*, void*) {
    return E_NOTIMPL;
}

int32_t DllGigeReadId(HZenvoycam, const char*, int32_t, void*) {
    return E_NOTIMPL;
}

int32_t DllGigeWriteId(HZenvoycam, const char*, int32_t, void*) {
    return E_NOTIMPL;
}

int32_t DllInitCti(const char*) {
    return E_NOTIMPL;
}

int32_t DllInitPci(void*, void*) {
    return E_NOTIMPL;
}

int32_t Zenvoycam_GigeEnable(void*, void*) {
    return E_NOTIMPL;
}

int32_t Zenvoycam_GigeEnableV2(void*, void*) {
    return E_NOTIMPL;
}

int32_t Zenvoycam_PciEnable(void*, void*) {
    return E_NOTIMPL;
}

int32_t Zenvoycam_CtiEnable(void*, void*) {
    return E_NOTIMPL;
}

int32_t DllAwbOnce(void* image, int32_t width, int32_t height, int32_t left, int32_t top, int32_t right,
                   int32_t bottom, int32_t bits) {
    // The rectangle is filled by position, so the field order of BitmapRect has to match the order
    // of the edges here.
    return WhiteBalanceBitmap(image, width, height, BitmapRect{left, top, right, bottom}, bits);
}

int32_t Zenvoycam_TempTint2Gain(int32_t temperature, int32_t tint, int32_t gain[3]) {
    if (gain == nullptr) return E_POINTER;
    zv::TempTint2Gain(temperature, tint, gain);
    return S_OK;
}

int32_t Zenvoycam_Gain2TempTint(const int32_t gain[3], int32_t* temperature, int32_t* tint) {
    if (gain == nullptr || temperature == nullptr || tint == nullptr) return E_POINTER;
    // Null pointers give E_POINTER and a failed conversion gives E_INVALIDARG, so callers can tell
    // the two apart.
    return zv::Gain2TempTint(gain, temperature, tint) ? S_OK : E_INVALIDARG;
}

void Zenvoycam_deBayer(uint32_t fourcc, int32_t width, int32_t height, const void* input, void* output,
                       uint8_t bits) {
    // Equivalent to Zenvoycam_deBayerV2 with outputBits 24. Neither export returns a status.
    DeBayerBuffer(fourcc, width, height, input, output, bits, 24);
}

void Zenvoycam_deBayerV2(uint32_t fourcc, int32_t width, int32_t height, const void* input, void* output,
                         uint8_t bits, uint8_t outputBits) {
    DeBayerBuffer(fourcc, width, height, input, output, bits, outputBits);
}

double Zenvoycam_calc_ClarityFactor(const void* image, int32_t bits, uint32_t width, uint32_t height) {
    return CalcCentredClarityFactor(image, static_cast<uint32_t>(bits), width, height);
}

double Zenvoycam_calc_ClarityFactorV2(const void* image, int32_t bits, uint32_t width, uint32_t height,
                                      uint32_t x, uint32_t y, uint32_t regionWidth, uint32_t regionHeight) {
    return CalcClarityFactor(image, static_cast<uint32_t>(bits), width, height, x, y, regionWidth,
                             regionHeight);
}

int32_t Zenvoycam_FfcFile(const void* const* images, uint32_t count, uint32_t width, uint32_t height,
                          uint32_t fourcc, uint8_t bits, const char* file) {
    // Logged before the argument checks, so rejected calls are traced too. A null file is replaced
    // by an empty string because %s must not be given null.
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_FfcFile", "%p, %u, %u, %u, %u, %s", static_cast<const void*>(images), count, width,
                height, bits, file != nullptr ? file : "");
    if (images == nullptr || count == 0 || width == 0 || height == 0 || bits == 0 || file == nullptr)
        return E_INVALIDARG;
    // All frame pointers are checked before FfcFile runs, so a single null rejects the whole call
    // with no work started.
    for (uint32_t i = 0; i < count; ++i)
        if (images[i] == nullptr) return E_INVALIDARG;
    return FfcFile(images, count, width, height, fourcc, bits, file);
}
