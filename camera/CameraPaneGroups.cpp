// CameraPaneGroups.cpp - adding the camera pane's groups under their captions, and collapsing and
// expanding them.
#include <wx/scrolwin.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "camera/CameraGroupCaption.h"
#include "camera/CameraGroupSwitches.h"
#include "camera/CameraPane.h"
#include "camera/LiveAreaState.h"
#include "camera/optics/AutofocusGroup.h"
#include "camera/optics/AutofocusZoomGroup.h"
#include "camera/optics/LensGroup.h"
#include "camera/optics/NoseGroup.h"
#include "capture/CameraKind.h"
#include "capture/CaptureFamilyFlags.h"
#include "driver/include/zenvoycam.h"
#include "files/SettingsStore.h"
#include "platform/framehub/FramehubEngine.h"
#include "platform/lingo/Lingo.h"
#include "platform/orielnam/OrielnamParams.h"

namespace {

// The caption key of each group and the group number that names it in the profile.
struct PaneGroupCaptionNumber {
    const char* caption;
    int number;
};
constexpr PaneGroupCaptionNumber kPaneGroupNumbers[] = {
    {"ids_capres", 0},       {"ids_expandgain", 1},     {"ids_bitdepth", 2},      {"ids_whitebalance", 3},
    {"ids_coloradjust", 4},  {"ids_power", 5},          {"ids_framerate", 6},     {"ids_colorgray", 7},
    {"ids_flip", 8},         {"ids_rotate", 9},         {"ids_sampling", 10},     {"ids_roi", 11},
    {"ids_digbin", 12},      {"ids_histogram", 13},     {"ids_dfc", 14},          {"ids_bl", 15},
    {"ids_livestack", 16},   {"ids_cool", 17},          {"ids_misc", 18},         {"ids_preset", 19},
    {"ids_bpsmb", 20},       {"ids_propfmt", 21},       {"ids_cvtgain", 22},      {"ids_blackbalance", 23},
    {"ids_pxf", 24},         {"ids_ffc", 25},           {"ids_sharpen", 26},      {"ids_focus", 27},
    {"ids_af", 27},          {"ids_den", 28},           {"ids_heat", 29},         {"ids_codec", 30},
    {"ids_lightsource", 31}, {"ids_dynamicdefect", 32}, {"ids_hdr", 33},          {"ids_oclock", 34},
    {"ids_fw", 35},          {"ids_pdpseudocolor", 36}, {"ids_fpnc", 37},         {"ids_nosep", 38},
    {"ids_cds", 39},         {"ids_shtt", 40},          {"ids_exporm", 41},       {"ids_hwbin", 42},
    {"ids_lane", 43},        {"ids_vbias", 44},         {"ids_antiblooming", 45},
};

// The live view's measuring areas that follow their groups (message 1152).
constexpr int kWhiteBalanceArea = 1;
constexpr int kBlackBalanceArea = 3;

int PaneGroupNumberOfCaption(const char* caption) {
    for (const PaneGroupCaptionNumber& entry : kPaneGroupNumbers)
        if (std::strcmp(entry.caption, caption) == 0) return entry.number;
    return -1;
}

std::string PaneCollapseValueName(int number) {
    char name[24];
    std::snprintf(name, sizeof name, "Collapse%u", static_cast<unsigned>(number));
    return name;
}

}  // namespace

