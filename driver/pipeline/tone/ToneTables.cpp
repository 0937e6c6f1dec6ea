// ToneTables.cpp - rebuilds the tone, tone-mapping and white-balance tables, or sends them to the device.
#include "driver/pipeline/tone/ToneTables.h"

#include <algorithm>
#include <vector>

#include "driver/pipeline/LevelRange.h"
#include "driver/pipeline/tone/FixedToneCurve.h"
#include "driver/pipeline/tone/ToneCurve.h"
#include "driver/pipeline/tone/ToneLine.h"

namespace {

// The device gain that leaves a channel unchanged; PL_UpdateWbLut gives it to the channel with the
// smallest product.
constexpr int32_t kUnityDeviceGain = 256;

bool HasIsp(const ModelInfo& model) {
    return (model.flag & ModelFlag::kIsp) != 0;
}

template <typename T>
bool UsesDevice(const Pipeline<T>& p) {
    // Only the tone table follows cpuLut. PL_UpdateWbLut tests HasIsp alone, so white balance
    // still goes to the device when cpuLut is set.
    return HasIsp(*p.modelInfo) && !p.cpuLut;
}

uint8_t IspDepth(const ModelInfo& model) {
    return model.ispBitDepth ? model.ispBitDepth : model.maxBitDepth;
}

// A 16-bit table at depth d: the source itself at 16 bits, else resampled into `scratch`.
const uint16_t* AtDepth(const uint16_t* source, uint8_t d, std::vector<uint16_t>& scratch) {
    // The result points either at the source or into scratch, so scratch has to outlive its use.
    if (d >= 16) return source;
    scratch.resize(size_t{1} << d);
    DownscaleLut16(source, d, scratch.data());
    return scratch.data();
}

// The curve the device's tone table is built with (8-bit entries at depth 8, 16-bit above).
template <typename T>
const void* IspCurve(const Pipeline<T>& p, uint8_t d, std::vector<uint8_t>& scratch8,
                     std::vector<uint16_t>& scratch16) {
    const uint32_t flags = p.settings.flags;
    // Without either option the device table is built with no curve, whatever curve or flag is
    // set. Otherwise a supplied curve wins over kToneMap1, and kToneMap1 over kToneMap2.
    if (!p.modelInfo->curveCaps && !p.lutOption) return nullptr;
    if (d == 8) {
        if (p.curve8) return p.curve8;
        if (flags & PipelineFlag::kToneMap1) return FixedToneCurve8();
        if (!(flags & PipelineFlag::kToneMap2)) return nullptr;
        scratch8.resize(256);
        zv::CalcLogCurve(0.5, 1, 1, scratch8.data());
        return scratch8.data();
    }
    if (p.curve16) return AtDepth(p.curve16, d, scratch16);
    if (flags & PipelineFlag::kToneMap1) return AtDepth(FixedToneCurve16(), d, scratch16);
    if (!(flags & PipelineFlag::kToneMap2)) return nullptr;
    scratch16.resize(size_t{1} << d);
    zv::CalcLogCurve(0.5, 1, 1, d, scratch16.data());
    return scratch16.data();
}

// A pipeline of 16-bit samples on a device whose tables are 8 bits deep takes its curve as 16-bit
// entries of the 8-bit values.
const uint16_t* Widened(const void* curve8, std::vector<uint16_t>& scratch) {
    if (!curve8) return nullptr;
    const auto* bytes = static_cast<const uint8_t*>(curve8);
    // Each byte becomes one 16-bit entry of the same value; the source must hold 256 bytes.
    scratch.assign(bytes, bytes + 256);
    return scratch.data();
}

template <typename T>
HRESULT SendToneTable(Pipeline<T>& p) {
    const ModelInfo& model = *p.modelInfo;
    const uint8_t d = IspDepth(model);
    // These buffers may back the curve pointer, so they must live until CalcLut has read it.
    std::vector<uint8_t> curve8;
    std::vector<uint16_t> curve16;
    const void* curve = IspCurve(p, d, curve8, curve16);
    const auto& s = p.settings;
    if constexpr (sizeof(T) == 1) {
        if (d == 8) {
            p.toneLut.resize(256);
            zv::CalcLut(p.toneLut.data(), 8, model.altContrast, s.contrast, s.brightness, s.gamma,
                        static_cast<const uint8_t*>(curve));
            return p.hooks.ispTone(p.toneLut.data());
        }
        // Entries deeper than 8 bits do not fit this pipeline's toneLut, so the table is local and
        // toneLut keeps its contents. The pointer given to the hook is valid only during the call.
        std::vector<uint16_t> table(size_t{1} << d);
        zv::CalcLut(table.data(), d, model.altContrast, s.contrast, s.brightness, s.gamma,
                    static_cast<const uint16_t*>(curve));
        return p.hooks.ispTone(table.data());
    } else {
        std::vector<uint16_t> widened;
        // At depth 8 IspCurve returns bytes; casting them to 16-bit entries would read pairs of
        // them as one value and run past the end.
        const uint16_t* curve16Entries =
            d == 8 ? Widened(curve, widened) : static_cast<const uint16_t*>(curve);
        p.toneLut.resize(size_t{1} << d);
        zv::CalcLut(p.toneLut.data(), d, model.altContrast, s.contrast, s.brightness, s.gamma,
                    curve16Entries);
        return p.hooks.ispTone(p.toneLut.data());
    }
}

}  // namespace

