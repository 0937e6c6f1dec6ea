// LiveSession - the engine thread of an opened driver camera keeps the latest frame and tells the view.
#include "platform/framehub/LiveSession.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/framehub/FramehubSwitches.h"
#include "platform/picfile/DecodeBudget.h"

namespace {

// Whether the view is told of this frame under the engine's frame-rate share. Each session publishes on its
// own engine thread, so the share saved up is kept per thread.
bool TakesDrawShare() {
    thread_local uint32_t credit = 0;
    credit += std::min(framehub_get_framerate(), kFramehubAllFramesPercent);
    if (credit < kFramehubAllFramesPercent) return false;
    credit -= kFramehubAllFramesPercent;
    return true;
}

constexpr uint32_t kLiveSessionWaitMs = 200;
constexpr int32_t kLiveSessionTimeout = static_cast<int32_t>(0x8000000A);  // E_PENDING-like: no frame yet
constexpr int32_t kLiveSessionUnexpected = static_cast<int32_t>(0x8000FFFF);
constexpr int kLiveSessionStillSeconds = 20;
constexpr int kPreHookBitsPerSample = 8;
// wParam of the frame message: a new frame, or motion data for framehub_moti_dx.
constexpr intptr_t kFrameEventNewFrame = 1;
constexpr intptr_t kFrameEventMotion = 2;

int LiveRowStride(int width) {
    return (width * 24 + 31) / 32 * 4;
}

}  // namespace

LiveSession::LiveSession(void* viewWindow, std::u16string id, int kind, int family)
    : view_(viewWindow), id_(std::move(id)), kind_(kind), family_(family) {
    reader_.SetCancel(&readerCancel_);
}

LiveSession::~LiveSession() {
    Stop();
    camera_.Close();
}

int32_t LiveSession::Start(uint32_t frameMessage, FramehubPostFn post) {
    if (running_.load()) return 1;  // S_FALSE: already previewing
    // Sources may announce frames and events as soon as they start.
    frameMessage_ = frameMessage;
    post_ = post;
    int32_t hr = 0;
    if (kind_ == 2) {
        hr = network_.StartPush(&LiveSession::NetworkPushed, this);
        if (hr < 0) return hr;
        // Parameters the camera changes itself reach the view as camera events (code: the parameter).
        network_.SetEventCallback(&LiveSession::NetworkChanged, this);
        state_.store(1);
        return 0;
    }
    if (IsVideoSource()) {
        // Frames are held to the budget of opened pictures.
        reader_.SetFrameBudget(PictureDecodeBudget());
        hr = reader_.Open(target_, kind_ != 4);
        videoDuration_.store(kind_ == 4 && hr >= 0 ? reader_.Duration() : 0);
        videoPosition_.store(0);
    } else if (kind_ == 3) {
        if (!engine_ && !uvc_) return static_cast<int32_t>(0x80004005);
        if (uvc_) hr = uvc_->StartStream();
    } else {
        if (!camera_.IsOpen()) return static_cast<int32_t>(0x80004005);
        hr = camera_.StartPull(&LiveSession::DriverAnnounced, this);
    }
    if (hr < 0) return hr;
    running_.store(true);
    state_.store(1);
    thread_ = std::thread([this] { Run(); });
    return 0;
}

void LiveSession::Stop() {
    if (kind_ == 2 && state_.load() != 0) {
        network_.SetEventCallback(nullptr, nullptr);
        network_.Stop();
    }
    running_.store(false);
    readerCancel_.store(true);
    // The thread touches no window; once joined nothing more is queued for the view.
    if (thread_.joinable()) thread_.join();
    readerCancel_.store(false);
    // A still awaited from the stopped camera will not come: the view hears so.
    if (const int type = stillType_.exchange(-1); type >= 0 && post_ && stillMessage_)
        post_(view_, stillMessage_, 1, type);
    if (state_.load() != 0 && kind_ == 1) camera_.Stop();
    if (state_.load() != 0 && uvc_) uvc_->StopStream();
    state_.store(0);
}

