// Vignetting tables and the per-pixel correction.
#include "driver/pipeline/calibration/Vignetting.h"

#include <algorithm>
#include <cmath>

#include "driver/pipeline/FrameJob.h"
#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/FrameStages.h"

namespace {

// Rows of the output factors: new value = kVignetGain[row][input] x e + kVignetBase[row][input] summed
// over red, green, blue inputs, plus kVignetConst[row][0] x e + kVignetConst[row][1]; rows red, green, blue.
constexpr double kVignetGain[3] = {0.29901792, 0.58697404, 0.11399476};
// Each row sums to about 0, being the input's own colour less the luminance weights above. A pixel
// thus becomes luminance x e plus its unchanged colour difference, and grey stays grey.
constexpr double kVignetBase[3][3] = {
    {0.70096, -0.58701, -0.11395},
    {-0.299, 0.41304, -0.11403},
    {-0.29895, -0.58701, 0.88595},
};
// The constants nearly cancel at e = 1 and otherwise add about 18.63 x (e - 1): grey 100 at e =
// 1.2 gives about 120 + 3.72 = 123.72.
constexpr double kVignetConstGain = 18.6304;
constexpr double kVignetConstBase[3] = {-18.634, -18.639, -18.635};

// Limits come before the cast, since converting a double outside T's range is undefined. The cast
// drops the fraction: 123.72 is stored as 123.
template <typename T>
T VignetClampSample(double v, double maxValue) {
    if (v > maxValue) return static_cast<T>(maxValue);
    if (v < 0) return T{0};
    return static_cast<T>(v);
}

}  // namespace

void BuildVignetTable(double amount, double midPoint, int width, int height, std::vector<int32_t>& map,
                      std::vector<double>& curve) {
    // For 640 x 480 the half-diagonal is 400, so n = 400, pixel (0, 0) has distance 400 and the
    // curve gets 401 entries.
    const double half = std::sqrt((width * 0.5) * (width * 0.5) + (height * 0.5) * (height * 0.5));
    const int n = static_cast<int>(half + 0.5);
    const int cx = width / 2;
    const int cy = height / 2;
    map.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int32_t d2 = (cy - y) * (cy - y) + (cx - x) * (cx - x);
            map[static_cast<size_t>(y) * width + x] =
                static_cast<int32_t>(std::sqrt(static_cast<double>(d2)));
        }
    curve.resize(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        // r is an angle in radians, 0 up to the mid point and then rising evenly to the corner.
        // With n = 400, mid point 0.25 and amount 0.5, entries up to 100 give 0 and entry 400
        // gives 300 / 400 x 0.5 = 0.375.
        const double r = std::max(i - n * midPoint, 0.0) / n * amount;
        const double c4 = std::pow(std::cos(r), 4);
        // The sign of the amount picks the direction: at r = 0.375, c4 is about 0.75, so amount
        // 0.5 brightens the corner by 1.33 while -0.5 darkens it to 0.75. Amount 0 gives a gain of
        // 1 everywhere.
        curve[i] = amount >= 0 ? 1.0 / c4 : c4;
    }
}

template <typename T>
void PL_BuildVignetTable(Pipeline<T>& p) {
    BuildVignetTable(p.settings.vignetAmount, p.settings.vignetMidPoint, p.width, p.height, p.vignetMap,
                     p.vignetCurve);
}

template <typename T>
void PL_SetVignet(Pipeline<T>& p, bool enable) {
    // Parameters stored while correction is off leave the tables as they were, so switching on has
    // to rebuild them.
    if (enable) PL_BuildVignetTable(p);
    p.settings.vignetEnable = enable ? 1 : 0;
}

template <typename T>
int32_t PL_SetVignetParams(Pipeline<T>& p, double amount, double midPoint) {
    // The finite test comes first because std::clamp lets NaN through. Infinity becomes 0 too, not
    // the nearest limit: 150 is stored as 100, infinity as 0.
    p.settings.vignetAmount = std::isfinite(amount) ? std::clamp(amount, -100.0, 100.0) : 0.0;
    p.settings.vignetMidPoint = std::isfinite(midPoint) ? std::clamp(midPoint, 0.0, 0.25) : 0.0;
    if (p.settings.vignetEnable) PL_BuildVignetTable(p);
    return 0;
}

