// RawStages.cpp - black levels, white-balance tables, the raw hook, demosaic and grey expansion.
#include "driver/pipeline/RawStages.h"

#include <algorithm>

#include "driver/core/Log.h"
#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/demosaic/Demosaic.h"
#include "driver/pipeline/demosaic/DemosaicMethods.h"
#include "driver/pipeline/kernels/TableRows8.h"

namespace {

constexpr uint8_t kRed = 0;
constexpr uint8_t kGreen = 1;
constexpr uint8_t kBlue = 2;

// The option value the camera pane sends for "Edge Aware" (the program's own demosaic hook reads it the same
// way): the edge-directed kernel of method 2.
constexpr uint8_t kDemosaicEdgeAware = 4;

// Cell rows (two frame rows each) that DemosaicInRuns hands on at a time: at 4K, 16 rows of a 16-bit picture
// are under 400 kB, which stay in a core's second-level cache until the run's reader takes them.
constexpr int kRunCellRows = 8;

// Colours of a 2 x 2 cell per Bayer code: first row, then second row.
constexpr uint8_t kRawCells[4][4] = {{kGreen, kRed, kBlue, kGreen},
                                     {kRed, kGreen, kGreen, kBlue},
                                     {kBlue, kGreen, kGreen, kRed},
                                     {kGreen, kBlue, kRed, kGreen}};

constexpr uint32_t Fourcc(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
           uint32_t(uint8_t(d)) << 24;
}

// Sample position of a colour inside an output pixel.
int Position(uint8_t colour, bool bgr) {
    if (colour == kGreen) return 1;
    return (colour == kRed) == bgr ? 2 : 0;
}

template <typename T>
void CallProcessHook(Pipeline<T>& p, bool still, int width, int height, T* raw) {
    if (p.processCallback)
        p.processCallback(kHookBeforeDemosaic, still, kFourccYyyy, width, height, raw, p.pixelKind,
                          p.processContext);
}

// Output row of raw row `row`: raw order when the frames arrive bottom-up, else reversed.
template <typename T>
T* OutputRow(const Pipeline<T>& p, T* out, size_t pitch, int height, int row) {
    return out + pitch * static_cast<size_t>(p.upsideDown ? row : height - 1 - row);
}

// Raw row i into output row i (or height - 1 - i): the value in the first three samples, 0 in a fourth.
template <typename T>
void CopyGreyRows(const Pipeline<T>& p, int width, int height, const T* raw, T* out) {
    const int comp = p.comp;
    const size_t pitch = zv::RowPitch<T>(width, comp);
    for (int y = 0; y < height; ++y) {
        const T* src = raw + static_cast<size_t>(y) * width;
        T* dst = OutputRow(p, out, pitch, height, y);
        if (comp == 1) {
            std::copy(src, src + width, dst);
            continue;
        }
        for (int x = 0; x < width; ++x, dst += comp) {
            dst[0] = dst[1] = dst[2] = src[x];
            if (comp == 4) dst[3] = 0;
        }
    }
}

// DemosaicDispatch runs its own kernels for methods 1 to 4; every other value takes the bilinear kernel.
bool BilinearMethod(uint8_t method) {
    return method != 1 && method != 2 && method != 3 && method != kDemosaicEdgeAware;
}

}  // namespace

uint32_t BayerFourcc(uint8_t code) {
    constexpr uint32_t kCodes[4] = {Fourcc('G', 'B', 'R', 'G'), Fourcc('R', 'G', 'G', 'B'),
                                    Fourcc('B', 'G', 'G', 'R'), Fourcc('G', 'R', 'B', 'G')};
    return code < 4 ? kCodes[code] : kFourccYyyy;
}

uint8_t BayerColour(uint8_t code, int row, int column) {
    return kRawCells[code & 3][2 * (row & 1) + (column & 1)];
}

template <typename T>
void RawBlackSubtract(uint8_t code, const T levels[3], int width, int height, T* frame) {
    for (int y = 0; y < height; ++y) {
        T* row = frame + static_cast<size_t>(y) * width;
        // A row alternates two colours: even columns take the first level, odd columns the second.
        const T even = levels[BayerColour(code, y, 0)];
        const T odd = levels[BayerColour(code, y, 1)];
        for (int x = 0; x < width; ++x) {
            const T level = (x & 1) ? odd : even;
            row[x] = row[x] > level ? static_cast<T>(row[x] - level) : T{0};
        }
    }
}

template <typename T>
void RgbBlackSubtract(const T levels[3], int width, int rows, T* frame, int comp, bool bgr) {
    const size_t pitch = zv::RowPitch<T>(width, comp);
    T byPosition[3];
    for (uint8_t colour = 0; colour < 3; ++colour)
        byPosition[Position(colour, bgr)] = levels[colour];
    for (int y = 0; y < rows; ++y) {
        T* px = frame + pitch * y;
        for (int x = 0; x < width; ++x, px += comp)
            for (int i = 0; i < 3; ++i)
                px[i] = px[i] > byPosition[i] ? static_cast<T>(px[i] - byPosition[i]) : T{0};
    }
}

