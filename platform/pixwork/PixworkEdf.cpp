// PixworkEdf.cpp - live focus stacking: frames fused on a thread of the fusion's own by their local
// sharpness.
#include <opencv2/imgproc.hpp>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "platform/pixwork/Pixwork.h"

namespace {

constexpr int kMethodWeighted = 0, kLastEdfMethod = 2;
constexpr int kEdfSampleBits = 8;
// Sharpness is the absolute Laplacian of the luminance, spread over a few pixels so that the choice
// follows regions rather than single pixels.
constexpr double kSharpnessSpread = 2.0;
// The weighted blend weighs each frame by its sharpness to this power, so that the many frames out of
// focus of a long sweep barely count against the few in focus; the floor keeps flat areas an even mean.
constexpr double kWeightPower = 16.0;
constexpr double kWeightFloor = 0.05;

size_t EdfRowLength(int width) {
    return (size_t(width) * 24 + 31) / 32 * 4;
}

}  // namespace

struct PixworkEdf {
    int method = 0;
    bool wide = false;  // results read as 32 bits per pixel
    PixworkEdfResult resultCallback = nullptr;
    PixworkEdfError errorCallback = nullptr;
    void* context = nullptr;

    std::mutex lock;
    std::condition_variable wake;
    std::thread thread;
    bool running = false;
    std::vector<uint8_t> pending;
    int pendingWidth = 0, pendingHeight = 0;
    bool hasPending = false;

    // The result, read under its own lock.
    std::mutex resultLock;
    cv::Mat result;  // CV_8UC3

    // Fusion thread only.
    cv::Mat best;       // sharpest measure so far (methods 1, 2), CV_32F
    cv::Mat sum;        // weighted sum of the frames (method 0), CV_32FC3
    cv::Mat weightSum;  // CV_32F, against the largest weight so far
    cv::Mat peak;       // logarithm of each pixel's largest weight so far, CV_32F

    void Run();
    void Fuse(const cv::Mat& frame);
};

void PixworkEdf::Fuse(const cv::Mat& frame) {
    cv::Mat grey, laplacian, sharpness;
    cv::cvtColor(frame, grey, cv::COLOR_BGR2GRAY);
    cv::Laplacian(grey, laplacian, CV_32F);
    sharpness = cv::abs(laplacian);
    cv::GaussianBlur(sharpness, sharpness, cv::Size(), kSharpnessSpread);
    const bool fresh = result.size() != frame.size();
    cv::Mat fused;
    if (method == kMethodWeighted) {
        // Weights are kept as logarithms against each pixel's largest so far, so that a high power
        // neither overflows in bright pictures nor vanishes in dim ones.
        cv::Mat level, frameFloat;
        cv::log(sharpness + kWeightFloor, level);
        level *= kWeightPower;
        frame.convertTo(frameFloat, CV_32FC3);
        if (fresh) {
            sum = frameFloat;
            weightSum = cv::Mat::ones(frame.size(), CV_32F);
            peak = level;
        } else {
            cv::Mat newPeak = cv::max(peak, level), keep, take, keep3, take3;
            cv::exp(peak - newPeak, keep);
            cv::exp(level - newPeak, take);
            cv::cvtColor(keep, keep3, cv::COLOR_GRAY2BGR);
            cv::cvtColor(take, take3, cv::COLOR_GRAY2BGR);
            cv::multiply(sum, keep3, sum);
            cv::accumulateProduct(frameFloat, take3, sum);
            weightSum = weightSum.mul(keep) + take;
            peak = newPeak;
        }
        cv::Mat total3, mean;
        cv::cvtColor(weightSum, total3, cv::COLOR_GRAY2BGR);
        cv::divide(sum, total3, mean);
        mean.convertTo(fused, CV_8UC3);
    } else {
        std::lock_guard guard(resultLock);
        if (fresh) {
            best = sharpness;
            frame.copyTo(result);
        } else {
            frame.copyTo(result, sharpness > best);
            cv::max(best, sharpness, best);
        }
        return;
    }
    std::lock_guard guard(resultLock);
    result = fused;
}

