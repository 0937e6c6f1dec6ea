// PixworkLiveStack.cpp - the live stacker: frames aligned to the stack's first and averaged on a thread of
// the stack's own.
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/pixwork/Pixwork.h"

namespace {

// Callers copy frames into a single pending slot, and the stack's own thread swaps each out,
// aligns it, blends it into a running mean and reports through the callback. A newer frame
// overwrites one not yet taken, so slow stacking drops frames instead of queueing them. The mutex
// covers the slot, the running flag and the settings, while the mean and reference belong to the
// thread. A stack is created, started, fed, stopped and deleted in that order, and may be started
// again after a stop.
constexpr int kModeAdditive = 1, kModeAverage = 2;
constexpr int kTypePlanet = 1, kTypeDeepSky = 2;
constexpr int kKindStacked = 0, kKindNothingToAlign = 1, kKindNoStars = 2, kKindNoMatch = 3;
constexpr int kDefaultNumber = 10, kMaxNumber = 99;
// Shifts are measured on a copy no wider than this, then scaled back.
constexpr int kAlignWidth = 512;
// A frame whose grey levels spread less than this has nothing to align on.
constexpr double kFlatSpread = 0.5;
// A deep-sky star stands this many spreads above the sky's background.
constexpr double kStarSpreads = 5.0;
// Phase correlation peaks below this match no shift.
constexpr double kMatchResponse = 0.05;
constexpr int kBackgroundKernel = 31;

// Bytes in a 24-bit row padded to a multiple of four: width 5 needs 15 bytes and takes 16.
size_t RowLength(int width) {
    return (size_t(width) * 24 + 31) / 32 * 4;
}

}  // namespace

struct PixworkLiveStack {
    int mode = 0;
    int type = 0;
    PixworkLiveStackResult callback = nullptr;
    void* context = nullptr;

    // Guards running, align, number and the pending frame with its size.
    std::mutex lock;
    std::condition_variable wake;
    std::thread thread;
    bool running = false;
    bool align = true;
    int number = kDefaultNumber;
    std::vector<uint8_t> pending;
    int pendingWidth = 0, pendingHeight = 0;
    bool hasPending = false;

    // Stack thread only.
    cv::Mat sum;        // running mean, CV_32FC3
    cv::Mat reference;  // grey float copy of the first frame, at the alignment scale
    // Full-size pixels per pixel of the alignment copy.
    double scale = 1;
    // Frames weighed in the mean, capped at number, so not a total of frames received.
    int count = 0;

    void Run();
    int Stack(std::vector<uint8_t>& frame, int width, int height, std::vector<uint8_t>& result);
    bool AlignGrey(const cv::Mat& frame, cv::Mat& grey, int* kind) const;
};

bool PixworkLiveStack::AlignGrey(const cv::Mat& frame, cv::Mat& grey, int* kind) const {
    cv::Mat small = frame;
    // Each pass halves the width: 1200 goes to 600, then 300, for a scale of 4. The smaller output
    // gets its own buffer, so the caller's frame stays untouched.
    while (small.cols > kAlignWidth)
        cv::pyrDown(small, small);
    cv::Mat g;
    cv::cvtColor(small, g, cv::COLOR_BGR2GRAY);
    g.convertTo(grey, CV_32F);
    cv::Scalar mean, spread;
    cv::meanStdDev(grey, mean, spread);
    if (spread[0] < kFlatSpread) {
        *kind = kKindNothingToAlign;
        return false;
    }
    if (type == kTypeDeepSky) {
        // Stars are what stands above the smooth sky.
        cv::Mat background;
        cv::blur(grey, background, cv::Size(kBackgroundKernel, kBackgroundKernel));
        grey -= background;
        double peak = 0;
        cv::minMaxLoc(grey, nullptr, &peak);
        cv::meanStdDev(grey, mean, spread);
        // With a spread of 2 the peak must reach 10. The zero test catches an even image, where 0
        // < 0 would let it through.
        if (peak < kStarSpreads * spread[0] || spread[0] <= 0) {
            *kind = kKindNoStars;
            return false;
        }
    }
    return true;
}

