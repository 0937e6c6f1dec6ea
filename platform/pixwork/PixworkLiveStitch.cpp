// PixworkLiveStitch.cpp - the live stitcher: frames matched by phase correlation near the last frame's place
// and painted into a canvas that grows, on a thread of the stitcher's own.
#include "platform/pixwork/PixworkLiveStitch.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/picfile/DibLayout.h"

namespace {

// The canvas starts this many frames wide and high, the first frame two frames in from the left and the
// bottom.
constexpr int kStitchCanvasFrames = 4;
constexpr int kStitchFirstFrameOffset = 2;
constexpr int kStitchBitsPerSample = 8;
// Backgrounds where no frame lies yet: a checker pattern of two light greys in squares this many pixels
// across, white or black.
enum StitchBackground { kStitchChecker, kStitchWhite, kStitchBlack, kStitchBackgrounds };
constexpr int kStitchCheckerSquare = 16;
constexpr uint8_t kStitchCheckerLight = 255, kStitchCheckerDark = 204, kStitchWhiteLevel = 255,
                  kStitchBlackLevel = 0;
// Scale of the grey copies frames are matched at, by precision.
constexpr std::array<double, 5> kStitchMatchScale = {0.25, 0.35, 0.5, 0.75, 1.0};
// Phase-correlation peaks below this match nothing, by threshold.
constexpr std::array<double, 5> kStitchMatchResponse = {0.03, 0.05, 0.08, 0.12, 0.18};
// A match counts when the frame and the canvas it would cover correlate at least this well, by threshold,
// over at least this share of the frame.
constexpr std::array<double, 5> kStitchMatchAgreement = {0.3, 0.4, 0.5, 0.65, 0.8};
constexpr int kStitchLeastOverlapDivisor = 4;
// Grey levels a part must spread over to tell anything.
constexpr double kStitchFlatSpread = 0.5;
// The least share of a shrunk pixel's canvas pixels that were painted for it to count as painted: all of
// them, less the rounding of the area average.
constexpr double kStitchWhollyPainted = 0.999;
// A frame nearer a canvas edge than this share of its size grows the canvas on that side.
constexpr int kStitchGrowMarginDivisor = 2;
// The coarse place is refined at full scale on the frame's middle, at most this many pixels square, by at
// most this many pixels (a coarse pixel and a half at the coarsest precision).
constexpr int kStitchRefineSize = 512;
constexpr double kStitchRefineReach = 6;

size_t StitchRowLength(int width) {
    return (size_t(width) * 24 + 31) / 32 * 4;
}

// Rounds `need` up to whole `step`s; 0 when nothing is needed.
int StitchWholeSteps(int need, int step) {
    return need <= 0 ? 0 : (need + step - 1) / step * step;
}

}  // namespace

struct PixworkStitcher {
    int width = 0, height = 0;
    int background = kStitchChecker;
    // Where the first canvas's top-left corner now lies, so the checker pattern runs on as the canvas grows.
    int patternX = 0, patternY = 0;
    double scale = 1;
    double minResponse = 0;
    double minAgreement = 0;
    PixworkStitchUpdateFn update = nullptr;
    PixworkStitchStatusFn status = nullptr;
    void* context = nullptr;

    std::mutex lock;  // the pending frame and the flags
    std::condition_variable wake;
    std::thread thread;
    bool running = false, stopping = false, failed = false;
    std::vector<uint8_t> pending, working;
    bool hasPending = false;

    // Written by the stitcher's thread only, under canvasLock; read by it without.
    std::mutex canvasLock;
    cv::Mat canvas;    // CV_8UC3, top row first
    cv::Mat covered;   // CV_8U, non-zero where a frame was painted
    int x = 0, y = 0;  // the last frame's top-left corner on the canvas
    int placed = 0;

    void Run();
    // False when the canvas could not grow: the stitcher then takes no more frames.
    bool Take(const cv::Mat& frame);
    bool Match(const cv::Mat& frame, int* dx, int* dy, double* response) const;
    void Refine(const cv::Mat& frame, int* dx, int* dy) const;
    // How well the frame at (atX, atY) agrees with the painted canvas under it: the correlation of their
    // grey levels, 0 when they overlap too little or either is flat.
    double Agreement(const cv::Mat& frame, int atX, int atY) const;
    bool Grow(int atX, int atY, bool* grown);
    void FillBackground(cv::Mat& area) const;
    void Paint(const cv::Mat& frame);
    void Report(int state, float match, bool changed, bool resized);
    uint8_t* Panorama(bool autocrop);
};

