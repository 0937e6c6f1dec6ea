// PreferencesSheet.cpp - the preferences sheet's pages per product mode, page changes and Apply.
#include "app/prefs/PreferencesSheet.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/listbook.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

#include "app/AppState.h"
#include "app/chrome/LookTexts.h"
#include "app/live/VideoFrame.h"
#include "app/live/VideoOverlaySheet.h"
#include "app/prefs/CapturePage.h"
#include "app/prefs/FilefmtPage.h"
#include "app/prefs/GridPage.h"
#include "app/prefs/MiscPage.h"
#include "app/prefs/PreferencePage.h"
#include "app/prefs/RecordPages.h"
#include "app/prefs/ReportPage.h"
#include "app/prefs/TargetPage.h"
#include "controls/ControlMetrics.h"
#include "platform/framehub/FramehubCapture.h"

namespace {

// The metadata page as a page of the sheet.
class HostedMetadataPage : public CPreferencePage {
  public:
    // Only references and the store callback are kept here; the real metadata page is made when
    // this one is first shown.
    HostedMetadataPage(wxWindow* parent, MetadataList& list, CMetadataPage::StoreValues store)
        : CPreferencePage(parent, "ids_meta"), list_(list), store_(std::move(store)) {}

    bool OnApply() override {
        // The hosted page tracks its own changes, so it is applied only when modified, and this
        // page never refuses.
        if (page_ && page_->IsModified()) page_->Apply();
        return true;
    }

  private:
    void BuildPage() override {
        page_ = new CMetadataPage(this, list_, store_);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(page_, 1, wxEXPAND);
        SetSizer(column);
    }

    MetadataList& list_;
    CMetadataPage::StoreValues store_;
    CMetadataPage* page_ = nullptr;
};

}  // namespace

CPreferencesSheet::CPreferencesSheet(wxWindow* parent, PreferencesContext context, int captureFormat,
                                     int firstPage)
    : context_(std::move(context)), captureFormat_(captureFormat) {
    // Must come before the pages are made, as GetBookCtrl needs the created sheet.
    CreateSheet(parent, LookText("ids_preferences"), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    wxBookCtrlBase* book = GetBookCtrl();
    // The mode is read once, so page list, order and measured captions agree for the sheet's
    // lifetime.
    const bool astronomy = context_.state.astronomy();
    // Every page has the book as its parent. Pages are given parts of context_, the sheet's own
    // member, not of the constructor's argument, which has been moved from.
    auto* misc = new CMiscPage(book, context_.profile, context_.state, context_.setRecentLimit);
    auto* file = new CFilefmtPage(book, context_.state.saveFormats, astronomy);
    auto* grids = new CGridPage(book, context_.profile, context_.state.ruler, astronomy);
    auto* metadata = new HostedMetadataPage(book, context_.metadata, context_.storeMetadata);
    // The order is relied on elsewhere: the grids page must stay at 5 here and at 4 in the other
    // list for GridsPreferencePage, and the measured indexes below follow both lists.
    if (astronomy)
        AddPages({new CRecordPage(book, context_.profile, context_.state),
                  new CBatchRecordPage(book, context_.profile),
                  new CAutoastroPage(book, context_.profile, context_.state, captureFormat_), file,
                  new CTargetPage(book, context_.state, parent), grids, new CMarkerTxtPage(book, true),
                  metadata, misc},
                 firstPage);
    else
        AddPages({new CQuickSavePage(book, context_.profile, context_.state),
                  new CQuickRecordPage(book, context_.profile, context_.state), file,
                  new CReportPage(book, context_.profile), grids, new CCapturePage(book, context_.profile),
                  metadata, misc},
                 firstPage);
    // The navigation list is as wide as the widest of the mode's own pages' captions; the target and
    // metadata pages are not measured.
    std::vector<wxString> measured;
    // Astronomy mode leaves out 4 (target) and 7 (metadata), microscope mode 6 (metadata). Adding
    // or moving a page means changing these numbers too.
    for (size_t i :
         astronomy ? std::vector<size_t>{0, 1, 2, 3, 5, 6, 8} : std::vector<size_t>{0, 1, 2, 4, 5, 7, 3})
        measured.push_back(Pages()[i]->Caption());
    navigationWidth_ = GetMaxPageTitleWidth(measured) + FromDIP(8) + 20;
    // The cast holds because CreateSheet asks for the listbook style.
    SetNavigationListWidth(static_cast<wxListbook*>(book), navigationWidth_);
    LayoutDialog();
    SetMinSize(wxSize(720, 520));
    // Set after LayoutDialog, which fits the dialog to its contents and would undo an earlier
    // size; centring comes last because it depends on the final size.
    SetSize(wxSize(760, 560));
    CentreOnParent();
}

void RunPreferencesSheet(wxWindow* parent, PreferencesContext context, int firstPage) {
    // The automatic-capture page lists the file types of the live camera's capture format.
    CVideoFrame* live = ActiveVideoFrame();
    // 0 is used when no live window is active or it has no capture handle.
    const int format = live && live->CaptureHandle() ? framehub_get_capture(live->CaptureHandle()) : 0;
    CPreferencesSheet sheet(parent, std::move(context), format, firstPage);
    // The result isn't needed: each page has stored its own choices by the time OK closes the
    // sheet.
    sheet.ShowModal();
}

int GridsPreferencePage(bool astronomy) {
    // These are positions in the two AddPages lists of CPreferencesSheet.
    return astronomy ? 5 : 4;
}
