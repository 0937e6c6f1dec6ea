// PreferencePage.h - the base of the preferences sheet's pages and the sheet base that hosts them.
#pragma once

#include <wx/panel.h>
#include <wx/propdlg.h>

#include <vector>

// A page of the preferences sheet: built the first time it is shown; Apply and OK ask every
// page that has been shown to apply, and a page that refuses keeps the sheet open on it.
class CPreferencePage : public wxPanel {
  public:
    CPreferencePage(wxWindow* parent, const char* captionKey);

    const wxString& Caption() const { return caption_; }
    // Shows the page: builds its controls the first time.
    void Activate();
    bool WasShown() const { return shown_; }
    bool IsModified() const { return modified_; }
    void SetModified(bool modified = true) { modified_ = modified; }

    virtual bool OnApply() { return true; }
    // Leaving the page for another one; false keeps it shown.
    virtual bool OnKillActive() { return true; }

  protected:
    virtual void BuildPage() {}

  private:
    wxString caption_;
    bool shown_ = false;
    bool modified_ = false;
};

// A sheet of such pages listed at the left: a page is built when first shown and may refuse to be
// left; Apply (enabled while a page is modified) and OK make every shown page apply, and a page that
// refuses is shown and keeps the sheet open.
class CPreferencePageSheet : public wxPropertySheetDialog {
  public:
    const std::vector<CPreferencePage*>& Pages() const { return pages_; }

  protected:
    // Creates the sheet with OK, Cancel and Apply; the pages follow with AddPages.
    bool CreateSheet(wxWindow* parent, const wxString& title, long style = wxDEFAULT_DIALOG_STYLE);
    void AddPages(std::vector<CPreferencePage*> pages, int firstPage);
    bool ApplyPages();
    CPreferencePage* PageAt(int index) const;

  private:
    std::vector<CPreferencePage*> pages_;
};
