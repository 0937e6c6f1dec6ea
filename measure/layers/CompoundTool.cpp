// The compound tool: the steps of a user compound type drawn with their own tools into one group.
#include <wx/defs.h>
#include <wx/menu.h>

#include <algorithm>

#include "commands/CommandNames.h"
#include "measure/layers/CurrentTool.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/MeasureEvents.h"
#include "measure/layers/MobjSelection.h"
#include "measure/layers/MouseTool.h"
#include "measure/objects/Mobj.h"
#include "measure/settings/MeasureRecords.h"
#include "measure/settings/SettingsLists.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"

namespace {

// A type name as a menu text: an ampersand shows as itself.
wxString CompoundMenuText(const std::u16string& name) {
    wxString text = wxString::FromUTF8(Utf16ToUtf8(name));
    // wxWidgets reads a single ampersand as a mnemonic mark, so "R&D" is written as "R&&D".
    // CompoundTypeMenuIsCurrent compares against this same escaped form.
    text.Replace("&", "&&");
    return text;
}

}  // namespace

// Collects the finished steps of one compound object. Only the last group can still be open, so it
// is extended if it fits and otherwise a new one is started with the type's label settings. The
// group refers to its members by plain pointer and does not own them.
void CLayer::AddToCompoundGroup(Mobj* object, const UserMeasureType& type) {
    // A plain group made by Combine, or a group of another type, is never extended.
    bool open = !groups.empty() && !groups.back().complete && groups.back().compoundType == type.guid;
    if (!open) {
        ObjectGroup group;
        group.compoundType = type.guid;
        group.memberLabelsShown = type.showsublabel ? 1 : 0;
        for (const LabelItem& item : type.label)
            if (item.enable) group.labelItems.push_back(item.guid);
        groups.push_back(std::move(group));
    }
    groups.back().members.push_back(object);
}

// Removes a half-drawn compound object with all its members. Completed groups and groups without a
// compound type are left alone, so calling it with nothing open does nothing.
void CLayer::DiscardOpenCompoundGroup() {
    if (groups.empty() || groups.back().complete || groups.back().compoundType.empty()) return;
    // Copied because pop_back destroys the group together with its member list.
    std::vector<Mobj*> members = groups.back().members;
    groups.pop_back();
    MobjSelection* selection = Owner().Selection();
    for (Mobj* member : members) {
        // Deselect before erasing, or the selection would keep a pointer to an erased object.
        if (selection) selection->Remove(member);
        EraseObject(member);
    }
    InvalidateView();
    NotifyMeasureEvent(&Owner(), kEventObjectsDeleted, nullptr);
}

// Selects the compound tool and starts the given type at its first step. The tool keeps a pointer
// to the list entry, so that entry must stay in place while the type is in use. A type without
// parts is refused because EnterStep would have no step to run.
bool ChooseCompoundType(size_t index) {
    if (!UserMeasureTypeList || index >= UserMeasureTypeList->size()) return false;
    auto entry = UserMeasureTypeList->begin();
    std::advance(entry, long(index));
    if (entry->parts.empty()) return false;
    // The type is switched first, so the tool fields assigned below are the ones that remain.
    SetCurrentToolType(kMeasureCompound);
    CMeaobjTool& tool = GetCompoundTool();
    tool.compoundType = &*entry;
    tool.step = 0;
    tool.typeName = entry->guid;
    return true;
}

// Makes the current step's type the global current type for the length of one event, since the
// creation tools read it to pick their shape. Each handler that gets a tool back must end with
// LeaveStep. A null return has changed nothing. Types from kMeasureCompound upwards are refused,
// so a compound type cannot contain another.
CTool* CMeaobjTool::EnterStep() {
    if (!compoundType || step < 0 || size_t(step) >= compoundType->parts.size()) return nullptr;
    int32_t type = compoundType->parts[size_t(step)];
    if (type < kMeasurePoint || type >= kMeasureCompound || !HasToolForType(type)) return nullptr;
    GetToolState().currentType = type;
    return GetCurrentTool();
}

void CMeaobjTool::LeaveStep() {
    ToolState& state = GetToolState();
    // Cancel may have gone back to the selection tool during the event; restoring the compound
    // type would undo that.
    if (state.currentType != kMeasureSelect) state.currentType = kMeasureCompound;
}

