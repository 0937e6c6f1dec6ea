// ScopeViewSurfaceCommand.cpp - Process > Surface Plot: the 3D plot of a copy of the view's 24-bit image.
#include <wx/toplevel.h>

#include "commands/CommandNames.h"
#include "files/PackedDib.h"
#include "imaging/surface/C3DDlg.h"
#include "view/ScopeView.h"

namespace {

constexpr int kSurfacePlotBits = 24;

}  // namespace

void CScopeView::BindSurfacePlotCommand() {
    const auto plottable = [this] {
        return HasImage() && DibHeader(m_image.get())->biBitCount == kSurfacePlotBits;
    };
    m_updateUi.Add([plottable](wxUpdateUIEvent& e) { e.Enable(plottable()); }, kCmdSurfacePlot);
    Bind(
        wxEVT_MENU,
        [this, plottable](wxCommandEvent&) {
            if (!plottable()) return;
            // The plot works on its own copy, so nothing it does can reach the view's image.
            const DibBuffer copy = CopyDib(m_image.get());
            if (!copy) return;
            C3DDlg dialog(wxGetTopLevelParent(this), copy.get());
            dialog.ShowModal();
        },
        kCmdSurfacePlot);
}
