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

void CScopeView::OnCountManual() {
    if (m_manualDlg || IsLive() || !HasImage() || m_segToolWnd) return;
    // The tool windows of every view close first.
    for (CScopeView* view : ScopeViewList()) {
        if (!view->m_toolWindowsClosable) continue;
        if (view->m_segToolWnd) view->m_segToolWnd->Close();
        if (view->m_manualDlg) view->m_manualDlg->Destroy();
    }
    m_manualDlg = new CCountManualDlg(this);
    m_manualDlg->CentreOnParent();
    m_manualDlg->Show();
    Refresh(false);
}

void CScopeView::ManualCountFollowView() {
    if (m_manualDlg || IsLive()) return;
    for (CScopeView* view : ScopeViewList()) {
        if (view == this || !view->m_manualDlg) continue;
        CCountManualDlg* dialog = view->m_manualDlg;
        dialog->AttachView(this);
        m_manualDlg = dialog;
        Refresh(false);
        return;
    }
}

void CScopeView::CloseManualCount() {
    if (m_manualDlg) delete m_manualDlg;
}

bool CScopeView::ManualCountMouseDown(ViewPoint point) {
    if (!m_manualDlg) return false;
    const ViewRect display = GetImageDisplayRect();
    const ViewPoint scroll = ScrollPosition();
    const ZoomRatio zoom = Zoom();
    if (m_manualDlg->EraseMode()) {
        const int left = display.left - scroll.x;
        const int top = display.top - scroll.y;
        m_manualDlg->EraseAt(point.x, point.y, FromDIP(kManualBaseDpi),
                             [&](const ManualMark& mark, int32_t* x, int32_t* y) {
                                 *x = left + int32_t(int64_t(mark.x) * zoom.num / zoom.den);
                                 *y = top + int32_t(int64_t(mark.y) * zoom.num / zoom.den);
                             });
        return true;
    }
    // A point left of or above the image is outside, though it truncates to the first pixel.
    const ViewPoint scrolled = ClientToScrolled(point);
    if (scrolled.x < display.left || scrolled.y < display.top || !m_image) return true;
    const ViewPoint at = ScrolledToImage(scrolled);
    const BitmapInfoHeader& h = *DibHeader(m_image.get());
    if (at.x < h.biWidth && at.y < int(DibHeight(h))) m_manualDlg->AddMark({at.x, at.y});
    return true;
}

void CScopeView::DrawManualMarksGdi(wxDC& dc) {
    if (!m_manualDlg) return;
    const ViewRect display = GetImageDisplayRect();
    const ZoomRatio zoom = Zoom();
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
    if (!m_manualDlg || !m_image || !GetViewEnvironment().openNewImage) return;
    CExportOptionsDlg options(m_manualDlg, m_document.Context().settings,
                              int(DibHeight(*DibHeader(m_image.get()))), ExportOptionsKind::kManualMarks);
    SetToolWindowsClosable(false);
    const int answer = options.ShowModal();
    SetToolWindowsClosable(true);
    if (answer != wxID_OK || !m_manualDlg) return;
    const int weight =
        kExportFontWeights[std::clamp(options.FontWeight(), 0, int(std::size(kExportFontWeights)) - 1)];
    const int dpi = FromDIP(kManualBaseDpi);
    DibBuffer marked = DrawIntoImageCopy(m_image.get(), [&](wxDC& dc) {
        m_manualDlg->DrawMarkers(dc, 0, 0, 1, 1, weight, options.FontHeight(), dpi);
    });
    if (marked) GetViewEnvironment().openNewImage(std::move(marked));
}
