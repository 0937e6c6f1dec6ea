// DefOptionSheet.cpp - the measurement options sheet: its five pages, Apply and OK.
#include "measure/options/DefOptionSheet.h"

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "measure/layers/LayerSet.h"
#include "measure/options/AngleUnitPage.h"
#include "measure/options/GeneralPage.h"
#include "measure/options/MeasureListPage.h"
#include "measure/options/PropPage.h"
#include "measure/options/UnitPage.h"
#include "platform/lingo/Lingo.h"

namespace {

// Builds the modal options sheet from five pages and carries their edits into the program's
// settings. Apply and OK both go through ApplyPages, which calls OnApply page by page in list
// order until one refuses. After OK the shown layer set and the open windows are redrawn. The
// rebuild message works apart from this: it walks a window tree and reaches the descendants of the
// given root.
wxString OptionText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

}  // namespace

wxDEFINE_EVENT(EVT_MEASURE_REBUILD_GRID, wxCommandEvent);

// The root itself gets nothing; a child handles the message before its own descendants do. A null
// root is ignored.
void SendRebuildGridMessage(wxWindow* root) {
    if (!root) return;
    for (wxWindow* child : root->GetChildren()) {
        wxCommandEvent message(EVT_MEASURE_REBUILD_GRID, kRebuildGridMessage);
        message.SetEventObject(child);
        // Each window gets it once: it does not travel on to the parents.
        message.StopPropagation();
        child->GetEventHandler()->ProcessEvent(message);
        SendRebuildGridMessage(child);
    }
}

CMeasureOptionPage::CMeasureOptionPage(wxWindow* parent, const char* captionKey)
    : wxPanel(parent, wxID_ANY), caption_(OptionText(captionKey)) {}

void CMeasureOptionPage::ShowWarning(const wxString& text) {
    wxMessageBox(text, wxTheApp->GetAppDisplayName(), wxOK | wxICON_WARNING, this);
}

CDefOptionSheet::CDefOptionSheet(wxWindow* parent, int startPage) {
    // The style has to be set before Create, which builds the book control from it.
    SetSheetStyle(wxPROPSHEET_LISTBOOK);
    Create(parent, wxID_ANY, OptionText("ids_measurement"), wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    CreateButtons(wxOK | wxCANCEL | wxAPPLY);
    wxBookCtrlBase* book = GetBookCtrl();
    // The object page takes the short caption when the long one would be the widest of the list.
    const bool shortObjectCaption =
        OptionText("ids_cobject").length() >
        std::max(OptionText("ids_lengthunit").length(), OptionText("ids_angleunit").length());
    // The order must match MeasureOptionPageIndex, since startPage and ChangeSelection use
    // positions in this vector.
    pages_ = {new CGeneralPage(book), new CUnitPage(book), new CAunitPage(book), new CMeasureListPage(book),
              new CPropPage(book, shortObjectCaption ? "ids_object" : "ids_cobject")};
    // An index outside the list opens the nearest end: -1 gives page 0, 9 gives page 4.
    startPage = std::clamp(startPage, 0, int(pages_.size()) - 1);
    for (size_t i = 0; i < pages_.size(); ++i)
        book->AddPage(pages_[i], pages_[i]->Caption(), int(i) == startPage);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ApplyPages(); }, wxID_APPLY);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e) {
            e.Enable(std::any_of(pages_.begin(), pages_.end(),
                                 [](const CMeasureOptionPage* p) { return p->IsModified(); }));
        },
        wxID_APPLY);
    // The handler does not call Skip, so the dialog's own OK handling cannot close the sheet when
    // a page refuses.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (ApplyPages()) EndModal(wxID_OK);
        },
        wxID_OK);
    LayoutDialog();
    // These sizes come after LayoutDialog, which fits the dialog to its contents and would replace
    // them.
    SetMinSize(wxSize(FromDIP(720), FromDIP(520)));
    SetSize(wxSize(FromDIP(760), FromDIP(560)));
    CentreOnParent();
}

// Unmodified pages are asked too. Pages ahead of a refusing one stay applied with their modified
// flag cleared; the later ones are not asked.
bool CDefOptionSheet::ApplyPages() {
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (pages_[i]->OnApply()) {
            pages_[i]->SetModified(false);
            continue;
        }
        // ChangeSelection, unlike SetSelection, sends no page-changing events.
        GetBookCtrl()->ChangeSelection(i);
        return false;
    }
    return true;
}

void MarkAllLayerSetsForRedraw() {
    // At most one set is invalidated, the shown one; the windows then repaint when the event loop
    // next runs.
    if (LayerSet* set = ShownLayerSet()) set->InvalidateView();
    for (wxWindow* window : wxTopLevelWindows)
        window->Refresh(true);
}

void ShowMeasurementOptions(int page, wxWindow* parent) {
    CDefOptionSheet sheet(parent, page);
    if (sheet.ShowModal() == wxID_OK) MarkAllLayerSetsForRedraw();
}
