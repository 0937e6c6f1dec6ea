// StackingDlg.cpp - playing the video through the library, aligning and summing its frames.
#include "imaging/multi/stacking/StackingDlg.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cstring>

#include "imaging/ops/ImageBands.h"
#include "platform/lingo/LingoDialog.h"
#include "platform/pixwork/Pixwork.h"

namespace {

// Plays a video one frame at a time and sums every frame that aligns with the first, so that an
// average image can be made at the end. The work is a chain of posted steps: kStart opens the
// video and requests a frame, the frame callback stacks it and posts kStacked, and handling
// kStacked requests the next one. A null frame posts kEnded, which closes the video and decides
// between OK and Cancel. The reference frame, the sums and the frame count carry the state from
// one frame to the next.
wxDEFINE_EVENT(EVT_STACKING_STEP, wxThreadEvent);

// Takes the place of the frame count when the library gives none; it must not be zero because the
// progress is divided by it.
constexpr int32_t kUnknownDuration = 100;
constexpr int kFullBar = 100;
constexpr int32_t kFewestFrames = 2;
constexpr uint16_t kStackBits = 24;
constexpr int kStackChannels = 3;
constexpr int kByteTop = 255;
constexpr int kBarWidth = 320;
constexpr int kStackGap = 8;

wxString StackingText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

}  // namespace

CStackingDlg::CStackingDlg(wxWindow* parent, std::string path, VideoReaderCalls calls)
    : wxDialog(parent, wxID_ANY, "Image Stacking"),
      path_(std::move(path)),
      calls_(calls),
      duration_(kUnknownDuration) {
    bar_ = new wxGauge(this, kBarId, kFullBar, wxDefaultPosition, wxSize(kBarWidth, -1));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(bar_, 0, wxEXPAND | wxALL, kStackGap);
    column->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALIGN_CENTER | wxALL, kStackGap);
    SetSizerAndFit(column);
    lingo_dialog(this, "IDD_STACKING");
    Bind(EVT_STACKING_STEP, [this](wxThreadEvent& event) { OnStep(event.GetInt()); });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // The video is closed first, so a kStacked step still in the queue finds no handle and
            // requests no further frame.
            CloseVideo();
            EndModal(wxID_CANCEL);
        },
        wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
        CloseVideo();
        EndModal(wxID_CANCEL);
    });
    // The work starts once the dialog is on the screen.
    PostStep(kStart);
    CentreOnParent();
}

CStackingDlg::~CStackingDlg() {
    CloseVideo();
}

int CStackingDlg::Progress() const {
    return bar_->GetValue();
}

// wxQueueEvent takes ownership of the event and may be called from another thread, so the frame
// callback touches no window itself.
void CStackingDlg::PostStep(Step step) {
    auto* event = new wxThreadEvent(EVT_STACKING_STEP);
    event->SetInt(step);
    wxQueueEvent(this, event);
}

// Clearing the handle makes a second call do nothing, which lets the Cancel paths, the ending
// steps and the destructor all call it.
void CStackingDlg::CloseVideo() {
    if (video_ && calls_.Stop) calls_.Stop(video_);
    video_ = nullptr;
}

// The context is the dialog pointer given to StartPushMode, so the dialog has to outlive the
// playing video.
void CStackingDlg::OnFrame(void* context, const void* frame, int32_t size) {
    auto* dialog = static_cast<CStackingDlg*>(context);
    if (!frame) return dialog->PostStep(kEnded);
    dialog->StackFrame(static_cast<const uint8_t*>(frame), size);
}

void CStackingDlg::StackFrame(const uint8_t* block, int32_t size) {
    // A frame that can't be used still posts kStacked, since only that step requests the next
    // frame and the run would otherwise stall. Negative sizes also end here, before the size is
    // converted to unsigned below.
    if (size < int32_t(sizeof(BitmapInfoHeader))) return PostStep(kStacked);
    BitmapInfoHeader h;
    std::memcpy(&h, block, sizeof h);
    if (h.biBitCount != kStackBits || h.biWidth <= 0 || h.biHeight <= 0 ||
        size_t(size) < sizeof h + DibStride(h) * size_t(h.biHeight))
        return PostStep(kStacked);
    const uint8_t* pixels = block + sizeof h;
    const size_t frameBytes = DibStride(h) * size_t(h.biHeight);
    // The first usable frame becomes the reference and fixes the size: later frames of another
    // size are passed over without being counted.
    if (reference_.empty()) {
        header_ = h;
        try {
            reference_.assign(pixels, pixels + frameBytes);
            work_.resize(frameBytes);
            for (auto& sum : sums_)
                sum.assign(size_t(h.biWidth) * size_t(h.biHeight), 0);
        } catch (const std::bad_alloc&) {
            return PostStep(kStartFailed);
        }
        Accumulate(pixels);
    } else if (h.biWidth == header_.biWidth && h.biHeight == header_.biHeight) {
        // The frame itself is read-only, so the matcher works on a copy, and that copy is what
        // gets summed. A negative result leaves the frame out.
        std::memcpy(work_.data(), pixels, frameBytes);
        if (pwx_matcher(work_.data(), reference_.data(), h.biWidth, h.biHeight) >= 0)
            Accumulate(work_.data());
    }
    PostStep(kStacked);
}

