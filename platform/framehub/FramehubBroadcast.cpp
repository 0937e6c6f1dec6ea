// FramehubBroadcast - the live video sent as H.264 from a writer thread, and the broadcast address dialog.
#include "platform/framehub/FramehubBroadcast.h"

#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/framehub/FramehubCapture.h"
#include "platform/framehub/FramehubRecorder.h"
#include "platform/framehub/LiveSession.h"
#include "platform/lingo/Utf.h"
#include "platform/videofile/VideoStreamSender.h"

namespace {

// Encodes a handle's live video on a writer thread and sends it to one address. The engine thread
// copies frames into a short queue through the handle's broadcast sink; the writer takes them out,
// stamps them relative to the first and passes them to the stream sender. Broadcasters live in a
// map keyed by handle, guarded by one lock together with the address last entered. The sink holds
// a bare pointer to its broadcaster, so it is removed before that broadcaster is stopped, replaced
// or destroyed.
constexpr int32_t kBroadcastCancelled = 1;
constexpr int32_t kBroadcastBadAddress = static_cast<int32_t>(0x80070057);
constexpr int32_t kBroadcastFail = static_cast<int32_t>(0x80004005);
constexpr int kBroadcastEditWidth = 320;
// Frames waiting for the encoder; a full queue drops the newest, so the live video never waits.
constexpr size_t kBroadcastQueueBound = 2;

// Sends the frames the engine thread offers from a thread of its own.
class Broadcaster {
  public:
    ~Broadcaster() { Stop(); }

    // A UDP or RTP address is opened here, so a refused one fails the start. An HTTP sender waits for its
    // viewers on the writer thread.
    bool Start(const BroadcastAddress& address, int width, int height, std::function<void()> ended) {
        // The flag is handed over before either kind of open, so the HTTP open on the writer
        // thread can be cancelled by Stop.
        sender_.SetCancel(&cancel_);
        address_ = address;
        width_ = width;
        height_ = height;
        const bool served = address.scheme == BroadcastScheme::Http;
        if (served ? !BroadcastPortFree(address) : !sender_.Open(address, width, height)) return false;
        ended_ = std::move(ended);
        // Set before the thread exists: Run clears it at its end, and a thread that ended at once
        // would otherwise be marked as running afterwards.
        running_.store(true);
        thread_ = std::thread([this, served] { Run(served); });
        return true;
    }

    // Engine thread. Frames of another size (the resolution changed) are left out.
    void Offer(const LiveFrame& frame) {
        if (!running_.load() || frame.width != width_ || frame.height != height_) return;
        {
            std::lock_guard lock(lock_);
            if (closing_ || queue_.size() >= kBroadcastQueueBound) return;
            Queued copy;
            // The writer encodes after Offer has returned, so it needs pixels of its own. The
            // whole stride is copied, padding included, and kept with the frame for the sender.
            copy.pixels.assign(frame.pixels.begin(),
                               frame.pixels.begin() + ptrdiff_t(frame.stride) * frame.height);
            copy.stride = frame.stride;
            // Stamped on entry to the queue, so time spent waiting for the encoder does not
            // distort the spacing of frames.
            copy.micros = FramehubSteadyMicros();
            queue_.push_back(std::move(copy));
        }
        wake_.notify_one();
    }

