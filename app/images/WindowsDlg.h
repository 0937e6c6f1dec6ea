// WindowsDlg.h - the Windows dialog: the child frames listed to activate, save or close.
#pragma once

#include <wx/dialog.h>
#include <wx/mdi.h>

#include <functional>
#include <vector>

class wxListBox;

// Lists the main frame's child frames by title; the chosen ones are activated, saved or closed.
class CWindowsDlg : public wxDialog {
  public:
    // Button identifiers, as the window list of the class library numbers them.
    static constexpr int kActivateButton = 16920;
    static constexpr int kSaveButton = 16921;
    static constexpr int kCloseButton = 16922;
    static constexpr int kListId = 16923;

    // `frames` lists the child frames as they stand each time the list is filled.
    CWindowsDlg(wxWindow* parent, std::function<std::vector<wxMDIChildFrame*>()> frames);

  private:
    void Fill();
    std::vector<wxMDIChildFrame*> Chosen() const;
    void OnActivate();
    void OnSave();
    void OnCloseWindows();

    std::function<std::vector<wxMDIChildFrame*>()> frames_;
    std::vector<wxMDIChildFrame*> listed_;
    wxListBox* list_ = nullptr;
};
