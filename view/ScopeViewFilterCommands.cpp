// ScopeViewFilterCommands.cpp - the view's Process commands: the filter sheet over the view's image,
// each applied filter one undo step.
#include "imaging/ops/DibAccess.h"
#include "imaging/ops/filters/FilterSheet.h"
#include "imaging/ops/filters/KernelPage.h"
#include "measure/settings/UserDataPath.h"
#include "view/ScopeView.h"

namespace {

constexpr int kCmdFilter = 30905;

bool FilterableDepth(const uint8_t* image) {
    const int bits = DibHeader(image)->biBitCount;
    return bits == 8 || bits == 24;
}

}  // namespace

bool CScopeView::CanFilterImage() const {
    return CanProcessImage() && !IsLive() && !IsDeepRgbImage() && FilterableDepth(m_image.get());
}

void CScopeView::RunFilterSheet() {
    if (!CanFilterImage()) return;
    BeforeImageChange();
    ImageDialogHost host;
    host.image = [this] { return m_image.get(); };
    host.refresh = [this] {
        InvalidateDisplayCache();
        UpdateImageLayout(0);
    };
    host.pushUndoImage = [this](const std::string& title) { PushImageStep(title); };
    host.popUndoEntry = [this] { UndoHistories::Instance().PopUndoEntry(this); };
    if (const auto folder = GetUserDataFolder()) SetKernelLibraryFolder(*folder);
    CFilterSheet sheet(wxGetTopLevelParent(this), host);
    const int result = sheet.ShowModal();
    if (result == wxID_OK || sheet.AppliedCount() != 0) OnImageModified(true);
}

void CScopeView::BindFilterCommands() {
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(CanFilterImage()); }, kCmdFilter);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { RunFilterSheet(); }, kCmdFilter);
}
