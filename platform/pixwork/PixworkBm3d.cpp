// PixworkBm3d.cpp - the processing component's block-matching denoiser for 8-bit grey images: similar
// blocks are stacked, shrunk together in a three-dimensional cosine transform and put back weighted.
#include <opencv2/core.hpp>

#include <algorithm>
#include <vector>

#include "platform/pixwork/PixworkMat.h"

using namespace pixwork_mat;

namespace {

constexpr float kSigmaPerStrength = 5.0f;  // noise level assumed per strength step above 1
constexpr float kThresholdSigmas = 2.7f;   // coefficients below this many sigmas are noise
constexpr int kMaxGroup = 16;              // blocks stacked per group (a power of two)
constexpr float kMatchSigmas = 3.0f;       // a block matches when its mean squared distance is within

struct Match {
    float distance;
    int y, x;
};

// Positions 0, step, 2 step ... and the last position, so every pixel is covered.
std::vector<int> Positions(int length, int block, int step) {
    std::vector<int> positions;
    for (int p = 0; p + block < length; p += step)
        positions.push_back(p);
    positions.push_back(length - block);
    return positions;
}

float Distance(const cv::Mat& x, int y0, int x0, int y1, int x1, int block) {
    return float(cv::norm(x(cv::Rect(x0, y0, block, block)), x(cv::Rect(x1, y1, block, block)),
                          cv::NORM_L2SQR)) /
           float(block * block);
}

// The best matches of the reference block in the search window, the reference first, their count a
// power of two.
std::vector<Match> Group(const cv::Mat& x, int y, int x0, int block, int search, float limit) {
    std::vector<Match> matches;
    const int half = search / 2;
    for (int cy = std::max(0, y - half); cy <= std::min(x.rows - block, y + half); ++cy)
        for (int cx = std::max(0, x0 - half); cx <= std::min(x.cols - block, x0 + half); ++cx) {
            const float d = (cy == y && cx == x0) ? -1.0f : Distance(x, y, x0, cy, cx, block);
            if (d <= limit) matches.push_back({d, cy, cx});
        }
    std::sort(matches.begin(), matches.end(),
              [](const Match& a, const Match& b) { return a.distance < b.distance; });
    size_t count = 1;
    while (count * 2 <= std::min<size_t>(matches.size(), kMaxGroup))
        count *= 2;
    matches.resize(count);
    return matches;
}

}  // namespace

int32_t pwx_bm3d(uint8_t* image, float strength, int blockSize, int searchWindow) {
    cv::Mat pixels;
    if (!PixelsOf(image, pixels) || pixels.type() != CV_8UC1 || blockSize < 2 || blockSize % 2 != 0 ||
        searchWindow <= blockSize)
        return kBadFormat;
    if (pixels.rows < blockSize || pixels.cols < blockSize) return 0;
    const float sigma = std::max(0.0f, strength - 1) * kSigmaPerStrength;
    if (sigma == 0) return 0;
    return OnEightBits(image, [&](const cv::Mat& in) {
        cv::Mat x;
        in.convertTo(x, CV_32F);
        cv::Mat sum = cv::Mat::zeros(x.size(), CV_32F), weights = cv::Mat::zeros(x.size(), CV_32F);
        const int area = blockSize * blockSize;
        const float limit = 2 * kMatchSigmas * kMatchSigmas * sigma * sigma;
        const float threshold = kThresholdSigmas * sigma;
        const int step = std::max(1, blockSize / 2);
        for (int y : Positions(x.rows, blockSize, step))
            for (int x0 : Positions(x.cols, blockSize, step)) {
                const std::vector<Match> group = Group(x, y, x0, blockSize, searchWindow, limit);
                const int k = int(group.size());
                // One row per block: its two-dimensional transform, then the transform along the stack.
                cv::Mat stack(k, area, CV_32F);
                for (int i = 0; i < k; ++i) {
                    cv::Mat coefficients;
                    cv::dct(x(cv::Rect(group[size_t(i)].x, group[size_t(i)].y, blockSize, blockSize)),
                            coefficients);
                    coefficients.reshape(1, 1).copyTo(stack.row(i));
                }
                cv::Mat across = stack.t();
                if (k > 1) cv::dct(across, across, cv::DCT_ROWS);
                int kept = 0;
                for (float& c : cv::Mat_<float>(across)) {
                    if (std::abs(c) < threshold)
                        c = 0;
                    else
                        ++kept;
                }
                if (k > 1) cv::idct(across, across, cv::DCT_ROWS);
                stack = across.t();
                const float weight = 1.0f / float(std::max(1, kept));
                for (int i = 0; i < k; ++i) {
                    cv::Mat block;
                    cv::idct(stack.row(i).reshape(1, blockSize), block);
                    const cv::Rect at(group[size_t(i)].x, group[size_t(i)].y, blockSize, blockSize);
                    sum(at) += block * weight;
                    weights(at) += weight;
                }
            }
        cv::Mat out;
        cv::Mat(sum / weights).convertTo(out, CV_8U);
        return out;
    });
}