void CCameraPane::AddGroup(const PaneGroupFactory& factory) {
    const int number = PaneGroupNumberOfCaption(factory.caption);
    // A group the user switched off stays out of the pane until the next layout.
    if (!IsCameraGroupEnabled(store_, number)) {
        CCameraBaseDlg* group = factory.make(*groupBuild_);
        group->Hide();
        groupWindows_.push_back(group);
        switchedOff_.push_back(group);
        return;
    }
    // A click on the caption collapses or expands its group, then the pane follows as after any click.
    auto toggle = [this, index = GroupCount() + 1] {
        SetGroupCollapsed(index, !IsGroupCollapsed(index));
        OnGroupsCollapsedChanged();
    };
    auto* title =
        new CCameraGroupCaption(groupArea_, wxString::FromUTF8(lingo_string_utf8(factory.caption)), toggle);
    groupArea_->GetSizer()->Add(title, 0, wxEXPAND | wxTOP, 2);
    groupWindows_.push_back(title);
    groupSlots_.push_back({number, &factory, title, nullptr});
    ScrollPaneOnWheel(title);
}

void CCameraPane::BuildGroup(int index) {
    GroupSlot& slot = groupSlots_[size_t(index) - 1];
    CCameraBaseDlg* group = slot.factory->make(*groupBuild_);
    // A group made folded sets itself up as folded, as one folded before a camera came does.
    if (!slot.caption->IsExpanded()) group->Hide();
    wxSizer* sizer = groupArea_->GetSizer();
    size_t position = 0;
    while (sizer->GetItem(position)->GetWindow() != slot.caption)
        ++position;
    sizer->Insert(position + 1, group, 0, wxEXPAND);
    // Keyboard navigation passes the groups in the pane's order, whenever each was made.
    group->MoveAfterInTabOrder(slot.caption);
    groupWindows_.push_back(group);
    groupSlots_[size_t(index) - 1].group = group;
    group->InitTexts();
    group->InitControls();
    group->UpdateControls();
    if (skinGroup_) skinGroup_(group);
    ScrollPaneOnWheel(group);
}

void CCameraPane::BuildAllGroups() {
    for (int index = 1; index <= GroupCount(); ++index)
        if (!groupSlots_[size_t(index) - 1].group) BuildGroup(index);
}

bool CCameraPane::BuildExpandedGroups() {
    // With a camera attached, the rebuilt layout serves it at once.
    if (state_.captureHandle) {
        BuildAllGroups();
        return true;
    }
    bool made = false;
    for (int index = 1; index <= GroupCount(); ++index) {
        const GroupSlot& slot = groupSlots_[size_t(index) - 1];
        if (slot.group || !slot.caption->IsExpanded()) continue;
        BuildGroup(index);
        made = true;
    }
    return made;
}

std::vector<CCameraBaseDlg*> CCameraPane::BuiltGroups() const {
    std::vector<CCameraBaseDlg*> groups;
    for (const GroupSlot& slot : groupSlots_)
        if (slot.group) groups.push_back(slot.group);
    return groups;
}

void CCameraPane::ScrollPaneOnWheel(wxWindow* window) {
    // A wheel turned over a control scrolls the pane instead, unless the user gave the control the focus:
    // passing over a slider must not change the camera's settings.
    window->Bind(wxEVT_MOUSEWHEEL, [this, window](wxMouseEvent& event) {
        if (wxWindow::FindFocus() == window) {
            event.Skip();
            return;
        }
        ScrollGroupsByWheel(event);
    });
    for (wxWindow* child : window->GetChildren())
        ScrollPaneOnWheel(child);
}

void CCameraPane::ScrollGroupsByWheel(const wxMouseEvent& event) {
    // The toolkit scrolls a window by the wheel only when the wheel is turned over that window itself, so
    // the group area is scrolled here by the lines the notches stand for; parts of a notch add up.
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || event.GetWheelDelta() <= 0) return;
    wheelRotation_ += event.GetWheelRotation();
    const int notches = wheelRotation_ / event.GetWheelDelta();
    if (notches == 0) return;
    wheelRotation_ -= notches * event.GetWheelDelta();
    int x = 0, y = 0;
    groupScroller_->GetViewStart(&x, &y);
    groupScroller_->Scroll(x, std::max(0, y - notches * event.GetLinesPerAction()));
}