void DownscaleLut16(const uint16_t* source, uint8_t bits, uint16_t* out) {
    // Takes every 2^shift-th entry and drops the same number of low bits from its value. For 12
    // bits the shift is 4, so entry 100 is source[1600] >> 4. The source covers all 16-bit values,
    // and bits must not exceed 16.
    const uint32_t shift = 16 - bits;
    for (uint32_t i = 0; i < (1u << bits); ++i)
        out[i] = static_cast<uint16_t>(source[i << shift] >> shift);
}

template <typename T>
HRESULT PL_UpdateLut(Pipeline<T>& p) {
    // The device path returns its hook's result and leaves lutGeneration as it was. The table
    // built below has no curve in it; PL_GetCurveTable supplies that separately.
    if (UsesDevice(p)) return SendToneTable(p);
    const auto& s = p.settings;
    p.toneLut.resize(size_t{1} << p.bitDepth);
    zv::CalcLut(p.toneLut.data(), p.bitDepth, p.modelInfo->altContrast, s.contrast, s.brightness, s.gamma,
                static_cast<const T*>(nullptr));
    ++p.lutGeneration;
    return S_OK;
}

template <typename T>
HRESULT PL_UpdateWbLut(Pipeline<T>& p) {
    int32_t product[3];
    for (int c = 0; c < 3; ++c)
        product[c] = p.initWbGain[c] * p.wbGain[c];
    const bool isp = HasIsp(*p.modelInfo);
    int32_t device[3] = {kUnityDeviceGain, kUnityDeviceGain, kUnityDeviceGain};
    // Only the ratios between channels count: three equal products of whatever size turn the
    // tables off and leave the device at unity.
    if (product[0] == product[1] && product[1] == product[2]) {
        p.wbLutActive = false;
    } else {
        zv::BuildWbTables<T>(product[0], product[1], product[2], p.wbLut[0].data(), p.wbLut[1].data(),
                             p.wbLut[2].data(), p.bitDepth);
        // The 8-bit tables are rounded-down products, which vector code computes instead of reading.
        if constexpr (sizeof(T) == 1)
            for (int c = 0; c < 3; ++c)
                p.wbLine[c] = zv::FitToneLine(p.wbLut[c].data(), Pipeline<T>::kLevels - 1);
        p.wbLutActive = true;
        const int32_t m = std::min({product[0], product[1], product[2]});
        // A smallest product of zero or less cannot be divided by, so the device then stays at
        // unity while the tables remain active.
        if (isp && m > 0) {
            bool tooLarge = false;
            for (int c = 0; c < 3; ++c) {
                // Gains are relative to the smallest product: 300, 200 and 400 give 384, 256 and
                // 512. The product is widened first, as multiplying by 256 would overflow 32 bits
                // from 8388608 up.
                const int64_t gain = int64_t{product[c]} * kUnityDeviceGain / m;
                device[c] = static_cast<int32_t>(gain);
                tooLarge = tooLarge || gain > 65535;
            }
            // All three fall back together, since limiting one channel alone would change the
            // colour balance. Products 1, 1 and 300 would need 76800 and so end here.
            if (tooLarge) device[0] = device[1] = device[2] = kUnityDeviceGain;
        }
    }
    if (!isp) return S_OK;
    // Unity gains are sent too, replacing whatever an earlier call set.
    return p.hooks.ispWb(device);
}

