// CalibrationGroups.h - the dark-field, flat-field and fixed-pattern-noise correction groups.
#pragma once

#include <wx/timer.h>

#include <cstdint>
#include <functional>
#include <string>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"
#include "platform/framehub/Framehub.h"

class wxCheckBox;
class wxSpinButton;
class wxStaticText;
class wxTextCtrl;

enum CalibrationId : int {
    kCalibStatus = 1141,
    kCalibQuantity = 1039,
    kCalibSpin = 1149,
    kCalibImport = 1101,
    kCalibExport = 1131,
    kCalibHelp = 1104,
};

// What tells the three groups apart.
struct CalibrationKind {
    int enableId;
    int captureId;
    const char* section;  // profile section of the quantity
    uint32_t option;      // the driver's status option
    int32_t (ICam::*once)();
    int32_t (ICam::*importFile)(const char16_t*);
    int32_t (ICam::*exportFile)(const char16_t*);
    const char* filter;     // "DFC Files|*.dfc"
    const char* extension;  // "dfc"
    // The files of the capture engine's road, or null without one.
    const char* engineFilter;
    const char* engineExtension;
    uint32_t refreshBits;  // run-mode bits that refresh the group
    const char* help;      // help text, or null
    bool shutter;          // closes the mechanical shutter while capturing
};

extern const CalibrationKind kDarkFieldKind;
extern const CalibrationKind kFlatFieldKind;
extern const CalibrationKind kFixedPatternKind;

// The quantity typed: not a number or 0 gives 1, 100 and more give 99.
uint32_t CalibrationQuantity(const std::string& text);
// The progress text of a status value: "taken / total" while frames are taken, else empty.
std::string CalibrationProgressText(int32_t status);

// Where Import and Export ask for their file; the empty path cancels. Replaceable for tests.
using CalibrationFileChooser =
    std::function<std::string(wxWindow* parent, bool save, const CalibrationKind&)>;
void SetCalibrationFileChooser(CalibrationFileChooser chooser);

class CCameraCalibrationDlg : public CCameraBaseDlg {
  public:
    CCameraCalibrationDlg(wxWindow* parent, const CameraGroupContext& context, const CalibrationKind& kind);

    void InitControls() override;
    void UpdateControls() override;
    void RefreshValues(bool reset) override;
    void OnRunModeChanged(uint32_t, uint32_t bits) override {
        if (bits & kind_.refreshBits) UpdateControls();
    }
    // Reads the calibration state and the frame counter from the camera.
    void UpdateStatus();
    const CalibrationKind& Kind() const { return kind_; }
    // Called after the dark-field capture closed or opened the camera's mechanical shutter.
    void SetShutterMovedHandler(std::function<void()> moved) { shutterMoved_ = std::move(moved); }

  private:
    // Closes (1) or opens (0) the mechanical shutter of a camera that has one, and says so.
    void MoveShutter(ICam* camera, int32_t closed);
    // How the group reaches the camera's correction.
    enum class Road { None, Driver, EngineDark, SamFlat, HisFlat };
    Road CurrentRoad() const;
    FramehubHandle Handle() const;
    // The state word of the driver option or the sam property; false when it cannot be read.
    bool ReadStatus(int32_t* status) const;
    void OnEnable(wxCommandEvent&);
    void OnCapture(wxCommandEvent&);
    void OnImport(wxCommandEvent&);
    void OnExport(wxCommandEvent&);
    void ShowQuantity(int value);

    const CalibrationKind& kind_;
    std::function<void()> shutterMoved_;
    wxCheckBox* enable_;
    wxStaticText* status_;
    wxTextCtrl* quantity_;
    wxSpinButton* spin_;
    // Follows a running capture until its frames are taken.
    wxTimer progress_;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kDarkField;
extern const PaneGroupFactory kFlatField;
extern const PaneGroupFactory kFixedPattern;
}  // namespace pane_group