int CCameraPane::GroupNumberAt(int index) const {
    return index >= 1 && index <= GroupCount() ? groupSlots_[index - 1].number : -1;
}

bool CCameraPane::IsGroupCollapsed(int index) const {
    if (index < 1 || index > GroupCount()) return false;
    const GroupSlot& slot = groupSlots_[size_t(index) - 1];
    return slot.group ? !slot.group->IsShown() : !slot.caption->IsExpanded();
}

wxWindow* CCameraPane::GroupCaption(const CCameraBaseDlg* group) const {
    for (const GroupSlot& slot : groupSlots_)
        if (slot.group == group) return slot.caption;
    return nullptr;
}

int CCameraPane::IndexOfGroupNumber(int number) const {
    for (size_t i = 0; i < groupSlots_.size(); ++i)
        if (groupSlots_[i].number == number) return static_cast<int>(i) + 1;
    return -1;
}

bool CCameraPane::ShowGroupCollapsed(int index, bool collapsed) {
    if (index < 1 || index > GroupCount()) return false;
    GroupSlot& slot = groupSlots_[size_t(index) - 1];
    slot.caption->SetExpanded(!collapsed);
    // A group not made yet is made when it is first shown.
    if (!slot.group) {
        if (collapsed) return false;
        BuildGroup(index);
        return true;
    }
    if (slot.group->IsShown() == !collapsed) return false;
    slot.group->Show(!collapsed);
    return true;
}

void CCameraPane::SetGroupCollapsed(int index, bool collapsed) {
    if (ShowGroupCollapsed(index, collapsed)) RelayoutGroups();
}

void CCameraPane::ExpandGroup(const CCameraBaseDlg* group) {
    for (size_t i = 0; i < groupSlots_.size(); ++i)
        if (groupSlots_[i].group == group) SetGroupCollapsed(static_cast<int>(i) + 1, false);
}

void CCameraPane::CollapseAllGroups(bool collapse) {
    bool changed = false;
    for (int index = 1; index <= GroupCount(); ++index)
        changed |= ShowGroupCollapsed(index, collapse);
    if (changed) RelayoutGroups();
    OnGroupsCollapsedChanged();
}

void CCameraPane::RelayoutGroups() {
    // The panel's best size is kept from the last layout; the groups shown decide it anew.
    groupArea_->InvalidateBestSize();
    groupScroller_->FitInside();
    groupScroller_->Layout();
    groupArea_->Layout();
    groupScroller_->Refresh();
    Layout();
}

void CCameraPane::CollapseAfterRebuild() {
    // Only the capture group stays open (and the nosepiece group above it, when there is one).
    const int firstCollapsed = IndexOfGroupNumber(38) == 1 ? 3 : 2;
    bool changed = false;
    for (int index = 1; index <= GroupCount(); ++index)
        changed |= ShowGroupCollapsed(index, index >= firstCollapsed);
    changed |= BuildExpandedGroups();
    if (changed) RelayoutGroups();
    for (int& state : tracked_)
        state = 1;
    const int type = state_.caps[CapDeviceType];
    if (IsTriggerCamera(type)) tracked_[kTrackExposure] = 0;
}

void CCameraPane::RestoreCollapsedStates() {
    bool changed = false;
    for (int index = 2; index <= GroupCount(); ++index) {
        const int number = GroupNumberAt(index);
        if (number < 0) continue;
        const int stored = store_ ? store_->GetInt("CameraPane", PaneCollapseValueName(number), 1) : 1;
        changed |= ShowGroupCollapsed(index, stored != 0);
    }
    changed |= BuildExpandedGroups();
    if (changed) RelayoutGroups();
    // The tracked states start from the groups as they are now.
    const int type = state_.caps[CapDeviceType];
    const bool driverLayout = IsDriverDevice(type);
    const bool engineOrNetHis = IsEngineDevice(type) || type == kDeviceNetwork4k;
    if (driverLayout) {
        const bool colour = state_.caps[CapColorMode] != 0;
        for (int which = 0; which < kTrackedGroups; ++which) {
            if ((which == kTrackColourBlackBalance && !colour) || (which == kTrackMonoBlackBalance && colour))
                continue;
            tracked_[which] = CurrentTracked(static_cast<TrackedGroup>(which));
        }
    } else if (engineOrNetHis) {
        tracked_[kTrackWhiteBalance] = CurrentTracked(kTrackWhiteBalance);
    }
}

