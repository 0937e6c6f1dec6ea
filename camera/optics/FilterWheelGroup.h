// FilterWheelGroup.h - the filter-wheel group of the camera pane: a button per slot, re-homing, the
// direction of travel and the wheel's state, on a wheel the camera driver lists beside the cameras.
#pragma once

#include <wx/timer.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"
#include "driver/include/zenvoycam.h"

class SlotButtonRow;
class wxCheckBox;
class wxStaticText;

enum FilterWheelId : int {
    kWheelDefine = 1103,
    kWheelUnidirectional = 1059,
    kWheelCalibrate = 1758,
    kWheelStatus = 1141,
};

// The driver's entry points that list and open devices, and how a failed call is told; set by the
// main frame from the bound driver library.
struct WheelDriverCalls {
    uint32_t (*enumV2)(ZenvoycamDeviceV2* list) = nullptr;
    HZenvoycam (*open)(const char16_t* id) = nullptr;
    void (*showError)(wxWindow* parent, int32_t code) = nullptr;
};
void SetWheelDriverCalls(const WheelDriverCalls& calls);
// The id of the first listed device whose model has the filter-wheel flag.
std::optional<std::u16string> FindFilterWheel();

class CCameraFwDlg : public CCameraBaseDlg {
  public:
    CCameraFwDlg(wxWindow* parent, const CameraGroupContext& context);
    ~CCameraFwDlg() override;

    void InitControls() override;
    void UpdateControls() override;

    bool IsWheelOpen() const { return wheel_ != nullptr; }
    int SlotCount() const { return slotCount_; }
    const SlotButtonRow& Slots() const { return *slots_; }
    // Reads the wheel's position and shows it (the timer does so once a second).
    void RefreshStatus();

  private:
    void OpenFilterWheel();
    void CloseWheel();
    void MoveToSlot(int slot);
    void Calibrate();
    // "Define...": the slot count and names; a new count goes to the wheel.
    void OnDefine();
    // The two codes of a wheel that went away close it.
    void CheckDeviceLost(int32_t result);
    void UpdateEnables();
    void LoadSlotNames();
    void ShowError(int32_t code);

    std::unique_ptr<SlotButtonRow> slots_;
    wxCheckBox* unidirectional_;
    wxStaticText* status_;
    ICam* wheel_ = nullptr;
    int slotCount_;
    wxTimer timer_;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kFilterWheel;
}  // namespace pane_group
