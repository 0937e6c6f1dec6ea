// CompositeLive.cpp - the live composite: the frame hook, its worker, capturing channels and their camera
// settings.
#include <wx/listctrl.h>

#include <algorithm>
#include <cstring>

#include "imaging/multi/composite/CompositeDlg.h"
#include "imaging/multi/composite/SelectColorDlg.h"

namespace {

constexpr uint32_t kLiveWhite = 0xFFFFFF;
constexpr uint16_t kLiveStorageBits = 24;
constexpr int kLiveBitsPerSample = 8;

}  // namespace

CDialogColorComposite::CDialogColorComposite(wxWindow* parent, LiveSource live, ShowResult show)
    : wxDialog(parent, wxID_ANY, "Color Composite", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      show_(std::move(show)),
      live_(true),
      liveSource_(std::move(live)) {
    composite_.OpenForLive(liveSource_.width, liveSource_.height);
    liveBuffer_ = AllocateDib(liveSource_.width, liveSource_.height, kLiveStorageBits);
    composite_.SetLiveFrame(liveBuffer_.get());
    BuildWindow();
    running_ = true;
    worker_ = std::thread([this] { RunWorker(); });
    if (liveSource_.setHook && liveBuffer_) {
        liveSource_.setHook(&CDialogColorComposite::OnLiveFrame, this);
        hooked_ = true;
    }
}

CDialogColorComposite::~CDialogColorComposite() {
    StopLive();
}

bool CDialogColorComposite::Destroy() {
    StopLive();
    return wxDialog::Destroy();
}

void CDialogColorComposite::StopLive() {
    // The hook goes first, so no frame wakes a worker that is gone; then the worker ends.
    if (hooked_) {
        liveSource_.setHook(nullptr, nullptr);
        hooked_ = false;
    }
    {
        std::lock_guard lock(frameLock_);
        running_ = false;
    }
    wakeup_.notify_all();
    if (worker_.joinable()) worker_.join();
}

int64_t CDialogColorComposite::PendingColour() {
    std::lock_guard lock(frameLock_);
    return pendingColour_;
}

void CDialogColorComposite::OnLiveFrame(void* context, uint8_t* pixels, int width, int height,
                                        int bitsPerSample) {
    auto* self = static_cast<CDialogColorComposite*>(context);
    if (!self || !pixels || width != self->liveSource_.width || height != self->liveSource_.height ||
        bitsPerSample != kLiveBitsPerSample)
        return;
    int64_t colour = -1;
    {
        std::lock_guard lock(self->frameLock_);
        colour = self->pendingColour_;
        if (colour < 0) return;
        // The frame's rows come top first; the buffer's rows go bottom-up.
        const BitmapInfoHeader& h = *DibHeader(self->liveBuffer_.get());
        const size_t stride = DibStride(h);
        uint8_t* rows = DibPixels(self->liveBuffer_.get());
        for (int y = 0; y < height; ++y)
            std::memcpy(rows + size_t(height - 1 - y) * stride, pixels + size_t(y) * stride, stride);
        self->pending_ = true;
    }
    self->wakeup_.notify_one();
    // The video shows the waiting channel in its colour.
    TintImage(pixels, width, height, bitsPerSample, uint32_t(colour));
}

void CDialogColorComposite::RequestCompose() {
    {
        std::lock_guard lock(frameLock_);
        pending_ = true;
    }
    wakeup_.notify_one();
}

void CDialogColorComposite::RunWorker() {
    std::unique_lock lock(frameLock_);
    while (running_) {
        wakeup_.wait(lock, [this] { return pending_ || !running_; });
        if (!running_) break;
        pending_ = false;
        composite_.Compose();
        // One message per burst: the user-interface thread shows the latest result once.
        if (frameCounter_.fetch_add(1) == 0) CallAfter(&CDialogColorComposite::OnLiveComposed);
    }
}

void CDialogColorComposite::OnLiveComposed() {
    if (frameCounter_.exchange(0) == 0 || !show_) return;
    std::lock_guard lock(frameLock_);
    if (composite_.result()) show_(composite_.result(), composite_.resolution());
}

std::optional<CompositeExposure> CDialogColorComposite::UpdatePendingColourLocked() {
    const CompositeChannel* next = composite_.FirstPlaceholder();
    pendingColour_ = next ? int64_t(next->colour) : -1;
    if (next && liveSource_.exposureGain && liveSource_.readExposure && liveSource_.applyExposure &&
        next->HasExposureSettings())
        return next->exposure;
    return std::nullopt;
}

void CDialogColorComposite::ApplyExposure(const std::optional<CompositeExposure>& exposure) {
    if (exposure) liveSource_.applyExposure(*exposure);
}

void CDialogColorComposite::CaptureLive() {
    bool filled = false;
    std::optional<CompositeExposure> exposure;
    {
        std::lock_guard lock(frameLock_);
        CompositeChannel* next = composite_.FirstPlaceholder();
        if (pendingColour_ < 0 || !next || !liveBuffer_) return;
        next->colour = uint32_t(pendingColour_);
        if (liveSource_.readExposure && !liveSource_.readExposure(next->exposure)) next->exposure = {};
        const BitmapInfoHeader& h = *DibHeader(liveBuffer_.get());
        const size_t size = DibBlockSize(h);
        auto copy = std::make_shared<std::vector<uint8_t>>(liveBuffer_.get(), liveBuffer_.get() + size);
        next->image = copy->data();
        next->captured = std::move(copy);
        next->placeholder = false;
        filled = true;
        exposure = UpdatePendingColourLocked();
    }
    if (!filled) return;
    // Outside the lock: the camera's calls may wait for the frame that waits for the lock.
    ApplyExposure(exposure);
    RefreshList();
    RequestCompose();
}

void CDialogColorComposite::ChooseLiveDye() {
    uint32_t colour = kLiveWhite;
    std::string dyeName;
    bool background = false;
    bool backgroundAllowed = true;
    {
        std::lock_guard lock(frameLock_);
        if (pendingColour_ >= 0) colour = uint32_t(pendingColour_);
        const CompositeChannel* next = composite_.FirstPlaceholder();
        if (next) {
            dyeName = next->dyeName;
            background = next->background;
        }
        // The edited placeholder may stay or become the background while no other channel is one.
        const auto& channels = composite_.channels();
        backgroundAllowed =
            background || std::none_of(channels.begin(), channels.end(),
                                       [](const CompositeChannel& c) { return c.background; });
    }
    CDialogAddImage dialog(this, dyes_, colour, dyeName, background, backgroundAllowed);
    if (dialog.ShowModal() != wxID_OK) return;
    colour = dialog.Background() ? kLiveWhite : dialog.Colour();
    {
        std::lock_guard lock(frameLock_);
        CompositeChannel* next = composite_.FirstPlaceholder();
        if (!next) {
            composite_.channels().push_back(CompositeChannel::Placeholder(colour));
            next = &composite_.channels().back();
        }
        next->background = dialog.Background();
        next->colour = colour;
        next->dyeName = dialog.DyeName();
        pendingColour_ = colour;
    }
    RefreshList();
    RequestCompose();
}
