// EdfProgressDlg.cpp - the progress dialog of a focus-stacking job and the engine callback that feeds it.
#include "imaging/multi/stacking/EdfProgressDlg.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/lingo/LingoDialog.h"

namespace {

// The dialogs still open, by ticket: an engine event for a ticket no longer here is dropped.
std::mutex dialogsLock;
// Both the engine thread and the window's thread use this map, so it is touched only under
// dialogsLock. The engine gets a ticket rather than a pointer, and a late event therefore cannot
// reach a dialog that is gone.
std::map<uint64_t, EdfProgressDlg*> dialogs;
// Counts up and is not reused, so an old job's events cannot land on a newer dialog.
uint64_t nextTicket = 1;

// Header plus 24-bit rows padded to 4 bytes: a width of 5 needs 15 bytes and takes (120 + 31) / 32
// * 4 = 16.
size_t ResultBytes(uint32_t width, uint32_t height) {
    return sizeof(BitmapInfoHeader) + size_t((width * 24 + 31) / 32 * 4) * height;
}

// Runs on the engine thread: allocates the result of a file job, or passes the event on.
void* EdfProgressCallback(intptr_t value, uint32_t width, uint32_t height, uint64_t context, int32_t code);

}  // namespace

// Carries an event from the engine's thread to the dialog's own, where controls may be touched.
class EdfEngineEvent {
  public:
    static void Deliver(uint64_t ticket, intptr_t value, int32_t code) {
        // Held until CallAfter has queued the event. The destructor takes the same lock, so the
        // dialog cannot go away between the lookup and the call.
        std::lock_guard lock(dialogsLock);
        const auto at = dialogs.find(ticket);
        if (at == dialogs.end()) return;
        EdfProgressDlg* dialog = at->second;
        dialog->CallAfter([ticket, value, code] {
            // The ticket is looked up again because the dialog may have closed while the event was
            // waiting. The lock is released before OnEngineEvent, whose outcome callbacks could
            // destroy the dialog; the destructor would then wait for a lock its own thread holds.
            EdfProgressDlg* target = nullptr;
            {
                std::lock_guard lock(dialogsLock);
                const auto again = dialogs.find(ticket);
                if (again != dialogs.end()) target = again->second;
            }
            if (target) target->OnEngineEvent(value, code);
        });
    }
};

namespace {

void* EdfProgressCallback(intptr_t value, uint32_t width, uint32_t height, uint64_t context, int32_t code) {
    // Answered at once on the calling thread, since the engine needs the pointer as the return
    // value. Null when memory runs out.
    if (code == kEdfAskResult) return std::malloc(ResultBytes(width, height));
    EdfEngineEvent::Deliver(context, value, code);
    return nullptr;
}

}  // namespace

EdfProgressDlg::EdfProgressDlg(wxWindow* parent, std::vector<const uint8_t*> images, int32_t method,
                               int32_t alignment, const EdfParams& params, EdfJobOutcome outcome)
    : wxDialog(parent, wxID_ANY, "EDF (Extended Depth of Focus)"),
      images_(std::move(images)),
      jobWord_(alignment << kEdfAlignShift | method),
      params_(params),
      outcome_(std::move(outcome)) {
    if (!images_.empty()) {
        const BitmapInfoHeader& first = *DibHeader(images_[0]);
        // The result takes its size from the first image, and its header too, which carries over
        // fields such as the resolution.
        result_ = AllocateDib(first.biWidth, first.biHeight, 24);
        if (result_) std::memcpy(result_.get(), &first, sizeof first);
    }
    Build();
}

EdfProgressDlg::EdfProgressDlg(wxWindow* parent, std::vector<std::string> files, int32_t method,
                               int32_t alignment, const EdfParams& params, EdfJobOutcome outcome)
    : wxDialog(parent, wxID_ANY, "EDF (Extended Depth of Focus)"),
      files_(std::move(files)),
      jobWord_(alignment << kEdfAlignShift | method),
      params_(params),
      outcome_(std::move(outcome)) {
    Build();
}

