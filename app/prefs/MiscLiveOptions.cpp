// MiscLiveOptions.cpp - the Misc page's options of live stitching, live focus stacking and OpenCL.
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/AppState.h"
#include "app/FrameMessage.h"
#include "app/Profile.h"
#include "app/chrome/LookTexts.h"
#include "app/edf/EdfInset.h"
#include "app/edf/EdfView.h"
#include "app/edf/LiveEdf.h"
#include "app/prefs/MiscPage.h"
#include "platform/pixwork/Pixwork.h"

namespace {

std::vector<wxString> LookTexts(std::initializer_list<const char*> keys) {
    std::vector<wxString> texts;
    for (const char* key : keys)
        texts.push_back(LookText(key));
    return texts;
}

// pixwork's device list as pairs; the list is released here.
std::vector<std::pair<std::string, std::string>> TakeOpenclDevices(char** list) {
    std::vector<std::pair<std::string, std::string>> devices;
    for (char** entry = list; entry && entry[0]; entry += 2)
        devices.emplace_back(entry[0], entry[1] ? entry[1] : "");
    for (char** entry = list; entry && entry[0]; entry += 2) {
        std::free(entry[0]);
        std::free(entry[1]);
    }
    std::free(list);
    return devices;
}

}  // namespace

void CMiscPage::AddStitchItems(wxTreeItemId root) {
    const wxTreeItemId stitch = tree_->InsertGroupItem(MiscPair("ids_stitch", "ids_video"), 0, root);
    AddProfileCheck("ids_stitchautocrop", stitch, "Stitch", "AutoCrop", 1);
    AddProfileCheck("ids_stitchexpdis", stitch, "Stitch", "DisableAutoExpo", 1);
    AddProfileCheck("ids_stitchres", stitch, "Stitch", "Res", 1);
    const RulerSettings& ruler = state_.ruler;
    stitchPrecision_ = tree_->InsertGroupItem(MiscPair("ids_precs", "ids_stitchpre"), 0, stitch);
    AddRadioGroup(stitchPrecision_,
                  LookTexts({"ids_lower", "ids_low", "ids_medium", "ids_high", "ids_higher"}),
                  ruler.stitchPrecision);
    stitchThreshold_ = tree_->InsertGroupItem(MiscPair("ids_threshold", "ids_stitchthr"), 0, stitch);
    AddRadioGroup(stitchThreshold_,
                  LookTexts({"ids_smaller", "ids_small", "ids_medium", "ids_large", "ids_larger"}),
                  ruler.stitchThreshold);
    stitchBackground_ = tree_->InsertGroupItem(LookText("ids_lbkclr"), 0, stitch);
    AddRadioGroup(stitchBackground_, LookTexts({"ids_cpattern", "ids_white", "ids_black"}),
                  ruler.stitchBackground);
    stitchScroll_ = tree_->InsertGroupItem(LookText("ids_stitchscroll"), 0, stitch);
    AddRadioGroup(stitchScroll_, LookTexts({"ids_aggr", "ids_pasi"}), ruler.stitchScrollMode ? 0 : 1);
}

void CMiscPage::AddEdfItems(wxTreeItemId root) {
    if (astronomy_) return;
    const wxTreeItemId edf = tree_->InsertGroupItem(MiscPair("ids_edf", "ids_video"), 0, root);
    AddProfileCheck("ids_edfexpdis", edf, "EDF", "DisableAutoExpo", 1);
    AddProfileCheck("ids_edfres", edf, "EDF", "Res", 1);
    const wxTreeItemId method = tree_->InsertGroupItem(LookText("ids_edfmethod") + ":", 0, edf);
    AddProfileRadio(method, LookTexts({"ids_edfc", "ids_edfw", "ids_edfs"}), "EDF", "Method", 0, 0,
                    kLiveEdfLastMethod);
    const wxTreeItemId size = tree_->InsertGroupItem(LookText("ids_edfsize"), 0, edf);
    std::vector<wxString> percents;
    for (int index = 0; index < kEdfInsetSizes; ++index)
        percents.push_back(wxString::Format("%d%%", EdfInsetPercent(index)));
    AddProfileRadio(size, percents, "EDF", "Size", kEdfDefaultInsetSize, 0, kEdfInsetSizes - 1);
}

void CMiscPage::AddOpenclItems(wxTreeItemId root) {
    opencl_ = tree_->InsertGroupItem(MiscPair("ids_miscopencl", "ids_miscte"), 0, root);
    if (pwx_has_opencl()) openclDevices_ = TakeOpenclDevices(pwx_opencl_enum_device());
    if (openclDevices_.empty()) {
        // Nothing to choose: the choice is shown, greyed, and never stored.
        tree_->EnableRadioItem(tree_->InsertRadioItem(LookText("ids_no"), opencl_, true), false);
        tree_->EnableRadioItem(tree_->InsertRadioItem(LookText("ids_yes"), opencl_, false), false);
        return;
    }
    const std::string chosen = profile_.GetString("Settings", "OpenclDev");
    std::vector<wxString> texts = {LookText("ids_no")};
    int checked = 0;
    for (size_t i = 0; i < openclDevices_.size(); ++i) {
        texts.push_back(LookText("ids_yes") + " (" + wxString::FromUTF8(openclDevices_[i].first) + ")");
        if (checked == 0 && openclDevices_[i].second == chosen) checked = int(i) + 1;
    }
    AddRadioGroup(opencl_, texts, !pwx_use_opencl() ? 0 : checked == 0 ? 1 : checked);
}

void CMiscPage::SaveLiveOptions() {
    RulerSettings& ruler = state_.ruler;
    ruler.stitchPrecision = RadioIndex(stitchPrecision_);
    ruler.stitchThreshold = RadioIndex(stitchThreshold_);
    ruler.stitchBackground = RadioIndex(stitchBackground_);
    ruler.stitchScrollMode = RadioIndex(stitchScroll_) == 0;
    profile_.WriteInt("Stitch", "Precision", ruler.stitchPrecision);
    profile_.WriteInt("Stitch", "Threshold", ruler.stitchThreshold);
    profile_.WriteInt("Stitch", "Background", ruler.stitchBackground);
    profile_.WriteInt("Stitch", "ScrollMode", ruler.stitchScrollMode ? 1 : 0);
    if (openclDevices_.empty()) return;
    const int device = RadioIndex(opencl_);
    profile_.WriteInt("Settings", "Opencl", device > 0 ? 1 : 0);
    if (device > 0) profile_.WriteString("Settings", "OpenclDev", openclDevices_[size_t(device) - 1].second);
}

void CMiscPage::NotifyLiveEdf() {
    if (CEdfView* view = RunningLiveEdf()) PostFrameMessage(view, kMsgLiveEdfInsetSize, 0, 0);
}
