// CaptureMetadataFill - the capture metadata of a grabbed frame, item by item of the user's metadata list.
#include "capture/CaptureMetadataFill.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "capture/CameraKind.h"
#include "driver/include/ModelFlags.h"
#include "files/MetadataList.h"
#include "platform/orielnam/OrielnamParams.h"

namespace {

template <size_t N>
void FillText(char (&field)[N], const std::string& text) {
    std::snprintf(field, N, "%s", text.c_str());
}

std::string FillItemValue(const MetadataList& list, const char* key) {
    const MetadataItem& item = list.Find(key);
    return item.enabled && !item.IsAutomatic() ? item.value : std::string();
}

std::string FillNarrow(const char16_t* text) {
    std::string out;
    for (; text && *text; ++text)
        out += *text < 0x80 ? static_cast<char>(*text) : '?';
    return out;
}

template <size_t N>
void FillTenths(char (&field)[N], int32_t tenths) {
    std::snprintf(field, N, "%.1f", tenths / 10.0);
}

void FillGps(const MetadataList& list, CaptureMetadata& m) {
    const MetadataItem& lat = list.Find("latitude");
    const MetadataItem& lon = list.Find("longitude");
    if (!lat.enabled || !lon.enabled || lat.value.empty() || lon.value.empty()) return;
    // Degrees past the poles or the date line would overflow the millionths; they are not stored.
    double degrees = 0;
    if (ParseGpsCoordinate(lat.value, degrees, true) && degrees >= -90.0 && degrees <= 90.0)
        m.latitude = static_cast<int32_t>(degrees * 1000000.0);
    if (ParseGpsCoordinate(lon.value, degrees, false) && degrees >= -180.0 && degrees <= 180.0)
        m.longitude = static_cast<int32_t>(degrees * 1000000.0);
}

uint32_t FloatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// Pixel size and binning of the resolution in use (the still one with `still`).
void FillDriverGeometry(const MetadataList& list, const CaptureMetadataSource& s, CaptureMetadata& m,
                        bool still) {
    const bool pixel = list.IsEnabled("xpixsz") && list.IsEnabled("ypixsz");
    const bool binning = list.IsEnabled("xbinning") && list.IsEnabled("ybinning");
    if (!pixel && !binning) return;
    ICam* camera = s.camera;
    uint32_t index = 0;
    if (still) {
        void* out = nullptr;
        if (camera->QueryInterface(ZenvoycamIid::StillImage, &out) < 0 || !out) return;
        auto* stillImage = static_cast<IStillImage*>(out);
        int32_t isp = 0;
        int32_t hr = -1;
        if (stillImage->get_StillResolutionNumber() >= 1)
            hr = stillImage->get_eStillSize(&index);
        else if (camera->query_Feature("supportenisp", &isp) >= 0 && isp)
            hr = camera->get_eSize(&index);
        stillImage->Release();
        if (hr < 0) return;
    } else if (camera->get_eSize(&index) < 0) {
        return;
    }
    if (pixel) {
        float x = 0, y = 0;
        if (camera->get_PixelSize(index, &x, &y) >= 0) {
            m.pixelWidth = FloatBits(x);
            m.pixelHeight = FloatBits(y);
        }
    }
    if (!binning) return;
    int32_t factor = 0;
    if (index == 0) {
        factor = s.digitalBin;
    } else {
        int32_t n = 0, d = 0;
        if (camera->get_ResolutionRatio(index, &n, &d) >= 0 && n > 0 && d > 0 && n % d == 0) factor = n / d;
        factor *= s.digitalBin;
    }
    m.binning = static_cast<uint32_t>(factor);
}

void FillDriverCamera(const MetadataList& list, const CaptureMetadataSource& s, CaptureMetadata& m,
                      const CaptureFrameInfo* info, bool still) {
    ICam* camera = s.camera;
    const uint64_t flags = s.model ? s.model->flag : 0;
    int32_t chrome = 0;
    if ((flags & ModelFlag::kMono) || (camera->get_Chrome(&chrome) >= 0 && chrome != 0)) m.mono = 1;
    if (list.IsEnabled("model") && s.model) FillText(m.model, FillNarrow(s.model->name));
    if (list.IsEnabled("sn")) {
        void* out = nullptr;
        if (camera->QueryInterface(ZenvoycamIid::SerialNumber, &out) >= 0 && out) {
            auto* serial = static_cast<ISerialNumber*>(out);
            char sn[32] = {};
            if (serial->get_SerialNumber(sn) >= 0) {
                sn[31] = 0;
                FillText(m.serialNumber, sn);
            }
            serial->Release();
        }
    }
    if (list.IsEnabled("exptime")) {
        uint32_t time = 0;
        if (info && (info->flags & CaptureFrameInfo::kExposure)) {
            m.exposureNumerator = info->exposure;
            m.exposureDenominator = 1000000;
        } else if (camera->get_RealExpoTime(&time) >= 0) {
            m.exposureNumerator = time;
            m.exposureDenominator = 1000000;
        }
    }
    if (list.IsEnabled("gain")) {
        uint16_t gain = 0;
        if (info && (info->flags & CaptureFrameInfo::kGain))
            m.gain = info->gain;
        else if (camera->get_ExpoAGain(&gain) >= 0)
            m.gain = gain;
    }
    FillDriverGeometry(list, s, m, still);
}

void FillNetworkCamera(const MetadataList& list, const CaptureMetadataSource& s, CaptureMetadata& m) {
    if (list.IsEnabled("model")) FillText(m.model, s.netModel);
    if (list.IsEnabled("sn")) FillText(m.serialNumber, s.netSerial);
    int32_t value = 0;
    if (list.IsEnabled("exptime") && s.netPara && s.netPara(kNetParaExposureTime, &value)) {
        m.exposureNumerator = static_cast<uint32_t>(value);
        m.exposureDenominator = 1000000;
    }
    if (list.IsEnabled("gain") && s.netPara && s.netPara(kNetParaGain, &value))
        m.gain = static_cast<uint32_t>(value);
    int32_t mono = 0;
    if ((s.netChrome && s.netChrome(&mono)) ||
        (!s.netChrome && s.netPara && s.netPara(kNetParaChrome, &mono)))
        m.mono = mono != 0 ? 1 : 0;
}

void FillEngineSource(const MetadataList& list, const CaptureMetadataSource& s, CaptureMetadata& m) {
    if (list.IsEnabled("model") && !s.displayName.empty()) FillText(m.model, s.displayName);
    int32_t log2 = 0;
    if (list.IsEnabled("exptime") && s.engineExposure && s.engineExposure(&log2))
        LogTwoExposureFraction(log2, &m.exposureNumerator, &m.exposureDenominator);
    if (s.engineMono && s.engineMono()) m.mono = 1;
}

}  // namespace