int PixworkLiveStack::Stack(std::vector<uint8_t>& frame, int width, int height,
                            std::vector<uint8_t>& result) {
    // Wraps the frame's bytes without copying, so writing to rows changes the buffer that the
    // callback later receives.
    cv::Mat rows(height, width, CV_8UC3, frame.data(), RowLength(width));
    // A new frame size restarts the stack, since neither the mean nor the reference fits it.
    if (sum.rows != height || sum.cols != width) {
        count = 0;
        reference.release();
    }
    int stackNumber = 0;
    bool alignOn = false;
    {
        // Settings are copied so the lock isn't held during the slow work; a change takes effect
        // with the next frame.
        std::lock_guard guard(lock);
        stackNumber = number;
        alignOn = align;
    }
    if (alignOn) {
        cv::Mat grey;
        int kind = kKindStacked;
        // A rejected frame returns before the blend and adds nothing to the mean.
        if (!AlignGrey(rows, grey, &kind)) return kind;
        // The frame that becomes the reference is stacked unshifted.
        if (reference.empty() || count == 0) {
            reference = grey;
            scale = double(width) / grey.cols;
        } else if (reference.size() == grey.size()) {
            cv::Mat window;
            // The window fades the borders, which would otherwise correlate as edges of their own.
            cv::createHanningWindow(window, grey.size(), CV_32F);
            double response = 0;
            const cv::Point2d shift = cv::phaseCorrelate(reference, grey, window, &response);
            if (!std::isfinite(shift.x) || !std::isfinite(shift.y) || response < kMatchResponse)
                return kKindNoMatch;
            // The measured shift is undone at full size: 3 pixels right at scale 4 moves the frame
            // 12 pixels left.
            const cv::Mat back = (cv::Mat_<double>(2, 3) << 1, 0, -shift.x * scale, 0, 1, -shift.y * scale);
            cv::Mat aligned;
            cv::warpAffine(rows, aligned, back, rows.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
            aligned.copyTo(rows);
        }
    }
    cv::Mat frameFloat;
    rows.convertTo(frameFloat, CV_32FC3);
    // Until the cap this gives a plain mean: 100 over three frames, then 140, gives 110. At the
    // cap the newest frame keeps a weight of 1 / number and older ones fade; a number of 1 shows
    // each frame alone.
    count = std::min(count + 1, stackNumber);
    if (count == 1 || sum.size() != frameFloat.size())
        sum = frameFloat;
    else
        cv::addWeighted(sum, 1.0 - 1.0 / count, frameFloat, 1.0 / count, 0, sum);
    result.resize(RowLength(width) * size_t(height));
    // Wraps result at matching size and type, so the conversion writes straight into it. An
    // additive stack multiplies the mean back up: 60 over three frames gives 180.
    cv::Mat out(height, width, CV_8UC3, result.data(), RowLength(width));
    // Saturating conversion: the sum of an additive stack clips at white.
    sum.convertTo(out, CV_8UC3, mode == kModeAdditive ? double(count) : 1.0);
    return kKindStacked;
}

void PixworkLiveStack::Run() {
    std::vector<uint8_t> frame, result;
    for (;;) {
        int width = 0, height = 0;
        {
            std::unique_lock guard(lock);
            wake.wait(guard, [this] { return !running || hasPending; });
            // Tested before the pending frame, so a stop discards a waiting frame.
            if (!running) return;
            // Swapping avoids a copy under the lock and hands the old buffer back for reuse.
            frame.swap(pending);
            width = pendingWidth;
            height = pendingHeight;
            hasPending = false;
        }
        int kind = kKindNothingToAlign;
        try {
            kind = Stack(frame, width, height, result);
        } catch (const cv::Exception&) {
            kind = kKindNothingToAlign;
        }
        // Called on the stack thread without the lock, so it may add frames or change settings,
        // but must not stop the stack, which would join its own thread. Both pointers hold until
        // it returns, as the buffers are reused.
        callback(context, frame.data(), width, height, kind, kind == kKindStacked ? result.data() : nullptr);
    }
}

PixworkLiveStack* pixwork_livestack_new(int mode, int type, PixworkLiveStackResult callback, void* context) {
    if ((mode != kModeAdditive && mode != kModeAverage) || (type != kTypePlanet && type != kTypeDeepSky) ||
        !callback)
        return nullptr;
    auto* stack = new PixworkLiveStack;
    stack->mode = mode;
    stack->type = type;
    stack->callback = callback;
    stack->context = context;
    return stack;
}

void pixwork_livestack_setalign(PixworkLiveStack* stack, int align) {
    if (!stack || (align != 0 && align != 1)) return;
    std::lock_guard guard(stack->lock);
    stack->align = align == 1;
}

void pixwork_livestack_setnum(PixworkLiveStack* stack, int number) {
    if (!stack || number < 1 || number > kMaxNumber) return;
    std::lock_guard guard(stack->lock);
    stack->number = number;
}

int32_t pixwork_livestack_start(PixworkLiveStack* stack) {
    if (!stack) return -1;
    std::lock_guard guard(stack->lock);
    if (stack->running || stack->thread.joinable()) return -1;
    stack->running = true;
    // Makes the first frame of a new run replace the previous mean.
    stack->count = 0;
    stack->thread = std::thread([stack] { stack->Run(); });
    return 0;
}

int32_t pixwork_livestack_add(PixworkLiveStack* stack, const uint8_t* bits, int32_t width, int32_t height) {
    if (!stack || !bits || width <= 0 || height <= 0) return -1;
    std::lock_guard guard(stack->lock);
    if (!stack->running) return -1;
    // The caller must supply height padded rows; width 5 and height 4 take 64 bytes. They are
    // copied, so the caller's buffer is free afterwards.
    stack->pending.assign(bits, bits + RowLength(width) * size_t(height));
    stack->pendingWidth = width;
    stack->pendingHeight = height;
    stack->hasPending = true;
    stack->wake.notify_one();
    return 0;
}

void pixwork_livestack_stop(PixworkLiveStack* stack) {
    if (!stack) return;
    {
        std::lock_guard guard(stack->lock);
        stack->running = false;
        stack->hasPending = false;
    }
    stack->wake.notify_one();
    // Joined outside the lock, which the thread needs in order to see the cleared flag. A frame in
    // progress is finished and reported first.
    if (stack->thread.joinable()) stack->thread.join();
}

void pixwork_livestack_delete(PixworkLiveStack* stack) {
    if (!stack) return;
    // The thread uses the stack through a plain pointer, so it must end before the memory is
    // freed.
    pixwork_livestack_stop(stack);
    delete stack;
}
