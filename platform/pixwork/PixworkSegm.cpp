// PixworkSegm.cpp - the segmentation run: category masks, 8-connected objects with their measures,
// the overlay drawn into the image and the recorded steps of the run.
#include "platform/pixwork/PixworkSegm.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <opencv2/imgproc.hpp>
#include <optional>
#include <vector>

#include "platform/picfile/DibLayout.h"

namespace {

constexpr int kRgbBits = 24;
constexpr int kDeepRgbBits = 48;
constexpr int kChannels = 3;
constexpr int kConnectivity = 8;
constexpr double kHueCircle = 360.0;
// Watershed seeds: a centre of the distance to the background keeps a seed of its own when the neck that
// joins it to a farther centre comes down to this share of its own distance, and by at least kSeedDip
// pixels, so that touching objects part while the wobble along a rod's ridge does not split it.
constexpr float kSeedShare = 0.6f;
constexpr float kSeedDip = 1.0f;
// The distances are taken in steps of this part of a pixel, farthest first.
constexpr float kLevelsPerPixel = 16.0f;
// Stroke and line points are kept this close to the image, so that no arithmetic on them overflows.
constexpr int32_t kFarOutside = 1 << 24;

// Runs rows(first, last) over [0, count) in stripes on OpenCV's threads; stripes must write apart.
template <class Rows>
void ForRowStripes(int count, const Rows& rows) {
    cv::parallel_for_(cv::Range(0, count), [&](const cv::Range& r) { rows(r.start, r.end); });
}

struct Category {
    SegmClassMethod method{};
    std::vector<ColorRangeEntry> ranges;
    SegmClassFilter filter{};
};

struct RunState {
    std::vector<Category> categories;
    std::vector<CountObjectRecord> objects;
    // Object number per pixel, 0 for none.
    cv::Mat labels;
    // Category per object number.
    std::vector<int32_t> classOf;
    // The pixels split strokes cut out of every object (CV_8U), none before the first split.
    cv::Mat cuts;
    // The masks held more than kSegmMaxObjects parts: nothing was counted.
    bool tooMany = false;
};

// A recorded step of the run: its identifier and the stroke it cut along (top-down points; none for
// the start).
struct SplitStep {
    int32_t id = 0;
    std::vector<cv::Point> stroke;
};

}  // namespace

struct PwxSegmContext {
    int width = 0;
    int height = 0;
    int bitCount = 0;
    int channelMax = 0;
    cv::Mat input;  // BGR, top-down, CV_8UC3 or CV_16UC3
    cv::Mat grey;
    cv::Mat hsv;  // made on first use
    SegmGlobal settings{};
    cv::Rect roi;
    // The Otsu threshold of the counting region, found once per segmentation.
    std::optional<int32_t> otsu;
    RunState state;
    // The recorded steps in order and the one the run shows, whose cuts are those of its own stroke
    // and of every step before it; the categories stay those of the latest count.
    std::vector<SplitStep> steps;
    size_t current = 0;
};

