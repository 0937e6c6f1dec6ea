// TableOps.cpp - the plain table kernels and the cached table operations per band.
#include "driver/pipeline/kernels/TableOps.h"

#include <algorithm>

#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/tone/LutSpec.h"
#include "driver/pipeline/tone/ToneColour.h"
#include "driver/pipeline/tone/ToneTables.h"

namespace {

// Puts frame samples through lookup tables in place, either through a cached IPP spec or through
// plain loops. The Cached functions choose a slot, a generation and a table; RunCached rebuilds
// the slot if it is stale and applies it. When that returns false, ApplyLevelRange and
// ApplyToneTable go on to a plain kernel. The specs live in the Pipeline between calls, and
// RunCached writes to the slot on each run, so concurrent callers need different slots.
template <typename T>
uint32_t Levels(const Pipeline<T>& p) {
    return zv::MaxSample<T>(p.bitDepth) + 1;
}

template <typename T>
std::shared_ptr<IppLutSpec> MakeShared(const T* table, uint32_t levels, int channels, int32_t key, int w,
                                       int h) {
    // With a plain if, both branches would have to compile for either sample type. Only the 16-bit
    // makers are given the number of levels.
    if constexpr (sizeof(T) == 1) {
        return channels == 1 ? MakeLutSpec8C1(table, key, w, h)
                             : MakeLutSpec8Shared(table, channels, key, w, h);
    } else {
        return channels == 1 ? MakeLutSpec16C1(table, levels, key, w, h)
                             : MakeLutSpec16Shared(table, levels, channels, key, w, h);
    }
}

// The tables a, b and c go by sample position in the pixel, not by colour as in ThreeTables.
template <typename T>
std::shared_ptr<IppLutSpec> MakeThree(const T* a, const T* b, const T* c, uint32_t levels, int channels,
                                      int32_t key, int w, int h) {
    if constexpr (sizeof(T) == 1) {
        return MakeLutSpec8Rgb(a, b, c, channels, key, w, h);
    } else {
        return MakeLutSpec16Rgb(a, b, c, levels, channels, key, w, h);
    }
}

// The step counts samples, not bytes, like the pitch in the plain kernels.
template <typename T>
void ApplySpec(const IppLutSpec& spec, T* frame, size_t step) {
    if constexpr (sizeof(T) == 1) {
        ApplyLutSpec8(spec, frame, step);
    } else {
        ApplyLutSpec16(spec, frame, step);
    }
}

// Rebuilds the slot when its key or row width is stale, then applies it to `rows` rows; false when nothing
// was prepared.
template <typename T, typename Make>
bool RunCached(std::shared_ptr<IppLutSpec>& slot, int32_t generation, int width, int rows, T* frame,
               size_t step, Make&& make) {
    // The number of rows is no reason to rebuild: a run of 16 rows followed by one of 5 at the
    // same width and generation uses the same spec. A failed make leaves the slot empty, so the
    // next call tries again.
    if (!slot || !slot->Serves(generation, width)) slot = make();
    // The frame is still untouched here, so the caller can run the plain kernel without applying
    // the table twice.
    if (!slot) return false;
    // The values hang on the table alone: the frame paths' runs of rows of every height share them.
    slot->height = rows;
    ApplySpec(*slot, frame, step);
    return true;
}

// Samples of one padded picture row.
template <typename T>
size_t Step(const Pipeline<T>& p, int width) {
    return zv::RowPitch<T>(width, p.comp);
}

// Position of red and blue in a pixel.
int RedPosition(bool bgr) {
    return bgr ? 2 : 0;
}

// Entry 3 of the limits belongs to the grey table. T is not in the parameters, so callers have to
// name it.
template <typename T>
bool GreyLimitsSet(const PipelineSettings& s) {
    return s.levelLow[3] != 0 || s.levelHigh[3] != 255;
}

// Entry 3 counts here too, so a changed grey limit alone also switches the colour tables on.
template <typename T>
bool AnyLimitSet(const PipelineSettings& s) {
    for (int i = 0; i < 4; ++i)
        if (s.levelLow[i] != 0 || s.levelHigh[i] != 255) return true;
    return false;
}

}  // namespace