void CCameraPane::SaveCollapsedStates() const {
    if (!store_) return;
    for (int index = 2; index <= GroupCount(); ++index)
        if (GroupNumberAt(index) >= 0)
            store_->WriteInt("CameraPane", PaneCollapseValueName(GroupNumberAt(index)),
                             IsGroupCollapsed(index));
}

int CCameraPane::CurrentTracked(TrackedGroup which) const {
    const int type = state_.caps[CapDeviceType];
    const bool colour = state_.caps[CapColorMode] != 0;
    int index = -1;
    switch (which) {
        case kTrackWhiteBalance:
            index = IndexOfGroupNumber(3);
            break;
        case kTrackLensFocus:
            index = -1;  // no lens-focus group is built
            break;
        case kTrackExposure:
            // Trigger cameras carry their exposure in the capture slot's trigger group.
            index = IndexOfGroupNumber(IsTriggerCamera(type) ? 0 : 1);
            break;
        case kTrackHistogram:
            index = IndexOfGroupNumber(13);
            break;
        case kTrackRoi:
            index = IndexOfGroupNumber(11);
            break;
        case kTrackColourBlackBalance:
            index = colour ? IndexOfGroupNumber(23) : -1;
            break;
        case kTrackMonoBlackBalance:
            index = colour ? -1 : IndexOfGroupNumber(23);
            break;
        default:
            break;
    }
    return index < 0 || IsGroupCollapsed(index) ? 1 : 0;
}

void CCameraPane::OnGroupsCollapsedChanged() {
    int before[kTrackedGroups];
    std::copy(std::begin(tracked_), std::end(tracked_), before);
    for (int which = 0; which < kTrackedGroups; ++which)
        tracked_[which] = CurrentTracked(static_cast<TrackedGroup>(which));
    const int type = state_.caps[CapDeviceType];
    if (type == kDeviceNetwork4k && tracked_[kTrackWhiteBalance] != before[kTrackWhiteBalance])
        PostNetWhiteBalanceArea(true);
    // A driver camera's white-balance and black-balance areas show while their groups are open.
    if (IsDriverDevice(type)) {
        const bool colour = state_.caps[CapColorMode] != 0;
        if (tracked_[kTrackWhiteBalance] != before[kTrackWhiteBalance])
            PostLiveAreaState(colour && !tracked_[kTrackWhiteBalance], kWhiteBalanceArea);
        const TrackedGroup blackBalance = colour ? kTrackColourBlackBalance : kTrackMonoBlackBalance;
        if (tracked_[blackBalance] != before[blackBalance])
            PostLiveAreaState(!tracked_[blackBalance], kBlackBalanceArea);
    }
    // A group made later sets itself up for the states as they are then.
    for (CCameraBaseDlg* group : BuiltGroups())
        group->OnGroupExpandChanged();
    RefreshFocusPosition();
}

namespace {

// Family bits of engine devices with a focus state: the three kinds of focus group, and each group's own.
constexpr uint32_t kFamilyZoomFocusState = kFamilyZoomFocus | kFamilyHis;
constexpr uint32_t kFamilyAutoFocusState = kFamilyAutoFocus | kFamilyHis;
constexpr uint32_t kFamilyLensState = kFamilyLens | kFamilyHis;
constexpr uint32_t kNetZoomFocusFlag = 0x8000;

}  // namespace

