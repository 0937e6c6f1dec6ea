// FramehubRecorder - writes the live video into SER, AVI or MP4 files on a thread of its own.
#include "platform/framehub/FramehubRecorder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>

#include "platform/registry/RegKey.h"
#include "platform/registry/Utf16Text.h"

#include "platform/framehub/LiveSession.h"
#include "platform/picfile/DibLayout.h"

namespace {

// SER time stamps count 100 ns from the year 1; the Unix epoch is this many of them.
constexpr uint64_t kRecorderSerEpochTicks = 621355968000000000ull;

// Wall-clock UTC in SER units: microseconds times 10 are steps of 100 ns, so one second adds
// 10,000,000.
uint64_t RecorderUtcTicks() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return kRecorderSerEpochTicks +
           uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(since).count()) * 10;
}

// Guards the cached options, which FramehubGetRecordOptions and FramehubPutRecordOptions may reach
// from different threads.
std::mutex recordOptionsLock;
// Empty until the first get or put; after that the stored settings are not read again.
std::optional<FramehubRecordOptions> recordOptions;

// The options' key among the program's own settings; empty while the engine does not run.
std::string RecordOptionsKey() {
    const CaptureEngineInit* record = framehub_record();
    if (!record || !record->company || !record->application) return {};
    return "Software\\" + registry::Utf16ToUtf8(record->company) + "\\" +
           registry::Utf16ToUtf8(record->application) + "\\Framehub\\Record";
}

// A prefix is one plain part of a file name.
bool SafePrefix(const std::string& prefix) {
    return prefix.find('/') == std::string::npos && prefix.find('\0') == std::string::npos && prefix != "." &&
           prefix != "..";
}

// Applied both to loaded and to newly put options, so the cache holds values in range: a quality
// of 150 becomes 100, a key-frame interval of 0 becomes 1. A prefix that fails the check is
// cleared, which brings back the planned name.
FramehubRecordOptions Bounded(FramehubRecordOptions options) {
    options.mp4Quality = std::clamp(options.mp4Quality, FramehubRecordOptions::kLowestQuality,
                                    FramehubRecordOptions::kHighestQuality);
    options.keyFrameInterval =
        std::clamp(options.keyFrameInterval, FramehubRecordOptions::kShortestKeyInterval,
                   FramehubRecordOptions::kLongestKeyInterval);
    if (!SafePrefix(options.quickPrefix)) options.quickPrefix.clear();
    return options;
}

// A missing key or a missing value leaves the default from FramehubRecordOptions in place.
FramehubRecordOptions LoadRecordOptions() {
    FramehubRecordOptions options;
    const std::string path = RecordOptionsKey();
    const auto key = path.empty() ? nullptr : registry::RegKey::Open(registry::Hive::CurrentUser, path);
    if (!key) return options;
    // A stored number too large for int may turn negative here; Bounded then raises it to the
    // lowest quality.
    if (const auto value = key->QueryDword("Mp4Quality")) options.mp4Quality = int(*value);
    if (const auto value = key->QueryDword("KeyFrameInterval")) options.keyFrameInterval = int(*value);
    if (const auto value = key->QueryStringUtf8("QuickPrefix")) options.quickPrefix = *value;
    if (const auto value = key->QueryStringUtf8("QuickFolder")) options.quickFolder = *value;
    if (const auto value = key->QueryDword("QuickDaily")) options.quickDaily = *value != 0;
    return Bounded(options);
}

}  // namespace

FramehubRecordOptions FramehubGetRecordOptions() {
    std::lock_guard lock(recordOptionsLock);
    if (!recordOptions) recordOptions = LoadRecordOptions();
    return *recordOptions;
}

void FramehubPutRecordOptions(const FramehubRecordOptions& options) {
    std::lock_guard lock(recordOptionsLock);
    // The cache is set before the store is tried, so the options count for this run even when
    // there is no key to write to.
    recordOptions = Bounded(options);
    const std::string path = RecordOptionsKey();
    const auto key = path.empty() ? nullptr : registry::RegKey::Create(registry::Hive::CurrentUser, path);
    if (!key) return;
    key->SetDword("Mp4Quality", uint32_t(recordOptions->mp4Quality));
    key->SetDword("KeyFrameInterval", uint32_t(recordOptions->keyFrameInterval));
    key->SetStringUtf8("QuickPrefix", recordOptions->quickPrefix);
    key->SetStringUtf8("QuickFolder", recordOptions->quickFolder);
    key->SetDword("QuickDaily", recordOptions->quickDaily ? 1 : 0);
}

