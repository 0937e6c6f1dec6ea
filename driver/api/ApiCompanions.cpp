// Camera exports that reach a companion interface of the object: E_NOTIMPL when it offers none.
#include "driver/core/HResult.h"
#include "driver/core/Log.h"
#include "driver/include/zenvoycam.h"

namespace {

// The companion interface of the object, or null; references are not counted, so nothing is released.
template <typename I>
I* Companion(HZenvoycam h, const uint8_t (&iid)[16]) {
    void* out = nullptr;
    if (h->QueryInterface(iid, &out) < 0) return nullptr;
    return static_cast<I*>(out);
}

template <typename I, typename Call>
int32_t Through(HZenvoycam h, const uint8_t (&iid)[16], Call call) {
    if (h == nullptr) return E_INVALIDARG;
    I* companion = Companion<I>(h, iid);
    return companion != nullptr ? call(*companion) : E_NOTIMPL;
}

}  // namespace

int32_t Zenvoycam_get_StillResolutionNumber(HZenvoycam h) {
    return Through<IStillImage>(h, ZenvoycamIid::StillImage,
                                [](IStillImage& i) { return i.get_StillResolutionNumber(); });
}

int32_t Zenvoycam_get_StillResolution(HZenvoycam h, uint32_t index, int32_t* width, int32_t* height) {
    return Through<IStillImage>(h, ZenvoycamIid::StillImage,
                                [&](IStillImage& i) { return i.get_StillResolution(index, width, height); });
}

int32_t Zenvoycam_get_SerialNumber(HZenvoycam h, char sn[32]) {
    return Through<ISerialNumber>(h, ZenvoycamIid::SerialNumber,
                                  [&](ISerialNumber& i) { return i.get_SerialNumber(sn); });
}

int32_t Zenvoycam_get_FwVersion(HZenvoycam h, char version[16]) {
    return Through<IVersion>(h, ZenvoycamIid::Version, [&](IVersion& i) { return i.get_FwVersion(version); });
}

int32_t Zenvoycam_get_HwVersion(HZenvoycam h, char version[16]) {
    return Through<IVersion>(h, ZenvoycamIid::Version, [&](IVersion& i) { return i.get_HwVersion(version); });
}

int32_t Zenvoycam_get_ProductionDate(HZenvoycam h, char date[10]) {
    return Through<IVersion>(h, ZenvoycamIid::Version,
                             [&](IVersion& i) { return i.get_ProductionDate(date); });
}

int32_t Zenvoycam_get_FpgaVersion(HZenvoycam h, char version[16]) {
    return Through<IVersion>(h, ZenvoycamIid::Version,
                             [&](IVersion& i) { return i.get_FpgaVersion(version); });
}

int32_t Zenvoycam_get_Revision(HZenvoycam h, uint16_t* revision) {
    return Through<IVersion>(h, ZenvoycamIid::Version, [&](IVersion& i) { return i.get_Revision(revision); });
}

int32_t Zenvoycam_ST4PlusGuide(HZenvoycam h, uint32_t direction, uint32_t duration) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_ST4PlusGuide", "%p, %u, %u", static_cast<const void*>(h), direction, duration);
    return Through<IST4>(h, ZenvoycamIid::ST4, [&](IST4& i) { return i.ST4PlusGuide(direction, duration); });
}

int32_t Zenvoycam_ST4PlusGuideState(HZenvoycam h) {
    return Through<IST4>(h, ZenvoycamIid::ST4, [](IST4& i) { return i.ST4PlusGuideState(); });
}

int32_t HandleST4PlusGuide(HZenvoycam h, uint32_t direction, uint32_t duration) {
    return Zenvoycam_ST4PlusGuide(h, direction, duration);
}

int32_t HandleST4PlusGuideState(HZenvoycam h) {
    return Zenvoycam_ST4PlusGuideState(h);
}