    // Can be called repeatedly, since a joined thread is no longer joinable; the destructor relies
    // on this after an explicit stop. It must not run on the writer thread, which cannot join
    // itself.
    void Stop() {
        {
            // Setting the flag under the lock keeps the writer from missing the wake-up between
            // testing its condition and going to sleep.
            std::lock_guard lock(lock_);
            closing_ = true;
        }
        cancel_.store(true);
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

    bool Running() const { return running_.load(); }

  private:
    struct Queued {
        std::vector<uint8_t> pixels;
        int stride = 0;
        uint64_t micros = 0;
    };

    // Served: each viewer gets a stream of its own, and when one leaves the next is awaited.
    void Run(bool served) {
        // A UDP or RTP sender is already open and gets a single pass. For HTTP the open is
        // repeated per viewer, and one that fails, as after a cancel, ends the broadcast.
        while (!served || sender_.Open(address_, width_, height_)) {
            Send();
            if (!served || cancel_.load()) break;
            sender_.EndViewer();
        }
        sender_.Close();
        // Cleared before the callback, so whoever reacts to the end already finds the broadcast
        // not running. The callback runs on this thread while a stop may be joining it under
        // broadcastsLock, so it must not need that lock.
        running_.store(false);
        if (ended_) ended_();
    }

    // Until the broadcast stops or a frame cannot be sent.
    void Send() {
        // Zero means no frame has been sent yet. Times restart with each call: frames stamped
        // 5000000 and 5040000 go out at 0 and 40000 microseconds.
        uint64_t first = 0;
        {
            // Frames that waited for a viewer are stale.
            std::lock_guard lock(lock_);
            queue_.clear();
        }
        for (;;) {
            Queued frame;
            {
                std::unique_lock lock(lock_);
                wake_.wait(lock, [this] { return !queue_.empty() || closing_; });
                // Closing wins over waiting frames: what is still queued is dropped unsent.
                if (closing_) return;
                // The frame is moved out so that encoding and sending happen without the lock, and
                // Offer is not held up by a slow network.
                frame = std::move(queue_.front());
                queue_.pop_front();
            }
            if (first == 0) first = frame.micros;
            if (!sender_.Write(frame.pixels.data(), frame.stride, int64_t(frame.micros - first))) return;
        }
    }

    VideoStreamSender sender_;
    BroadcastAddress address_;
    int width_ = 0, height_ = 0;
    std::function<void()> ended_;
    std::thread thread_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Queued> queue_;
    bool closing_ = false;             // under lock_
    std::atomic<bool> cancel_{false};  // closing_ for the sender's waits
    // Turned on by Start and off by the writer thread; it also goes off without a Stop when
    // sending fails over UDP or RTP.
    std::atomic<bool> running_{false};
};

std::mutex broadcastsLock;
// An ended broadcast keeps its entry until the next start or the release of the handle, so finding
// one does not mean it is running.
std::map<LiveSession*, std::unique_ptr<Broadcaster>> broadcasts;  // under broadcastsLock
std::string lastAddress = "udp://127.0.0.1:5000";                 // under broadcastsLock

// The caller must hold broadcastsLock for as long as it uses the pointer.
Broadcaster* BroadcasterOf(FramehubHandle handle) {
    auto found = broadcasts.find(handle);
    return found == broadcasts.end() ? nullptr : found->second.get();
}

// Asks for a broadcast address; empty when the user cancelled.
class BroadcastAddressDlg : public wxDialog {
  public:
    BroadcastAddressDlg(wxWindow* parent, const wxString& title, const std::string& address)
        : wxDialog(parent, wxID_ANY, title) {
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(new wxStaticText(this, wxID_ANY, "Address (udp://, rtp:// or http://host:port):"), 0,
                    wxLEFT | wxTOP | wxRIGHT, 10);
        edit_ = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(address), wxDefaultPosition,
                               wxSize(kBroadcastEditWidth, -1), 0, wxDefaultValidator, "address");
        column->Add(edit_, 0, wxEXPAND | wxALL, 10);
        column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM,
                    10);
        SetSizerAndFit(column);
        // OnOK does not skip the event, so the dialog's own handling of OK does not close it on a
        // refused address.
        Bind(wxEVT_BUTTON, &BroadcastAddressDlg::OnOK, this, wxID_OK);
    }

    std::string address;  // after OK

  private:
    void OnOK(wxCommandEvent&) {
        wxString text = edit_->GetValue();
        text.Trim(true).Trim(false);
        const auto parsed = ParseBroadcastAddress(text.utf8_string());
        if (!parsed) {
            wxMessageBox(
                "The address must read udp://host:port, rtp://host:port or http://host:port with a port from "
                "1 to "
                "65535.",
                GetTitle(), wxOK | wxICON_WARNING, this);
            edit_->SetFocus();
            edit_->SelectAll();
            return;
        }
        // The address is rebuilt from its parsed parts, so what is remembered and returned is not
        // the raw text typed.
        address = BroadcastAddressText(*parsed);
        EndModal(wxID_OK);
    }

    wxTextCtrl* edit_;
};

std::string AskBroadcastAddress(wxWindow* parent, const wxString& title) {
    std::string shown;
    {
        // The address is copied out and the lock dropped before the dialog opens; held through the
        // modal loop, it would block broadcast calls for as long as the user thinks.
        std::lock_guard lock(broadcastsLock);
        shown = lastAddress;
    }
    BroadcastAddressDlg dialog(parent, title, shown);
    if (dialog.ShowModal() != wxID_OK) return {};
    std::lock_guard lock(broadcastsLock);
    lastAddress = dialog.address;
    return dialog.address;
}

}  // namespace