namespace {

bool SampleFormat(const BitmapInfoHeader& h, int& channelMax) {
    if (h.biCompression != kBiRgb || h.biWidth <= 0 || h.biHeight == 0) return false;
    if (h.biBitCount == kRgbBits) {
        channelMax = 255;
        return true;
    }
    if (!IsDeepRgbBitCount(h.biBitCount)) return false;
    channelMax = (1 << (h.biBitCount / kChannels)) - 1;
    return true;
}

bool Matches(const PwxSegmContext& c, const uint8_t* image) {
    if (!image) return false;
    const BitmapInfoHeader& h = *DibHeader(image);
    return h.biWidth == c.width && int(DibHeight(h)) == c.height && h.biBitCount == c.bitCount &&
           h.biCompression == kBiRgb;
}

// The stored row of top-down row y.
int StoredRow(const BitmapInfoHeader& h, int y) {
    return h.biHeight > 0 ? int(DibHeight(h)) - 1 - y : y;
}

cv::Mat ReadImage(const uint8_t* image) {
    const BitmapInfoHeader& h = *DibHeader(image);
    const int height = int(DibHeight(h));
    const int type = h.biBitCount == kRgbBits ? CV_8UC3 : CV_16UC3;
    cv::Mat out(height, h.biWidth, type);
    const size_t rowBytes = out.cols * out.elemSize();
    for (int y = 0; y < height; ++y)
        std::memcpy(out.ptr(y), DibPixels(image) + DibStride(h) * size_t(StoredRow(h, y)), rowBytes);
    return out;
}

void WriteImage(const cv::Mat& picture, uint8_t* image) {
    const BitmapInfoHeader& h = *DibHeader(image);
    const size_t rowBytes = picture.cols * picture.elemSize();
    ForRowStripes(picture.rows, [&](int first, int last) {
        for (int y = first; y < last; ++y)
            std::memcpy(DibPixels(image) + DibStride(h) * size_t(StoredRow(h, y)), picture.ptr(y), rowBytes);
    });
}

const cv::Mat& HsvOf(PwxSegmContext& c) {
    if (!c.hsv.empty()) return c.hsv;
    if (c.input.depth() == CV_8U) {
        cv::cvtColor(c.input, c.hsv, cv::COLOR_BGR2HSV_FULL);
        return c.hsv;
    }
    cv::Mat unit;
    c.input.convertTo(unit, CV_32F, 1.0 / c.channelMax);
    cv::Mat hsv;
    cv::cvtColor(unit, hsv, cv::COLOR_BGR2HSV_FULL);
    std::vector<cv::Mat> planes;
    cv::split(hsv, planes);
    planes[0] *= c.channelMax / kHueCircle;
    planes[1] *= c.channelMax;
    planes[2] *= c.channelMax;
    cv::merge(planes, hsv);
    hsv.convertTo(c.hsv, CV_16UC3);
    return c.hsv;
}

cv::Mat InRange(const cv::Mat& picture, int c0min, int c0max, int c1min, int c1max, int c2min, int c2max) {
    cv::Mat mask;
    cv::inRange(picture, cv::Scalar(c0min, c1min, c2min), cv::Scalar(c0max, c1max, c2max), mask);
    return mask;
}

template <class Sample>
void CountSamples(const cv::Mat& region, std::vector<uint32_t>& histogram) {
    for (int y = 0; y < region.rows; ++y) {
        const Sample* row = region.ptr<Sample>(y);
        for (int x = 0; x < region.cols; ++x)
            ++histogram[row[x]];
    }
}

int32_t OtsuOfRegion(PwxSegmContext& c) {
    if (c.otsu) return *c.otsu;
    std::vector<uint32_t> histogram(size_t(c.channelMax) + 1, 0);
    const cv::Mat region = c.grey(c.roi);
    if (region.depth() == CV_8U)
        CountSamples<uint8_t>(region, histogram);
    else
        CountSamples<uint16_t>(region, histogram);
    c.otsu = pwx_otsu_threshold(histogram.data(), int32_t(histogram.size()));
    return *c.otsu;
}

cv::Mat OtsuMask(PwxSegmContext& c, bool bright) {
    const int32_t threshold = OtsuOfRegion(c);
    cv::Mat mask;
    cv::compare(c.grey, cv::Scalar(threshold), mask, bright ? cv::CMP_GT : cv::CMP_LE);
    return mask;
}

int32_t RootOf(std::vector<int32_t>& parent, int32_t p) {
    while (parent[size_t(p)] != p) {
        parent[size_t(p)] = parent[size_t(parent[size_t(p)])];
        p = parent[size_t(p)];
    }
    return p;
}

// The seed pixels of the watershed, one per centre of `distance` (CV_32F, continuous). Pixels join in
// order of falling distance; a group is rooted at its first, farthest pixel, and where two groups meet
// the nearer centre is judged by the neck it meets the other across.
std::vector<int32_t> SeedPixels(const cv::Mat& distance) {
    const int cols = distance.cols;
    const int rows = distance.rows;
    const float* d = distance.ptr<float>();
    const size_t total = distance.total();
    double farthest = 0;
    cv::minMaxLoc(distance, nullptr, &farthest);
    const size_t levels = size_t(farthest * kLevelsPerPixel) + 1;
    const auto levelOf = [&](size_t p) { return levels - 1 - size_t(d[p] * kLevelsPerPixel); };
    std::vector<int32_t> start(levels + 1, 0);
    for (size_t p = 0; p < total; ++p)
        if (d[p] > 0) ++start[levelOf(p) + 1];
    for (size_t l = 0; l < levels; ++l)
        start[l + 1] += start[l];
    std::vector<int32_t> order(static_cast<size_t>(start[levels]));
    for (size_t p = 0; p < total; ++p)
        if (d[p] > 0) order[size_t(start[levelOf(p)]++)] = int32_t(p);
    std::vector<int32_t> parent(total, -1);
    std::vector<int32_t> seeds;
    for (const int32_t p : order) {
        parent[size_t(p)] = p;
        const int y = p / cols;
        const int x = p % cols;
        const float neck = d[p];
        for (int dy = -1; dy <= 1; ++dy) {
            if (y + dy < 0 || y + dy >= rows) continue;
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx == 0 && dy == 0) || x + dx < 0 || x + dx >= cols) continue;
                const int32_t q = p + dy * cols + dx;
                if (parent[size_t(q)] < 0) continue;
                int32_t nearer = RootOf(parent, p);
                int32_t farther = RootOf(parent, q);
                if (nearer == farther) continue;
                if (d[nearer] > d[farther] || (d[nearer] == d[farther] && nearer < farther))
                    std::swap(nearer, farther);
                const float height = d[nearer];
                if (height - neck >= kSeedDip && neck <= kSeedShare * height) seeds.push_back(nearer);
                parent[size_t(nearer)] = farther;
            }
        }
    }
    for (const int32_t p : order)
        if (parent[size_t(p)] == p) seeds.push_back(p);
    return seeds;
}

