// MainFrameWindows.cpp - the main frame's window commands: Close All, Close All Temporary Images, the
// tab groups, the tabs' menu and the Windows dialog, with the one save question for several modified images.
#include <wx/app.h>

#include <algorithm>

#include "app/MainFrame.h"
#include "app/chrome/TabGroups.h"
#include "app/images/BatchSave.h"
#include "app/images/ScopeFrame.h"
#include "app/images/WindowsDlg.h"
#include "commands/CommandNames.h"
#include "controls/WindowMessages.h"
#include "view/CommandIds.h"
#include "view/ScopeView.h"
#include "view/TemporaryImage.h"

namespace {

constexpr int kWindowsDialog = 171;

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

void CMainFrame::CloseFramesWhere(const std::function<bool(wxMDIChildFrame*)>& pick) {
    for (;;) {
        std::vector<wxMDIChildFrame*> pendingFrames;
        std::vector<CScopeView*> pending;
        for (wxMDIChildFrame* frame : ChildFrames()) {
            if (!pick(frame)) continue;
            CScopeView* view = FrameView(frame);
            if (!view || !ViewNeedsSaving(view)) {
                frame->Close();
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
    Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, kCmdCloseAll);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { CloseTemporaryImages(); }, kCmdCloseAllTemporaryImages);
    Bind(
        wxEVT_UPDATE_UI,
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
        kWindowsDialog);
    Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, kWindowsDialog);
    // The menu bar offers them always; one that cannot act leaves the groups as they are.
    for (const TabGroupCommand& entry : kTabGroupCommands) {
        Bind(
            wxEVT_MENU, [this, run = entry.run](wxCommandEvent&) { run(*tabGroups_); }, entry.command);
        Bind(
            wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, entry.command);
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
        Bind(
            wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(GetActiveChild() != nullptr); }, command);
}
