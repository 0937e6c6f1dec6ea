// AviCaptureQueue - writing time-lapse frames into their AVI file on one background thread.
#include "capture/AviCaptureQueue.h"

#include "capture/CaptureWorkers.h"
#include "platform/framehub/FramehubAvi.h"

AviCaptureQueue::AviCaptureQueue(std::function<uint64_t()> availableMemory, std::function<void(bool)> closed)
    : availableMemory_(std::move(availableMemory)), closed_(std::move(closed)) {
    if (!availableMemory_) availableMemory_ = CaptureFreeMemory;
}

AviCaptureQueue::~AviCaptureQueue() {
    {
        std::lock_guard lock(lock_);
        run_ = false;
        queue_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    // A file still open at exit is finished, so it stays readable.
    framehub_avi_close(avi_);
}

void AviCaptureQueue::Open(FramehubAvi* avi) {
    std::lock_guard lock(lock_);
    if (avi_ && avi_ != avi) framehub_avi_close(avi_);
    avi_ = avi;
}

bool AviCaptureQueue::IsOpen() const {
    std::lock_guard lock(lock_);
    return avi_ != nullptr;
}

bool AviCaptureQueue::HasMemoryForCapture() const {
    return CaptureMemoryAllows(availableMemory_(), Queued());
}

size_t AviCaptureQueue::Queued() const {
    std::lock_guard lock(lock_);
    return queue_.size();
}

void AviCaptureQueue::EnqueueAviFrame(DibBuffer dib) {
    std::lock_guard lock(lock_);
    queue_.push_back(std::move(dib));
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    wake_.notify_all();
}

void AviCaptureQueue::Run() {
    for (;;) {
        DibBuffer dib;
        FramehubAvi* avi = nullptr;
        {
            std::unique_lock lock(lock_);
            wake_.wait(lock, [this] { return !run_ || !queue_.empty(); });
            if (!run_) return;
            dib = std::move(queue_.front());
            queue_.pop_front();
            avi = avi_;
            // The file is given up under the lock, so Open and the destructor never close it twice.
            if (!dib) avi_ = nullptr;
        }
        if (!avi) continue;
        if (dib) {
            // A frame of another size or depth (the resolution changed meanwhile) is not written.
            const BitmapInfoHeader& header = *DibHeader(dib.get());
            if (header.biBitCount == 24 && framehub_avi_fits(avi, header.biWidth, int(DibHeight(header))))
                framehub_avi_write(avi, DibPixels(dib.get()));
            continue;
        }
        const bool ok = framehub_avi_close(avi);
        if (closed_) closed_(ok);
    }
}