// Splits the bright foreground where touching objects meet: one seed per centre of the distance to the
// background, flooded over the picture.
cv::Mat WatershedMask(PwxSegmContext& c) {
    const cv::Mat foreground = OtsuMask(c, true);
    std::vector<int32_t> seeds;
    {
        cv::Mat distance;
        // The 5 x 5 chamfer: the precise transform of this OpenCV gives background pixels beyond column
        // 4096 a distance of 1, which joined isolated objects there into one.
        cv::distanceTransform(foreground, distance, cv::DIST_L2, cv::DIST_MASK_5);
        seeds = SeedPixels(distance);
    }
    // The flood marks the picture's outer pixels as boundaries: it runs on a copy one pixel wider all
    // round, so that objects at the edges keep their edge pixels.
    cv::Mat picture;
    if (c.input.depth() == CV_8U)
        cv::copyMakeBorder(c.input, picture, 1, 1, 1, 1, cv::BORDER_REPLICATE);
    else {
        cv::Mat narrow;
        c.input.convertTo(narrow, CV_8UC3, 255.0 / c.channelMax);
        cv::copyMakeBorder(narrow, picture, 1, 1, 1, 1, cv::BORDER_REPLICATE);
    }
    // The background is one more basin, so that the flood stops at the objects' edges.
    const int32_t background = int32_t(seeds.size()) + 1;
    cv::Mat wide(picture.size(), CV_32S);
    ForRowStripes(wide.rows,
                  [&](int first, int last) { wide.rowRange(first, last).setTo(cv::Scalar(background)); });
    cv::Mat markers = wide(cv::Rect(1, 1, c.width, c.height));
    markers.setTo(cv::Scalar(0), foreground);
    for (size_t i = 0; i < seeds.size(); ++i)
        markers.at<int32_t>(seeds[i] / c.width, seeds[i] % c.width) = int32_t(i) + 1;
    cv::watershed(picture, wide);
    // The flood leaves as boundaries, or gives to the background, the objects' outer pixels too, where
    // they meet the background: such a pixel next to one object alone goes to it. It is marked below -1
    // first, so that it gives its neighbours nothing.
    const auto object = [background](int32_t label) { return label > 0 && label != background; };
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const int32_t label = markers.at<int32_t>(y, x);
            if (label != -1 && (label != background || !foreground.at<uint8_t>(y, x))) continue;
            int32_t only = 0;
            for (int dy = -1; dy <= 1 && only >= 0; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int32_t other = wide.at<int32_t>(y + 1 + dy, x + 1 + dx);
                    if (!object(other) || other == only) continue;
                    only = only == 0 ? other : -1;
                    if (only < 0) break;
                }
            if (only > 0) markers.at<int32_t>(y, x) = -1 - only;
        }
    // A pixel next to a lower-numbered object, diagonal neighbours too, is left out: the flood's
    // boundaries alone let eight-connected parts reach across them.
    const auto labelOf = [](int32_t label) { return label < -1 ? -1 - label : label; };
    cv::Mat mask(foreground.size(), CV_8U);
    ForRowStripes(c.height, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            uint8_t* out = mask.ptr<uint8_t>(y);
            for (int x = 0; x < c.width; ++x) {
                out[x] = 0;
                const int32_t own = labelOf(markers.at<int32_t>(y, x));
                if (!object(own)) continue;
                bool apart = true;
                for (int dy = -1; dy <= 1 && apart; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int32_t other = labelOf(wide.at<int32_t>(y + 1 + dy, x + 1 + dx));
                        if (object(other) && other < own) {
                            apart = false;
                            break;
                        }
                    }
                if (apart) out[x] = 255;
            }
        }
    });
    return mask;
}

bool ValidRanges(const SegmClassMethod& m) {
    return m.rangeCount >= 0 && m.rangeCount <= kSegmMaxRanges && (m.rangeCount == 0 || m.ranges);
}