template <typename T>
void GreyTable(const T* table, uint8_t bitDepth, int width, int rows, T* frame, int comp) {
    const uint32_t max = zv::MaxSample<T>(bitDepth);
    const size_t pitch = zv::RowPitch<T>(width, comp);
    for (int y = 0; y < rows; ++y) {
        T* px = frame + pitch * y;
        for (int x = 0; x < width; ++x, px += comp) {
            // A 16-bit sample can exceed its bit depth. With a max of 4095, a sample of 5000 reads
            // entry 4095 instead of running past the table.
            const T v = table[std::min<uint32_t>(px[0], max)];
            px[0] = v;
            // Samples 1 and 2 are overwritten without being read; a fourth sample keeps its value.
            if (comp >= 3) px[1] = px[2] = v;
        }
    }
}

template <typename T>
void ThreeTables(const T* red, const T* green, const T* blue, uint8_t bitDepth, int width, int rows, T* frame,
                 int comp, bool bgr) {
    const uint32_t max = zv::MaxSample<T>(bitDepth);
    const size_t pitch = zv::RowPitch<T>(width, comp);
    const T* byPosition[3] = {red, green, blue};
    // The tables arrive by colour, so for blue-first pixels the outer two change places. The loop
    // below writes three samples per pixel and therefore needs comp of at least 3.
    if (bgr) std::swap(byPosition[0], byPosition[2]);
    for (int y = 0; y < rows; ++y) {
        T* px = frame + pitch * y;
        for (int x = 0; x < width; ++x, px += comp)
            for (int i = 0; i < 3; ++i)
                px[i] = byPosition[i][std::min<uint32_t>(px[i], max)];
    }
}

template <typename T>
bool CachedToneTable(Pipeline<T>& p, int width, int rows, T* frame, uint32_t band) {
    const uint32_t levels = Levels(p);
    // Table contents are never compared: a changed toneLut is noticed only through a new
    // lutGeneration.
    return RunCached(
        p.CachedSpec(kToneGroup, band), p.lutGeneration, width, rows, frame, Step(p, width),
        [&] { return MakeShared(p.toneLut.data(), levels, p.comp, p.lutGeneration, width, rows); });
}

template <typename T>
bool CachedGreyLevels(Pipeline<T>& p, int width, int rows, T* frame, uint32_t band) {
    const uint32_t levels = Levels(p);
    return RunCached(
        p.CachedSpec(kLevelGroup, band), p.levelLutGeneration, width, rows, frame, Step(p, width),
        [&] { return MakeShared(p.levelLutMono.data(), levels, p.comp, p.levelLutGeneration, width, rows); });
}

template <typename T>
bool CachedLevels(Pipeline<T>& p, int width, int rows, T* frame, uint32_t band) {
    if (p.comp < 3) return false;
    const uint32_t levels = Levels(p);
    return RunCached(p.CachedSpec(kLevelGroup, band), p.levelLutGeneration, width, rows, frame,
                     Step(p, width), [&] {
                         return MakeThree(p.levelLut[0].data(), p.levelLut[1].data(), p.levelLut[2].data(),
                                          levels, p.comp, p.levelLutGeneration, width, rows);
                     });
}

template <typename T>
bool CachedCurve(Pipeline<T>& p, int width, int rows, T* frame, uint32_t band) {
    // 8-bit samples ask for the 8-bit curve whatever p.bitDepth says.
    const auto* curve = static_cast<const T*>(PL_GetCurveTable(p, sizeof(T) == 1 ? 8 : p.bitDepth));
    // With no curve the work counts as done; false would send the caller to the plain kernel. The
    // test comes before the one on comp, so it holds for grey frames as well.
    if (!curve) return true;
    if (p.comp < 3) return false;
    const uint32_t levels = Levels(p);
    return RunCached(p.CachedSpec(kCurveGroup, band), p.toneLutGeneration, width, rows, frame, Step(p, width),
                     [&] { return MakeShared(curve, levels, p.comp, p.toneLutGeneration, width, rows); });
}

