// PreferencePage.cpp - the page base's first showing, the sheet's page changes, Apply and OK.
#include "app/prefs/PreferencePage.h"

#include <wx/listbook.h>

#include <algorithm>

#include "app/chrome/LookTexts.h"

// Builds preference pages on demand and runs them as one sheet. A page makes its controls in
// BuildPage at its first Activate, which the sheet calls for the first page and then on each page
// change. Leaving a page asks OnKillActive, and Apply and OK walk the shown pages in order until
// one refuses. A derived sheet must call CreateSheet before AddPages, because the pages are added
// to the book control it creates.
CPreferencePage::CPreferencePage(wxWindow* parent, const char* captionKey)
    : wxPanel(parent, wxID_ANY), caption_(LookText(captionKey)) {}

void CPreferencePage::Activate() {
    if (shown_) return;
    // Set before building, so a nested Activate can't build the controls twice.
    shown_ = true;
    BuildPage();
    // The panel may already have its size, so the new sizer has to be run by hand.
    Layout();
}

bool CPreferencePageSheet::CreateSheet(wxWindow* parent, const wxString& title, long style) {
    // The style decides which book control Create makes, so it must come first.
    SetSheetStyle(wxPROPSHEET_LISTBOOK);
    if (!Create(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, style)) return false;
    CreateButtons(wxOK | wxCANCEL | wxAPPLY);
    return true;
}

void CPreferencePageSheet::AddPages(std::vector<CPreferencePage*> pages, int firstPage) {
    pages_ = std::move(pages);
    if (pages_.empty()) return;
    wxBookCtrlBase* book = GetBookCtrl();
    // Needs the empty check above, as clamp requires low <= high. With nine pages, 12 becomes 8.
    firstPage = std::clamp(firstPage, 0, int(pages_.size()) - 1);
    for (size_t i = 0; i < pages_.size(); ++i)
        book->AddPage(pages_[i], pages_[i]->Caption(), int(i) == firstPage);
    // Called directly, since the page-change handlers are bound only afterwards.
    pages_[size_t(firstPage)]->Activate();
    book->Bind(wxEVT_LISTBOOK_PAGE_CHANGING, [this](wxBookCtrlEvent& event) {
        CPreferencePage* leaving = PageAt(event.GetOldSelection());
        // A veto keeps the current page; one that was never built has nothing to check.
        if (leaving && leaving->WasShown() && !leaving->OnKillActive()) event.Veto();
    });
    book->Bind(wxEVT_LISTBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        if (CPreferencePage* page = PageAt(event.GetSelection())) page->Activate();
    });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ApplyPages(); }, wxID_APPLY);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e) {
            e.Enable(std::any_of(pages_.begin(), pages_.end(),
                                 [](CPreferencePage* p) { return p->IsModified(); }));
        },
        wxID_APPLY);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // The event isn't skipped, so the dialog's default OK handling doesn't run and a
            // refusing page keeps the sheet open.
            if (ApplyPages()) EndModal(wxID_OK);
        },
        wxID_OK);
}

CPreferencePage* CPreferencePageSheet::PageAt(int index) const {
    // Covers wxNOT_FOUND (-1), which the book reports when there was no earlier selection.
    return index >= 0 && size_t(index) < pages_.size() ? pages_[size_t(index)] : nullptr;
}

bool CPreferencePageSheet::ApplyPages() {
    for (size_t i = 0; i < pages_.size(); ++i) {
        // Pages never shown have no controls and are passed over. Pages before a refusing one stay
        // applied.
        if (!pages_[i]->WasShown() || pages_[i]->OnApply()) continue;
        // ChangeSelection sends no page events, so the move to the refusing page can't be vetoed
        // by OnKillActive.
        GetBookCtrl()->ChangeSelection(i);
        return false;
    }
    return true;
}