void LiveSession::SetFrozen(bool frozen) {
    if (state_.load() == 0) return;
    // A video file that has ended plays again from its start.
    if (kind_ == 4 && state_.load() == 3) {
        if (!frozen) RestartVideo(0, 1);
        return;
    }
    if (kind_ == 1) camera_.Pause(frozen);
    state_.store(frozen ? 2 : 1);
}

void LiveSession::RestartVideo(int64_t position, int state) {
    if (thread_.joinable()) thread_.join();
    videoSeek_.store(position);
    state_.store(state);
    running_.store(true);
    thread_ = std::thread([this] { Run(); });
}

bool LiveSession::SeekVideo(int64_t position) {
    if (kind_ != 4 || state_.load() == 0 || position < 0) return false;
    if (state_.load() == 3)
        RestartVideo(position, 2);
    else
        videoSeek_.store(position);
    return true;
}

bool LiveSession::TakeVideoSeek(std::vector<uint8_t>& buffer) {
    int64_t position = videoSeek_.load();
    if (position < 0) return false;
    int width = 0, height = 0;
    if (reader_.Seek(position) && reader_.Next(buffer, &width, &height)) {
        videoPosition_.store(reader_.Position());
        StoreFrame(buffer, width, height, true);
    }
    // A position asked for meanwhile is taken on the next round.
    videoSeek_.compare_exchange_strong(position, -1);
    return true;
}

bool LiveSession::VideoSize(int* width, int* height) {
    int32_t w = 0, h = 0;
    if (kind_ == 2) {
        return network_.Size(width, height);
    } else if (kind_ == 3 && uvc_) {
        if (!uvc_->Size(&w, &h)) return false;
    } else if (kind_ == 3) {
        if (!engine_) return false;
        const EngineSize size = engine_->VideoSize();
        w = size.width;
        h = size.height;
    } else if (IsVideoSource()) {
        w = reader_.Width();
        h = reader_.Height();
    } else if (camera_.GetVideoSize(&w, &h) < 0) {
        return false;
    }
    if (w <= 0 || h <= 0) return false;
    *width = w;
    *height = h;
    return true;
}

uint64_t LiveSession::FramesDrawn() const {
    std::lock_guard lock(frameLock_);
    return framesDrawn_;
}

bool LiveSession::NextFileFrame(std::vector<uint8_t>& buffer, int* width, int* height) {
    // A paused file shows its frame until it runs again, steps or is sought. A playing file waits its
    // frame time first, so a pause or a seek asked meanwhile comes before the next frame is read.
    const bool step = state_.load() == 2 && videoStep_.exchange(false);
    if (!step) {
        if (state_.load() == 2) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return false;
        }
        const int speed = videoSpeed_.load();
        const int64_t micros = speed >= 0 ? reader_.FrameMicros() >> speed : reader_.FrameMicros() << -speed;
        std::this_thread::sleep_for(std::chrono::microseconds(micros));
        if (state_.load() == 2 || videoSeek_.load() >= 0) return false;
    }
    if (!reader_.Next(buffer, width, height)) {
        // The end of a file: the video stops on its last frame.
        running_.store(false);
        state_.store(3);
        return false;
    }
    videoPosition_.store(reader_.Position());
    // The frame was read for now: it shows even when a freeze came since.
    StoreFrame(buffer, *width, *height, true);
    return false;
}