// Forwards the click, then compares what the step tool held before and after: an object that was
// held and no longer is marks a finished step. The other handlers use the same test.
void CMeaobjTool::OnLButtonDown(wxWindow* view, uint32_t flags, IPoint point) {
    CTool* stepTool = EnterStep();
    if (!stepTool) return;
    Mobj* before = stepTool->held;
    // The point tool leaves its new point in its hands while a compound type is drawn.
    bool pointStep = stepTool == GetToolForType(kMeasurePoint);
    // A point is created and finished by one click, so it would not show as held before. The slot
    // is emptied first, and afterwards the new point is taken as "before" with the slot cleared
    // again, which looks like any finished step. If the click made no point, both are null and
    // nothing advances.
    if (pointStep) stepTool->held = nullptr;
    stepTool->OnLButtonDown(view, flags, point);
    if (pointStep) {
        before = stepTool->held;
        stepTool->held = nullptr;
    }
    CheckStepFinished(before, stepTool, view);
    LeaveStep();
}

void CMeaobjTool::OnLButtonUp(wxWindow* view, uint32_t flags, IPoint point) {
    CTool* stepTool = EnterStep();
    if (!stepTool) return;
    Mobj* before = stepTool->held;
    stepTool->OnLButtonUp(view, flags, point);
    CheckStepFinished(before, stepTool, view);
    LeaveStep();
}

void CMeaobjTool::OnMouseMove(wxWindow* view, uint32_t flags, IPoint point) {
    CTool* stepTool = EnterStep();
    if (!stepTool) return;
    Mobj* before = stepTool->held;
    stepTool->OnMouseMove(view, flags, point);
    CheckStepFinished(before, stepTool, view);
    LeaveStep();
}

void CMeaobjTool::OnRButtonUp(wxWindow* view, uint32_t flags, IPoint point) {
    CTool* stepTool = EnterStep();
    if (!stepTool) return;
    Mobj* before = stepTool->held;
    stepTool->OnRButtonUp(view, flags, point);
    CheckStepFinished(before, stepTool, view);
    LeaveStep();
}

void CMeaobjTool::OnRButtonDown(wxWindow* view, uint32_t flags, IPoint point) {
    CTool* stepTool = EnterStep();
    if (!stepTool) return;
    Mobj* before = stepTool->held;
    // While an object is being drawn the right button belongs to its tool, which may end a point
    // list with it. Between steps it cancels the compound object.
    if (before) {
        stepTool->OnRButtonDown(view, flags, point);
        CheckStepFinished(before, stepTool, view);
    } else {
        Cancel(view);
    }
    LeaveStep();
}

bool CMeaobjTool::OnKeyDown(wxWindow* view, int key, int repeat, uint32_t flags) {
    CTool* stepTool = EnterStep();
    if (!stepTool) return false;
    Mobj* before = stepTool->held;
    bool answer = false;
    // Delete between steps cancels the compound; with an object in hand the key goes to the step
    // tool.
    if (key == WXK_DELETE && !before) {
        Cancel(view);
    } else {
        answer = stepTool->OnKeyDown(view, key, repeat, flags);
        CheckStepFinished(before, stepTool, view);
    }
    LeaveStep();
    return answer;
}

// Advances the compound when the step tool has let go of its object. With three parts, step goes
// 0, 1, 2 and the third finished object completes the group.
void CMeaobjTool::CheckStepFinished(Mobj* before, CTool* stepTool, wxWindow* view) {
    if (!before || stepTool->held || !compoundType) return;
    LayerSet* set = view ? FindLayerSetForView(view) : nullptr;
    CLayer* layer = set ? set->CurrentLayer() : nullptr;
    // The step tool can also let go by deleting the object, as the text tool does when its dialog
    // leaves no text. The step then has no member to add, so the whole compound is cancelled.
    if (!layer || layer->PositionOf(before) < 0) {
        Cancel(view);
        return;
    }
    layer->AddToCompoundGroup(before, *compoundType);
    ++step;
    if (size_t(step) < compoundType->parts.size()) {
        // Finishing a step clears the creating window, but the compound is still under way in this
        // view.
        GetToolState().creatingWindow = view;
        return;
    }
    ObjectGroup& group = layer->groups.back();
    group.complete = 1;
    if (!group.members.empty())
        if (MobjSelection* selection = set->Selection())
            selection->Select(group.members.back(), true, false, true);
    layer->InvalidateView();
    NotifyMeasureEvent(set, kEventCompoundCompleted, nullptr);
    typeName = compoundType->guid;
    // The type stays chosen, so the next click starts another compound object of the same kind.
    step = 0;
    GetToolState().creatingWindow = nullptr;
}

