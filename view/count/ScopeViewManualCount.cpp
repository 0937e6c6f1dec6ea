// ScopeViewManualCount.cpp - the view's side of manual counting: the dialog opened on the view, clicks
// that place or erase marks, the marks drawn over the image and the dialog's profile, clipboard and
// image export.
#include <wx/dc.h>

#include <algorithm>
#include <iterator>

#include "count/CountManualDlg.h"
#include "files/TextServices.h"
#include "view/ExportOptionsDlg.h"
#include "view/ScopeView.h"
#include "view/ScopeViewList.h"
#include "view/ViewEnvironment.h"
#include "view/dib/ExportRender.h"

namespace {

// Marker sizes are given at this many dots per inch.
constexpr int kManualBaseDpi = 96;
constexpr int kMarkFontWeight = 400;
constexpr int kManualFullSize = 100;
constexpr const char* kManualSection = "CountManual";
// The number font's weight for the export choices normal, bold and heavy.
constexpr int kExportFontWeights[] = {400, 700, 900};

}  // namespace

bool CScopeView::CanCountManually() const {
    // A live view counts on its video while the frame can grab it.
    if (IsLive()) return !m_manualDlg && m_frame && m_frame->CanGrabLivePicture();
    return !m_segToolWnd && HasImage();
}

bool CScopeView::ManualCountHasPicture() const {
    return IsLive() ? HasOverlayPicture() : HasSource();
}

void CScopeView::OnCountManual() {
    if (m_manualDlg || !CanCountManually()) return;
    // The tool windows of every view close first, and the dialog of the live view.
    for (CScopeView* view : ScopeViewList()) {
        if (!view->m_toolWindowsClosable) continue;
        if (view->m_segToolWnd) view->m_segToolWnd->Close();
        if (view->m_manualDlg) view->m_manualDlg->Destroy();
    }
    if (CCountManualDlg* open = CCountManualDlg::Open()) {
        auto* holder = dynamic_cast<CScopeView*>(open->Host());
        if (holder && holder->m_toolWindowsClosable) open->Destroy();
    }
    m_manualDlg = new CCountManualDlg(this);
    m_manualDlg->CentreOnParent();
    m_manualDlg->Show();
    Refresh(false);
}

void CScopeView::ManualCountFollowView() {
    // One dialog is open at a time, on a still view or the live one.
    CCountManualDlg* dialog = CCountManualDlg::Open();
    if (m_manualDlg || !dialog || dialog->IsBeingDeleted() || dialog->Host() == this) return;
    dialog->AttachView(this);
    m_manualDlg = dialog;
    Refresh(false);
}

void CScopeView::CloseManualCount() {
    if (m_manualDlg) delete m_manualDlg;
}

ViewPoint CScopeView::ManualPictureOrigin() const {
    // The live picture's place is kept in client pixels already.
    if (IsLive()) return {m_liveDisplay.left, m_liveDisplay.top};
    const ViewRect display = GetImageDisplayRect();
    const ViewPoint scroll = ScrollPosition();
    return {display.left - scroll.x, display.top - scroll.y};
}

bool CScopeView::ManualCountMouseDown(ViewPoint point) {
    if (!m_manualDlg) return false;
    const ViewPoint origin = ManualPictureOrigin();
    const ZoomRatio zoom = OverlayZoom();
    if (zoom.num <= 0 || zoom.den <= 0 || !ManualCountHasPicture()) return true;
    if (m_manualDlg->EraseMode()) {
        m_manualDlg->EraseAt(point.x, point.y, FromDIP(kManualBaseDpi),
                             [&](const ManualMark& mark, int32_t* x, int32_t* y) {
                                 *x = origin.x + int32_t(int64_t(mark.x) * zoom.num / zoom.den);
                                 *y = origin.y + int32_t(int64_t(mark.y) * zoom.num / zoom.den);
                             });
        return true;
    }
    // A point left of or above the picture is outside, though it truncates to the first pixel.
    if (point.x < origin.x || point.y < origin.y) return true;
    const int64_t x = int64_t(point.x - origin.x) * zoom.den / zoom.num;
    const int64_t y = int64_t(point.y - origin.y) * zoom.den / zoom.num;
    // A live view's bounds are the displayed video's size.
    ViewSize picture = m_livePicture;
    if (!IsLive()) {
        if (!m_image) return true;
        const BitmapInfoHeader& h = *DibHeader(m_image.get());
        picture = {h.biWidth, int(DibHeight(h))};
    }
    if (x < picture.cx && y < picture.cy) m_manualDlg->AddMark({int32_t(x), int32_t(y)});
    return true;
}