bool LiveSession::NextFrame(std::vector<uint8_t>& buffer, int* width, int* height) {
    if (kind_ == 4) return NextFileFrame(buffer, width, height);
    if (IsVideoSource()) {
        if (!reader_.Next(buffer, width, height)) {
            running_.store(false);
            state_.store(3);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(reader_.FrameMicros()));
        return true;
    }
    if (kind_ == 3 && uvc_) {
        if (!uvc_->NextFrame(buffer, width, height)) return false;
        EngineFrameShape shape;
        shape.negative = uvcNegative_.load();
        shape.grey = uvcGrey_.load();
        if (shape.negative || shape.grey) ShapeEngineFrame(buffer, {*width, *height}, shape);
        return true;
    }
    if (kind_ == 3) {
        // The engine's own devices deliver 25 frames a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        EngineSize size;
        const uint32_t events = engine_->Render(buffer, engineFrames_++, &size);
        if (events && post_ && eventMessage_) post_(view_, eventMessage_, static_cast<intptr_t>(events), 0);
        *width = size.width;
        *height = size.height;
        if (engine_->Family() == kEngineSam) DeliverHistograms(buffer, size.width, size.height);
        return true;
    }
    int32_t w = 0, h = 0;
    if (camera_.GetSize(&w, &h) < 0 || w <= 0 || h <= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return false;
    }
    // A rotated frame comes with width and height swapped: room for either orientation.
    const size_t needed = std::max(static_cast<size_t>(LiveRowStride(w)) * static_cast<size_t>(h),
                                   static_cast<size_t>(LiveRowStride(h)) * static_cast<size_t>(w));
    if (buffer.size() < needed) buffer.resize(needed);
    ZenvoycamFrameInfoV4 info{};
    const int32_t hr = camera_.WaitImage(kLiveSessionWaitMs, buffer.data(), &info);
    if (hr == kLiveSessionTimeout) return false;
    if (hr < 0) {
        // The camera refuses while it restarts (a mode or size change): wait instead of spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return false;
    }
    const uint32_t longest = static_cast<uint32_t>(std::max(w, h));
    if (info.width == 0 || info.height == 0 || info.width > longest || info.height > longest ||
        static_cast<size_t>(LiveRowStride(static_cast<int>(info.width))) * info.height > needed)
        return false;
    *width = static_cast<int>(info.width);
    *height = static_cast<int>(info.height);
    return true;
}

void LiveSession::DeliverHistograms(const std::vector<uint8_t>& buffer, int width, int height) {
    std::lock_guard lock(histogramLock_);
    if (!histogramCallback_ || width <= 0 || height <= 0) return;
    const size_t stride = static_cast<size_t>(LiveRowStride(width));
    if (buffer.size() < stride * static_cast<size_t>(height)) return;
    // Luminance, red, green and blue, as the callback hands them on; luminance weights in thousandths.
    constexpr int kBins = 256;
    constexpr int kRedWeight = 299, kGreenWeight = 587, kBlueWeight = 114, kWeightSum = 1000;
    uint32_t counts[4][kBins] = {};
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = buffer.data() + stride * static_cast<size_t>(y);
        for (int x = 0; x < width; ++x) {
            const uint8_t blue = row[3 * x], green = row[3 * x + 1], red = row[3 * x + 2];
            ++counts[0][(kRedWeight * red + kGreenWeight * green + kBlueWeight * blue) / kWeightSum];
            ++counts[1][red];
            ++counts[2][green];
            ++counts[3][blue];
        }
    }
    const uint32_t* histograms[4] = {counts[0], counts[1], counts[2], counts[3]};
    histogramCallback_(histograms, histogramContext_);
}

double LiveSession::MeasuredFrameRate() {
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    const uint64_t frames = framesReceived_.load();
    if (rateMarkMs_ < 0) {
        rateMarkMs_ = now;
        rateMarkFrames_ = frames;
    } else if (now - rateMarkMs_ >= 1000) {
        measuredRate_ = double(frames - rateMarkFrames_) * 1000.0 / double(now - rateMarkMs_);
        rateMarkMs_ = now;
        rateMarkFrames_ = frames;
    }
    return measuredRate_;
}

void LiveSession::StoreFrame(std::vector<uint8_t>& buffer, int width, int height, bool evenFrozen) {
    // A frozen source keeps showing its last frame; a driver camera is paused by the driver itself.
    if (state_.load() == 2 && kind_ != 1 && !evenFrozen) return;
    // The sources the engine reads itself take its dark- and flat-field correction.
    if ((kind_ == 2 || kind_ == 3) && buffer.size() >= static_cast<size_t>(LiveRowStride(width)) * height) {
        const uint32_t events = correction_.Process(buffer.data(), width, height, LiveRowStride(width));
        if (events && post_ && eventMessage_) post_(view_, eventMessage_, static_cast<intptr_t>(events), 0);
    }
    ++framesReceived_;
    NoticeMotion(buffer, width, height);
    {
        // A processing step takes the frame; what it makes of it comes back through ProcessedFrame.
        std::lock_guard lock(inputLock_);
        if (input_) {
            input_(inputContext_, buffer.data(), width, height);
            return;
        }
    }
    PublishFrame(buffer, width, height);
}