// The sums are packed by width while the pixel rows are stride bytes apart, hence the two index
// forms. A sum grows by at most 255 a frame, so 32 bits last for about 8.4 million frames.
void CStackingDlg::Accumulate(const uint8_t* pixels) {
    ++count_;
    const size_t stride = DibStride(header_);
    const size_t width = size_t(header_.biWidth);
    ForEachImageRow(header_.biWidth, uint32_t(header_.biHeight), [&](uint32_t y) {
        const uint8_t* row = pixels + y * stride;
        for (size_t x = 0; x < width; ++x)
            for (int c = 0; c < kStackChannels; ++c)
                sums_[c][y * width + x] += row[x * kStackChannels + c];
    });
}

void CStackingDlg::OnStep(int step) {
    switch (step) {
        case kStart: {
            if (calls_.Open) video_ = calls_.Open(("*" + path_).c_str());
            if (video_) {
                int32_t frames = 0;
                // A failed call or a count of zero keeps the default duration.
                if (calls_.get_Duration(video_, &frames) >= 0 && frames > 0) duration_ = frames;
                if (calls_.StartPushMode(video_, &CStackingDlg::OnFrame, 0, this) >= 0) {
                    calls_.Step(video_, 1);
                    return;
                }
            }
            // Reached when the video does not open or push mode does not start; the kStartFailed
            // step closes a handle that was opened.
            PostStep(kStartFailed);
            return;
        }
        case kStartFailed:
            if (done_) return;
            // Set before the message box, whose own event loop can deliver further steps; they
            // then return at once.
            done_ = true;
            // The text names no place for the path (the live window shows it too): the path follows it.
            wxMessageBox(StackingText("ids_videofilestartfail") + "\n" + wxString::FromUTF8(path_),
                         GetTitle(), wxOK | wxICON_WARNING, this);
            CloseVideo();
            EndModal(wxID_CANCEL);
            return;
        case kEnded:
            if (done_) return;
            done_ = true;
            CloseVideo();
            if (count_ >= kFewestFrames) return EndModal(wxID_OK);
            wxMessageBox(StackingText("ids_stackingfail"), GetTitle(), wxOK | wxICON_WARNING, this);
            EndModal(wxID_CANCEL);
            return;
        case kStacked: {
            if (!video_ || done_) return;
            calls_.Step(video_, 1);
            int32_t position = 0;
            // The product is formed in 64 bits so that large positions don't overflow. Position 45
            // of 180 gives 25; the cap holds the bar at 100 when the position passes the duration.
            if (video_ && calls_.get_Pos(video_, &position) >= 0)
                bar_->SetValue(std::min(kFullBar, int(int64_t(position) * kFullBar / duration_)));
            return;
        }
        default:
            return;
    }
}

// Gives null when no frame was stacked or the image can't be allocated. The integer division drops
// the fraction: two frames with 10 and 13 sum to 23 and give 11.
DibBuffer CStackingDlg::MakeAverageImage() const {
    if (count_ <= 0) return nullptr;
    DibBuffer out = AllocateDib(header_.biWidth, header_.biHeight, kStackBits);
    if (!out) return nullptr;
    uint8_t* pixels = DibPixels(out.get());
    const size_t stride = DibStride(*DibHeader(out.get()));
    const size_t width = size_t(header_.biWidth);
    ForEachImageRow(header_.biWidth, uint32_t(header_.biHeight), [&](uint32_t y) {
        for (size_t x = 0; x < width; ++x)
            for (int c = 0; c < kStackChannels; ++c)
                pixels[y * stride + x * kStackChannels + c] =
                    uint8_t(std::min(kByteTop, sums_[c][y * width + x] / count_));
    });
    return out;
}
