// EdfFrame.h - the child frame of live focus stacking, which holds the live focus-stacking view.
#pragma once

#include "app/edf/EdfView.h"
#include "app/images/ScopeFrame.h"

// The child frame of live focus stacking over a live frame. Closing it leaves the fusion's input shut
// while the user is asked about saving, and lets it run again when the frame stays.
class CEdfFrame : public CScopeFrame {
  public:
    CEdfFrame(CVideoFrame& source, Profile& profile, int rulerThickness);
    // Stacking ends while the frame and its view are whole.
    ~CEdfFrame() override;

    // Creates the window and starts stacking; false when either fails.
    bool Create(wxMDIParentFrame* parent);
    CEdfView* EdfView() const { return static_cast<CEdfView*>(View()); }

  protected:
    CScopeView* MakeView() override;

  private:
    CVideoFrame& source_;
    Profile& profile_;
};