void LiveSession::NoticeMotion(const std::vector<uint8_t>& buffer, int width, int height) {
    const int stride = LiveRowStride(width);
    if (height <= 0 || buffer.size() < static_cast<size_t>(stride) * static_cast<size_t>(height)) return;
    const uint64_t moved = motion_.Measure(buffer.data(), width, height, stride);
    if (!moved) return;
    motionMask_.fetch_or(moved);
    if (!post_ || !frameMessage_ || motionNoticed_.exchange(true)) return;
    ++motionNotices_;
    post_(view_, frameMessage_, kFrameEventMotion, 0);
}

uint64_t LiveSession::TakeMotion() {
    const uint64_t moved = motionMask_.exchange(0);
    motionNoticed_.store(false);
    return moved;
}

void LiveSession::ProcessedFrame(void* context, const uint8_t*, int32_t width, int32_t height,
                                 const uint8_t* result) {
    if (!context || !result || width <= 0 || height <= 0) return;
    auto* session = static_cast<LiveSession*>(context);
    // The copy goes into the storage of the frame it replaces, swapped out by the last publish: a fresh
    // buffer for every frame would cost its page faults every time.
    std::lock_guard lock(session->processedLock_);
    const size_t bytes = static_cast<size_t>(LiveRowStride(width)) * static_cast<size_t>(height);
    session->processed_.assign(result, result + bytes);
    session->PublishFrame(session->processed_, width, height);
}

void LiveSession::PublishFrame(std::vector<uint8_t>& buffer, int width, int height) {
    if (buffer.size() >= static_cast<size_t>(LiveRowStride(width)) * static_cast<size_t>(height)) {
        std::lock_guard lock(preHookLock_);
        if (preHook_) preHook_(preHookContext_, buffer.data(), width, height, kPreHookBitsPerSample);
    }
    {
        std::lock_guard lock(frameLock_);
        // The pixels a draw reads go aside, and the storage kept there takes the engine's next frame.
        if (drawing_ && !drawnPixelsHeld_) {
            drawnPixels_.swap(latest_.pixels);
            drawnPixelsHeld_ = true;
        }
        latest_.pixels.swap(buffer);
        latest_.width = width;
        latest_.height = height;
        latest_.stride = LiveRowStride(width);
        ++latest_.sequence;
        latest_.arrival = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                                    std::chrono::steady_clock::now().time_since_epoch())
                                                    .count());
        if (sink_) sink_(latest_);
        if (broadcastSink_) broadcastSink_(latest_);
    }
    {
        std::lock_guard lock(callbackLock_);
        if (callback_) callback_(callbackContext_);
    }
    // One notice at a time: the next is queued only after the view drew the latest frame. In trigger mode
    // every frame is announced, so the program counts each triggered frame even while the view draws none.
    const bool triggered = TriggerMode() != 0;
    if (!post_ || !frameMessage_) return;
    if (triggered) {
        post_(view_, frameMessage_, kFrameEventNewFrame, 0);
    } else if (TakesDrawShare()) {
        bool notify = false;
        {
            // Under the frame lock, so a draw ending meanwhile either sees the notice owed or lets it post.
            std::lock_guard lock(frameLock_);
            notify = !notified_.exchange(true);
            // The draw in progress ends the view's wait; the notice follows then.
            if (!notify && drawing_) noticeOwed_ = true;
        }
        if (notify) post_(view_, frameMessage_, kFrameEventNewFrame, 0);
    }
}

bool LiveSession::BeginDraw(LiveFramePixels& frame) {
    std::lock_guard lock(frameLock_);
    if (latest_.width <= 0 || latest_.height <= 0) return false;
    drawing_ = true;
    noticeOwed_ = false;
    frame = {latest_.pixels.data(), latest_.pixels.size(), latest_.width,
             latest_.height,        latest_.stride,        latest_.sequence};
    return true;
}

