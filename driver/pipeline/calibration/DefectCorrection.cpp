// Correction lists of the stored defects, and the hot pixels of dark frames.
#include "driver/pipeline/calibration/DefectCorrection.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "driver/core/Log.h"
#include "driver/core/Options.h"
#include "driver/pipeline/FrameJob.h"
#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/FrameStages.h"
#include "driver/pipeline/PixelKinds.h"
#include "driver/pipeline/kernels/RawConversions.h"

namespace {

// Repairs bad samples from two sources: the camera's stored defect table and hot pixels found on
// the dark-field table. For stored defects, CorrectDefects picks the cache of the resolution slot,
// CalDefect fills it with positions and neighbours already checked against the frame, and
// CorrectDefectList applies it without further bounds checks. Hot pixels are a shared list of x, y
// pairs that PL_FindHotPixels installs and the repair functions take a reference to; a spin flag
// guards just the pointer. The loops here write in place, so a later repair can read samples
// already repaired.
constexpr uint8_t kKindFourNeighbours = 5;
constexpr uint8_t kKindRowSegment = 6;
constexpr uint8_t kKindColumnSegment = 7;

// An entry of the camera's table as the correction reads it.
struct RawDefectEntry {
    // For kinds 6 and 7, x and y are not a position but the first and last coordinate along the
    // line.
    int16_t x;
    int16_t y;
    int8_t dx[4];
    int8_t dy[4];
    uint8_t kind;
    int16_t line;  // kinds 6 and 7: the row or the column
};

// Copies field by field because the 14-byte entries are packed and may be unaligned, while this
// struct has padding and an extra member. Bytes 4 and 5 are read twice, as dx[0] and dx[1] and as
// `line`; the kind tells the caller which reading applies.
RawDefectEntry ReadDefectEntry(const uint8_t* bytes) {
    RawDefectEntry e{};
    std::memcpy(&e.x, bytes, 2);
    std::memcpy(&e.y, bytes + 2, 2);
    std::memcpy(e.dx, bytes + 4, 4);
    std::memcpy(e.dy, bytes + 8, 4);
    e.kind = bytes[12];
    std::memcpy(&e.line, bytes + 4, 2);
    return e;
}

// Neighbours at distance d of a kind-0 defect near the edge, in the order the correction list keeps them;
// 0 when none lies inside the frame.
int EdgeNeighbours(int x, int y, int width, int height, int d, int8_t dx[4], int8_t dy[4]) {
    // With d = 2 in a 640 x 480 frame, a defect at (0, 100) is on the left edge only and gets (0,
    // -2), (2, 0) and (0, 2). The last branch serves the bottom right corner; interior positions
    // are not passed in, since CalDefect makes them kind 5.
    const bool left = x < d, right = x >= width - d, top = y < d, bottom = y >= height - d;
    int pairs[3][2];
    int n = 0;
    const auto add = [&](int a, int b) { pairs[n][0] = a, pairs[n][1] = b, ++n; };
    if (left && top) {
        add(d, 0), add(0, d);
    } else if (left && bottom) {
        add(0, -d), add(d, 0);
    } else if (left) {
        add(0, -d), add(d, 0), add(0, d);
    } else if (top && right) {
        add(-d, 0), add(0, d);
    } else if (top) {
        add(-d, 0), add(d, 0), add(0, d);
    } else if (bottom && !right) {
        add(-d, 0), add(d, 0), add(0, -d);
    } else if (right && !bottom) {
        add(0, -d), add(-d, 0), add(0, d);
    } else {
        add(-d, 0), add(0, -d);
    }
    // In a frame narrower or lower than 2d + 1 a neighbour of the list can fall outside: it is left out.
    int kept = 0;
    // For example, at x = 1 in a frame 3 wide with d = 2, the offset (2, 0) lands on column 3 and
    // is dropped. The kept offsets are packed to the front because the return value becomes the
    // item's kind, which is also its neighbour count.
    for (int k = 0; k < n; ++k) {
        const int nx = x + pairs[k][0], ny = y + pairs[k][1];
        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
        dx[kept] = static_cast<int8_t>(pairs[k][0]);
        dy[kept] = static_cast<int8_t>(pairs[k][1]);
        ++kept;
    }
    return kept;
}

template <typename T>
void AcquireHotLock(Pipeline<T>& p) {
    // The exchange returns the previous value, so 1 means another thread holds the flag. Retries
    // alternate between trying again at once and sleeping a millisecond first. Each acquisition
    // must be paired with a store of 0, and taking the flag twice on one thread would spin
    // forever.
    for (int attempt = 0; p.hotPixelLock.exchange(1) == 1; ++attempt) {
        if (attempt % 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

template <typename T>
std::shared_ptr<std::vector<uint16_t>> TakeHotList(Pipeline<T>& p) {
    AcquireHotLock(p);
    // Copying the shared pointer keeps this list alive if a new one is installed during the
    // repair, so the flag need not be held while the frame is processed.
    std::shared_ptr<std::vector<uint16_t>> list = p.hotPixels;
    p.hotPixelLock.store(0);
    return list;
}

template <typename T>
bool HotRepairOn(const Pipeline<T>& p) {
    // Both the global option bit and the pipeline's own flag must be set.
    return (optEnableDefect & 2) && (p.settings.flags & PipelineFlag::kDefectCorrection);
}

}  // namespace

void CalDefect(DefectCacheEntry& cache, const DefectSource& source, int width, int height, const int32_t* roi,
               int d) {
    const int32_t geometry[4] = {roi ? roi[0] : 0, roi ? roi[1] : 0, roi ? roi[2] : width,
                                 roi ? roi[3] : height};
    const bool same = std::equal(geometry, geometry + 4, cache.geometry);
    // The geometry alone decides whether filled items are reused. A changed table for the same
    // geometry is therefore picked up only once the items have been emptied.
    if (!cache.items.empty() && same) return;
    std::copy(geometry, geometry + 4, cache.geometry);
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: cnt = %d, res = %hu, idx = %hu, raw = %d, roi = [%d, %d, %d, %d]", "CalDefect",
                  source.count, static_cast<uint16_t>(source.slot), static_cast<uint16_t>(source.slot), 0,
                  geometry[0], geometry[1], geometry[2], geometry[3]);
    cache.items.assign(static_cast<size_t>(std::max(source.count, 0)), DefectItem{});
    cache.count = 0;
    if (source.count <= 0 || source.entries == nullptr) return;
    // From here on width and height are those of the region, and positions are taken relative to
    // its left top corner.
    if (roi) {
        width = roi[2] - roi[0];
        height = roi[3] - roi[1];
    }
    const int left = geometry[0], top = geometry[1];
    const auto* bytes = static_cast<const uint8_t*>(source.entries);
    for (int32_t i = 0; i < source.count; ++i) {
        const RawDefectEntry e = ReadDefectEntry(bytes + 14 * static_cast<size_t>(i));
        // Writes to the slot after the last accepted item. A rejected entry does not advance the
        // count, so its slot is used again, which is why the slot is cleared first. The count
        // never passes i, so the index stays inside the vector.
        DefectItem& item = cache.items[static_cast<size_t>(cache.count)];
        item = DefectItem{};
        if (e.kind <= 4) {
            const int x = e.x - left, y = e.y - top;
            if (x < 0 || y < 0 || x > width - 1 || y > height - 1) continue;
            item.x = static_cast<int16_t>(x);
            item.y = static_cast<int16_t>(y);
            if (e.kind == 0) {
                // Only when all four neighbours at distance d lie inside does the item become kind
                // 5, which the repair reads without checks. With width 100 and d = 2, x must be
                // 2..97.
                if (x >= d && x < width - d && y >= d && y < height - d) {
                    item.kind = kKindFourNeighbours;
                } else {
                    item.kind =
                        static_cast<uint8_t>(EdgeNeighbours(x, y, width, height, d, item.dx, item.dy));
                }
            } else {
                uint8_t n = 0;
                // Neighbours outside the frame are left out and the kind shrinks to those that
                // remain: a kind 4 entry with one neighbour outside becomes kind 3. With none left
                // the kind is 0 and the entry is dropped.
                for (int k = 0; k < e.kind; ++k) {
                    const int nx = x + e.dx[k], ny = y + e.dy[k];
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    item.dx[n] = e.dx[k];
                    item.dy[n] = e.dy[k];
                    ++n;
                }
                item.kind = n;
            }
        } else if (e.kind == kKindRowSegment || e.kind == kKindColumnSegment) {
            const bool row = e.kind == kKindRowSegment;
            const int along = row ? width : height;
            // Cuts the segment to the frame. In a region 200 wide with left = 100, a row segment
            // from 50 to 150 becomes 0..50. One wholly outside collapses to start == end and is
            // dropped below, as is a segment of a single sample.
            const int start = std::clamp((row ? e.x - left : e.x - top), 0, along - 1);
            const int end = std::clamp((row ? e.y - left : e.y - top), 0, along - 1);
            const int line = row ? e.line - top : e.line - left;
            if (start >= end || line < 0 || line >= (row ? height : width)) continue;
            item.x = static_cast<int16_t>(start);
            item.y = static_cast<int16_t>(end);
            const auto line16 = static_cast<int16_t>(line);
            // The item has no member for the line, so its 16 bits go into dx[0] and dx[1];
            // CorrectDefectList reads them back the same way.
            std::memcpy(item.dx, &line16, 2);
            item.kind = e.kind;
        }
        // Entries of kind 5 or above 7 match no branch, keep kind 0 and are not counted.
        if (item.kind > 0) ++cache.count;
    }
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: ok, %d", "CalDefect", cache.count);
}

template <typename T>
void CorrectDefectList(const DefectCacheEntry& list, int width, int height, T* frame, int d) {
    // Width is the row stride, so it must be the width the list was prepared for, as must height
    // and d.
    const auto s = [&](int x, int y) -> T& { return frame[static_cast<size_t>(y) * width + x]; };
    for (int32_t i = 0; i < list.count && i < static_cast<int32_t>(list.items.size()); ++i) {
        const DefectItem& it = list.items[static_cast<size_t>(i)];
        const int x = it.x, y = it.y;
        if (it.kind >= 1 && it.kind <= 4) {
            // The mean is truncated: neighbours 10, 11 and 13 give 34 / 3 = 11.
            int sum = 0;
            for (int k = 0; k < it.kind; ++k)
                sum += s(x + it.dx[k], y + it.dy[k]);
            s(x, y) = static_cast<T>(sum / it.kind);
        } else if (it.kind == kKindFourNeighbours) {
            s(x, y) = static_cast<T>((s(x, y - d) + s(x, y + d) + s(x - d, y) + s(x + d, y)) >> 2);
        } else if (it.kind == kKindRowSegment || it.kind == kKindColumnSegment) {
            int16_t line = 0;
            std::memcpy(&line, it.dx, 2);
            const bool row = it.kind == kKindRowSegment;
            const int across = row ? height : width;
            for (int k = it.x; k <= it.y; ++k) {
                const auto at = [&](int l) -> T& { return row ? s(k, l) : s(l, k); };
                // A line with room on both sides takes the mean of the lines d before and after
                // it. Near the far edge it copies the line d before, near the start the line d
                // after. With d = 2 and 100 rows, row 98 copies row 96 and row 1 copies row 3.
                if (line >= d && line < across - d) {
                    at(line) = static_cast<T>((at(line - d) + at(line + d)) >> 1);
                } else if (line >= across - d) {
                    at(line) = at(line - d);
                } else {
                    at(line) = at(line + d);
                }
            }
        }
    }
}

template <typename T>
void CorrectDefects(Pipeline<T>& p, const DefectSource& source, int width, int height, T* raw,
                    const int32_t* roi) {
    // The slot indexes a fixed array of caches, so it is checked before the reference is formed.
    if (source.slot < 0 || source.slot >= kDefectSlots) return;
    const PixelGroup group = PixelKindGroup(p.pixelKind);
    DefectCacheEntry& cache = p.defectBanks[source.shifted ? 1 : 0][source.slot];
    // Pictures of whole pixels: the neighbours are the adjacent pixels, as on a monochrome sensor.
    if (group == PixelGroup::Rgb || group == PixelGroup::PackedYuv) {
        // Whole-pixel pictures are repaired in the 8-bit pipeline only; the 16-bit one returns
        // with the frame unchanged.
        if constexpr (sizeof(T) == 1) {
            CalDefect(cache, source, width, height, roi, 1);
            const auto w = static_cast<uint32_t>(width);
            if (group == PixelGroup::Rgb) {
                PL_FixDefectsRgb888(cache, w, raw, roi);
            } else {
                PL_FixDefectsByTable(cache, w, raw, roi);
            }
        }
        return;
    }
    const int d = p.modelInfo->isMono() ? 1 : 2;
    CalDefect(cache, source, width, height, roi, d);
    // With a region the frame passed in holds just that region, so its rows are as wide as the
    // region and not the sensor.
    const int w = roi ? roi[2] - roi[0] : width;
    const int h = roi ? roi[3] - roi[1] : height;
    CorrectDefectList(cache, w, h, raw, d);
}

template <typename T>
void PL_InstallHotPixels(Pipeline<T>& p, std::shared_ptr<std::vector<uint16_t>> list) {
    AcquireHotLock(p);
    // After the swap the parameter owns the old list, so this reference to it is released after
    // the flag is cleared, not while others wait.
    p.hotPixels.swap(list);
    p.hotPixelLock.store(0);
}

template <typename T>
void PL_FindHotPixels(Pipeline<T>& p, int width, int height, uint8_t pattern) {
    // A margin of two samples on each side is left out because the repair reads up to two samples
    // away without checks, hence the minimum of 5. The function does not lock dfcTable; the caller
    // must keep it from changing.
    if (p.dfcTable.size() < static_cast<size_t>(width) * height || width < 5 || height < 5) return;
    const bool mono = p.modelInfo->isMono();
    const double redIs = p.bgr ? 2 : 0;
    const auto weight = [&](int x, int y) {
        if (mono) return 1.0;
        // Finds the colour of the sample from the parity of its column and row; the red index
        // depends on the BGR order. Samples are compared by their luminance share, so colours need
        // different raw values to count as hot.
        const int pos = p.channelPos[4 * (pattern & 3) + 2 * (x & 1) + (y & 1)];
        return pos == 1 ? 0.587 : (pos == redIs ? 0.299 : 0.114);
    };
    const auto value = [&](int x, int y) {
        return p.dfcTable[static_cast<size_t>(y) * width + x] * weight(x, y);
    };
    double sum = 0;
    for (int y = 2; y <= height - 3; ++y)
        for (int x = 2; x <= width - 3; ++x)
            sum += value(x, y);
    const int shift = p.bitDepth - 8;
    const double mean = sum / (static_cast<double>(width) * height);
    // Both limits scale with the bit depth: at 8 bits the mean may be at most 64 and the margin is
    // 16, at 12 bits 1024 and 256. With an 8-bit mean of 10 the threshold is 26, which a green
    // sample passes from 45, a red one from 87 and a blue one from 229.
    if (mean > 64.0 * (1 << shift)) return;
    const double threshold = mean + 16.0 * (1 << shift);
    auto list = std::make_shared<std::vector<uint16_t>>();
    for (int y = 2; y <= height - 3; ++y)
        for (int x = 2; x <= width - 3; ++x)
            if (value(x, y) > threshold) {
                list->push_back(static_cast<uint16_t>(x));
                list->push_back(static_cast<uint16_t>(y));
            }
    // Installed even when empty, so a dark frame without hot samples clears the previous list.
    PL_InstallHotPixels(p, std::move(list));
}

template <typename T>
void PL_FixHotPixels(Pipeline<T>& p, int width, T* frame) {
    if (!HotRepairOn(p)) return;
    const auto list = TakeHotList(p);
    if (!list) return;
    const int d = p.modelInfo->isMono() ? 1 : 2;
    const auto s = [&](int x, int y) { return static_cast<int>(frame[static_cast<size_t>(y) * width + x]); };
    // Two values make one position. Coordinates are not checked against the frame, so it must have
    // the dimensions of the dark frame the list came from.
    for (size_t i = 0; i + 1 < list->size(); i += 2) {
        const int x = (*list)[i], y = (*list)[i + 1];
        frame[static_cast<size_t>(y) * width + x] =
            static_cast<T>((s(x, y - d) + s(x, y + d) + s(x - d, y) + s(x + d, y)) / 4);
    }
}

void PL_FixHotPixelsRgb(Pipeline<uint8_t>& p, int width, uint8_t* picture) {
    if (!HotRepairOn(p)) return;
    const auto list = TakeHotList(p);
    if (!list) return;
    const size_t pitch = zv::RowPitch8(width, p.comp);
    const int comp = p.comp;
    for (size_t i = 0; i + 1 < list->size(); i += 2) {
        const int x = (*list)[i], y = (*list)[i + 1];
        uint8_t* px = picture + y * pitch + static_cast<size_t>(x) * comp;
        // At most three components are repaired; a fourth one keeps its value.
        for (int c = 0; c < 3; ++c)
            px[c] = static_cast<uint8_t>((px[c - pitch] + px[c + pitch] + px[c - comp] + px[c + comp]) / 4);
    }
}

template <typename T>
void RepairHotPixels(FrameJob<T>& job) {
    // The RGB repair accepts only the 8-bit pipeline, so the 16-bit instantiation must discard the
    // call at compile time and does nothing.
    if constexpr (sizeof(T) == 1) {
        if (job.shape == FrameShape::Rgb && job.out) PL_FixHotPixelsRgb(job.p, job.width, job.out);
    }
}

#define INSTANTIATE_DEFECT_CORRECTION(T)                                                              \
    template void CorrectDefectList<T>(const DefectCacheEntry&, int, int, T*, int);                   \
    template void CorrectDefects<T>(Pipeline<T>&, const DefectSource&, int, int, T*, const int32_t*); \
    template void PL_InstallHotPixels<T>(Pipeline<T>&, std::shared_ptr<std::vector<uint16_t>>);       \
    template void PL_FindHotPixels<T>(Pipeline<T>&, int, int, uint8_t);                               \
    template void PL_FixHotPixels<T>(Pipeline<T>&, int, T*);                                          \
    template void RepairHotPixels<T>(FrameJob<T>&);

// The template bodies live in this source file, so other sources can link only against the sample
// types instantiated here.
INSTANTIATE_DEFECT_CORRECTION(uint8_t)
INSTANTIATE_DEFECT_CORRECTION(uint16_t)

#undef INSTANTIATE_DEFECT_CORRECTION
