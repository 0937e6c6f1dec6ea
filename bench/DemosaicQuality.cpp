// The colour PSNR table of the demosaic methods on the photographs of python3-skimage's data folder and
// matplotlib's sample data: each photograph mosaicked red-green / green-blue at 8 and 16 bits, demosaicked by
// our kernels as the driver runs them, by OpenCV and by LibRaw, and compared with the original.
#include "bench/DemosaicQuality.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "bench/LibRawDemosaic.h"
#include "driver/core/Log.h"
#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/demosaic/Demosaic.h"
#include "driver/pipeline/demosaic/DemosaicMethods.h"

namespace {

constexpr uint8_t kPattern = 1;  // red green / green blue
constexpr uint8_t kBgrCodes[16] = {1, 0, 2, 1, 2, 1, 1, 0, 0, 1, 1, 2, 1, 2, 0, 1};
constexpr int kRedIndex = 2;
// Pixels left out at each edge: every method fills its border its own way.
constexpr int kBorder = 8;
// OpenCV 4.6's VNG writes each row two rows above its place; its picture is compared moved back down.
constexpr int kOpenCvVngRowShift = 2;
// An 8-bit photograph sample times this is its 16-bit sample (255 to 65535).
constexpr int kEightToSixteen = 257;

// The colour photographs of the two packages (their drawings and grey pictures left out).
constexpr std::array<const char*, 2> kFolders = {"/usr/lib/python3/dist-packages/skimage/data",
                                                 "/usr/share/matplotlib/mpl-data/sample_data"};
constexpr std::array<const char*, 10> kPhotographs = {
    "astronaut.png", "chelsea.png",     "coffee.png",          "hubble_deep_field.jpg",
    "ihc.png",       "retina.jpg",      "motorcycle_left.png", "motorcycle_right.png",
    "rocket.jpg",    "grace_hopper.jpg"};

// The columns of the table.
enum Column {
    kOursBilinear,
    kOursVng,
    kOursEdge,
    kOursAhd,
    kCvBilinear,
    kCvVng,
    kCvEa,
    kLrVng,
    kLrPpg,
    kLrAhd
};
constexpr int kColumns = 10;
constexpr std::array<const char*, kColumns> kColumnNames = {
    "bilinear", "VNG", "edge", "AHD", "cv bilin", "cv VNG", "cv EA", "LR VNG", "LR PPG", "LR AHD"};
constexpr double kFailed = -1;

// One photograph as samples of T: the original as BGR rows of 3 x width, and its mosaic.
template <typename T>
struct Photograph {
    int width = 0, height = 0, max = 0;
    std::vector<T> truth;
    std::vector<T> raw;
};

template <typename T>
Photograph<T> MosaicOf(const cv::Mat& bgr) {
    Photograph<T> p;
    p.width = bgr.cols;
    p.height = bgr.rows;
    p.max = sizeof(T) == 1 ? 255 : 65535;
    const int factor = sizeof(T) == 1 ? 1 : kEightToSixteen;
    p.truth.resize(static_cast<size_t>(p.width) * p.height * 3);
    p.raw.resize(static_cast<size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const cv::Vec3b& px = bgr.at<cv::Vec3b>(y, x);
            T* to = &p.truth[(static_cast<size_t>(y) * p.width + x) * 3];
            for (int c = 0; c < 3; ++c)
                to[c] = static_cast<T>(px[c] * factor);
            // Red at even rows and columns, blue at odd ones, green between (BGR: red is sample 2).
            const int sample = (y & 1) == 0 ? ((x & 1) == 0 ? 2 : 1) : ((x & 1) == 0 ? 1 : 0);
            p.raw[static_cast<size_t>(y) * p.width + x] = to[sample];
        }
    return p;
}

// The colour PSNR of a BGR (or, with `rgb`, RGB) picture whose rows are `pitch` samples apart: the
// original's row y against the picture's row y - rowShift.
template <typename T, typename S>
double Cpsnr(const Photograph<T>& p, const S* picture, size_t pitch, bool rgb = false, int rowShift = 0) {
    double sum = 0;
    size_t n = 0;
    for (int y = kBorder; y < p.height - kBorder; ++y) {
        const S* row = picture + static_cast<size_t>(y - rowShift) * pitch;
        for (int x = kBorder; x < p.width - kBorder; ++x)
            for (int c = 0; c < 3; ++c) {
                const double d = static_cast<double>(row[3 * static_cast<size_t>(x) + (rgb ? 2 - c : c)]) -
                                 p.truth[(static_cast<size_t>(y) * p.width + x) * 3 + c];
                sum += d * d;
                ++n;
            }
    }
    const double mse = sum / static_cast<double>(n);
    return mse == 0 ? 99.0 : 10 * std::log10(static_cast<double>(p.max) * p.max / mse);
}

template <typename T>
std::array<double, kColumns> Row(const Photograph<T>& p) {
    std::array<double, kColumns> row{};
    row.fill(kFailed);
    const int w = p.width, h = p.height;
    const auto depth = static_cast<uint8_t>(sizeof(T) * 8);
    const size_t pitch = zv::RowPitch<T>(w, 3);
    std::vector<T> out(pitch * static_cast<size_t>(h));
    zv::AhdWork<T> work;
    const auto ours = [&](Column column, const std::function<void()>& run) {
        run();
        row[column] = Cpsnr(p, out.data(), pitch);
    };
    ours(kOursBilinear, [&] {
        if constexpr (sizeof(T) == 1) {
            zv::DemosaicBilinear8Bgr(kPattern, kBgrCodes, w, h, p.raw.data(), out.data(), depth, 3, true);
        } else {
            zv::DemosaicBilinear16Bgr(kPattern, kBgrCodes, w, h, p.raw.data(), out.data(), depth, 3, true);
        }
    });
    // As the driver's demosaic stage runs them: the vector kernels while the vector-kernel switch is on.
    const bool vector = LogOn(USE_SIMD);
    ours(kOursVng, [&] {
        (vector ? zv::DemosaicVngVector<T> : zv::DemosaicVng<T>)(kPattern, kBgrCodes, w, h, p.raw.data(),
                                                                 out.data(), depth, 3, true, {});
    });
    ours(kOursEdge, [&] {
        (vector ? zv::DemosaicEdgeVector<T> : zv::DemosaicEdge<T>)(kPattern, kBgrCodes, w, h, p.raw.data(),
                                                                   out.data(), depth, 3, true, {});
    });
    ours(kOursAhd, [&] {
        (vector ? zv::DemosaicAhdVector<T> : zv::DemosaicAhd<T>)(work, kPattern, kBgrCodes, kRedIndex, w, h,
                                                                 p.raw.data(), out.data(), depth, 3, true,
                                                                 {});
    });
    // OpenCV names a pattern by the second row's second and third samples: red-green / green-blue is BG.
    const cv::Mat raw(h, w, sizeof(T) == 1 ? CV_8UC1 : CV_16UC1, const_cast<T*>(p.raw.data()));
    cv::Mat result;
    cv::cvtColor(raw, result, cv::COLOR_BayerBG2BGR);
    row[kCvBilinear] = Cpsnr(p, result.ptr<T>(), result.step1());
    // OpenCV's VNG takes 8-bit samples only.
    if constexpr (sizeof(T) == 1) {
        cv::cvtColor(raw, result, cv::COLOR_BayerBG2BGR_VNG);
        row[kCvVng] = Cpsnr(p, result.ptr<T>(), result.step1(), false, kOpenCvVngRowShift);
    }
    cv::cvtColor(raw, result, cv::COLOR_BayerBG2BGR_EA);
    row[kCvEa] = Cpsnr(p, result.ptr<T>(), result.step1());
    const std::vector<uint16_t> raw16(p.raw.begin(), p.raw.end());
    const std::pair<Column, LibRawMethod> libraw[] = {
        {kLrVng, LibRawMethod::kVng}, {kLrPpg, LibRawMethod::kPpg}, {kLrAhd, LibRawMethod::kAhd}};
    for (const auto& [column, method] : libraw) {
        const LibRawResult r = LibRawDemosaic(raw16.data(), w, h, depth, method);
        if (r.ok) row[column] = Cpsnr(p, r.rgb.data(), static_cast<size_t>(w) * 3, true);
    }
    return row;
}

void PrintCells(const char* name, const std::array<double, kColumns>& row) {
    std::printf("  %-22s", name);
    for (double v : row)
        v == kFailed ? std::printf(" %8s", "-") : std::printf(" %8.2f", v);
    std::printf("\n");
}

template <typename T>
void PrintDepth(const std::vector<std::pair<std::string, cv::Mat>>& photographs) {
    std::printf(
        "colour PSNR (dB) against the original, %zu-bit samples, red-green / green-blue mosaic, %d pixels "
        "of border left out; ours as the driver runs them, cv = OpenCV, LR = LibRaw; OpenCV's VNG "
        "(8-bit only) measured with its rows moved %d rows down, where it should have written them\n",
        sizeof(T) * 8, kBorder, kOpenCvVngRowShift);
    std::printf("  %-22s", "photograph");
    for (const char* name : kColumnNames)
        std::printf(" %8s", name);
    std::printf("\n");
    std::array<double, kColumns> sums{};
    std::vector<std::string> belowVng;
    for (const auto& [name, bgr] : photographs) {
        const std::array<double, kColumns> row = Row(MosaicOf<T>(bgr));
        PrintCells(name.c_str(), row);
        for (int c = 0; c < kColumns; ++c)
            sums[c] = sums[c] == kFailed || row[c] == kFailed ? kFailed : sums[c] + row[c];
        if (row[kOursAhd] < row[kOursVng]) belowVng.push_back(name);
    }
    for (double& s : sums)
        if (s != kFailed) s /= static_cast<double>(photographs.size());
    PrintCells("mean", sums);
    std::printf(
        "  our AHD's mean %+.2f dB against LibRaw's AHD (goal >= 0); photographs where our AHD is below our "
        "VNG: %zu",
        sums[kOursAhd] - sums[kLrAhd], belowVng.size());
    for (const std::string& name : belowVng)
        std::printf(" %s", name.c_str());
    std::printf(" (goal 0)\n");
}

}  // namespace

void PrintDemosaicQuality() {
    std::vector<std::pair<std::string, cv::Mat>> photographs;
    for (const char* name : kPhotographs)
        for (const char* folder : kFolders) {
            const std::filesystem::path path = std::filesystem::path(folder) / name;
            if (!std::filesystem::exists(path)) continue;
            cv::Mat bgr = cv::imread(path.string(), cv::IMREAD_COLOR);
            if (!bgr.empty()) photographs.emplace_back(std::filesystem::path(name).stem().string(), bgr);
            break;
        }
    if (photographs.empty()) {
        std::printf("colour PSNR: no photographs found (python3-skimage and python3-matplotlib ship them)\n");
        return;
    }
    PrintDepth<uint8_t>(photographs);
    PrintDepth<uint16_t>(photographs);
}