void PixworkEdf::Run() {
    std::vector<uint8_t> frame;
    for (;;) {
        int width = 0, height = 0;
        {
            std::unique_lock guard(lock);
            wake.wait(guard, [this] { return !running || hasPending; });
            if (!running) return;
            frame.swap(pending);
            width = pendingWidth;
            height = pendingHeight;
            hasPending = false;
        }
        int32_t failure = 0;
        try {
            Fuse(cv::Mat(height, width, CV_8UC3, frame.data(), EdfRowLength(width)));
        } catch (const std::bad_alloc&) {
            failure = kPixworkEdfOutOfMemory;
        } catch (const cv::Exception& e) {
            failure = e.code == cv::Error::StsNoMem ? kPixworkEdfOutOfMemory : kPixworkEdfFailed;
        }
        if (failure) {
            errorCallback(context, failure);
            std::lock_guard guard(lock);
            running = false;
            return;
        }
        resultCallback(context);
    }
}

PixworkEdf* pixwork_edf_new(int method, PixworkEdfResult result, PixworkEdfError error, void* context) {
    if (method < -(kLastEdfMethod + 1) || method > kLastEdfMethod || !result || !error) return nullptr;
    auto* edf = new PixworkEdf;
    edf->method = method < 0 ? -method - 1 : method;
    edf->wide = method < 0;
    edf->resultCallback = result;
    edf->errorCallback = error;
    edf->context = context;
    return edf;
}

int32_t pixwork_edf_start(PixworkEdf* edf) {
    if (!edf) return -1;
    std::lock_guard guard(edf->lock);
    if (edf->running || edf->thread.joinable()) return -1;
    {
        std::lock_guard resultGuard(edf->resultLock);
        edf->result.release();
    }
    edf->running = true;
    edf->hasPending = false;
    edf->thread = std::thread([edf] { edf->Run(); });
    return 0;
}

int32_t pixwork_edf_frame(PixworkEdf* edf, const uint8_t* pixels, int32_t width, int32_t height,
                          int32_t bitsPerSample, int32_t) {
    if (!edf || !pixels || width <= 0 || height <= 0 || bitsPerSample != kEdfSampleBits) return -1;
    std::lock_guard guard(edf->lock);
    if (!edf->running) return -1;
    try {
        edf->pending.assign(pixels, pixels + EdfRowLength(width) * size_t(height));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    edf->pendingWidth = width;
    edf->pendingHeight = height;
    edf->hasPending = true;
    edf->wake.notify_one();
    return 0;
}

int32_t pixwork_edf_readdata(PixworkEdf* edf, uint8_t* firstRow, int32_t stride, int32_t width,
                             int32_t height) {
    if (!edf || !firstRow) return -1;
    std::lock_guard guard(edf->resultLock);
    if (edf->result.empty() || edf->result.cols != width || edf->result.rows != height) return -1;
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = edf->result.ptr<uint8_t>(y);
        uint8_t* to = firstRow + ptrdiff_t(y) * stride;
        if (!edf->wide) {
            std::memcpy(to, from, size_t(width) * 3);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            std::memcpy(to + 4 * x, from + 3 * x, 3);
            to[4 * x + 3] = 0xFF;
        }
    }
    return 0;
}

void pixwork_edf_stop(PixworkEdf* edf) {
    if (!edf) return;
    {
        std::lock_guard guard(edf->lock);
        edf->running = false;
        edf->hasPending = false;
    }
    edf->wake.notify_one();
    if (edf->thread.joinable()) edf->thread.join();
}

void pixwork_edf_delete(PixworkEdf* edf) {
    if (!edf) return;
    pixwork_edf_stop(edf);
    delete edf;
}
