// NoseDialog.h - the modeless Nosepieces dialog and making the configuration it edits current.
#pragma once

#include <wx/dialog.h>

#include <functional>
#include <memory>
#include <string>

#include "camera/NoseConfig.h"

class CCameraPane;
class wxChoice;
class wxComboBox;
class wxListCtrl;
class wxTextCtrl;

enum NoseDialogId : int {
    kNoseVendorList = 1143,
    kNoseTypeList = 1152,
    kNosePortList = 1147,
    kNoseCountEdit = 1039,
    kNoseCountSpin = 1149,
    kNoseRename = 1092,
    kNoseCalibrate = 1101,
    kNosePositionList = 1136,
};

// The calibration of a position in the measurement decimals; empty when it is not calibrated.
std::string FormatNosePositionValue(const NoseConfig& config, int index, int decimals);

// What making a configuration current reaches outside the configuration.
struct NoseApplyHooks {
    CCameraPane* pane = nullptr;
    // The magnification list changed (kMsgMagnificationChanged to the main window).
    std::function<void()> magnificationListChanged;
};
// Makes an edited configuration current and saves it; nothing happens when it equals the current one.
// False when the file could not be written (the configuration is current all the same).
bool ApplyNoseConfig(NoseConfig edited, const NoseApplyHooks& hooks);

// The "Nosepieces" dialog: vendor, motorised or manual, port, the number of objectives and their
// names, edited on a copy of the current configuration that OK makes current.
class CNoseDlg : public wxDialog {
  public:
    // maker: the product's maker, which may narrow the vendors to its own.
    CNoseDlg(wxWindow* parent, const std::string& maker, NoseApplyHooks hooks);
    ~CNoseDlg() override;

    // The open dialog, or null.
    static CNoseDlg* Open();
    const NoseConfig& Working() const { return working_; }

  private:
    void OnCountChanged();
    void OnRename();
    void OnCalibrate();
    void OnOk();
    // Rename... and Calibrate... follow the list's selection.
    void UpdateRename();
    // The dialog goes: it is no longer the open one, and the nosepiece group's Calibrate... may be used.
    void Dismiss();

    NoseConfig working_;
    NoseApplyHooks hooks_;
    bool initialised_ = false;
    wxChoice* vendors_;
    wxChoice* type_;
    wxComboBox* ports_;
    wxTextCtrl* count_;
    wxListCtrl* list_;
    std::vector<std::string> vendorKeys_;
    // Expires with the dialog: a calibration finished after it is dropped, not written into a lost copy.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
