// MainFrameWindows.cpp - the main frame's child frames: how one is made, Close All, Close All Temporary
// Images, the tab groups, the tabs' menu and the Windows dialog, with the one save question for several
// modified images.
#include <wx/app.h>

#include <algorithm>

#include "app/MainFrame.h"
#include "app/chrome/StatusBarLayouts.h"
#include "app/chrome/TabGroups.h"
#include "app/images/BatchSave.h"
#include "app/images/ScopeFrame.h"
#include "app/images/WindowsDlg.h"
#include "commands/CommandNames.h"
#include "controls/WindowMessages.h"
#include "measure/layers/CurrentTool.h"
#include "view/CommandIds.h"
#include "view/ScopeView.h"
#include "view/TemporaryImage.h"

namespace {

// The tab-group commands: what each does to the groups.
struct TabGroupCommand {
    int command;
    void (*run)(TabGroups&);
};
constexpr TabGroupCommand kTabGroupCommands[] = {
    {kCmdNewHorizontalTabGroup, [](TabGroups& groups) { groups.NewGroup(false); }},
    {kCmdNewVerticalTabGroup, [](TabGroups& groups) { groups.NewGroup(true); }},
    {kCmdMoveToNextTabGroup, [](TabGroups& groups) { groups.MoveActive(true); }},
    {kCmdMoveToPreviousTabGroup, [](TabGroups& groups) { groups.MoveActive(false); }},
};

CScopeView* FrameView(wxMDIChildFrame* frame) {
    auto* scope = dynamic_cast<CScopeFrame*>(frame);
    return scope ? scope->View() : nullptr;
}

// Closes one modified frame as the answer says: saved first for Yes, unasked for No; with no
// common answer the frame asks its own question. False when the image could not be saved.
bool CloseModifiedFrame(wxMDIChildFrame* frame, PromptSaveAnswer answer) {
    CScopeView* view = FrameView(frame);
    switch (answer) {
        case kPromptYes:
        case kPromptYesToAll:
            if (ViewNeedsSaving(view) && !view->FileSave()) return false;
            return frame->Close(true);
        case kPromptNo:
        case kPromptNoToAll:
            return frame->Close(true);
        default:
            return frame->Close();
    }
}

}  // namespace

wxMDIChildFrame* CMainFrame::CreateChildFrame(const std::function<wxMDIChildFrame*()>& create,
                                              int kindMessage) {
    // A measurement half drawn ends before another window takes the user's attention.
    for (wxMDIChildFrame* child : ChildFrames())
        if (CScopeView* view = FrameView(child)) CancelToolsInProgress(&view->Layers());
    const size_t groups = tabGroups_ ? tabGroups_->Count() : 1;
    // The new frame's activation asks for its status-bar layout before the frame is complete.
    if (statusBar_) statusBar_->SuppressLayouts(true);
    wxMDIChildFrame* frame = create();
    if (statusBar_) statusBar_->SuppressLayouts(false);
    if (!frame) return nullptr;
    if (kindMessage != 0) CallAfter([this, kindMessage] { SendFrameMessage(this, kindMessage, 1, 0); });
    if (tabGroups_) tabGroups_->ChildCreated(groups);
    return frame;
}

wxMDIChildFrame* CreateChildFrame(wxMDIParentFrame& main, const std::function<wxMDIChildFrame*()>& create,
                                  int kindMessage) {
    if (auto* frame = dynamic_cast<CMainFrame*>(&main)) return frame->CreateChildFrame(create, kindMessage);
    wxMDIChildFrame* child = create();
    if (child && kindMessage != 0)
        main.CallAfter([&main, kindMessage] { SendFrameMessage(&main, kindMessage, 1, 0); });
    return child;
}

