// CameraGroupSwitches.h - which groups the camera pane shows: the user's switches and the defaults.
#pragma once

// The user switches each group of the camera pane on or off (profile section "CameraSidebar", value
// named by the group number in decimal); a group without a stored switch shows unless the product
// configuration hides it by default. The exposure group (number 1) always shows.

#include <string>
#include <vector>

class SettingsStore;

// The groups the product configuration hides until the user switches them on.
void SetDefaultHiddenCameraGroups(std::vector<int> numbers);
// The switch of a group without a stored value: 0 for a group hidden by default, else 1.
int CameraGroupDefaultSwitch(int number);
// The profile value name of a group's switch ("3").
std::string CameraGroupSwitchName(int number);
// Whether the pane shows the group; without a profile only the defaults count.
bool IsCameraGroupEnabled(const SettingsStore* store, int number);

// A group as the preferences list it: its caption key and number (-1: always shown, not switchable),
// and the product mode it is listed in (0 both, 1 microscope only, 2 astronomy only).
struct CameraGroupSwitchItem {
    const char* caption;
    int number;
    int mode;
};
const std::vector<CameraGroupSwitchItem>& CameraGroupSwitchItems();