template <typename T>
void RawChannelTables(uint8_t code, const T* red, const T* green, const T* blue, int width, int height,
                      T* frame, bool simd, const zv::ToneLine* lines) {
    const T* tables[3] = {red, green, blue};
    for (int y = 0; y < height; ++y) {
        T* row = frame + static_cast<size_t>(y) * width;
        const T* even = tables[BayerColour(code, y, 0)];
        const T* odd = tables[BayerColour(code, y, 1)];
        if constexpr (sizeof(T) == 1) {
            const zv::ToneLine* evenLine = lines ? &lines[BayerColour(code, y, 0)] : nullptr;
            const zv::ToneLine* oddLine = lines ? &lines[BayerColour(code, y, 1)] : nullptr;
            zv::TableRow8(even, odd, row, static_cast<size_t>(width), simd, evenLine, oddLine);
            continue;
        }
        int x = 0;
        for (; x + 1 < width; x += 2) {
            row[x] = even[row[x]];
            row[x + 1] = odd[row[x + 1]];
        }
        if (x < width) row[x] = even[row[x]];
    }
}

template <typename T>
void RgbChannelTables(const T* red, const T* green, const T* blue, int width, int rows, T* frame, int comp,
                      bool bgr) {
    const size_t pitch = zv::RowPitch<T>(width, comp);
    const T* byPosition[3];
    byPosition[Position(kRed, bgr)] = red;
    byPosition[1] = green;
    byPosition[Position(kBlue, bgr)] = blue;
    for (int y = 0; y < rows; ++y) {
        T* px = frame + pitch * y;
        for (int x = 0; x < width; ++x, px += comp)
            for (int i = 0; i < 3; ++i)
                px[i] = byPosition[i][px[i]];
    }
}

template <typename T>
void RawTable(const T* table, uint8_t bitDepth, size_t samples, T* frame) {
    const uint32_t last = zv::MaxSample<T>(bitDepth);
    for (size_t i = 0; i < samples; ++i)
        frame[i] = table[std::min<uint32_t>(frame[i], last)];
}

// The bilinear kernel with the band workers: the interior's cell rows shared out, each written by one
// thread. On frames of even size the frame thread does the border's full rows meanwhile, and each thread
// the border pixels at the ends of its cell rows (border and cells never meet); on odd sizes the last cells
// overwrite border pixels, so the border goes first as on one thread.
template <typename T>
void BilinearInBands(Pipeline<T>& p, uint8_t code, int width, int height, const T* raw, T* out) {
    const bool split = zv::BilinearSplitsBorder(width, height);
    if (!split) {
        if constexpr (sizeof(T) == 1) {
            zv::DemosaicBorder8(code, p.channelPos, raw, out, width, height, 0, p.bitDepth, p.comp,
                                p.upsideDown);
        } else {
            zv::DemosaicBorder16(code, p.channelPos, raw, out, width, height, 0, p.bitDepth, p.comp,
                                 p.upsideDown);
        }
    }
    const auto edgeRows = [&] {
        zv::DemosaicBorderEdgeRows<T>(code, p.channelPos, raw, out, width, height, p.bitDepth, p.comp,
                                      p.upsideDown);
    };
    const bool simd = LogOn(USE_SIMD);
    const auto cells = static_cast<uint32_t>(zv::BilinearCellRows(width, height));
    p.band.DispatchRange(
        cells,
        [&](uint32_t first, uint32_t n, uint32_t) {
            const auto from = static_cast<int>(first), to = static_cast<int>(first + n);
            zv::DemosaicBilinearCells<T>(p.bgr, code, width, height, raw, out, p.comp, p.upsideDown, from, to,
                                         simd);
            // After the cells, which have brought the row ends' raw samples into the cache.
            if (split)
                zv::DemosaicBorderRowEnds<T>(code, p.channelPos, raw, out, width, height, p.bitDepth, p.comp,
                                             p.upsideDown, from, to);
        },
        split ? std::function<void()>(edgeRows) : std::function<void()>());
}