int CCameraPane::FirstFocusGroupIndex() const {
    // The focus groups are looked up by kind, zoom focus first, then the lens, then auto focus.
    const auto indexOf = [this](auto isKind) {
        for (int index = 1; index <= GroupCount(); ++index)
            if (isKind(groupSlots_[size_t(index) - 1].group)) return index;
        return 0;
    };
    if (int index = indexOf([](CCameraBaseDlg* g) { return dynamic_cast<CCameraAfdmDlg*>(g) != nullptr; }))
        return index;
    if (int index = indexOf([](CCameraBaseDlg* g) { return dynamic_cast<CCameraEflDlg*>(g) != nullptr; }))
        return index;
    return indexOf([](CCameraBaseDlg* g) { return dynamic_cast<CCameraAfDlg*>(g) != nullptr; });
}

bool CCameraPane::IsFocusGroupCollapsed() const {
    const int index = FirstFocusGroupIndex();
    return index > 0 && IsGroupCollapsed(index);
}

void CCameraPane::RefreshFocusPosition() {
    if (state_.kind != CameraEngine || !(state_.family & kFamilyFocusGroups) || !state_.captureHandle) return;
    const int index = FirstFocusGroupIndex();
    if (index > 0 && IsGroupCollapsed(index)) return;
    int32_t value = 0;
    if (framehub_get_his(static_cast<FramehubHandle>(state_.captureHandle), kHisFocusState, &value) >= 0)
        state_.focusPosition = value;
}

uint32_t CCameraPane::GetFocusPosition() {
    auto engineState = [this]() -> uint32_t {
        if (state_.focusPosition == -1) RefreshFocusPosition();
        return state_.focusPosition > 0 ? uint32_t(state_.focusPosition) : 0;
    };
    auto netState = [this]() -> uint32_t {
        int32_t value = 0;
        if (!net_.get || !state_.camera || net_.get(state_.camera, kNetParaFocusState, &value) < 0) return 0;
        return value > 0 ? uint32_t(value) : 0;
    };
    auto driverState = [this]() -> uint32_t {
        int32_t value = 0;
        if (!state_.camera) return 0;
        const bool read =
            static_cast<ICam*>(state_.camera)->get_Option(ZENVOYCAM_OPTION_AFSTATE, &value) >= 0;
        return read && value > 0 ? uint32_t(value) : 0;
    };
    auto expanded = [this](auto isKind) {
        for (int index = 1; index <= GroupCount(); ++index)
            if (isKind(groupSlots_[size_t(index) - 1].group)) return !IsGroupCollapsed(index);
        return false;
    };
    const bool network = state_.kind == CameraNetwork, engine = state_.kind == CameraEngine;
    // The first open focus group decides: the lens, then the zoom focus, then the autofocus group.
    if (expanded([](CCameraBaseDlg* g) { return dynamic_cast<CCameraEflDlg*>(g) != nullptr; })) {
        if (network && (state_.family & kFamilyLens)) return netState();
        return engine && (state_.family & kFamilyLensState) == kFamilyLensState ? engineState() : 0;
    }
    if (expanded([](CCameraBaseDlg* g) { return dynamic_cast<CCameraAfdmDlg*>(g) != nullptr; })) {
        if (engine && (state_.family & kFamilyZoomFocusState) == kFamilyZoomFocusState) return engineState();
        return network && (state_.netInfo.flags & kNetZoomFocusFlag) ? netState() : 0;
    }
    if (expanded([](CCameraBaseDlg* g) { return dynamic_cast<CCameraAfDlg*>(g) != nullptr; })) {
        if (network) return netState();
        if (state_.kind == CameraDriver) return driverState();
        return engine && (state_.family & kFamilyAutoFocusState) == kFamilyAutoFocusState ? engineState() : 0;
    }
    return 0;
}

void CCameraPane::UpdateNoseCalibrateButton() {
    if (named_.nose) named_.nose->UpdateButtons();
}
