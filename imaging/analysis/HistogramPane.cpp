// HistogramPane.cpp - the histogram pane: its toolbar, the camera it follows and the text export.
#include "imaging/analysis/HistogramPane.h"

#include <wx/artprov.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "commands/CommandNames.h"
#include "driver/include/zenvoycam.h"
#include "imaging/analysis/HistogramCtrl.h"
#include "imaging/analysis/HistogramOptionDlg.h"
#include "imaging/analysis/HistogramStatistics.h"
#include "platform/lingo/Lingo.h"

namespace {

// Hosts the histogram control beside a vertical toolbar and decides where its data comes from. A
// live camera feeds the control through a driver callback, installed only while the pane is shown
// and not paused; a still image arrives through FeedHistogramPane, which first detaches the
// camera. The control serves as the callback's context, so the callback has to be removed before
// the control goes away. Toolbar commands act on the control, and the update handler derives each
// button's state from it and from paused_.
constexpr int kControlId = 1;
constexpr int kToolBarId = 2;
constexpr int kButtonSize = 16;
constexpr int kControlMargin = 1;

// Set by the constructor and cleared by the destructor; null while no pane exists, which the free
// functions below check for.
CHistogramPane* g_pane = nullptr;

struct PaneButton {
    int command;
    const char* prefix;  // before the localised tooltip
    const char* tip;
    const char* art;
    bool check;
};

// In toolbar order; a command of 0 is a separator.
constexpr PaneButton kButtons[] = {
    {kCmdHistogramPause, "", "ids_pause", wxART_CROSS_MARK, true},
    {0, nullptr, nullptr, nullptr, false},
    {kCmdHistogramOptions, "", "ids_options", wxART_EXECUTABLE_FILE, false},
    {0, nullptr, nullptr, nullptr, false},
    {kCmdHistogramZoomReset, "", "ids_pb11", wxART_GOTO_FIRST, false},
    {kCmdGraphZoomInX, "X ", "ids_zoomin", wxART_PLUS, false},
    {kCmdGraphZoomOutX, "X ", "ids_zoomout", wxART_MINUS, false},
    {kCmdGraphZoomInY, "Y ", "ids_zoomin", wxART_GO_UP, false},
    {kCmdGraphZoomOutY, "Y ", "ids_zoomout", wxART_GO_DOWN, false},
    {0, nullptr, nullptr, nullptr, false},
    {kCmdHistogramExport, "", "ids_export", wxART_FILE_SAVE_AS, false},
};

// The context is the control that InstallCallback registered, not the pane.
void CameraHistogramCallback(const uint32_t* counts, uint32_t flags, void* context) {
    // A call racing the callback's removal may come without its context.
    if (context) static_cast<CHistogramCtrl*>(context)->OnCameraHistogram(counts, flags);
}

}  // namespace

CHistogramPane* ApplicationHistogramPane() {
    return g_pane;
}

bool HistogramPaneShown() {
    return g_pane && g_pane->IsShown();
}

void FeedHistogramPane(int bits, bool mono, const uint32_t* counts) {
    if (!g_pane) return;
    // A still image takes the pane over from a live camera.
    g_pane->AttachCamera(nullptr, CHistogramPane::kCameraNone);
    CHistogramCtrl* control = g_pane->Control();
    // Shaping comes before pushing, since PushHistogram takes counts in the control's current
    // shape. With bits 0 or null counts the pane is left empty.
    control->Reset(bits, mono, false);
    if (bits > 0 && counts) control->PushHistogram(counts);
    control->Refresh();
}

