// LiveFolderCommands.cpp - Open Record Folder, Open Image Folder and the go-to button that offers them.
#include "app/live/LiveFolderCommands.h"

#include <wx/menu.h>

#include "app/MainFrame.h"
#include "app/chrome/MenuResource.h"
#include "app/chrome/ShapeMenuButtons.h"
#include "app/images/ImageFrames.h"
#include "app/live/CaptureFolders.h"
#include "app/live/LiveFrames.h"
#include "app/live/VideoFrame.h"
#include "commands/CommandNames.h"
#include "controls/UpdateUiTable.h"
#include "platform/framehub/FramehubCapture.h"
#include "view/CommandIds.h"
#include "view/SpawnProgram.h"

namespace {

// Gives the go-to button its menu and binds the two commands that open the record and image
// folders. A click on the button asks GoToFolderShortcut what the live video is doing, then either
// sends the matching folder command to the toolbar's parent or drops the menu down. The menu's
// items carry command ids too, so both ways end in the handlers bound by BindFolderCommands.
constexpr int kGoToFolderMenu = 506;

wxMenu* BuildGoToFolderMenu(const MenuNode& popup) {
    auto* menu = new wxMenu;
    // Takes the plain items of this level only; any other kind of node is left out.
    for (const MenuNode& child : popup.children)
        if (child.kind == MenuNode::Kind::Item)
            menu->Append(WxCommandId(child.command), wxString::FromUTF8(child.text));
    return menu;
}

// The folder command the button stands for while the live video records or its time-lapse runs;
// 0 when it drops its menu down.
int GoToFolderShortcut() {
    CVideoFrame* live = ActiveVideoFrame();
    if (!live) return 0;
    // Asked before the time-lapse, so the record folder wins when both are running.
    if (live->CaptureHandle() && framehub_frecording(live->CaptureHandle())) return kCmdOpenRecordFolder;
    if (live->Capture() && live->Capture()->TimeLapseRunning()) return kCmdOpenImageFolder;
    return 0;
}

}  // namespace

void AttachGoToFolderMenu(wxToolBar* bar, const std::string& resourceFolder) {
    const int id = WxCommandId(kCmdGoToFolder);
    wxToolBarToolBase* tool = bar->FindById(id);
    // Without a drop-down tool of this id nothing is bound at all.
    if (!tool || tool->GetKind() != wxITEM_DROPDOWN) return;
    auto resource = LoadMenuResource(resourceFolder + "/menus", kGoToFolderMenu);
    // A missing or empty menu resource does not end the set-up: the click handler is still bound
    // and the shortcuts work.
    if (resource && !resource->popups.empty()) {
        LocalizeMenu(*resource);
        // The tool owns the menu from here on and deletes it.
        tool->SetDropdownMenu(BuildGoToFolderMenu(resource->popups.front()));
    }
    bar->Bind(
        wxEVT_TOOL,
        [bar](wxCommandEvent&) {
            if (const int command = GoToFolderShortcut()) {
                // Sent as a menu event, so the folder opens by the same handler as a choice from
                // the menu.
                wxCommandEvent open(wxEVT_MENU, WxCommandId(command));
                open.SetEventObject(bar);
                bar->GetParent()->GetEventHandler()->ProcessEvent(open);
                return;
            }
            DropToolMenu(bar, id);
        },
        id);
    bar->Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(true); }, id);
}

void LiveFrames::BindFolderCommands() {
    auto* frame = dynamic_cast<CMainFrame*>(&main_);
    if (!frame) return;
    // Copied into both handlers. The path is worked out at each click, so a changed setting or
    // target counts at once.
    const auto open = [this, frame](bool record) {
        SettingsStore& settings = frame->imageFrames().settings();
        const std::string folder = record ? GetRecordFolder(settings, state_.astronomy(), state_.target)
                                          : GetImageFolder(settings, state_.target);
        SpawnProgram({FolderOpenerProgram(), folder});
    };
    main_.Bind(
        wxEVT_MENU, [open](wxCommandEvent&) { open(false); }, WxCommandId(kCmdOpenImageFolder));
    main_.Bind(
        wxEVT_MENU, [open](wxCommandEvent&) { open(true); }, WxCommandId(kCmdOpenRecordFolder));
    for (int command : {kCmdOpenImageFolder, kCmdOpenRecordFolder})
        BindUpdateUi(
            main_, [](wxUpdateUIEvent& event) { event.Enable(true); }, WxCommandId(command));
    // The two keys are added in the astronomy state only; the commands themselves are bound in
    // either case.
    if (state_.astronomy())
        frame->AddAccelerators({{wxACCEL_CTRL, 'I', WxCommandId(kCmdOpenImageFolder)},
                                {wxACCEL_CTRL, 'R', WxCommandId(kCmdOpenRecordFolder)}});
}
