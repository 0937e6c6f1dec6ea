// PresetGroup.h - the Presets group: named sets of a camera's parameters, kept by the driver for a driver
// camera and in a ".hpst" file for a capture-engine his device of version 10 or later.
#pragma once

#include <string>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"
#include "camera/engine/HisPresetFile.h"
#include "platform/framehub/Framehub.h"

class IPreset;
class wxChoice;

enum PresetGroupId : int {
    kPresetCombo = 1143,
    kPresetLoad = 1326,
    kPresetSave = 1324,
    kPresetOverwrite = 1330,
    kPresetManagement = 1335,
};

class CCameraPresetDlg : public CCameraBaseDlg {
  public:
    CCameraPresetDlg(wxWindow* parent, const CameraGroupContext& context);

    void UpdateControls() override { ResetControls(0); }
    void OnRunModeChanged(uint32_t runMode, uint32_t bits) override;

    // Re-reads the list and selects `selection` (entry 0, the factory settings, when out of range).
    void FillPresetList(int selection);

  private:
    void ResetControls(int selection);
    void OnSelChangePreset();
    // The camera's preset interface (released by the caller), or null.
    IPreset* Presets() const;
    // The attached his device that keeps its presets in a file, or null.
    FramehubHandle HisDevice() const;
    // The his device's preset file, or empty when its name is not known.
    std::string HisPresetPath() const;
    void SaveHpstFile() const;
    // Load of the factory entry waits while the camera is busy with a run of the given run-mode bits.
    bool FactoryLoadAllowed(uint32_t busyBits) const;
    void OnSave(wxCommandEvent&);
    void OnLoad(wxCommandEvent&);
    void OnOverwrite(wxCommandEvent&);
    void OnManagement(wxCommandEvent&);

    wxChoice* combo_;
    HisPresetList hisPresets_;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kPreset;
}  // namespace pane_group
