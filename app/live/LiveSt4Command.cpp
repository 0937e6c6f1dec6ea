// LiveSt4Command.cpp - ST4 Test of a live camera with its own guide port: opens and closes the test dialog.
#include "app/live/St4Dlg.h"
#include "app/live/VideoFrame.h"
#include "commands/CommandNames.h"
#include "driver/include/ModelFlags.h"
#include "driver/include/zenvoycam.h"
#include "files/FileContext.h"
#include "files/ImageDocument.h"
#include "view/ScopeView.h"

namespace {

constexpr int kSt4DriverCamera = 1;

}  // namespace

void CVideoFrame::BindSt4Command() {
    Bind(wxEVT_MENU, &CVideoFrame::OnSt4Test, this, kCmdSt4Test);
    updateUi_.Add([this](wxUpdateUIEvent& e) { OnUpdateSt4Test(e); }, kCmdSt4Test);
}

void CVideoFrame::OnUpdateSt4Test(wxUpdateUIEvent& event) {
    const auto* model = reinterpret_cast<const ZenvoycamModelV2*>(source_.model);
    event.Enable(capture_ && source_.kind == kSt4DriverCamera && model &&
                 (model->flag & ModelFlag::kGuidePort));
}

void CVideoFrame::OnSt4Test(wxCommandEvent&) {
    if (st4Dialog_) {
        // A second ST4 Test closes the dialog, unless it is showing a message.
        if (!st4Dialog_->ShowingMessage()) CloseSt4Dialog();
        return;
    }
    if (!capture_) return;
    st4Dialog_ = new CSt4Dlg(wxGetTopLevelParent(this), capture_, View()->Document().Context().settings,
                             [this] { st4Dialog_ = nullptr; });
    st4Dialog_->Show();
}

void CVideoFrame::CloseSt4Dialog() {
    if (!st4Dialog_) return;
    CSt4Dlg* dialog = st4Dialog_;
    dialog->Finish();
    dialog->Destroy();
}
