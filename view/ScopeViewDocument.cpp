// What the view does for its document: it holds the image, lays it out, titles the frame and asks
// for file names.
#include <wx/display.h>
#include <wx/mdi.h>
#include <wx/settings.h>

#include <algorithm>

#include "files/SaveAsModel.h"
#include "view/ScopeView.h"
#include "view/geometry/NewImageZoom.h"

void CScopeView::SetTitle(const std::string& title) {
    if (IsLive() || !m_frame) return;
    m_frame->SetFrameTitle(title);
}

ViewSize CScopeView::NewImageArea() const {
    wxSize area;
    auto* child = dynamic_cast<wxMDIChildFrame*>(GetParent());
    wxMDIParentFrame* main = child ? child->GetMDIParent() : nullptr;
    if (main && main->GetClientWindow()) area = main->GetClientWindow()->GetSize();
    if (area.x <= 0 || area.y <= 0) area = wxGetClientDisplayRect().GetSize();
    const int border = 28 * GetDPI().y / 96;
    const int caption = std::max(0, wxSystemSettings::GetMetric(wxSYS_CAPTION_Y, main));
    return {area.x - border, area.y - border - caption};
}

std::pair<int, int> CScopeView::FitZoom(int width, int height) {
    ZoomRatio zoom = CalcFitZoom(NewImageArea(), {width, height}, false);
    return {zoom.num, zoom.den};
}

void CScopeView::ImageChanged(int zoomNumerator, int zoomDenominator) {
    const ZoomRatio zoom = ClampZoom({zoomNumerator, zoomDenominator});
    m_model.StoreZoom(zoom);
    UpdateImageLayout(255);
    if (m_frame) m_frame->OnViewZoom(zoom);
}

// The program keeps no recent-file list: there is nothing to record.
void CScopeView::AddToRecentFiles(const std::string& path) {
    if (GetViewEnvironment().addRecentFile) GetViewEnvironment().addRecentFile(path);
}

void CScopeView::CloseFrame() {
    wxWindow* frame = GetParent();
    if (!frame) return;
    // Its tab goes at once, so that none shows behind the message that follows: a tabbed child frame is
    // a page of its tab group, hidden as a plain window (its top-level Show would move it as a window of
    // its own). The close comes after the open has returned, as a posted close would, and holds no image
    // to ask about.
    frame->wxWindow::Show(false);
    frame->CallAfter([frame] { frame->Close(true); });
}

bool CScopeView::RunSaveAsDialog(const uint8_t* image, std::string& path, ImageFileInfo& info) {
    return ::RunSaveAsDialog(m_document.Context(), this, image, path, info);
}

bool CScopeView::FileSave() {
    if (IsLive()) return FileSaveAs();
    return SaveDocument();
}

bool CScopeView::SaveDocument() {
    const auto& toDatabase = GetViewEnvironment().saveToDatabase;
    if (!m_document.DatabaseFileId().empty() && toDatabase) return toDatabase(*this);
    return m_document.SaveImage();
}

bool CScopeView::FileSaveAs() {
    if (IsLive() || !HasImage()) return false;
    return m_document.SaveStillImageAs();
}

bool CScopeView::CanFileSaveAs() const {
    return !IsLive() && m_kind != SerVideo && HasImage();
}

bool CScopeView::CanFileSave() const {
    if (IsLive()) return CanFileSaveAs();
    return m_document.SaveEnabled();
}
