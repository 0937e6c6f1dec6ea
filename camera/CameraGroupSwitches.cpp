// CameraGroupSwitches.cpp - the camera pane's group switches and the groups hidden by default.
#include "camera/CameraGroupSwitches.h"

#include <algorithm>

#include "files/SettingsStore.h"

namespace {

// The exposure group shows whatever the switches say.
constexpr int kAlwaysShownGroup = 1;
constexpr int kBothModes = 0, kMicroscopeOnly = 1, kAstronomyOnly = 2;

std::vector<int>& DefaultHiddenGroups() {
    static std::vector<int> numbers;
    return numbers;
}

}  // namespace

void SetDefaultHiddenCameraGroups(std::vector<int> numbers) {
    DefaultHiddenGroups() = std::move(numbers);
}

int CameraGroupDefaultSwitch(int number) {
    const std::vector<int>& hidden = DefaultHiddenGroups();
    return std::find(hidden.begin(), hidden.end(), number) == hidden.end() ? 1 : 0;
}

std::string CameraGroupSwitchName(int number) {
    return std::to_string(static_cast<unsigned>(number));
}

bool IsCameraGroupEnabled(const SettingsStore* store, int number) {
    if (number == kAlwaysShownGroup || number < 0) return true;
    const int fallback = CameraGroupDefaultSwitch(number);
    return (store ? store->GetInt("CameraSidebar", CameraGroupSwitchName(number), fallback) : fallback) != 0;
}

const std::vector<CameraGroupSwitchItem>& CameraGroupSwitchItems() {
    static const std::vector<CameraGroupSwitchItem> items = {
        {"ids_nosep", -1, kMicroscopeOnly},
        {"ids_capres", -1, kBothModes},
        {"ids_expandgain", -1, kBothModes},
        {"ids_focus", 27, kBothModes},
        {"ids_bitdepth", 2, kBothModes},
        {"ids_pxf", 24, kBothModes},
        {"ids_whitebalance", 3, kBothModes},
        {"ids_blackbalance", 23, kMicroscopeOnly},
        {"ids_coloradjust", 4, kBothModes},
        {"ids_power", 5, kBothModes},
        {"ids_framerate", 6, kBothModes},
        {"ids_oclock", 34, kBothModes},
        {"ids_bpsmb", 20, kBothModes},
        {"ids_codec", 30, kBothModes},
        {"ids_colorgray", 7, kBothModes},
        {"ids_flip", 8, kBothModes},
        {"ids_rotate", 9, kBothModes},
        {"ids_sampling", 10, kBothModes},
        {"ids_exporm", 41, kBothModes},
        {"ids_roi", 11, kBothModes},
        {"ids_hwbin", 42, kBothModes},
        {"ids_digbin", 12, kBothModes},
        {"ids_histogram", 13, kBothModes},
        {"ids_dfc", 14, kBothModes},
        {"ids_ffc", 25, kBothModes},
        {"ids_fpnc", 37, kBothModes},
        {"ids_bl", 15, kBothModes},
        {"ids_cvtgain", 22, kBothModes},
        {"ids_livestack", 16, kAstronomyOnly},
        {"ids_cool", 17, kBothModes},
        {"ids_heat", 29, kBothModes},
        {"ids_sharpen", 26, kBothModes},
        {"ids_den", 28, kBothModes},
        {"ids_cds", 39, kBothModes},
        {"ids_dynamicdefect", 32, kBothModes},
        {"ids_hdr", 33, kBothModes},
        {"ids_shtt", 40, kBothModes},
        {"ids_lane", 43, kBothModes},
        {"ids_antiblooming", 45, kBothModes},
        {"ids_vbias", 44, kBothModes},
        {"ids_misc", 18, kBothModes},
        {"ids_preset", 19, kBothModes},
        {"ids_propfmt", 21, kBothModes},
        {"ids_pdpseudocolor", 36, kBothModes},
        {"ids_fw", 35, kBothModes},
    };
    return items;
}