CHistogramPane::CHistogramPane(wxWindow* parent, HistogramPaneProfile profile)
    : wxPanel(parent, kPaneId), profile_(std::move(profile)) {
    g_pane = this;
    control_ = new CHistogramCtrl(this, kControlId);
    if (profile_.read) {
        // A setting that was never stored reads as 0, so the axis starts logarithmic and the
        // statistics line hidden, the same as without a profile.
        control_->linear = profile_.read("Linear", 0) != 0;
        control_->statisticsShown = profile_.read("Var", 0) != 0;
    } else {
        control_->linear = false;
    }
    toolbar_ = new wxToolBar(this, kToolBarId, wxDefaultPosition, wxDefaultSize,
                             wxTB_VERTICAL | wxTB_FLAT | wxTB_NODIVIDER);
    const wxSize size = FromDIP(wxSize(kButtonSize, kButtonSize));
    toolbar_->SetToolBitmapSize(size);
    for (const PaneButton& b : kButtons) {
        if (!b.command) {
            toolbar_->AddSeparator();
            continue;
        }
        // The X and Y zoom buttons share their localised texts, and the prefix tells them apart.
        const wxString tip = wxString::FromUTF8(b.prefix) + wxString::FromUTF8(lingo_string_utf8(b.tip));
        toolbar_->AddTool(b.command, tip, wxArtProvider::GetBitmapBundle(b.art, wxART_TOOLBAR, size), tip,
                          b.check ? wxITEM_CHECK : wxITEM_NORMAL);
    }
    toolbar_->Realize();
    Bind(
        wxEVT_TOOL,
        [this](wxCommandEvent&) {
            // Pausing only removes the callback, so the last histogram stays on show and can still
            // be zoomed or exported. Without a camera just the flag changes, and it takes effect
            // at the next attach.
            paused_ = !paused_;
            if (camera_) InstallCallback(IsShown() && !paused_);
        },
        kCmdHistogramPause);
    Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { RunOptions(); }, kCmdHistogramOptions);
    Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { control_->ResetZoom(); }, kCmdHistogramZoomReset);
    Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { control_->ZoomIn(true); }, kCmdGraphZoomInX);
    Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { control_->ZoomOut(true); }, kCmdGraphZoomOutX);
    Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { control_->ZoomIn(false); }, kCmdGraphZoomInY);
    Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { control_->ZoomOut(false); }, kCmdGraphZoomOutY);
    Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { OnExport(); }, kCmdHistogramExport);
    // Zoom buttons go grey at the limits: at 100 percent zooming out is disabled, at 10000 zooming
    // in.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
        const bool present = control_->HasHistogram() && control_->Bits() > 0;
        switch (e.GetId()) {
            case kCmdHistogramPause:
                e.Enable(present);
                e.Check(paused_);
                break;
            case kCmdHistogramZoomReset:
            case kCmdHistogramExport:
                e.Enable(present);
                break;
            case kCmdGraphZoomInX:
                e.Enable(control_->HasHistogram() && control_->ZoomX() < CHistogramCtrl::kMaxZoom);
                break;
            case kCmdGraphZoomOutX:
                e.Enable(control_->HasHistogram() && control_->ZoomX() > CHistogramCtrl::kNoZoom);
                break;
            case kCmdGraphZoomInY:
                e.Enable(control_->HasHistogram() && control_->ZoomY() < CHistogramCtrl::kMaxZoom);
                break;
            case kCmdGraphZoomOutY:
                e.Enable(control_->HasHistogram() && control_->ZoomY() > CHistogramCtrl::kNoZoom);
                break;
            default:
                e.Skip();
        }
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) { AdjustLayout(); });
    Bind(wxEVT_SHOW, &CHistogramPane::OnShow, this);
    // The layout moves both children, so it can run only once toolbar and control exist.
    AdjustLayout();
}

CHistogramPane::~CHistogramPane() {
    // The child control is destroyed after this body, in the base class, so the driver must let go
    // of it here.
    if (camera_) InstallCallback(false);
    // A pane created later may have registered itself already, and its entry has to stay.
    if (g_pane == this) g_pane = nullptr;
}