void LogTwoExposureFraction(int32_t log2Seconds, uint32_t* numerator, uint32_t* denominator) {
    const int32_t e = log2Seconds < -31 ? -31 : log2Seconds > 31 ? 31 : log2Seconds;
    *numerator = e >= 0 ? uint32_t{1} << e : 1;
    *denominator = e >= 0 ? 1 : uint32_t{1} << -e;
}

void FillCaptureMetadata(const MetadataList& list, const CaptureMetadataSource& source,
                         CaptureMetadata* metadata, const CaptureFrameInfo* info, bool stillResolution) {
    if (!metadata) return;
    CaptureMetadata& m = *metadata;
    if (!source.astronomy) m.imageId = list.IsEnabled("imageid") ? 1 : 0;
    if (info && (info->flags & CaptureFrameInfo::kTimeAndSequence)) {
        m.frameTimeStamp = info->timestamp;
        m.sequenceNumber = info->sequence;
    }
    const bool original = list.IsEnabled("datetimeorg"), digitised = list.IsEnabled("datetimedig");
    if (original || digitised) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char text[24] = {};
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
        if (original) FillText(m.dateTimeOriginal, text);
        if (digitised) FillText(m.dateTimeDigitised, text);
    }
    const char* userKeys[4] = {"copyright", "observer", "comment", "description"};
    for (int i = 0; i < 4; ++i)
        FillText(m.descriptions[i], FillItemValue(list, userKeys[i]));
    if (source.astronomy) {
        if (list.IsEnabled("object"))
            FillText(m.fitsText1, source.currentTarget.empty() ? std::string("NA") : source.currentTarget);
        if (list.IsEnabled("imagetype")) FillText(m.fitsText2, source.imageType);
        const uint64_t flags = source.model ? source.model->flag : 0;
        if (source.kind == CameraDriver && source.camera) {
            int16_t temperature = 0;
            if (list.IsEnabled("ccdtemp") && (flags & ModelFlag::kTemperature) &&
                source.camera->get_Temperature(&temperature) >= 0)
                FillTenths(m.ccdTemperature, temperature);
            int32_t target = 0;
            if (list.IsEnabled("settemp") && (flags & ModelFlag::kTec) &&
                source.camera->get_Option(ZENVOYCAM_OPTION_TECTARGET, &target) >= 0)
                FillTenths(m.setTemperature, target);
        }
    }
    FillGps(list, m);
    if (source.kind == CameraDriver && source.camera)
        FillDriverCamera(list, source, m, info, stillResolution);
    else if (source.kind == CameraNetwork)
        FillNetworkCamera(list, source, m);
    else if (source.kind >= 3 && source.kind <= 6)
        FillEngineSource(list, source, m);
}