void PixworkStitcher::Report(int state, float match, bool changed, bool resized) {
    PixworkStitchUpdate u;
    u.canvasWidth = canvas.cols;
    u.canvasHeight = canvas.rows;
    u.framesPlaced = placed;
    u.frameX = x;
    u.frameY = canvas.rows - y - height;
    u.matchState = state;
    u.match = match;
    u.contentChanged = changed ? 1 : 0;
    u.canvasResized = resized ? 1 : 0;
    update(context, u);
}

bool PixworkStitcher::Match(const cv::Mat& frame, int* dx, int* dy, double* response) const {
    const cv::Mat last = canvas(cv::Rect(x, y, width, height));
    const cv::Size small(std::max(1, int(std::lround(width * scale))),
                         std::max(1, int(std::lround(height * scale))));
    cv::Mat a, b, fa, fb;
    cv::cvtColor(last, a, cv::COLOR_BGR2GRAY);
    cv::cvtColor(frame, b, cv::COLOR_BGR2GRAY);
    if (small != a.size()) {
        cv::resize(a, a, small, 0, 0, cv::INTER_AREA);
        cv::resize(b, b, small, 0, 0, cv::INTER_AREA);
    }
    a.convertTo(fa, CV_32F);
    b.convertTo(fb, CV_32F);
    cv::Mat window;
    cv::createHanningWindow(window, small, CV_32F);
    // The frame shows the canvas moved by the opposite of the camera's movement.
    const cv::Point2d shift = cv::phaseCorrelate(fa, fb, window, response);
    if (!(*response >= minResponse)) return false;
    *dx = int(std::lround(-shift.x / scale));
    *dy = int(std::lround(-shift.y / scale));
    return true;
}

double PixworkStitcher::Agreement(const cv::Mat& frame, int atX, int atY) const {
    const cv::Rect place(atX, atY, width, height);
    const cv::Rect inside = place & cv::Rect(0, 0, canvas.cols, canvas.rows);
    if (inside.empty()) return 0;
    cv::Mat a, b, mask, fa, fb;
    cv::cvtColor(canvas(inside), a, cv::COLOR_BGR2GRAY);
    cv::cvtColor(frame(inside - place.tl()), b, cv::COLOR_BGR2GRAY);
    mask = covered(inside);
    if (scale < 1) {
        const cv::Size small(std::max(1, int(inside.width * scale)), std::max(1, int(inside.height * scale)));
        cv::resize(a, a, small, 0, 0, cv::INTER_AREA);
        cv::resize(b, b, small, 0, 0, cv::INTER_AREA);
        // A shrunk pixel counts only when every canvas pixel it blends was painted: one that blends in the
        // background holds no part of the view.
        cv::Mat painted;
        mask.convertTo(painted, CV_32F);
        cv::resize(painted, painted, small, 0, 0, cv::INTER_AREA);
        mask = painted >= kStitchWhollyPainted;
    }
    const double least = double(width) * height * scale * scale / kStitchLeastOverlapDivisor;
    if (cv::countNonZero(mask) < least) return 0;
    a.convertTo(fa, CV_32F);
    b.convertTo(fb, CV_32F);
    cv::Scalar meanA, spreadA, meanB, spreadB;
    cv::meanStdDev(fa, meanA, spreadA, mask);
    cv::meanStdDev(fb, meanB, spreadB, mask);
    if (spreadA[0] < kStitchFlatSpread || spreadB[0] < kStitchFlatSpread) return 0;
    fa -= meanA[0];
    fb -= meanB[0];
    return cv::mean(fa.mul(fb), mask)[0] / (spreadA[0] * spreadB[0]);
}

void PixworkStitcher::Refine(const cv::Mat& frame, int* dx, int* dy) const {
    const int w = std::min(width, kStitchRefineSize), h = std::min(height, kStitchRefineSize);
    const cv::Rect middle((width - w) / 2, (height - h) / 2, w, h);
    cv::Mat a, b, fa, fb, window;
    cv::cvtColor(canvas(cv::Rect(x + *dx, y + *dy, width, height))(middle), a, cv::COLOR_BGR2GRAY);
    cv::cvtColor(frame(middle), b, cv::COLOR_BGR2GRAY);
    a.convertTo(fa, CV_32F);
    b.convertTo(fb, CV_32F);
    cv::createHanningWindow(window, middle.size(), CV_32F);
    double response = 0;
    const cv::Point2d shift = cv::phaseCorrelate(fa, fb, window, &response);
    if (!(response >= minResponse) || std::abs(shift.x) > kStitchRefineReach ||
        std::abs(shift.y) > kStitchRefineReach)
        return;
    *dx = std::clamp(*dx + int(std::lround(-shift.x)), -x, canvas.cols - width - x);
    *dy = std::clamp(*dy + int(std::lround(-shift.y)), -y, canvas.rows - height - y);
}