cv::Mat CategoryMask(PwxSegmContext& c, const Category& category) {
    const SegmClassMethod& m = category.method;
    const auto empty = [&c] { return cv::Mat(c.input.size(), CV_8U, cv::Scalar(0)); };
    if (!m.enable) return empty();
    switch (m.method) {
        case kSegmRgbHistogram:
            return InRange(c.input, m.bmin, m.bmax, m.gmin, m.gmax, m.rmin, m.rmax);
        case kSegmHsvHistogram:
            return InRange(HsvOf(c), m.bmin, m.bmax, m.gmin, m.gmax, m.rmin, m.rmax);
        case kSegmColorCube: {
            cv::Mat include = empty();
            cv::Mat exclude = empty();
            for (const ColorRangeEntry& e : category.ranges) {
                const cv::Mat box = InRange(c.input, e.bmin, e.bmax, e.gmin, e.gmax, e.rmin, e.rmax);
                (e.invert ? exclude : include) |= box;
            }
            return include & ~exclude;
        }
        case kSegmWatershed:
            return WatershedMask(c);
        case kSegmOtsuDark:
            return OtsuMask(c, false);
        case kSegmOtsuBright:
            return OtsuMask(c, true);
        default:
            return empty();
    }
}

void FillHoles(cv::Mat& mask) {
    cv::Mat outside;
    cv::copyMakeBorder(mask, outside, 1, 1, 1, 1, cv::BORDER_CONSTANT, cv::Scalar(0));
    cv::floodFill(outside, cv::Point(0, 0), cv::Scalar(255));
    mask |= ~outside(cv::Rect(1, 1, mask.cols, mask.rows));
}

// What counting keeps of each part of a labelled mask: its area, bounding box, pixel coordinate sums (for
// the centroid) and grey sum, gathered in one pass over the labels.
struct PartMeasures {
    int64_t area = 0;
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;  // inclusive
    uint64_t sumX = 0, sumY = 0;
    double greySum = 0;
};

// Adds the measures of the part with the same number in `other`.
void Merge(PartMeasures& m, const PartMeasures& other) {
    m.area += other.area;
    m.left = std::min(m.left, other.left);
    m.right = std::max(m.right, other.right);
    m.top = std::min(m.top, other.top);
    m.bottom = std::max(m.bottom, other.bottom);
    m.sumX += other.sumX;
    m.sumY += other.sumY;
    m.greySum += other.greySum;
}

// The measures of parts 0 to count - 1, the rows in stripes on OpenCV's threads, each stripe into its own
// array. Every sum is of integers well within a double's exact range, so the stripes add up to the
// row-by-row result.
template <class Sample>
std::vector<PartMeasures> MeasureParts(const cv::Mat& parts, const cv::Mat& grey, int count) {
    const int stripes = std::clamp(cv::getNumThreads(), 1, parts.rows);
    std::vector<std::vector<PartMeasures>> partial(size_t(stripes),
                                                   std::vector<PartMeasures>(static_cast<size_t>(count)));
    cv::parallel_for_(
        cv::Range(0, stripes),
        [&](const cv::Range& r) {
            for (int s = r.start; s < r.end; ++s) {
                std::vector<PartMeasures>& measures = partial[size_t(s)];
                for (int y = s * parts.rows / stripes; y < (s + 1) * parts.rows / stripes; ++y) {
                    const int32_t* row = parts.ptr<int32_t>(y);
                    const Sample* samples = grey.ptr<Sample>(y);
                    for (int x = 0; x < parts.cols; ++x) {
                        if (row[x] <= 0) continue;
                        PartMeasures& m = measures[size_t(row[x])];
                        ++m.area;
                        m.left = std::min(m.left, x);
                        m.right = std::max(m.right, x);
                        m.top = std::min(m.top, y);
                        m.bottom = std::max(m.bottom, y);
                        m.sumX += uint64_t(x);
                        m.sumY += uint64_t(y);
                        m.greySum += samples[x];
                    }
                }
            }
        },
        stripes);
    for (size_t s = 1; s < partial.size(); ++s)
        for (size_t part = 0; part < size_t(count); ++part)
            Merge(partial[0][part], partial[s][part]);
    return std::move(partial[0]);
}

