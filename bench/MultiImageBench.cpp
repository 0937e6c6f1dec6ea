// Multi-image kernels next to their OpenCV references, one run each: stitching six overlapping
// 1600 x 1200 tiles of one scene at the wizard's default options beside cv::Stitcher (panorama, its
// defaults), and composing three 3840 x 2160 grey channels with levels beside cv::LUT and cv::add.
// Prints each time and our time over the reference's.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <opencv2/imgproc.hpp>
#include <opencv2/stitching.hpp>
#include <vector>

#include "bench/AllowedCpus.h"
#include "imaging/multi/composite/ColorComposite.h"
#include "imaging/multi/stitch/StitchOptions.h"
#include "platform/pixwork/Pixwork.h"

namespace {

constexpr int kTileWidth = 1600;
constexpr int kTileHeight = 1200;
constexpr int kTileStepX = 1000;
constexpr int kTileStepY = 800;
constexpr int kTileColumns = 3;
constexpr int kTileRows = 2;
constexpr int kFrameWidth = 3840;
constexpr int kFrameHeight = 2160;

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

cv::Mat Scene(int width, int height, int channels) {
    cv::Mat noise(height, width, CV_8UC(channels));
    cv::RNG rng(11);
    rng.fill(noise, cv::RNG::UNIFORM, 0, 256);
    cv::Mat scene;
    cv::GaussianBlur(noise, scene, cv::Size(), 3.0);
    cv::normalize(scene, scene, 20, 235, cv::NORM_MINMAX);
    return scene;
}

DibBuffer Block(const cv::Mat& picture) {
    DibBuffer dib = AllocateDib(picture.cols, picture.rows, uint16_t(picture.channels() * 8));
    const BitmapInfoHeader& h = *DibHeader(dib.get());
    cv::Mat rows(h.biHeight, h.biWidth, picture.type(), DibPixels(dib.get()), DibStride(h));
    cv::flip(picture, rows, 0);
    return dib;
}

void Report(const char* what, double ours, double reference) {
    std::printf("%-28s ours %8.3f s  reference %8.3f s  ratio %.2f  (OpenCV threads %d, allowed CPUs %ld)\n",
                what, ours, reference, ours / reference, cv::getNumThreads(), AllowedCpus());
}

void BenchStitch() {
    const cv::Mat scene =
        Scene(kTileStepX * (kTileColumns - 1) + kTileWidth, kTileStepY * (kTileRows - 1) + kTileHeight, 3);
    std::vector<cv::Mat> tiles;
    std::vector<DibBuffer> blocks;
    for (int r = 0; r < kTileRows; ++r)
        for (int c = 0; c < kTileColumns; ++c) {
            tiles.push_back(scene(cv::Rect(c * kTileStepX, r * kTileStepY, kTileWidth, kTileHeight)).clone());
            blocks.push_back(Block(tiles.back()));
        }
    std::vector<const uint8_t*> images;
    for (const DibBuffer& b : blocks)
        images.push_back(b.get());
    const StitchOptions o;
    DibBuffer ours;
    const double oursTime = Seconds([&] {
        ours.reset(pwx_stitch(o.wrapType, o.mode, o.seamFinder, o.exposureCompensation, o.bundleAdjust,
                              o.matchConf, o.confThresh, o.blendStrength, o.matchStrength, images.data(),
                              int(images.size()), o.direction, nullptr, nullptr, nullptr));
    });
    cv::Mat panorama;
    int status = -1;
    const double referenceTime =
        Seconds([&] { status = int(cv::Stitcher::create(cv::Stitcher::PANORAMA)->stitch(tiles, panorama)); });
    std::printf("stitch: ours %s, reference status %d\n", ours ? "made a panorama" : "made none", status);
    Report("stitch 6 tiles", oursTime, referenceTime);
}

void BenchCompose() {
    std::vector<DibBuffer> channels;
    for (int k = 0; k < 3; ++k)
        channels.push_back(Block(Scene(kFrameWidth, kFrameHeight, 1)));
    ColorComposite composite;
    std::vector<CompositeSourceEntry> entries;
    for (size_t k = 0; k < channels.size(); ++k)
        entries.push_back({"c" + std::to_string(k), channels[k].get(), 0.0});
    composite.OpenForImages(entries);
    const uint32_t colours[3] = {0x0000FF, 0x00FF00, 0xFF0000};
    for (size_t k = 0; k < 3; ++k) {
        CompositeChannel& c = composite.channels()[k];
        c.inList = true;
        c.colour = colours[k];
        c.levels = {60, 55, 45};
    }
    const double oursTime = Seconds([&] { composite.Compose(); });
    cv::Mat lut(1, 256, CV_8U);
    for (int i = 0; i < 256; ++i)
        lut.at<uint8_t>(i) = cv::saturate_cast<uint8_t>(i * 1.2 + 10);
    std::vector<cv::Mat> planes;
    for (const DibBuffer& c : channels)
        planes.emplace_back(kFrameHeight, kFrameWidth, CV_8UC1, DibPixels(c.get()),
                            DibStride(*DibHeader(c.get())));
    cv::Mat sum;
    const double referenceTime = Seconds([&] {
        std::vector<cv::Mat> levelled(3), coloured(3);
        for (size_t k = 0; k < 3; ++k) {
            cv::LUT(planes[k], lut, levelled[k]);
            std::vector<cv::Mat> split(3, cv::Mat::zeros(planes[k].size(), CV_8UC1));
            split[k] = levelled[k];
            cv::merge(split, coloured[k]);
        }
        cv::add(coloured[0], coloured[1], sum);
        cv::add(sum, coloured[2], sum);
    });
    Report("compose 3 x 3840 x 2160", oursTime, referenceTime);
}

}  // namespace

int main() {
    BenchStitch();
    BenchCompose();
    return 0;
}