int framehub_open_broadcat(wxWindow* parent, char16_t* buffer, size_t chars) {
    if (!buffer || chars == 0) return 0;
    const std::u16string address = Utf8ToUtf16(AskBroadcastAddress(parent, "Open Broadcast"));
    if (address.empty() || address.size() >= chars) return 0;
    std::copy(address.begin(), address.end(), buffer);
    buffer[address.size()] = 0;
    return 1;
}

int32_t framehub_start_broadcast(FramehubHandle handle, wxWindow* parent) {
    if (!handle || handle->State() != 1 || (handle->Kind() != 1 && handle->Kind() != 3))
        return kBroadcastFail;
    // Checked before asking, so the user does not enter an address in vain. The state and a
    // running broadcast are tested again after the dialog, as they may have changed meanwhile.
    if (framehub_frecording(handle) || framehub_fbroadcasting(handle)) return kBroadcastFail;
    const std::string address = AskBroadcastAddress(parent, "Broadcast");
    if (address.empty()) return kBroadcastCancelled;
    return FramehubBroadcastTo(handle, address);
}

int32_t FramehubBroadcastTo(FramehubHandle handle, const std::string& address) {
    if (!handle) return kBroadcastBadAddress;
    const auto parsed = ParseBroadcastAddress(address);
    if (!parsed) return kBroadcastBadAddress;
    if (handle->State() != 1) return kBroadcastFail;
    int width = 0, height = 0;
    // The stream takes the size of the latest frame, so a broadcast cannot start before a first
    // frame has arrived.
    if (!handle->ReadLatestFrame([&](const LiveFrame& frame) {
            width = frame.width;
            height = frame.height;
        }))
        return kBroadcastFail;
    void* view = handle->ViewWindow();
    const CaptureEngineInit* record = framehub_record();
    const uint32_t message = record ? record->msgRecordState : 0;
    const FramehubPost post = framehub_get_post();
    std::lock_guard lock(broadcastsLock);
    if (Broadcaster* running = BroadcasterOf(handle); running && running->Running()) return kBroadcastFail;
    auto broadcaster = std::make_unique<Broadcaster>();
    // View, message and post function are captured by value, so the writer thread does not touch
    // the session when it reports the end.
    auto ended = [view, message, post] {
        if (post && message) post(view, message, 0, 0);
    };
    // On failure the map still holds the previous entry and its sink stays as it was.
    if (!broadcaster->Start(*parsed, width, height, ended)) return kBroadcastFail;
    Broadcaster* raw = broadcaster.get();
    // The ended broadcast's sink may still be installed: remove it before its broadcaster goes.
    handle->SetBroadcastSink(nullptr);
    // Replacing the entry destroys the ended broadcaster, whose destructor joins its thread.
    broadcasts[handle] = std::move(broadcaster);
    handle->SetBroadcastSink([raw](const LiveFrame& frame) { raw->Offer(frame); });
    return 0;
}

int32_t framehub_stop_broadcast(FramehubHandle handle) {
    if (!handle) return kBroadcastBadAddress;
    std::lock_guard lock(broadcastsLock);
    Broadcaster* broadcaster = BroadcasterOf(handle);
    if (!broadcaster) return kBroadcastCancelled;
    handle->SetBroadcastSink(nullptr);
    broadcaster->Stop();
    return 0;
}

bool framehub_fbroadcasting(FramehubHandle handle) {
    std::lock_guard lock(broadcastsLock);
    Broadcaster* broadcaster = BroadcasterOf(handle);
    return broadcaster && broadcaster->Running();
}

void FramehubForgetBroadcast(FramehubHandle handle) {
    if (!handle) return;
    handle->SetBroadcastSink(nullptr);
    std::unique_ptr<Broadcaster> broadcaster;
    {
        std::lock_guard lock(broadcastsLock);
        auto found = broadcasts.find(handle);
        if (found == broadcasts.end()) return;
        // Taken out of the map under the lock but stopped after it is released, so joining the
        // writer does not block broadcasts of other handles.
        broadcaster = std::move(found->second);
        broadcasts.erase(found);
    }
    broadcaster->Stop();
}