// Appends the objects of one category's mask that pass its limits; false, with nothing appended, when
// the mask's parts and the parts counted before exceed kSegmMaxObjects.
bool CollectObjects(PwxSegmContext& c, const cv::Mat& mask, int32_t cls, const SegmClassFilter& filter,
                    RunState& state, size_t& partsSoFar) {
    cv::Mat parts;
    // The mask is labelled once; the measures below take memory for each part, so the parts are counted
    // first.
    const int count = cv::connectedComponents(mask, parts, kConnectivity, CV_32S);
    partsSoFar += size_t(count - 1);
    if (partsSoFar > size_t(kSegmMaxObjects)) return false;
    if (count <= 1) return true;
    const std::vector<PartMeasures> measures = c.grey.depth() == CV_8U
                                                   ? MeasureParts<uint8_t>(parts, c.grey, count)
                                                   : MeasureParts<uint16_t>(parts, c.grey, count);
    std::vector<double> perimeter(size_t(count), 0.0);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    for (const auto& contour : contours) {
        const int part = parts.at<int32_t>(contour.front());
        if (part > 0) perimeter[size_t(part)] = cv::arcLength(contour, true);
    }
    std::vector<int32_t> numberOf(size_t(count), 0);
    for (int part = 1; part < count; ++part) {
        const PartMeasures& m = measures[size_t(part)];
        const double area = double(m.area);
        const double length = perimeter[size_t(part)];
        if (area < filter.minArea || area > filter.maxArea || length < filter.minPerimeter ||
            length > filter.maxPerimeter)
            continue;
        const cv::Rect box(m.left, m.top, m.right - m.left + 1, m.bottom - m.top + 1);
        if (c.settings.cleanBorders &&
            (box.x == 0 || box.y == 0 || box.br().x == c.width || box.br().y == c.height))
            continue;
        CountObjectRecord record{};
        record.index = int32_t(state.classOf.size());
        record.cls = cls;
        cv::Point2d centre(double(m.sumX) / area, double(m.sumY) / area);
        const cv::Point pixel(int(centre.x), int(centre.y));
        if (parts.at<int32_t>(pixel) != part) {
            // A ring or a crescent: the label goes on the object pixel nearest the centroid.
            double best = -1;
            for (int y = box.y; y < box.br().y; ++y)
                for (int x = box.x; x < box.br().x; ++x)
                    if (parts.at<int32_t>(y, x) == part) {
                        const double d = (x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y);
                        if (best < 0 || d < best) {
                            best = d;
                            centre = cv::Point2d(x, y);
                        }
                    }
        }
        record.x = float(centre.x);
        record.y = float(centre.y);
        record.area = area;
        record.perimeter = length;
        record.meanIntensity = m.greySum / area;
        numberOf[size_t(part)] = record.index;
        state.classOf.push_back(cls);
        state.objects.push_back(record);
    }
    ForRowStripes(parts.rows, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const int32_t* row = parts.ptr<int32_t>(y);
            int32_t* out = state.labels.ptr<int32_t>(y);
            for (int x = 0; x < parts.cols; ++x)
                if (row[x] > 0 && numberOf[size_t(row[x])] > 0) out[x] = numberOf[size_t(row[x])];
        }
    });
    return true;
}

// An empty result: no objects, no labels.
void ClearResult(const PwxSegmContext& c, RunState& state) {
    state.objects.clear();
    // The run's own label image is kept and cleared in place, so a count touches no fresh pages for it.
    state.labels.create(c.input.size(), CV_32S);
    ForRowStripes(state.labels.rows,
                  [&](int first, int last) { state.labels.rowRange(first, last).setTo(cv::Scalar(0)); });
    // Object numbers start at 1; slot 0 stands for no object.
    state.classOf.assign(1, -1);
}

void Segment(PwxSegmContext& c, RunState& state) {
    c.otsu.reset();
    ClearResult(c, state);
    state.tooMany = false;
    size_t partsSoFar = 0;
    // The pixels earlier categories took, and those outside the counting region; none while empty.
    cv::Mat taken;
    if (c.roi != cv::Rect(0, 0, c.width, c.height)) {
        taken = cv::Mat(c.input.size(), CV_8U, cv::Scalar(255));
        taken(c.roi).setTo(cv::Scalar(0));
    }
    for (size_t i = 0; i < state.categories.size(); ++i) {
        const Category& category = state.categories[i];
        cv::Mat mask = CategoryMask(c, category);
        if (!taken.empty()) mask.setTo(cv::Scalar(0), taken);
        if (i + 1 < state.categories.size()) {
            if (taken.empty())
                taken = mask.clone();
            else
                taken |= mask;
        }
        if (c.settings.fillHoles) FillHoles(mask);
        // After the holes are filled: a cut inside an object would be a hole.
        if (!state.cuts.empty()) mask.setTo(cv::Scalar(0), state.cuts);
        if (!CollectObjects(c, mask, int32_t(i), category.filter, state, partsSoFar)) {
            ClearResult(c, state);
            state.tooMany = true;
            return;
        }
    }
}

// What a count tells its caller: the number of objects, or that there were too many.
int32_t CountOutcome(const RunState& state) {
    return state.tooMany ? kSegmTooManyObjects : int32_t(state.objects.size());
}

