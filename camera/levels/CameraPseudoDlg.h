// CameraPseudoDlg.h - the camera pane's live pseudo-colour group: a driver camera colours its live image
// with a two-colour blend or one of the colour maps, previewed in a gradient strip.
#pragma once

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"
#include "camera/ports/OptionPort.h"

class CColorButton;
class CPddllGradient;
class wxChoice;

enum CameraPseudoId : int {
    kPseudoMode = 1143,
    kPseudoEndColor = 1397,
    kPseudoStartColor = 1349,
    kPseudoPreview = 1333,
};

class CCameraPseudoDlg : public CCameraBaseDlg {
  public:
    CCameraPseudoDlg(wxWindow* parent, const CameraGroupContext& context);

    void InitControls() override;
    void UpdateControls() override;
    void RefreshValues(bool) override;

    const CPddllGradient* Preview() const { return preview_; }

  private:
    bool Served() const { return State().captureHandle && Port<OptionPort>(); }
    void PickedColor(bool start);
    void ModeChosen(int entry);
    void ShowPreview(int map);

    wxChoice* mode_ = nullptr;
    CColorButton* start_ = nullptr;
    CColorButton* end_ = nullptr;
    CPddllGradient* preview_ = nullptr;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kPseudo;
}  // namespace pane_group