std::u16string framehub_quick_record_path(const std::u16string& planned) {
    const FramehubRecordOptions options = FramehubGetRecordOptions();
    // With no quick option set, the planned path goes back untouched: no folder is created and no
    // number is added to the name.
    if (options.quickPrefix.empty() && options.quickFolder.empty() && !options.quickDaily) return planned;
    const std::filesystem::path plannedPath(registry::Utf16ToUtf8(planned));
    std::filesystem::path folder =
        options.quickFolder.empty() ? plannedPath.parent_path() : std::filesystem::path(options.quickFolder);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char day[16], stamp[32];
    std::strftime(day, sizeof day, "%Y-%m-%d", &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    if (options.quickDaily) folder /= day;
    std::error_code error;
    // The error code form does not throw on a file system error. If the folder cannot be made,
    // that shows only when the file is opened.
    std::filesystem::create_directories(folder, error);
    // A prefix replaces the planned stem: "Moon" at 3:04:05 on 2 January 2030 gives
    // "Moon-20300102-030405". The planned extension is kept in either case.
    const std::string stem =
        options.quickPrefix.empty() ? plannedPath.stem().string() : options.quickPrefix + "-" + stamp;
    const std::string extension = plannedPath.extension().string();
    std::filesystem::path path = folder / (stem + extension);
    // Counts up until the name is free: "a.ser", then "a (1).ser", then "a (2).ser". An error
    // while checking counts as free and ends the loop.
    for (int n = 1; std::filesystem::exists(path, error); ++n)
        path = folder / (stem + " (" + std::to_string(n) + ")" + extension);
    return registry::Utf8ToUtf16(path.string());
}

// Unaffected by changes to the system time, so it suits time limits and frame distances. Its
// values cannot be compared with RecorderUtcTicks.
uint64_t FramehubSteadyMicros() {
    return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

void FramehubBgrToRawDib(const uint8_t* bgr, int width, int height, int stride, std::vector<uint8_t>& dib) {
    // Resizing the caller's buffer lets it be used again: at an unchanged frame size, later calls
    // need no new allocation.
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
        // The source runs top-down and the DIB bottom-up, so row 0 is written last in memory.
        uint8_t* dst = out + size_t(width) * size_t(height - 1 - y);
        // R G / G B: the colour each sensor site sees.
        for (int x = 0; x < width; ++x) {
            // Index into a BGR pixel: 2 is red, 1 green, 0 blue. Site (0,0) takes red, (1,0) and
            // (0,1) green, (1,1) blue.
            const int channel = (y & 1) == 0 ? ((x & 1) == 0 ? 2 : 1) : ((x & 1) == 0 ? 1 : 0);
            dst[x] = src[x * 3 + channel];
        }
    }
}

FramehubRecorder::FramehubRecorder(std::string path, Container container, uint32_t timeLimit,
                                   uint32_t frameLimit)
    : path_(std::move(path)), container_(container), timeLimit_(timeLimit), frameLimit_(frameLimit) {}

// Stop joins the writer, since destroying a thread that is still joinable ends the program. It
// does no harm if Start failed or was never called.
FramehubRecorder::~FramehubRecorder() {
    Stop();
}

// Everything the writer reads without the lock is set here before its thread exists. An object
// makes one recording, as closing_ is never reset. `ended` runs on the writer thread, so it must
// not call Stop or destroy the recorder: the thread would be joining itself.
bool FramehubRecorder::Start(int width, int height, std::unique_ptr<FramehubSerSink> ser,
                             std::function<void()> ended) {
    width_ = width;
    height_ = height;
    if (container_ == Ser) {
        ser_ = std::move(ser);
        if (!ser_ || !ser_->Open(path_)) return false;
    } else if (!OpenVideo(width, height)) {
        return false;
    }
    ended_ = std::move(ended);
    startMillis_ = FramehubSteadyMicros() / 1000;
    // Set before the thread starts, because Finish clears it and a very short recording could
    // otherwise be marked as running after its end.
    running_.store(true);
    thread_ = std::thread([this] { Run(); });
    return true;
}

bool FramehubRecorder::OpenVideo(int width, int height) {
    if (container_ != Mp4) return video_.Open(path_, false, width, height);
    // The options are read once at opening, so a change during a recording affects only the next
    // one.
    const FramehubRecordOptions options = FramehubGetRecordOptions();
    return video_.Open(path_, true, width, height, options.mp4Quality, options.keyFrameInterval);
}

void FramehubRecorder::Offer(const LiveFrame& frame) {
    // A cheap way out without the lock; closing_ is checked again under it, because the recording
    // may end in between.
    if (!running_.load()) return;
    std::unique_lock lock(lock_);
    if (closing_) return;
    const uint64_t now = FramehubSteadyMicros();
    // The limit is in seconds and is checked only when a frame arrives. With a limit of 10 and a
    // start at 5000 ms, the first frame at 15000 ms or later ends the recording and is not itself
    // recorded.
    const bool timeUp = timeLimit_ > 0 && now / 1000 - startMillis_ >= uint64_t(timeLimit_) * 1000;
    if (timeUp || frame.width != width_ || frame.height != height_) {
        // A changed resolution ends the recording: a file holds frames of one size.
        closing_ = true;
    } else if (const size_t bytes = size_t(frame.stride) * size_t(frame.height);
               !queue_.empty() && queuedBytes_ + bytes > kQueueBytes) {
        // Only reached with frames waiting: an empty queue takes a frame of any size, so one
        // larger than kQueueBytes can still be recorded.
        ++dropped_;
        return;
    } else {
        QueuedFrame copy;
        // A buffer of an earlier frame is already mapped: a new one of this size would fault in anew.
        if (!spare_.empty()) {
            copy.pixels = std::move(spare_.back());
            spare_.pop_back();
        }
        // The frame must hold at least stride * height bytes. Its padding is copied too, and the
        // stride travels along so the writer can find the rows.
        copy.pixels.assign(frame.pixels.begin(), frame.pixels.begin() + ptrdiff_t(bytes));
        copy.stride = frame.stride;
        copy.micros = now;
        queue_.push_back(std::move(copy));
        queuedBytes_ += bytes;
        // The frame that reaches the limit is still queued: with a limit of 100, the 100th
        // accepted frame closes the recording. Dropped frames do not count, and a limit of 0 means
        // none.
        if (++accepted_ >= frameLimit_ && frameLimit_ > 0) closing_ = true;
    }
    // Unlocked first so that the woken writer does not run straight into a held lock. The wake-up
    // is also needed when the recording closes without a new frame.
    lock.unlock();
    wake_.notify_one();
}

// Runs on the writer thread without the lock, so it must keep to members that Offer does not
// change.
bool FramehubRecorder::WriteFrame(const QueuedFrame& frame) {
    // Zero stands for "no frame yet"; the first frame's time becomes the zero point of the video's
    // time stamps.
    if (firstMicros_ == 0) firstMicros_ = frame.micros;
    lastMicros_ = frame.micros;
    if (container_ == Ser) {
        FramehubBgrToRawDib(frame.pixels.data(), width_, height_, frame.stride, raw_);
        if (!ser_->Write(raw_.data(), RecorderUtcTicks())) return false;
        ++written_;
        return true;
    }
    // The time is in milliseconds since the first frame and comes from when frames were offered,
    // so a slow disk does not stretch the video.
    if (!video_.Write(frame.pixels.data(), frame.stride, int64_t((frame.micros - firstMicros_) / 1000)))
        return false;
    // Takes the encoder's own count, as a frame accepted by Write may not be in the file yet.
    written_.store(uint32_t(video_.Muxed()));
    return true;
}

void FramehubRecorder::Run() {
    for (;;) {
        QueuedFrame frame;
        {
            std::unique_lock lock(lock_);
            wake_.wait(lock, [this] { return !queue_.empty() || closing_; });
            // An empty queue after the wait means the recording is closing and all waiting frames
            // have been handled. Frames queued before a normal stop are therefore still written.
            if (queue_.empty()) break;
            frame = std::move(queue_.front());
            queue_.pop_front();
        }
        // Written without holding the lock, so Offer can go on queueing while the disk is busy.
        const bool written = WriteFrame(frame);
        std::lock_guard lock(lock_);
        // Subtracted only after the write, so the frame in hand still counts towards kQueueBytes.
        queuedBytes_ -= frame.pixels.size();
        spare_.push_back(std::move(frame.pixels));
        if (!written) {
            // A failed write gives up the frames still waiting. With the queue empty and closing_
            // set, the next pass leaves the loop and finishes the file.
            failed_.store(true);
            closing_ = true;
            queue_.clear();
            queuedBytes_ = 0;
        }
    }
    Finish();
}

void FramehubRecorder::Finish() {
    const uint32_t written = accepted_.load();
    double rate = 0;
    // Average rate from the gaps between frames, one fewer than the frames: 101 frames over 4
    // seconds give 100 / 4 = 25. With fewer than two frames or no time between them it stays 0.
    if (written > 1 && lastMicros_ > firstMicros_)
        rate = double(written - 1) * 1e6 / double(lastMicros_ - firstMicros_);
    // Whatever was written stays readable: the file is finished even after a failed write.
    const bool closed = container_ == Ser ? ser_->Close() : video_.Close(rate);
    if (!closed) failed_.store(true);
    // Read again after closing, which may have brought out frames the encoder was still holding.
    if (container_ != Ser) written_.store(uint32_t(video_.Muxed()));
    {
        std::lock_guard lock(lock_);
        // Frees the buffers now rather than when the recorder is destroyed, as they can add up to
        // hundreds of megabytes.
        spare_.clear();
    }
    // Cleared before the callback, so `ended` already sees Running() as false.
    running_.store(false);
    if (ended_ && !endedCalled_.exchange(true)) ended_();
}

// May be called repeatedly, also after the recording ended by itself: the writer is then only
// joined. It blocks until the waiting frames are written and the file is closed.
void FramehubRecorder::Stop() {
    {
        std::lock_guard lock(lock_);
        closing_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

// Asks the file system for the current size, so data still buffered in the program is not
// included. Gives 0 if the file cannot be queried.
uint64_t FramehubRecorder::BytesWritten() const {
    struct stat info {};
    return ::stat(path_.c_str(), &info) == 0 ? uint64_t(info.st_size) : 0;
}