bool CScopeView::ManualCountCursor(ViewPoint point) {
    if (!m_manualDlg || !ManualCountHasPicture()) return false;
    const ViewRect& live = m_liveDisplay;
    const bool inside = IsLive() ? point.x >= live.left && point.x < live.right && point.y >= live.top &&
                                       point.y < live.bottom
                                 : IsPointInImage(point);
    if (!inside) return false;
    if (m_manualDlg->EraseMode())
        SetCursor(wxCursor(wxCURSOR_BULLSEYE));
    else if (m_manualDlg->Current() >= 0)
        SetCursor(wxCursor(wxCURSOR_CROSS));
    else
        return false;
    return true;
}

void CScopeView::DrawManualMarksGdi(wxDC& dc) {
    if (!m_manualDlg) return;
    // The composite of a still view is drawn with the image's corner as its origin; a live frame
    // paints in client pixels.
    if (IsLive() && (!HasOverlayPicture() || m_liveZoom.num <= 0 || m_liveZoom.den <= 0)) return;
    const ViewRect display = IsLive() ? m_liveDisplay : GetImageDisplayRect();
    const ZoomRatio zoom = OverlayZoom();
    m_manualDlg->DrawMarkers(dc, display.left, display.top, zoom.num, zoom.den, kMarkFontWeight,
                             kManualFullSize, FromDIP(kManualBaseDpi));
}

void CScopeView::ManualMarksChanged() {
    InvalidateDisplayCache();
    Refresh(false);
}

std::optional<int64_t> CScopeView::ReadManualProfile(const std::string& name) const {
    return ReadCountProfile(kManualSection, name);
}

void CScopeView::WriteManualProfile(const std::string& name, int64_t value) {
    WriteCountProfile(kManualSection, name, value);
}

void CScopeView::ManualCountToClipboard(const std::string& text) {
    CopyTextToClipboard(wxString::FromUTF8(text));
}

void CScopeView::ManualCountToImage() {
    const bool picture = IsLive() ? HasOverlayPicture() && m_frame : m_image != nullptr;
    if (!m_manualDlg || !picture || !GetViewEnvironment().openNewImage) return;
    const int height = IsLive() ? m_livePicture.cy : int(DibHeight(*DibHeader(m_image.get())));
    CExportOptionsDlg options(m_manualDlg, m_document.Context().settings, height,
                              ExportOptionsKind::kManualMarks);
    SetToolWindowsClosable(false);
    const int answer = options.ShowModal();
    SetToolWindowsClosable(true);
    if (answer != wxID_OK || !m_manualDlg) return;
    // A live view exports the frame of the moment; marks in displayed video pixels follow a frame of
    // another width.
    DibBuffer grabbed = IsLive() ? m_frame->GrabLivePicture() : nullptr;
    const uint8_t* source = IsLive() ? grabbed.get() : m_image.get();
    if (!source) return;
    const int num = IsLive() ? DibHeader(source)->biWidth : 1;
    const int den = IsLive() ? std::max(m_livePicture.cx, 1) : 1;
    const int weight =
        kExportFontWeights[std::clamp(options.FontWeight(), 0, int(std::size(kExportFontWeights)) - 1)];
    const int dpi = FromDIP(kManualBaseDpi);
    DibBuffer marked = DrawIntoImageCopy(source, [&](wxDC& dc) {
        m_manualDlg->DrawMarkers(dc, 0, 0, num, den, weight, options.FontHeight(), dpi);
    });
    if (marked) GetViewEnvironment().openNewImage(std::move(marked));
}