// Must run after a change of curve, flags or depth and before PL_GetCurveTable, which hands out
// the tables filled here. At 16 bits a supplied or fixed curve needs no copy, as PL_GetCurveTable
// returns it directly.
template <typename T>
void PL_UpdateDownscaleLut(Pipeline<T>& p) {
    const uint8_t d = p.bitDepth;
    const uint32_t flags = p.settings.flags;
    if (d > 8) {
        if (p.curve16) {
            if (d < 16) {
                p.toneMapLut.resize(size_t{1} << d);
                DownscaleLut16(p.curve16, d, p.toneMapLut.data());
            }
        } else if ((flags & PipelineFlag::kToneMap1) && d < 16) {
            p.toneMapLut.resize(size_t{1} << d);
            DownscaleLut16(FixedToneCurve16(), d, p.toneMapLut.data());
        } else if ((flags & PipelineFlag::kToneMap2) && !(flags & PipelineFlag::kToneMap1)) {
            // The kToneMap1 test matters at 16 bits, where the branch above is skipped although
            // its flag is set.
            p.toneMapLut.resize(size_t{1} << d);
            zv::CalcLogCurve(0.5, 1, 1, d, p.toneMapLut.data());
        }
    } else if (flags & PipelineFlag::kToneMap2) {
        p.toneMapLut8.resize(256);
        zv::CalcLogCurve(0.5, 1, 1, p.toneMapLut8.data());
    }
    ++p.toneLutGeneration;
}

// Returns 8-bit entries at depth 8 and 16-bit entries otherwise, or null for no curve. A depth
// other than 8 or 16 must equal p.bitDepth, which sized the derived table. The pointer may lead
// into p's own vectors, so a later rebuild can invalidate it.
template <typename T>
const void* PL_GetCurveTable(const Pipeline<T>& p, uint8_t depth) {
    const uint32_t flags = p.settings.flags;
    if (depth == 8) {
        if (p.curve8) return p.curve8;
        if (flags & PipelineFlag::kToneMap1) return FixedToneCurve8();
        if ((flags & PipelineFlag::kToneMap2) && !p.toneMapLut8.empty()) return p.toneMapLut8.data();
        return nullptr;
    }
    const void* derived = p.toneMapLut.empty() ? nullptr : p.toneMapLut.data();
    if (p.curve16) return depth == 16 ? p.curve16 : derived;
    if (flags & PipelineFlag::kToneMap1) return depth == 16 ? FixedToneCurve16() : derived;
    if (flags & PipelineFlag::kToneMap2) return derived;
    return nullptr;
}

// The template bodies are in this source file, so each sample type used elsewhere must be
// instantiated here.
template HRESULT PL_UpdateLut<uint8_t>(Pipeline<uint8_t>&);
template HRESULT PL_UpdateLut<uint16_t>(Pipeline<uint16_t>&);
template HRESULT PL_UpdateWbLut<uint8_t>(Pipeline<uint8_t>&);
template HRESULT PL_UpdateWbLut<uint16_t>(Pipeline<uint16_t>&);
template void PL_UpdateDownscaleLut<uint8_t>(Pipeline<uint8_t>&);
template void PL_UpdateDownscaleLut<uint16_t>(Pipeline<uint16_t>&);
template const void* PL_GetCurveTable<uint8_t>(const Pipeline<uint8_t>&, uint8_t);
template const void* PL_GetCurveTable<uint16_t>(const Pipeline<uint16_t>&, uint8_t);