void CMainFrame::CloseFramesWhere(const std::function<bool(wxMDIChildFrame*)>& pick) {
    // A frame that refused to close (its file locked) is asked once only.
    std::vector<wxMDIChildFrame*> refused;
    const auto hasRefused = [&refused](wxMDIChildFrame* frame) {
        return std::find(refused.begin(), refused.end(), frame) != refused.end();
    };
    for (;;) {
        std::vector<wxMDIChildFrame*> pendingFrames;
        std::vector<CScopeView*> pending;
        for (wxMDIChildFrame* frame : ChildFrames()) {
            if (!pick(frame) || hasRefused(frame)) continue;
            auto* scope = dynamic_cast<CScopeFrame*>(frame);
            CScopeView* view = FrameView(frame);
            if (!view || !ViewNeedsSaving(view) || scope->IsFileLocked()) {
                if (!frame->Close()) refused.push_back(frame);
                continue;
            }
            pendingFrames.push_back(frame);
            pending.push_back(view);
        }
        if (pending.empty()) break;
        const bool go = PromptSaveModified(pending, this);
        const PromptSaveAnswer answer = PromptSaveAnswerValue();
        if (go && (answer == kPromptYes || answer == kPromptNo)) {
            // The answer was for the first image: the question comes again for the others.
            if (!CloseModifiedFrame(pendingFrames.front(), answer)) break;
            continue;
        }
        if (go) {
            for (wxMDIChildFrame* frame : pendingFrames)
                if (!CloseModifiedFrame(frame, answer)) break;
            break;
        }
        if (answer == kPromptBatchSave) {
            // What the batch saved closes; what it could not save stays open.
            for (size_t i = 0; i < pending.size(); ++i)
                if (!ViewNeedsSaving(pending[i])) pendingFrames[i]->Close();
            break;
        }
        if (answer == kPromptCancel) break;
    }
    PromptSaveAnswerValue() = kPromptNone;
}

void CMainFrame::CloseChildFrames(wxWindow* keep) {
    CloseFramesWhere([keep](wxMDIChildFrame* frame) { return frame != keep; });
}

void CMainFrame::CloseTemporaryImages() {
    CloseFramesWhere([](wxMDIChildFrame* frame) { return IsTemporaryImage(FrameView(frame)); });
}

void CMainFrame::BindWindowCommands() {
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { CloseChildFrames(nullptr); }, kCmdCloseAll);
    updateUi_.Add([](wxUpdateUIEvent& e) { e.Enable(true); }, kCmdCloseAll);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { CloseTemporaryImages(); }, kCmdCloseAllTemporaryImages);
    updateUi_.Add(
        [this](wxUpdateUIEvent& e) {
            const std::vector<wxMDIChildFrame*> frames = ChildFrames();
            e.Enable(std::any_of(frames.begin(), frames.end(),
                                 [](wxMDIChildFrame* frame) { return IsTemporaryImage(FrameView(frame)); }));
        },
        kCmdCloseAllTemporaryImages);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            CWindowsDlg dialog(this, [this] { return ChildFrames(); });
            dialog.ShowModal();
        },
        kCmdWindows);
    updateUi_.Add([](wxUpdateUIEvent& e) { e.Enable(true); }, kCmdWindows);
    // The menu bar offers them always; one that cannot act leaves the groups as they are.
    for (const TabGroupCommand& entry : kTabGroupCommands) {
        Bind(
            wxEVT_MENU, [this, run = entry.run](wxCommandEvent&) { run(*tabGroups_); }, entry.command);
        updateUi_.Add([](wxUpdateUIEvent& e) { e.Enable(true); }, entry.command);
    }
    // The tab menu's Close and Close All But This act on the frame whose tab was clicked, the active one.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            if (wxMDIChildFrame* frame = GetActiveChild()) frame->Close();
        },
        kCmdTabClose);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            if (wxMDIChildFrame* frame = GetActiveChild())
                PostFrameMessage(this, kMsgCloseOtherChildFrames, reinterpret_cast<intptr_t>(frame), 0);
        },
        kCmdCloseAllButThis);
    for (int command : {kCmdTabClose, kCmdCloseAllButThis})
        updateUi_.Add([this](wxUpdateUIEvent& e) { e.Enable(GetActiveChild() != nullptr); }, command);
}