void LiveSession::EndDraw(uint32_t sequence) {
    bool owed = false;
    {
        std::lock_guard lock(frameLock_);
        drawing_ = false;
        drawnPixelsHeld_ = false;
        owed = std::exchange(noticeOwed_, false);
        if (drawnSequence_ != sequence) ++framesDrawn_;
        drawnSequence_ = sequence;
        notified_.store(owed);
    }
    if (owed) post_(view_, frameMessage_, kFrameEventNewFrame, 0);
}

void LiveSession::NetworkPushed(void* context, const void* frame, int32_t size) {
    auto* session = static_cast<LiveSession*>(context);
    int width = 0, height = 0;
    if (!frame || !session->network_.Size(&width, &height)) return;
    const size_t needed = static_cast<size_t>(LiveRowStride(width)) * static_cast<size_t>(height);
    if (size < 0 || static_cast<size_t>(size) < needed) return;
    const auto* bytes = static_cast<const uint8_t*>(frame);
    session->pushed_.assign(bytes, bytes + needed);
    session->StoreFrame(session->pushed_, width, height);
}

void LiveSession::NetworkChanged(void* context, uint32_t para, int32_t value) {
    static_cast<LiveSession*>(context)->PostCameraEvent(static_cast<intptr_t>(para), value);
}

void LiveSession::PostCameraEvent(intptr_t code, intptr_t value) {
    if (post_ && cameraEventMessage_) post_(view_, cameraEventMessage_, code, value);
}

void LiveSession::DriverAnnounced(uint32_t event, void* context) {
    // New frames and stills reach the view by the frame notices; every other event as a camera event.
    if (event == ZENVOYCAM_EVENT_IMAGE || event == ZENVOYCAM_EVENT_STILLIMAGE) return;
    static_cast<LiveSession*>(context)->PostCameraEvent(static_cast<intptr_t>(event), 0);
}

int32_t LiveSession::RequestStill(int type, uint32_t message) {
    if (kind_ != 1 || type < 0 || !running_.load()) return kLiveSessionUnexpected;
    if (stillType_.load() >= 0) return kLiveSessionUnexpected;
    stillMessage_ = message;
    // A still at a larger resolution takes a frame time or two; a camera that sends none is given up.
    stillDeadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(kLiveSessionStillSeconds);
    stillType_.store(type);
    const int32_t hr = camera_.Snap();
    if (hr < 0) stillType_.store(-1);
    return hr;
}

void LiveSession::CollectStill() {
    const int type = stillType_.load();
    if (type < 0) return;
    ZenvoycamFrameInfoV4 info{};
    bool arrived = camera_.PullStill(nullptr, &info) >= 0 && info.width > 0 && info.height > 0;
    if (arrived) {
        const int width = static_cast<int>(info.width), height = static_cast<int>(info.height);
        stillBuffer_.resize(static_cast<size_t>(LiveRowStride(width)) * static_cast<size_t>(height));
        arrived = camera_.PullStill(stillBuffer_.data(), &info) >= 0 && info.width == uint32_t(width) &&
                  info.height == uint32_t(height);
        if (arrived) {
            std::lock_guard lock(frameLock_);
            still_.pixels.swap(stillBuffer_);
            still_.width = width;
            still_.height = height;
            still_.stride = LiveRowStride(width);
            ++still_.sequence;
            still_.arrival = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                                       std::chrono::steady_clock::now().time_since_epoch())
                                                       .count());
        }
    }
    if (!arrived && std::chrono::steady_clock::now() < stillDeadline_) return;
    if (stillType_.exchange(-1) >= 0 && post_ && stillMessage_)
        post_(view_, stillMessage_, arrived ? 0 : 1, type);
}

void LiveSession::Run() {
    pthread_setname_np(pthread_self(), "live engine");
    while (running_.load()) {
        if (kind_ == 4 && TakeVideoSeek(incoming_)) continue;
        int width = 0, height = 0;
        if (NextFrame(incoming_, &width, &height)) StoreFrame(incoming_, width, height);
        if (kind_ == 1) CollectStill();
    }
}