template <typename T>
void DemosaicDispatch(Pipeline<T>& p, bool still, uint8_t code, uint8_t method, int width, int height, T* raw,
                      T* out) {
    CallProcessHook(p, still, width, height, raw);
    if (p.demosaicCallback) {
        p.demosaicCallback(BayerFourcc(code), width, height, raw, out, p.bitDepth, p.demosaicContext);
        return;
    }
    if (p.comp < 3) {
        // A grey picture of a colour sensor: the raw samples themselves.
        CopyGreyRows(p, width, height, raw, out);
        return;
    }
    const uint8_t depth = p.bitDepth;
    // Methods 1 to 4 hand the rows of each of their steps to the band workers, when there are any.
    zv::RowSplit split;
    if (p.band.hasWorkers())
        split = [&p](int rows, const std::function<void(int, int)>& body) {
            p.band.DispatchRange(static_cast<uint32_t>(rows), [&body](uint32_t first, uint32_t n, uint32_t) {
                body(static_cast<int>(first), static_cast<int>(first + n));
            });
        };
    switch (method) {
        case 1:
            if (LogOn(USE_SIMD)) {
                zv::DemosaicVngVector(code, p.channelPos, width, height, raw, out, depth, p.comp,
                                      p.upsideDown, split);
            } else {
                zv::DemosaicVng(code, p.channelPos, width, height, raw, out, depth, p.comp, p.upsideDown,
                                split);
            }
            return;
        case 2:
        case kDemosaicEdgeAware:
            if (LogOn(USE_SIMD)) {
                zv::DemosaicEdgeVector(code, p.channelPos, width, height, raw, out, depth, p.comp,
                                       p.upsideDown, split);
            } else {
                zv::DemosaicEdge(code, p.channelPos, width, height, raw, out, depth, p.comp, p.upsideDown,
                                 split);
            }
            return;
        case 3:
            if (LogOn(USE_SIMD)) {
                zv::DemosaicAhdVector(p.ahdWork, code, p.channelPos, p.bgr ? 2 : 0, width, height, raw, out,
                                      depth, p.comp, p.upsideDown, split);
            } else {
                zv::DemosaicAhd(p.ahdWork, code, p.channelPos, p.bgr ? 2 : 0, width, height, raw, out, depth,
                                p.comp, p.upsideDown, split);
            }
            return;
        default:
            break;
    }
    if (p.band.hasWorkers()) {
        BilinearInBands(p, code, width, height, raw, out);
        return;
    }
    if constexpr (sizeof(T) == 1) {
        auto kernel = p.bgr ? zv::DemosaicBilinear8Bgr : zv::DemosaicBilinear8Rgb;
        kernel(code, p.channelPos, width, height, raw, out, depth, p.comp, p.upsideDown);
    } else {
        auto kernel = p.bgr ? zv::DemosaicBilinear16Bgr : zv::DemosaicBilinear16Rgb;
        kernel(code, p.channelPos, width, height, raw, out, depth, p.comp, p.upsideDown);
    }
}

template <typename T>
bool DemosaicRunsApply(const Pipeline<T>& p, uint8_t method, int width, int height) {
    return BilinearMethod(method) && !p.processCallback && !p.demosaicCallback && p.comp >= 3 &&
           zv::BilinearSplitsBorder(width, height);
}

