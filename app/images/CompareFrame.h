// CompareFrame.h - the child frame of an image comparison.
#pragma once

#include <wx/mdi.h>

#include <vector>

#include "view/compare/CompareView.h"

class CScopeView;

// Holds one comparison view, maximised; every command goes to the view first. The frame switches
// the status bar to its comparison layout while active and tells the main frame when it is gone.
class CCompareFrame : public wxMDIChildFrame {
  public:
    static constexpr int kCompareViewId = 0xE900 - 0xE000 + 0x6000;

    bool Create(wxMDIParentFrame* parent);
    CCompareView* View() const { return view_; }
    void SetTitle(const wxString& title) override;

  protected:
    bool TryBefore(wxEvent& event) override;

  private:
    CCompareView* view_ = nullptr;
};

// Opens a comparison of the views in a new frame of the main frame.
CCompareFrame* OpenCompareFrame(wxMDIParentFrame* main, std::vector<CScopeView*> sources);