template <class Pixel>
void PaintObjects(const PwxSegmContext& c, const RunState& state, uint8_t* image) {
    const BitmapInfoHeader& h = *DibHeader(image);
    // The fill of every category, clamped to the samples.
    std::vector<Pixel> fills;
    for (const Category& category : state.categories) {
        const SegmClassFilter& f = category.filter;
        using Sample = typename Pixel::value_type;
        fills.push_back(Pixel(Sample(std::clamp(f.blue, 0, c.channelMax)),
                              Sample(std::clamp(f.green, 0, c.channelMax)),
                              Sample(std::clamp(f.red, 0, c.channelMax))));
    }
    const bool outline = c.settings.outline == 0;
    ForRowStripes(c.height, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const int32_t* row = state.labels.ptr<int32_t>(y);
            const int32_t* above = y > 0 ? state.labels.ptr<int32_t>(y - 1) : nullptr;
            const int32_t* below = y + 1 < c.height ? state.labels.ptr<int32_t>(y + 1) : nullptr;
            auto* pixels =
                reinterpret_cast<Pixel*>(DibPixels(image) + DibStride(h) * size_t(StoredRow(h, y)));
            for (int x = 0; x < c.width; ++x) {
                const int32_t number = row[x];
                if (number <= 0) continue;
                if (outline && above && below && x > 0 && x + 1 < c.width && row[x - 1] == number &&
                    row[x + 1] == number && above[x] == number && below[x] == number)
                    continue;
                const int32_t cls = state.classOf[size_t(number)];
                if (cls >= 0 && size_t(cls) < fills.size()) pixels[x] = fills[size_t(cls)];
            }
        }
    });
}

// The input with the objects painted over it, straight into the image's rows.
void Draw(const PwxSegmContext& c, const RunState& state, uint8_t* image) {
    WriteImage(c.input, image);
    if (c.settings.outline == 2 || state.labels.empty()) return;
    if (c.input.depth() == CV_16U)
        PaintObjects<cv::Vec3w>(c, state, image);
    else
        PaintObjects<cv::Vec3b>(c, state, image);
}

// The cuts of the shown step and of the steps before it, counted again with the run's categories and
// drawn into `image`.
void ShowSteps(PwxSegmContext& c, uint8_t* image) {
    c.state.cuts.release();
    for (size_t i = 0; i <= c.current && i < c.steps.size(); ++i) {
        const std::vector<cv::Point>& stroke = c.steps[i].stroke;
        if (stroke.size() < 2) continue;
        if (c.state.cuts.empty()) c.state.cuts = cv::Mat(c.input.size(), CV_8U, cv::Scalar(0));
        // Four-connected, so that no object reaches across the cut diagonally.
        for (size_t k = 1; k < stroke.size(); ++k)
            cv::line(c.state.cuts, stroke[k - 1], stroke[k], cv::Scalar(255), 1, cv::LINE_4);
    }
    Segment(c, c.state);
    if (Matches(c, image)) Draw(c, c.state, image);
}

Category TakeCategory(const SegmClassMethod& method, const SegmClassFilter& filter) {
    Category category;
    category.method = method;
    category.filter = filter;
    // Bad boxes give an empty category rather than a read outside the caller's array.
    if (!ValidRanges(method)) {
        category.method.enable = 0;
    } else if (method.rangeCount > 0) {
        category.ranges.assign(method.ranges, method.ranges + method.rangeCount);
    }
    category.method.ranges = nullptr;
    return category;
}

}  // namespace

int32_t pwx_otsu_threshold(const uint32_t* histogram, int32_t levels) {
    if (!histogram || levels <= 0) return 0;
    double total = 0, weighted = 0;
    for (int32_t i = 0; i < levels; ++i) {
        total += histogram[i];
        weighted += double(i) * histogram[i];
    }
    if (total <= 0) return 0;
    const double scale = 1.0 / total;
    const double mu = weighted * scale;
    double q1 = 0, mu1 = 0, maxSigma = 0;
    int32_t best = 0;
    constexpr double kEpsilon = 1.1920928955078125e-07;  // the single-precision epsilon
    for (int32_t i = 0; i < levels; ++i) {
        const double p = histogram[i] * scale;
        mu1 *= q1;
        q1 += p;
        const double q2 = 1.0 - q1;
        if (std::min(q1, q2) < kEpsilon || std::max(q1, q2) > 1.0 - kEpsilon) continue;
        mu1 = (mu1 + i * p) / q1;
        const double mu2 = (mu - q1 * mu1) / q2;
        const double sigma = q1 * q2 * (mu1 - mu2) * (mu1 - mu2);
        if (sigma > maxSigma) {
            maxSigma = sigma;
            best = i;
        }
    }
    return best;
}

PwxSegm pwx_segm_init(const uint8_t* image, const SegmGlobal* settings) {
    if (!image) return nullptr;
    const BitmapInfoHeader& h = *DibHeader(image);
    int channelMax = 0;
    if (!SampleFormat(h, channelMax) || int64_t(h.biWidth) * DibHeight(h) > kSegmMaxPixels) return nullptr;
    auto* c = new PwxSegmContext;
    c->width = h.biWidth;
    c->height = int(DibHeight(h));
    c->bitCount = h.biBitCount;
    c->channelMax = channelMax;
    c->input = ReadImage(image);
    cv::cvtColor(c->input, c->grey, cv::COLOR_BGR2GRAY);
    if (settings) c->settings = *settings;
    c->roi = cv::Rect(0, 0, c->width, c->height);
    c->state.labels = cv::Mat(c->input.size(), CV_32S, cv::Scalar(0));
    c->state.classOf.assign(1, -1);
    return c;
}