template <typename T>
void DemosaicInRuns(Pipeline<T>& p, uint8_t code, int width, int height, const T* raw, T* out,
                    const PictureRowRun<T>& run, bool scratch, const RunsTo8* to8) {
    const bool simd = LogOn(USE_SIMD);
    const size_t pitch = zv::RowPitch<T>(width, p.comp);
    // Frame rows [from, to) are the same picture rows top-down, mirrored otherwise.
    const auto pictureRow = [&](int from, int to) { return p.upsideDown ? from : height - to; };
    const auto handOn = [&](int from, int to, uint32_t band) {
        const int first = pictureRow(from, to);
        run(first, to - from, band, out + pitch * static_cast<size_t>(first));
    };
    // A run of cell rows [from, to) in the thread's own rows: the frame from raw row 2 from on, 2 (to - from)
    // + 4 rows high, has the same Bayer pattern (it starts on an even row) and its cell rows and border ends
    // read and give what the whole frame's do; its rows 2 to 2 (to - from) + 1 hold the run either way up.
    const size_t scratchRows = 2 * kRunCellRows + 4;
    if (scratch) {
        const size_t wanted = scratchRows * pitch * (p.band.workerCount() + 1);
        if (p.runRows.size() < wanted) p.runRows.resize(wanted);
    }
    const auto cellsInScratch = [&](int from, int to, uint32_t band) {
        T* rows = p.runRows.data() + scratchRows * pitch * band;
        const int n = to - from;
        const T* part = raw + static_cast<size_t>(width) * static_cast<size_t>(2 * from);
        // The border pixels at the row ends come after the cells, which bring their raw rows into the cache:
        // alone, their few samples at each end of a row wait on memory every row.
        const auto rowEnds = [&] {
            zv::DemosaicBorderRowEnds<T>(code, p.channelPos, part, rows, width, 2 * n + 4, p.bitDepth, p.comp,
                                         p.upsideDown, 0, n);
        };
        const int first = pictureRow(2 + 2 * from, 2 + 2 * to);
        if constexpr (sizeof(T) == 2) {
            if (to8 != nullptr) {
                if (p.interrupt.load() != 0) return;
                // The run's rows 2 .. 2 n + 1 are the picture's rows from `first` on.
                const size_t pitch8 = zv::RowPitch8(width, 3);
                uint8_t* rows8 = to8->out + pitch8 * static_cast<size_t>(first - 2);
                int done[2 * kRunCellRows];
                zv::DemosaicBilinearCellsTo8(code, width, 2 * n + 4, part, rows, rows8, p.upsideDown, 0, n,
                                             *to8->line, done);
                rowEnds();
                // Left in the 16-bit rows: the border pixels at each end and the cells after the vector part.
                for (int r = 2; r < 2 * n + 2; ++r) {
                    const auto stored = static_cast<size_t>(p.upsideDown ? r : 2 * n + 3 - r);
                    uint16_t* row16 = rows + pitch * stored;
                    uint8_t* row8 = rows8 + pitch8 * stored;
                    const int tail = 2 + 2 * done[r - 2];
                    to8->pixels(row16, row8, 2);
                    to8->pixels(row16 + 3 * tail, row8 + 3 * tail, width - tail);
                }
                return;
            }
        }
        zv::DemosaicBilinearCells<T>(p.bgr, code, width, 2 * n + 4, part, rows, p.comp, p.upsideDown, 0, n,
                                     simd);
        rowEnds();
        run(first, 2 * n, band, rows + 2 * pitch);
    };
    const auto cells = [&](int first, int last, uint32_t band) {
        for (int from = first; from < last; from += kRunCellRows) {
            const int to = std::min(from + kRunCellRows, last);
            if (scratch) {
                cellsInScratch(from, to, band);
                continue;
            }
            zv::DemosaicBilinearCells<T>(p.bgr, code, width, height, raw, out, p.comp, p.upsideDown, from, to,
                                         simd);
            zv::DemosaicBorderRowEnds<T>(code, p.channelPos, raw, out, width, height, p.bitDepth, p.comp,
                                         p.upsideDown, from, to);
            handOn(2 + 2 * from, 2 + 2 * to, band);
        }
    };
    // The border's two full rows at the top and the two at the bottom, on the frame thread.
    const auto edgeRows = [&] {
        const uint32_t band = p.band.workerCount();
        zv::DemosaicBorderEdgeRows<T>(code, p.channelPos, raw, out, width, height, p.bitDepth, p.comp,
                                      p.upsideDown);
        handOn(0, 2, band);
        handOn(height - 2, height, band);
    };
    const int cellRows = zv::BilinearCellRows(width, height);
    if (!p.band.hasWorkers()) {
        edgeRows();
        cells(0, cellRows, 0);
        return;
    }
    p.band.DispatchRange(
        static_cast<uint32_t>(cellRows),
        [&](uint32_t first, uint32_t n, uint32_t band) {
            cells(static_cast<int>(first), static_cast<int>(first + n), band);
        },
        edgeRows);
}

template <typename T>
void MonoExpand(Pipeline<T>& p, bool still, int width, int height, T* raw, T* out) {
    CallProcessHook(p, still, width, height, raw);
    if (p.demosaicCallback) {
        p.demosaicCallback(kFourccYyyy, width, height, raw, out, p.bitDepth, p.demosaicContext);
        return;
    }
    CopyGreyRows(p, width, height, raw, out);
}

#define INSTANTIATE_RAW_STAGES(T)                                                                           \
    template void RawBlackSubtract<T>(uint8_t, const T[3], int, int, T*);                                   \
    template void RgbBlackSubtract<T>(const T[3], int, int, T*, int, bool);                                 \
    template void RawChannelTables<T>(uint8_t, const T*, const T*, const T*, int, int, T*, bool,            \
                                      const zv::ToneLine*);                                                 \
    template void RgbChannelTables<T>(const T*, const T*, const T*, int, int, T*, int, bool);               \
    template void RawTable<T>(const T*, uint8_t, size_t, T*);                                               \
    template void DemosaicDispatch<T>(Pipeline<T>&, bool, uint8_t, uint8_t, int, int, T*, T*);              \
    template void MonoExpand<T>(Pipeline<T>&, bool, int, int, T*, T*);                                      \
    template bool DemosaicRunsApply<T>(const Pipeline<T>&, uint8_t, int, int);                              \
    template void DemosaicInRuns<T>(Pipeline<T>&, uint8_t, int, int, const T*, T*, const PictureRowRun<T>&, \
                                    bool, const RunsTo8*);

INSTANTIATE_RAW_STAGES(uint8_t)
INSTANTIATE_RAW_STAGES(uint16_t)
