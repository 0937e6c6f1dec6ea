// PixworkRegister.cpp - choosing a focus stack's reference by entropy and registering one image to another.
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/pixwork/Pixwork.h"

namespace {

constexpr int kGreyLevels = 256;

size_t PwxRowLength(int width) {
    return (size_t(width) * 24 + 31) / 32 * 4;
}

cv::Mat PwxRows(const uint8_t* pixels, int width, int height) {
    return cv::Mat(height, width, CV_8UC3, const_cast<uint8_t*>(pixels), PwxRowLength(width));
}

double PwxLuminanceEntropy(const cv::Mat& picture) {
    cv::Mat grey;
    cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
    int counts[kGreyLevels] = {};
    for (int r = 0; r < grey.rows; ++r) {
        const uint8_t* row = grey.ptr<uint8_t>(r);
        for (int c = 0; c < grey.cols; ++c)
            ++counts[row[c]];
    }
    const double total = double(grey.total());
    double entropy = 0;
    for (int count : counts) {
        if (count == 0) continue;
        const double p = count / total;
        entropy -= p * std::log2(p);
    }
    return entropy;
}

cv::Mat PwxGreyFloat(const cv::Mat& picture) {
    cv::Mat grey, out;
    cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
    grey.convertTo(out, CV_32F);
    return out;
}

}  // namespace

int pwx_entropy(const uint8_t* const* images, int count, int width, int height) {
    if (!images || count < 1 || width < 1 || height < 1) return -1;
    // Each image's entropy on its own, the images taken in turn by as many threads as the processors the
    // process may use (the caller one of them); the first of the highest wins, whatever the order they were
    // worked out in. Plain threads rather than OpenCV's pool, whose hand-overs a thread checker cannot see.
    std::vector<double> entropies(static_cast<size_t>(count));
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    const auto work = [&] {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            try {
                entropies[size_t(i)] = PwxLuminanceEntropy(PwxRows(images[i], width, height));
            } catch (const std::exception&) {
                failed = true;
            }
        }
    };
    std::vector<std::thread> helpers;
    try {
        for (int t = 1; t < std::min(count, cv::getNumberOfCPUs()); ++t)
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer helpers: the others take their images.
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();
    if (failed) return -1;
    return int(std::max_element(entropies.begin(), entropies.end()) - entropies.begin());
}

int pwx_matcher(uint8_t* moving, const uint8_t* reference, int width, int height) {
    if (!moving || !reference || width < 2 || height < 2) return -1;
    try {
        const cv::Mat grey = PwxGreyFloat(PwxRows(moving, width, height));
        cv::Mat window;
        cv::createHanningWindow(window, grey.size(), CV_32F);
        const cv::Point2d shift =
            cv::phaseCorrelate(PwxGreyFloat(PwxRows(reference, width, height)), grey, window);
        return pwx_shift(moving, width, height, shift.x, shift.y);
    } catch (const cv::Exception&) {
        return -1;
    }
}

int pwx_shift(uint8_t* image, int width, int height, double dx, double dy) {
    if (!image || width < 1 || height < 1 || !std::isfinite(dx) || !std::isfinite(dy)) return -1;
    try {
        cv::Mat rows = PwxRows(image, width, height);
        const cv::Mat back = (cv::Mat_<double>(2, 3) << 1, 0, -dx, 0, 1, -dy);
        cv::Mat moved;
        cv::warpAffine(rows, moved, back, rows.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
        moved.copyTo(rows);
        return 0;
    } catch (const cv::Exception&) {
        return -1;
    }
}