void CHistogramPane::AdjustLayout() {
    const wxSize client = GetClientSize();
    const int barWidth = toolbar_->GetBestSize().x;
    toolbar_->SetSize(0, 0, barWidth, client.y);
    const int margin = FromDIP(kControlMargin);
    // With a client of 300 by 200, a bar 24 wide and a margin of 1, the control sits at 25, 1 and
    // measures 274 by 198. The lower bound of 0 covers a pane narrower than its toolbar.
    control_->SetSize(barWidth + margin, margin, std::max(0, client.x - barWidth - 2 * margin),
                      std::max(0, client.y - 2 * margin));
}

// Relies on camera_, so callers that detach must call this before they clear the pointer.
void CHistogramPane::InstallCallback(bool install) {
    if (!camera_) return;
    if (install)
        camera_->GetHistogramV2(&CameraHistogramCallback, control_);
    else
        camera_->GetHistogramV2(nullptr, nullptr);
}

// Three cases: a driver camera is attached and followed; kCameraNone with a camera detaches but
// leaves the last histogram on show; anything else detaches and empties the control. The last is
// the path FeedHistogramPane takes with a null camera.
void CHistogramPane::AttachCamera(ICam* camera, int cameraKind) {
    if (cameraKind == kCameraDriver && camera) {
        // The callback on a camera attached before goes first, so it never feeds this control again.
        if (camera_ && camera_ != camera) InstallCallback(false);
        const bool again = camera_ == camera;
        camera_ = camera;
        // Attaching the same camera again skips the Reset, so the histogram on show survives and
        // only the callback is brought in line with visibility and pause.
        if (again) return InstallCallback(IsShown() && !paused_);
        int32_t deep = 0;
        if (camera->get_Option(ZENVOYCAM_OPTION_BITDEPTH, &deep) >= 0)
            control_->Reset(deep ? 16 : 8, false, true);
        InstallCallback(IsShown() && !paused_);
        return;
    }
    if (cameraKind == kCameraNone && camera) {
        if (camera_) {
            camera_ = nullptr;
            camera->GetHistogramV2(nullptr, nullptr);
        }
        return;
    }
    if (camera_) {
        InstallCallback(false);
        camera_ = nullptr;
        control_->Reset(0, false, false);
    }
}

void CHistogramPane::OnShow(wxShowEvent& event) {
    event.Skip();
    if (camera_) {
        // The event's own state is used, so the callback follows the change being reported: a
        // hidden pane receives no histograms.
        InstallCallback(event.IsShown() && !paused_);
        return;
    }
    if (refreshFromView)
        CallAfter([this] {
            // Checked again because the call runs later from the event loop, and the function may
            // have been cleared by then.
            if (refreshFromView) refreshFromView();
        });
}

void CHistogramPane::RunOptions() {
    CHistogramOptionDlg dialog(this, control_->linear, control_->statisticsShown);
    // Cancelling leaves both the control and the stored profile untouched.
    if (dialog.ShowModal() != wxID_OK) return;
    control_->linear = dialog.Linear();
    control_->statisticsShown = dialog.Statistics();
    if (profile_.write) {
        profile_.write("Linear", control_->linear ? 1 : 0);
        profile_.write("Var", control_->statisticsShown ? 1 : 0);
    }
    control_->Refresh();
}

// Writes the pool's current histogram, whether live or still, and returns false without touching
// the file when there is none.
bool CHistogramPane::ExportText(const std::string& path) const {
    const uint32_t* counts = control_->Pool().Current();
    if (!counts || control_->Bits() <= 0) return false;
    return WriteHistogramText(path, counts, control_->Pool().Bins(), control_->Pool().Channels());
}

void CHistogramPane::OnExport() {
    if (!control_->HasHistogram() || control_->Bits() <= 0) return;
    const wxString filter =
        wxString::Format("TXT Files|*.txt|%s|*.*", wxString::FromUTF8(lingo_string_utf8("ids_allfiles")));
    wxFileDialog dialog(this, wxString(), wxString(), wxString(), filter, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    wxFileName name(dialog.GetPath());
    if (!name.HasExt()) name.SetExt("txt");
    // A file that cannot be written is passed over without a message.
    ExportText(name.GetFullPath().utf8_string());
}