void pwx_segm_fini(PwxSegm context) {
    delete context;
}

int32_t pwx_segm_global(PwxSegm context, uint8_t* image, const SegmGlobal* settings) {
    if (!context || !settings || !Matches(*context, image)) return -1;
    context->settings = *settings;
    Segment(*context, context->state);
    Draw(*context, context->state, image);
    return CountOutcome(context->state);
}

int32_t pwx_segm_pro(PwxSegm context, uint8_t* image, int32_t count, const SegmClassMethod* methods,
                     const SegmClassFilter* filters) {
    if (!context || !Matches(*context, image) || count < 0 || (count > 0 && (!methods || !filters)))
        return -1;
    context->state.categories.clear();
    for (int32_t i = 0; i < count; ++i)
        context->state.categories.push_back(TakeCategory(methods[i], filters[i]));
    Segment(*context, context->state);
    Draw(*context, context->state, image);
    return CountOutcome(context->state);
}

int32_t pwx_segm_render(PwxSegm context, uint8_t* image, const SegmClassMethod* method,
                        const SegmClassFilter* filter) {
    if (!context || !Matches(*context, image) || !method || !filter) return -1;
    RunState preview;
    preview.categories.push_back(TakeCategory(*method, *filter));
    preview.categories.back().method.enable = 1;
    Segment(*context, preview);
    Draw(*context, preview, image);
    return CountOutcome(preview);
}

void pwx_segm_inimg(PwxSegm context, uint8_t* image) {
    if (context && Matches(*context, image)) WriteImage(context->input, image);
}

void pwx_segm_outimg(PwxSegm context, uint8_t* image) {
    if (context && Matches(*context, image)) Draw(*context, context->state, image);
}

void pwx_segm_del(PwxSegm context, uint8_t* image, int32_t index) {
    if (!context || index < 0 || size_t(index) >= context->state.categories.size()) return;
    RunState& state = context->state;
    state.categories.erase(state.categories.begin() + index);
    std::vector<CountObjectRecord> kept;
    for (CountObjectRecord record : state.objects) {
        if (record.cls == index) continue;
        if (record.cls > index) --record.cls;
        kept.push_back(record);
    }
    state.objects = std::move(kept);
    for (int32_t& cls : state.classOf) {
        if (cls == index)
            cls = -1;
        else if (cls > index)
            --cls;
    }
    if (Matches(*context, image)) Draw(*context, state, image);
}

int32_t pwx_segm_result(PwxSegm context, double* totalArea, CountObjectRecord** records) {
    if (totalArea) *totalArea = 0;
    if (records) *records = nullptr;
    if (!context) return 0;
    if (totalArea) *totalArea = double(context->roi.area());
    const std::vector<CountObjectRecord>& objects = context->state.objects;
    if (objects.empty() || !records) return 0;
    auto* out = static_cast<CountObjectRecord*>(std::malloc(objects.size() * sizeof(CountObjectRecord)));
    if (!out) return 0;
    std::memcpy(out, objects.data(), objects.size() * sizeof(CountObjectRecord));
    *records = out;
    return int32_t(objects.size());
}

int32_t pwx_segm_roi(PwxSegm context, uint8_t* image, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (!context) return 0;
    cv::Rect roi(0, 0, context->width, context->height);
    if (x0 || y0 || x1 || y1) {
        // Rows come from the bottom; the corners are clipped to the image before any arithmetic.
        const auto column = [context](int32_t x) { return std::clamp(x, 0, context->width); };
        const auto row = [context](int32_t y) { return context->height - std::clamp(y, 0, context->height); };
        const int left = column(std::min(x0, x1));
        const int right = column(std::max(x0, x1));
        const int top = row(std::max(y0, y1));
        const int bottom = row(std::min(y0, y1));
        roi = cv::Rect(left, top, right - left, bottom - top);
    }
    if (roi == context->roi) return 0;
    context->roi = roi;
    Segment(*context, context->state);
    if (Matches(*context, image)) Draw(*context, context->state, image);
    return 1;
}

void pwx_segm_pos(PwxSegm context, int32_t rgb, int32_t x, int32_t y, int32_t averaging, int32_t* out0,
                  int32_t* out1, int32_t* out2) {
    if (!context || !out0 || !out1 || !out2 || x < 0 || y < 0 || x >= context->width || y >= context->height)
        return;
    // A window wider than the image takes the same pixels as one just covering it.
    const int half = std::clamp(averaging, 0, std::max(context->width, context->height));
    const cv::Rect window = cv::Rect(x - half, y - half, 2 * half + 1, 2 * half + 1) &
                            cv::Rect(0, 0, context->width, context->height);
    const cv::Mat& picture = rgb ? context->input : HsvOf(*context);
    const cv::Scalar mean = cv::mean(picture(window));
    const auto round = [](double v) { return int32_t(std::lround(v)); };
    if (rgb) {
        *out0 = round(mean[2]);
        *out1 = round(mean[1]);
        *out2 = round(mean[0]);
    } else {
        *out0 = round(mean[0]);
        *out1 = round(mean[1]);
        *out2 = round(mean[2]);
    }
}