// Works in two stages. With finished steps, it discards them and returns to the first step of the
// same type; at step 0 it drops the type and goes back to the selection tool. After two of three
// parts, one cancel restarts and a second one leaves.
void CMeaobjTool::Cancel(wxWindow* view) {
    LayerSet* set = view ? FindLayerSetForView(view) : nullptr;
    if (set && set->CurrentLayer()) set->CurrentLayer()->DiscardOpenCompoundGroup();
    CancelToolsInProgress(set);
    ToolState& state = GetToolState();
    state.creatingWindow = nullptr;
    if (state.currentType == kMeasureSelect) return;
    if (step != 0) {
        state.currentType = kMeasureCompound;
        step = 0;
        return;
    }
    compoundType = nullptr;
    typeName.clear();
    state.currentType = kMeasureSelect;
}

bool CompoundTypeMenuIsCurrent(const wxMenu& menu) {
    const auto& items = menu.GetMenuItems();
    if (!UserMeasureTypeList || UserMeasureTypeList->empty()) {
        const wxString none = wxString::FromUTF8(lingo_string_utf8("ids_none"));
        // Without a translated text any label is accepted, because BuildCompoundTypeMenu then
        // shows a dash instead.
        return items.size() == 1 && items.front()->GetId() == kCmdFirstCompoundMeasure &&
               (none.empty() || items.front()->GetItemLabel() == none);
    }
    if (items.size() != UserMeasureTypeList->size()) return false;
    int id = kCmdFirstCompoundMeasure;
    auto node = items.begin();
    for (const UserMeasureType& type : *UserMeasureTypeList) {
        if ((*node)->GetId() != id++ || (*node)->GetItemLabel() != CompoundMenuText(type.name)) return false;
        ++node;
    }
    return true;
}

void BuildCompoundTypeMenu(wxMenu& menu) {
    if (!UserMeasureTypeList || UserMeasureTypeList->empty()) {
        // One item is kept and turned into the disabled placeholder, so its label is set again
        // below in case it still carries a type's name.
        while (menu.GetMenuItemCount() > 1)
            menu.Destroy(menu.GetMenuItems().back());
        const wxString none = wxString::FromUTF8(lingo_string_utf8("ids_none"));
        if (menu.GetMenuItemCount() == 0) menu.Append(kCmdFirstCompoundMeasure, none.empty() ? "-" : none);
        wxMenuItem* first = menu.GetMenuItems().front();
        if (!none.empty()) first->SetItemLabel(none);
        first->Enable(false);
        return;
    }
    while (menu.GetMenuItemCount() > 0)
        menu.Destroy(menu.GetMenuItems().front());
    int id = kCmdFirstCompoundMeasure;
    for (const UserMeasureType& type : *UserMeasureTypeList) {
        // Ids beyond the reserved range would run into other commands, so the menu ends there.
        if (id > kCmdLastCompoundMeasure) break;
        menu.AppendCheckItem(id++, CompoundMenuText(type.name));
    }
}

bool IsCurrentCompoundCommand(int command) {
    const CMeaobjTool& tool = GetCompoundTool();
    if (!tool.compoundType || !UserMeasureTypeList) return false;
    // A command below the first wraps to a huge index when converted to size_t and is refused by
    // the range check that follows.
    size_t index = size_t(command - kCmdFirstCompoundMeasure);
    if (index >= UserMeasureTypeList->size()) return false;
    auto entry = UserMeasureTypeList->begin();
    std::advance(entry, long(index));
    return entry->name == tool.compoundType->name;
}

bool HasCompoundTypeForCommand(int command) {
    return UserMeasureTypeList && command >= kCmdFirstCompoundMeasure &&
           size_t(command - kCmdFirstCompoundMeasure) < UserMeasureTypeList->size();
}
