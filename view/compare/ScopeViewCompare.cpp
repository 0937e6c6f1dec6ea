// ScopeViewCompare.cpp - the Compare command of a still view: the dialog of the images of the same
// size, then a comparison frame of the chosen ones.
#include "commands/CommandNames.h"
#include "view/ScopeView.h"
#include "view/ScopeViewList.h"
#include "view/ViewEnvironment.h"
#include "view/compare/CompareDlg.h"

namespace {}  // namespace

// Walks the list of views for still images that match this one in width and height, keeping the
// list's order because OnCompare uses the dialog's indices into this result. A live view, or one
// without an image, gets an empty list.
std::vector<CScopeView*> CScopeView::CompareCandidates() const {
    std::vector<CScopeView*> found;
    if (IsLive() || !m_image) return found;
    const BitmapInfoHeader& own = *DibHeader(m_image.get());
    for (CScopeView* view : ScopeViewList()) {
        if (view == this || view->IsLive() || !view->Image()) continue;
        const BitmapInfoHeader& h = *DibHeader(view->Image());
        // Heights go through DibHeight because the sign of biHeight carries the row order, not the
        // size.
        if (h.biWidth == own.biWidth && DibHeight(h) == DibHeight(own)) found.push_back(view);
    }
    return found;
}

bool CScopeView::CanCompare() const {
    return GetViewEnvironment().openCompare && !CompareCandidates().empty();
}

void CScopeView::OnCompare() {
    const std::vector<CScopeView*> candidates = CompareCandidates();
    // Checked again here, since the enabled state of the menu entry is only as fresh as its last
    // update.
    if (candidates.empty() || !GetViewEnvironment().openCompare) return;
    std::vector<std::string> paths;
    for (CScopeView* view : candidates)
        paths.push_back(view->SourcePath());
    CCompareDlg dialog(this, SourcePath(), paths);
    if (dialog.ShowModal() != wxID_OK || dialog.Chosen().empty()) return;
    // This view goes first: the comparison takes its image size from the first source.
    std::vector<CScopeView*> sources{this};
    for (int index : dialog.Chosen())
        sources.push_back(candidates[size_t(index)]);
    GetViewEnvironment().openCompare(std::move(sources));
}

void CScopeView::BindCompareCommand() {
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnCompare(); }, kCmdCompare);
    m_updateUi.Add([this](wxUpdateUIEvent& e) { e.Enable(CanCompare()); }, kCmdCompare);
}