template <typename T>
bool CachedRawTable(Pipeline<T>& p, int width, int height, T* frame) {
    const uint32_t levels = Levels(p);
    // Raw rows have no padding, so the step is the width itself. The slot is a single one outside
    // the groups and bands.
    return RunCached(p.ippLutSpec, p.rawLutGeneration, width, height, frame, static_cast<size_t>(width),
                     [&] { return MakeShared(p.rawLut, levels, 1, p.rawLutGeneration, width, height); });
}

template <typename T>
bool LevelRangeActive(const Pipeline<T>& p, bool mono) {
    const PipelineSettings& s = p.settings;
    if (mono || p.comp == 1) return GreyLimitsSet<T>(s) && !p.levelLutMono.empty();
    // The first table stands for all three, so they have to be filled together.
    return AnyLimitSet<T>(s) && !p.levelLut[0].empty();
}

template <typename T>
void ApplyLevelRange(Pipeline<T>& p, bool mono, int width, int rows, T* frame, uint32_t band) {
    if (!LevelRangeActive(p, mono)) return;
    if (mono || p.comp == 1) {
        if (p.useIppLut && CachedGreyLevels(p, width, rows, frame, band)) return;
        GreyTable(p.levelLutMono.data(), p.bitDepth, width, rows, frame, p.comp);
        return;
    }
    if (p.useIppLut && CachedLevels(p, width, rows, frame, band)) return;
    // levelLut holds the tables by output position; ThreeTables takes them by colour.
    const int red = RedPosition(p.bgr);
    // For blue-first frames red is 2, so levelLut[2] is passed as red and levelLut[0] as blue, and
    // ThreeTables swaps them back. In both orders position i ends up with levelLut[i], as in
    // CachedLevels.
    ThreeTables(p.levelLut[red].data(), p.levelLut[1].data(), p.levelLut[2 - red].data(), p.bitDepth, width,
                rows, frame, p.comp, p.bgr);
}

template <typename T>
void ApplyToneTable(Pipeline<T>& p, int width, int rows, T* frame, uint32_t band) {
    if (p.useIppLut && p.comp >= 3 && CachedToneTable(p, width, rows, frame, band)) return;
    if (p.comp >= 3) {
        // GreyTable would spread the first sample over the pixel and lose the colour, so it serves
        // only the frames with fewer samples.
        zv::ToneOnly(p.toneLut.data(), width, rows, frame, p.bitDepth, p.comp);
    } else {
        GreyTable(p.toneLut.data(), p.bitDepth, width, rows, frame, p.comp);
    }
}

// The templates are defined in this source file, so other files can link only to the instances
// listed here. A new template in the header needs its own line.
#define INSTANTIATE_TABLE_OPS(T)                                                                  \
    template void GreyTable<T>(const T*, uint8_t, int, int, T*, int);                             \
    template void ThreeTables<T>(const T*, const T*, const T*, uint8_t, int, int, T*, int, bool); \
    template bool CachedToneTable<T>(Pipeline<T>&, int, int, T*, uint32_t);                       \
    template bool CachedGreyLevels<T>(Pipeline<T>&, int, int, T*, uint32_t);                      \
    template bool CachedLevels<T>(Pipeline<T>&, int, int, T*, uint32_t);                          \
    template bool CachedCurve<T>(Pipeline<T>&, int, int, T*, uint32_t);                           \
    template bool CachedRawTable<T>(Pipeline<T>&, int, int, T*);                                  \
    template bool LevelRangeActive<T>(const Pipeline<T>&, bool);                                  \
    template void ApplyLevelRange<T>(Pipeline<T>&, bool, int, int, T*, uint32_t);                 \
    template void ApplyToneTable<T>(Pipeline<T>&, int, int, T*, uint32_t);

INSTANTIATE_TABLE_OPS(uint8_t)
INSTANTIATE_TABLE_OPS(uint16_t)
