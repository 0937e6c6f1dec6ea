// TabsBehindMessages.h - the person at the screen of a frame test, who also notes the tabs that show
// behind each message box.
#pragma once

#include <wx/mdi.h>
#include <wx/msgdlg.h>

#include <string>
#include <vector>

#include "GtkProbe.h"
#include "tests/support/GuiHarness.h"

// The titles of the child frames under `root` whose tab the toolkit shows.
inline void CollectShownTabs(wxWindow* root, std::vector<std::string>& titles) {
    for (wxWindow* child : root->GetChildren()) {
        if (auto* frame = dynamic_cast<wxMDIChildFrame*>(child); frame && TabShown(*frame))
            titles.push_back(frame->GetTitle().utf8_string());
        CollectShownTabs(child, titles);
    }
}

// Answers as FrameDialogAnswers does; for each message box, `behind` gets the titles of the tabs of the
// main window `main` that show while it is up.
class TabsBehindMessages : public FrameDialogAnswers {
  public:
    explicit TabsBehindMessages(wxWindow* main) : main_(main) {}
    int Enter(wxDialog* dialog) override {
        if (dynamic_cast<wxMessageDialog*>(dialog)) {
            std::vector<std::string> titles;
            CollectShownTabs(main_, titles);
            behind.push_back(titles);
        }
        return FrameDialogAnswers::Enter(dialog);
    }
    std::vector<std::vector<std::string>> behind;

  private:
    wxWindow* main_;
};