template <typename T>
void VignetteRows(const Pipeline<T>& p, const std::vector<int32_t>& map, const std::vector<double>& curve,
                  int width, int firstRow, int rows, T* frame) {
    // An empty curve must stop here, or curve.size() - 1 below would wrap. Only the map's entry
    // count is checked, so `width` must be the width the map was built for, or rows would read
    // shifted distances.
    if (rows <= 0 || curve.empty() || map.size() < static_cast<size_t>(firstRow + rows) * width) return;
    const int comp = p.comp;
    const size_t pitch = zv::RowPitch<T>(width, comp);
    const double maxValue = zv::MaxSample<T>(p.bitDepth);
    const int red = p.bgr ? 2 : 0;
    const int blue = p.bgr ? 0 : 2;
    const size_t last = curve.size() - 1;
    for (int y = 0; y < rows; ++y) {
        const int32_t* dist = map.data() + static_cast<size_t>(firstRow + y) * width;
        T* px = frame + y * pitch;
        for (int x = 0; x < width; ++x, px += comp) {
            // Distances beyond the curve take its last gain, so a map and curve that do not match
            // cannot index outside it.
            const double e = curve[std::min<size_t>(static_cast<size_t>(std::max(dist[x], 0)), last)];
            // With one sample as all three inputs, the green row serves as the grey formula: its
            // base factors sum to about 0, leaving v x e plus the constants.
            if (comp == 1) {
                const double v = px[0];
                double g = kVignetConstGain * e + kVignetConstBase[1];
                for (int c = 0; c < 3; ++c)
                    g += (kVignetGain[c] * e + kVignetBase[1][c]) * v;
                px[0] = VignetClampSample<T>(g, maxValue);
                continue;
            }
            // All three inputs are copied before any output is stored, as each output depends on
            // all of them. A fourth sample is left untouched.
            const double in[3] = {static_cast<double>(px[red]), static_cast<double>(px[1]),
                                  static_cast<double>(px[blue])};
            double outRgb[3];
            for (int o = 0; o < 3; ++o) {
                outRgb[o] = kVignetConstGain * e + kVignetConstBase[o];
                for (int c = 0; c < 3; ++c)
                    outRgb[o] += (kVignetGain[c] * e + kVignetBase[o][c]) * in[c];
            }
            px[red] = VignetClampSample<T>(outRgb[0], maxValue);
            px[1] = VignetClampSample<T>(outRgb[1], maxValue);
            px[blue] = VignetClampSample<T>(outRgb[2], maxValue);
        }
    }
}

// Finds the band's frame row from its address within `finishFrame`: at a pitch of 1920 bytes, an
// offset of 192000 is row 100. Without that buffer, or at its start, the band counts as starting
// at row 0. `width` must be the frame's, since it sets the pitch.
template <typename T>
void VignetteBand(Pipeline<T>& p, int width, int rows, T* band) {
    int firstRow = 0;
    if (p.finishFrame != nullptr) {
        const size_t pitchBytes = zv::RowPitch<T>(width, p.comp) * sizeof(T);
        const auto offset =
            reinterpret_cast<const uint8_t*>(band) - static_cast<const uint8_t*>(p.finishFrame);
        if (offset > 0) firstRow = static_cast<int>(static_cast<size_t>(offset) / pitchBytes);
    }
    VignetteRows(p, p.vignetMap, p.vignetCurve, width, firstRow, rows, band);
}

// Builds tables of its own for the job's size, which may differ from the pipeline's, and leaves
// the pipeline's tables alone. It does not look at `vignetEnable`, so that choice is the caller's.
template <typename T>
void VignetteFrame(FrameJob<T>& job) {
    std::vector<int32_t> map;
    std::vector<double> curve;
    const PipelineSettings& s = job.p.settings;
    BuildVignetTable(s.vignetAmount, s.vignetMidPoint, job.width, job.height, map, curve);
    VignetteRows(job.p, map, curve, job.width, 0, job.height, job.picture);
}

#define INSTANTIATE_VIGNETTING(T)                                                  \
    template void PL_BuildVignetTable<T>(Pipeline<T>&);                            \
    template void PL_SetVignet<T>(Pipeline<T>&, bool);                             \
    template int32_t PL_SetVignetParams<T>(Pipeline<T>&, double, double);          \
    template void VignetteRows<T>(const Pipeline<T>&, const std::vector<int32_t>&, \
                                  const std::vector<double>&, int, int, int, T*);  \
    template void VignetteBand<T>(Pipeline<T>&, int, int, T*);                     \
    template void VignetteFrame<T>(FrameJob<T>&);

// The templates are defined in this source file, so other files can link only to the sample types
// instantiated here.
INSTANTIATE_VIGNETTING(uint8_t)
INSTANTIATE_VIGNETTING(uint16_t)

#undef INSTANTIATE_VIGNETTING