bool PixworkStitcher::Grow(int atX, int atY, bool* grown) {
    const int marginX = width / kStitchGrowMarginDivisor, marginY = height / kStitchGrowMarginDivisor;
    const int left = StitchWholeSteps(marginX - atX, width);
    const int right = StitchWholeSteps(atX + width + marginX - canvas.cols, width);
    const int top = StitchWholeSteps(marginY - atY, height);
    const int bottom = StitchWholeSteps(atY + height + marginY - canvas.rows, height);
    *grown = left || right || top || bottom;
    if (!*grown) return true;
    status(context, kStitchExpanding);
    cv::Mat bigger, biggerCovered;
    try {
        bigger.create(canvas.rows + top + bottom, canvas.cols + left + right, CV_8UC3);
        biggerCovered.create(bigger.size(), CV_8U);
    } catch (const cv::Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    patternX += left;
    patternY += top;
    FillBackground(bigger);
    biggerCovered.setTo(0);
    const cv::Rect old(left, top, canvas.cols, canvas.rows);
    canvas.copyTo(bigger(old));
    covered.copyTo(biggerCovered(old));
    std::lock_guard guard(canvasLock);
    canvas = bigger;
    covered = biggerCovered;
    x += left;
    y += top;
    return true;
}

void PixworkStitcher::FillBackground(cv::Mat& area) const {
    if (background != kStitchChecker) {
        area.setTo(cv::Scalar::all(background == kStitchWhite ? kStitchWhiteLevel : kStitchBlackLevel));
        return;
    }
    const auto square = [](int at) {
        return at >= 0 ? at / kStitchCheckerSquare
                       : -((kStitchCheckerSquare - 1 - at) / kStitchCheckerSquare);
    };
    for (int r = 0; r < area.rows; ++r) {
        auto* row = area.ptr<cv::Vec3b>(r);
        const int squareY = square(r - patternY);
        for (int c = 0; c < area.cols; ++c)
            row[c] = cv::Vec3b::all((square(c - patternX) + squareY) & 1 ? kStitchCheckerDark
                                                                         : kStitchCheckerLight);
    }
}

void PixworkStitcher::Paint(const cv::Mat& frame) {
    std::lock_guard guard(canvasLock);
    frame.copyTo(canvas(cv::Rect(x, y, width, height)));
    covered(cv::Rect(x, y, width, height)).setTo(1);
    ++placed;
}

bool PixworkStitcher::Take(const cv::Mat& frame) {
    if (placed == 0) {
        Paint(frame);
        Report(kStitchMatched, -1, true, false);
        return true;
    }
    int dx = 0, dy = 0;
    double response = 0;
    if (!Match(frame, &dx, &dy, &response) || Agreement(frame, x + dx, y + dy) < minAgreement) {
        Report(kStitchLost, float(response), false, false);
        return true;
    }
    bool grown = false;
    if (!Grow(x + dx, y + dy, &grown)) {
        status(context, kStitchNoMemory);
        return false;
    }
    if (scale < 1) Refine(frame, &dx, &dy);
    {
        std::lock_guard guard(canvasLock);
        x += dx;
        y += dy;
    }
    Paint(frame);
    Report(kStitchMatched, float(response), true, grown);
    return true;
}

void PixworkStitcher::Run() {
    std::unique_lock guard(lock);
    for (;;) {
        wake.wait(guard, [this] { return stopping || hasPending; });
        if (stopping) return;
        working.swap(pending);
        hasPending = false;
        guard.unlock();
        const bool taken = Take(cv::Mat(height, width, CV_8UC3, working.data(), StitchRowLength(width)));
        guard.lock();
        if (!taken) {
            failed = true;
            return;
        }
    }
}

uint8_t* PixworkStitcher::Panorama(bool autocrop) {
    if (placed == 0) return nullptr;
    cv::Rect area(0, 0, canvas.cols, canvas.rows);
    if (autocrop) area = cv::boundingRect(covered);
    DibBuffer dib = AllocateDib(area.width, area.height, 24);
    if (!dib) return nullptr;
    uint8_t* rows = DibPixels(dib.get());
    const size_t stride = StitchRowLength(area.width);
    for (int r = 0; r < area.height; ++r)
        std::memcpy(rows + size_t(area.height - 1 - r) * stride, canvas.ptr(area.y + r, area.x),
                    size_t(area.width) * 3);
    return dib.release();
}

PixworkStitcher* pixwork_stitch_newV3(int, int, int width, int height, int background, int precision,
                                      int threshold, PixworkStitchUpdateFn update,
                                      PixworkStitchStatusFn status, void* context) {
    if (width < 1 || height < 1 || !update || !status) return nullptr;
    auto* s = new PixworkStitcher;
    s->width = width;
    s->height = height;
    s->background = std::clamp(background, 0, kStitchBackgrounds - 1);
    s->scale = kStitchMatchScale[size_t(std::clamp(precision, 0, int(kStitchMatchScale.size()) - 1))];
    const size_t strictness = size_t(std::clamp(threshold, 0, int(kStitchMatchResponse.size()) - 1));
    s->minResponse = kStitchMatchResponse[strictness];
    s->minAgreement = kStitchMatchAgreement[strictness];
    s->update = update;
    s->status = status;
    s->context = context;
    return s;
}

int32_t pixwork_stitch_start(PixworkStitcher* s) {
    if (!s) return -1;
    std::lock_guard guard(s->lock);
    if (s->running || s->thread.joinable()) return -1;
    try {
        s->canvas.create(kStitchCanvasFrames * s->height, kStitchCanvasFrames * s->width, CV_8UC3);
        s->covered.create(s->canvas.size(), CV_8U);
    } catch (const cv::Exception&) {
        return -1;
    } catch (const std::bad_alloc&) {
        return -1;
    }
    s->patternX = s->patternY = 0;
    s->FillBackground(s->canvas);
    s->covered.setTo(0);
    s->x = kStitchFirstFrameOffset * s->width;
    s->y = s->canvas.rows - kStitchFirstFrameOffset * s->height - s->height;
    s->placed = 0;
    s->running = true;
    s->stopping = s->failed = false;
    s->thread = std::thread([s] { s->Run(); });
    return 0;
}

int32_t pixwork_stitch_frame(PixworkStitcher* s, const uint8_t* pixels, int width, int height,
                             int bitsPerSample, int) {
    if (!s || !pixels) return -1;
    if (width != s->width || height != s->height || bitsPerSample != kStitchBitsPerSample) return -1;
    std::lock_guard guard(s->lock);
    if (!s->running || s->failed) return -1;
    const size_t bytes = StitchRowLength(width) * size_t(height);
    try {
        s->pending.resize(bytes);
    } catch (const std::bad_alloc&) {
        s->status(s->context, kStitchNoFrameMemory);
        return -1;
    }
    std::memcpy(s->pending.data(), pixels, bytes);
    s->hasPending = true;
    s->wake.notify_one();
    return 0;
}

int32_t pixwork_stitch_readdata(PixworkStitcher* s, uint8_t* destination, int destWidth, int destHeight,
                                int left, int bottom, int width, int height) {
    if (!s || !destination || destWidth < 1 || destHeight < 1 || width < 1 || height < 1) return -1;
    std::lock_guard guard(s->canvasLock);
    const cv::Rect area(left, s->canvas.rows - bottom - height, width, height);
    if (area.x < 0 || area.y < 0 || area.br().x > s->canvas.cols || area.br().y > s->canvas.rows) return -1;
    cv::Mat scaled;
    cv::resize(s->canvas(area), scaled, cv::Size(destWidth, destHeight), 0, 0,
               destWidth < width ? cv::INTER_AREA : cv::INTER_LINEAR);
    cv::Mat out(destHeight, destWidth, CV_8UC3, destination, StitchRowLength(destWidth));
    cv::flip(scaled, out, 0);
    return 0;
}

uint8_t* pixwork_stitch_stop(PixworkStitcher* s, int keep, int autocrop) {
    if (!s) return nullptr;
    {
        std::lock_guard guard(s->lock);
        s->running = false;
        s->stopping = true;
        s->wake.notify_one();
    }
    if (s->thread.joinable()) s->thread.join();
    if (!keep) return nullptr;
    std::lock_guard guard(s->canvasLock);
    return s->Panorama(autocrop != 0);
}

void pixwork_stitch_delete(PixworkStitcher* s) {
    if (!s) return;
    pixwork_stitch_stop(s, 0, 0);
    delete s;
}
