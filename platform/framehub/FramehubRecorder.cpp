// FramehubRecorder - writes the live video into SER, AVI or MP4 files on a thread of its own.
#include "platform/framehub/FramehubRecorder.h"

#include <sys/stat.h>

#include <cstring>

#include "platform/framehub/LiveSession.h"
#include "platform/picfile/DibLayout.h"

namespace {

// SER time stamps count 100 ns from the year 1; the Unix epoch is this many of them.
constexpr uint64_t kRecorderSerEpochTicks = 621355968000000000ull;

uint64_t RecorderUtcTicks() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return kRecorderSerEpochTicks +
           uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(since).count()) * 10;
}

}  // namespace

uint64_t FramehubSteadyMicros() {
    return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

void FramehubBgrToRawDib(const uint8_t* bgr, int width, int height, int stride, std::vector<uint8_t>& dib) {
    dib.resize(sizeof(BitmapInfoHeader) + size_t(width) * size_t(height));
    BitmapInfoHeader h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = 8;
    // The top row runs R G; the code names the mosaic from the first stored row, the bottom one.
    h.biCompression = MakeFourCC(height % 2 == 0 ? "GRBG" : "RGGB");
    h.biSizeImage = uint32_t(width) * uint32_t(height);
    std::memcpy(dib.data(), &h, sizeof h);
    uint8_t* out = dib.data() + sizeof h;
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = bgr + size_t(stride) * size_t(y);
        uint8_t* dst = out + size_t(width) * size_t(height - 1 - y);
        // R G / G B: the colour each sensor site sees.
        for (int x = 0; x < width; ++x) {
            const int channel = (y & 1) == 0 ? ((x & 1) == 0 ? 2 : 1) : ((x & 1) == 0 ? 1 : 0);
            dst[x] = src[x * 3 + channel];
        }
    }
}

FramehubRecorder::FramehubRecorder(std::string path, Container container, uint32_t timeLimit,
                                   uint32_t frameLimit)
    : path_(std::move(path)), container_(container), timeLimit_(timeLimit), frameLimit_(frameLimit) {}

FramehubRecorder::~FramehubRecorder() {
    Stop();
}

bool FramehubRecorder::Start(int width, int height, std::unique_ptr<FramehubSerSink> ser,
                             std::function<void()> ended) {
    width_ = width;
    height_ = height;
    if (container_ == Ser) {
        ser_ = std::move(ser);
        if (!ser_ || !ser_->Open(path_)) return false;
    } else if (!video_.Open(path_, container_ == Mp4, width, height)) {
        return false;
    }
    ended_ = std::move(ended);
    startMillis_ = FramehubSteadyMicros() / 1000;
    running_.store(true);
    thread_ = std::thread([this] { Run(); });
    return true;
}

void FramehubRecorder::Offer(const LiveFrame& frame) {
    if (!running_.load()) return;
    std::unique_lock lock(lock_);
    if (closing_) return;
    const uint64_t now = FramehubSteadyMicros();
    const bool timeUp = timeLimit_ > 0 && now / 1000 - startMillis_ >= uint64_t(timeLimit_) * 1000;
    if (timeUp || frame.width != width_ || frame.height != height_) {
        // A changed resolution ends the recording: a file holds frames of one size.
        closing_ = true;
    } else if (queue_.size() >= kQueueBound) {
        ++dropped_;
        return;
    } else {
        QueuedFrame copy;
        copy.pixels.assign(frame.pixels.begin(),
                           frame.pixels.begin() + ptrdiff_t(frame.stride) * frame.height);
        copy.stride = frame.stride;
        copy.micros = now;
        queue_.push_back(std::move(copy));
        if (++accepted_ >= frameLimit_ && frameLimit_ > 0) closing_ = true;
    }
    lock.unlock();
    wake_.notify_one();
}

bool FramehubRecorder::WriteFrame(const QueuedFrame& frame) {
    if (firstMicros_ == 0) firstMicros_ = frame.micros;
    lastMicros_ = frame.micros;
    if (container_ == Ser) {
        FramehubBgrToRawDib(frame.pixels.data(), width_, height_, frame.stride, raw_);
        return ser_->Write(raw_.data(), RecorderUtcTicks());
    }
    return video_.Write(frame.pixels.data(), frame.stride, int64_t((frame.micros - firstMicros_) / 1000));
}

void FramehubRecorder::Run() {
    for (;;) {
        QueuedFrame frame;
        {
            std::unique_lock lock(lock_);
            wake_.wait(lock, [this] { return !queue_.empty() || closing_; });
            if (queue_.empty()) break;
            frame = std::move(queue_.front());
            queue_.pop_front();
        }
        if (!WriteFrame(frame)) {
            failed_.store(true);
            std::lock_guard lock(lock_);
            closing_ = true;
            queue_.clear();
        }
    }
    Finish();
}

void FramehubRecorder::Finish() {
    const uint32_t written = accepted_.load();
    double rate = 0;
    if (written > 1 && lastMicros_ > firstMicros_)
        rate = double(written - 1) * 1e6 / double(lastMicros_ - firstMicros_);
    // Whatever was written stays readable: the file is finished even after a failed write.
    const bool closed = container_ == Ser ? ser_->Close() : video_.Close(rate);
    if (!closed) failed_.store(true);
    running_.store(false);
    if (ended_ && !endedCalled_.exchange(true)) ended_();
}

void FramehubRecorder::Stop() {
    {
        std::lock_guard lock(lock_);
        closing_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

uint64_t FramehubRecorder::BytesWritten() const {
    struct stat info {};
    return ::stat(path_.c_str(), &info) == 0 ? uint64_t(info.st_size) : 0;
}
