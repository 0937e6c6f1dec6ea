// Composing three 3840 x 2160 grey channels with levels beside cv::LUT, cv::merge and cv::add, both on
// BENCH_THREADS threads, in alternating rounds. (The stitching wizard hands its whole job to the library's
// stitcher, so a stitch row would time the library against itself; there is none.)
#include <cstdio>
#include <cstring>
#include <functional>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "bench/PairRounds.h"
#include "imaging/multi/composite/ColorComposite.h"

namespace {

constexpr int kFrameWidth = 3840;
constexpr int kFrameHeight = 2160;

// The generator starts from the same seed on each call, so equal arguments give equal pictures and
// the three channels of a run hold the same grey values.
cv::Mat Scene(int width, int height, int channels) {
    cv::Mat noise(height, width, CV_8UC(channels));
    cv::RNG rng(11);
    rng.fill(noise, cv::RNG::UNIFORM, 0, 256);
    cv::Mat scene;
    cv::GaussianBlur(noise, scene, cv::Size(), 3.0);
    cv::normalize(scene, scene, 20, 235, cv::NORM_MINMAX);
    return scene;
}

// The DIB stores its bottom row first, hence the vertical flip. `rows` only wraps the block's
// pixels with the DIB's own stride, and as its size and type match the picture, cv::flip writes
// straight into the block.
DibBuffer Block(const cv::Mat& picture) {
    DibBuffer dib = AllocateDib(picture.cols, picture.rows, uint16_t(picture.channels() * 8));
    const BitmapInfoHeader& h = *DibHeader(dib.get());
    cv::Mat rows(h.biHeight, h.biWidth, picture.type(), DibPixels(dib.get()), DibStride(h));
    cv::flip(picture, rows, 0);
    return dib;
}

void BenchCompose(int threads) {
    std::vector<DibBuffer> channels;
    for (int k = 0; k < 3; ++k)
        channels.push_back(Block(Scene(kFrameWidth, kFrameHeight, 1)));
    ColorComposite composite;
    std::vector<CompositeSourceEntry> entries;
    // The entries hold raw pointers; `channels` owns the blocks and outlives `composite`, being
    // declared before it.
    for (size_t k = 0; k < channels.size(); ++k)
        entries.push_back({"c" + std::to_string(k), channels[k].get(), 0.0});
    composite.OpenForImages(entries);
    // Each colour fills one byte only, as the reference fills one plane per channel in its merge.
    const uint32_t colours[3] = {0x0000FF, 0x00FF00, 0xFF0000};
    for (size_t k = 0; k < 3; ++k) {
        CompositeChannel& c = composite.channels()[k];
        c.inList = true;
        c.colour = colours[k];
        c.levels = {60, 55, 45};
    }
    // The reference's levels as a table: 100 becomes 130, and inputs from 204 up saturate at 255.
    cv::Mat lut(1, 256, CV_8U);
    for (int i = 0; i < 256; ++i)
        lut.at<uint8_t>(i) = cv::saturate_cast<uint8_t>(i * 1.2 + 10);
    std::vector<cv::Mat> planes;
    for (const DibBuffer& c : channels)
        planes.emplace_back(kFrameHeight, kFrameWidth, CV_8UC1, DibPixels(c.get()),
                            DibStride(*DibHeader(c.get())));
    cv::Mat sum;
    const auto reference = [&] {
        std::vector<cv::Mat> levelled(3), coloured(3);
        for (size_t k = 0; k < 3; ++k) {
            cv::LUT(planes[k], lut, levelled[k]);
            // The three headers share one zero plane; assigning split[k] swaps a header and leaves
            // those zeros untouched.
            std::vector<cv::Mat> split(3, cv::Mat::zeros(planes[k].size(), CV_8UC1));
            split[k] = levelled[k];
            cv::merge(split, coloured[k]);
        }
        cv::add(coloured[0], coloured[1], sum);
        cv::add(sum, coloured[2], sum);
    };
    const PairTimes t = TimeAlternating([&] { composite.Compose(); }, reference);
    PrintPair("compose 3 x 3840 x 2160", t, threads, cv::getNumThreads());
}

}  // namespace

int main() {
    const int threads = BenchThreads();
    // BenchThreads may narrow the process's affinity, so it is called before any threaded work
    // starts.
    cv::setNumThreads(threads);
    BenchCompose(threads);
    return 0;
}