// Shared by both constructors. The ticket is registered here, before ShowModal submits a job, so
// that the first event already finds the dialog.
void EdfProgressDlg::Build() {
    {
        std::lock_guard lock(dialogsLock);
        ticket_ = nextTicket++;
        dialogs[ticket_] = this;
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    bar_ = new wxGauge(this, kProgressBar, kEdfDone, wxDefaultPosition, wxSize(320, -1));
    sizer->Add(bar_, 0, wxEXPAND | wxALL, 8);
    sizer->Add(new wxButton(this, kCancelButton, "Cancel"), 0, wxALIGN_CENTER | wxBOTTOM, 8);
    SetSizerAndFit(sizer);
    lingo_dialog(this, "IDD_EDF_SELECT");
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Stop(); }, kCancelButton);
    // Closing the window takes the same path as Cancel, so the job is stopped too.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Stop(); });
}

EdfProgressDlg::~EdfProgressDlg() {
    std::lock_guard lock(dialogsLock);
    dialogs.erase(ticket_);
}

// Submits the job before entering the modal loop; its events are queued and handled once that loop
// runs. Too many images are reported without showing the dialog at all.
int EdfProgressDlg::ShowModal() {
    const size_t count = files_.empty() ? images_.size() : files_.size();
    if (count > size_t(kEdfMaxImages)) {
        if (outcome_.fileJobFailed) outcome_.fileJobFailed(kEdfTooManyImages, {});
        return wxID_CANCEL;
    }
    bar_->SetValue(0);
    if (!files_.empty()) {
        std::vector<const char*> names;
        for (const std::string& f : files_)
            names.push_back(f.c_str());
        SubmitEdfFiles(names.data(), names.size(), jobWord_, params_, EdfProgressCallback, ticket_);
    } else if (result_) {
        std::vector<const void*> pixels;
        for (const uint8_t* image : images_)
            pixels.push_back(DibPixels(image));
        SubmitEdfImages(pixels.data(), pixels.size(), DibHeader(result_.get())->biWidth,
                        int32_t(DibHeight(*DibHeader(result_.get()))), jobWord_, params_,
                        DibPixels(result_.get()), EdfProgressCallback, ticket_);
    }
    return wxDialog::ShowModal();
}

int EdfProgressDlg::Progress() const {
    return bar_->GetValue();
}

void EdfProgressDlg::Stop() {
    wxBusyCursor wait;
    CancelEdfJob();
    // Stop can run again for an event that arrives after the loop has ended, and EndModal is valid
    // only while the dialog is modal.
    if (IsModal()) EndModal(wxID_CANCEL);
}

// A negative code is a failure; otherwise the code is the bar's position, and a value other than
// zero marks the end of the job.
void EdfProgressDlg::OnEngineEvent(intptr_t value, int32_t code) {
    if (code == kEdfImageLoaded) return;
    if (code < 0) {
        Stop();
        if (!files_.empty() && outcome_.fileJobFailed) {
            // For these two errors the value is the index of the file concerned; it is checked
            // against the list before use.
            const bool named = (code == kEdfFileMissing || code == kEdfSizeDiffers) && value >= 0 &&
                               size_t(value) < files_.size();
            outcome_.fileJobFailed(code, named ? files_[size_t(value)] : std::string());
        }
        return;
    }
    bar_->SetValue(code);
    if (value == 0) return;
    // A file job passes the buffer allocated in EdfProgressCallback as the value, and it is taken
    // over here. An image job has written into result_, which is moved out.
    DibBuffer result = files_.empty() ? std::move(result_) : DibBuffer(reinterpret_cast<uint8_t*>(value));
    if (IsModal()) EndModal(wxID_OK);
    if (outcome_.finished) outcome_.finished(std::move(result));
}