int32_t pwx_segm_split_add(PwxSegm context, uint8_t* image, const int32_t* points, int32_t count,
                           int32_t step) {
    if (!context) return -1;
    SplitStep next{step, {}};
    for (int32_t i = 0; points && count >= 2 && i < count; ++i)
        next.stroke.emplace_back(
            std::clamp(points[2 * i], -kFarOutside, kFarOutside),
            context->height - 1 - std::clamp(points[2 * i + 1], -kFarOutside, kFarOutside));
    // Steps after the one shown were undone: a new step takes their place, as in the undo history.
    if (!context->steps.empty()) context->steps.resize(context->current + 1);
    const bool cuts = next.stroke.size() >= 2;
    context->steps.push_back(std::move(next));
    context->current = context->steps.size() - 1;
    if (cuts) ShowSteps(*context, image);
    return 0;
}

void pwx_segm_split_del(PwxSegm context, uint8_t* image, int32_t step) {
    if (!context) return;
    std::vector<SplitStep>& steps = context->steps;
    const auto it =
        std::find_if(steps.begin(), steps.end(), [step](const SplitStep& s) { return s.id == step; });
    if (it == steps.end()) return;
    const size_t index = size_t(it - steps.begin());
    steps.erase(it);
    if (index <= context->current && context->current > 0) --context->current;
    ShowSteps(*context, image);
}

int32_t pwx_segm_split_uid(PwxSegm context, uint8_t* image, int32_t step) {
    if (!context) return -1;
    const std::vector<SplitStep>& steps = context->steps;
    const auto it =
        std::find_if(steps.begin(), steps.end(), [step](const SplitStep& s) { return s.id == step; });
    if (it == steps.end()) return -1;
    context->current = size_t(it - steps.begin());
    ShowSteps(*context, image);
    return 0;
}

void pwx_line(uint8_t* image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t r, int32_t g,
              int32_t b) {
    if (!image) return;
    const BitmapInfoHeader& h = *DibHeader(image);
    int channelMax = 0;
    if (!SampleFormat(h, channelMax)) return;
    const int height = int(DibHeight(h));
    // The rows as stored: a bottom-up image keeps them counted from the bottom.
    cv::Mat rows(height, h.biWidth, h.biBitCount == kRgbBits ? CV_8UC3 : CV_16UC3, DibPixels(image),
                 DibStride(h));
    const auto at = [&](int32_t x, int32_t y) {
        const int32_t fromBottom = std::clamp(y, -kFarOutside, kFarOutside);
        return cv::Point(std::clamp(x, -kFarOutside, kFarOutside),
                         h.biHeight > 0 ? fromBottom : height - 1 - fromBottom);
    };
    const auto sample = [channelMax](int32_t v) { return std::clamp(v, 0, channelMax); };
    cv::line(rows, at(x0, y0), at(x1, y1), cv::Scalar(sample(b), sample(g), sample(r)), 1, cv::LINE_8);
}

namespace {

// Channel order of the blocks: the picture's third, second and first plane (red, green, blue of BGR;
// value, saturation, hue of HSV).
int32_t Histograms(const PwxSegmContext& c, const cv::Mat& picture, uint32_t* counts, int32_t* starts) {
    const size_t levels = size_t(c.channelMax) + 1;
    std::fill(counts, counts + 3 * levels, 0u);
    const cv::Mat region = picture(c.roi);
    for (int y = 0; y < region.rows; ++y)
        for (int x = 0; x < region.cols; ++x)
            for (size_t block = 0; block < 3; ++block) {
                const int plane = int(2 - block);
                const size_t v = region.depth() == CV_8U ? region.at<cv::Vec3b>(y, x)[plane]
                                                         : region.at<cv::Vec3w>(y, x)[plane];
                ++counts[block * levels + std::min(v, levels - 1)];
            }
    for (size_t block = 0; block < 3; ++block)
        starts[block] = pwx_otsu_threshold(counts + block * levels, int32_t(levels));
    return 0;
}

}  // namespace

int32_t pwx_segm_histogram_rgb(PwxSegm context, uint32_t* counts, int32_t* starts) {
    if (!context || !counts || !starts) return -1;
    return Histograms(*context, context->input, counts, starts);
}

int32_t pwx_segm_histogram_hsv(PwxSegm context, uint32_t* counts, int32_t* starts) {
    if (!context || !counts || !starts) return -1;
    return Histograms(*context, HsvOf(*context), counts, starts);
}
