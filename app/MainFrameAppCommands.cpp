// MainFrameAppCommands.cpp - the application's own commands on the main frame: Reset Window Layout, the
// external program for the shown picture and the extra programs the product configuration names.
#include <wx/msgdlg.h>

#include <filesystem>

#include "app/LayoutVersion.h"
#include "app/MainFrame.h"
#include "app/chrome/MenuResource.h"
#include "app/images/BatchSave.h"
#include "app/images/ScopeFrame.h"
#include "commands/CommandNames.h"
#include "platform/lingo/Lingo.h"
#include "view/ScopeView.h"
#include "view/SpawnProgram.h"

namespace {

// The still picture of the active image frame that the external program may open, or null.
CScopeView* ExternalSource(wxMDIParentFrame& main) {
    auto* frame = dynamic_cast<CScopeFrame*>(main.GetActiveChild());
    CScopeView* view = frame ? frame->View() : nullptr;
    if (!view || !view->HasImage()) return nullptr;
    const ViewKind kind = view->Kind();
    return kind == StillImage || kind == StitchResult || kind == FocusStackResult ? view : nullptr;
}

}  // namespace

void CMainFrame::BindAppCommands() {
    // The saved layout is dropped at the next start; the panes stay as they are until then.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            wxMessageDialog ask(this, wxString::FromUTF8(lingo_string_utf8("ids_resetlayout")),
                                wxMessageBoxCaptionStr, wxOK | wxCANCEL | wxICON_INFORMATION);
            if (ask.ShowModal() == wxID_OK) profile_.WriteInt("Ui", "ResetLayout", kResetLayoutMarker);
        },
        kCmdResetWindowLayout);
    updateUi_.Add([](wxUpdateUIEvent& e) { e.Enable(true); }, kCmdResetWindowLayout);
    // The configured program opens the picture's file; a changed or unsaved picture is quick-saved
    // first, so that the program gets what the user sees.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            CScopeView* view = ExternalSource(*this);
            if (!view || state_.general.external.empty()) return;
            if (ViewNeedsSaving(view) || !view->Document().IsFileBacked()) {
                wxCommandEvent save(wxEVT_MENU, kCmdQuickSave);
                save.SetEventObject(this);
                GetActiveChild()->GetEventHandler()->ProcessEvent(save);
            }
            if (view->Document().IsFileBacked() && !ViewNeedsSaving(view))
                SpawnProgram({state_.general.external, view->Document().Path()});
        },
        kCmdExternalProgram);
    updateUi_.Add(
        [this](wxUpdateUIEvent& e) { e.Enable(!state_.general.external.empty() && ExternalSource(*this)); },
        kCmdExternalProgram);
    const std::filesystem::path base = std::filesystem::path(paths_.programFolder).parent_path();
    for (size_t i = 0; i < state_.config.extras.size(); ++i) {
        const ExtraEntry& extra = state_.config.extras[i];
        // Run as configured, without a shell.
        const std::string program = (base / (extra.x64.empty() ? extra.x86 : extra.x64)).string();
        Bind(
            wxEVT_MENU, [program](wxCommandEvent&) { SpawnProgram({program}); },
            kCmdFirstExtraProgram + int(i));
        updateUi_.Add([](wxUpdateUIEvent& e) { e.Enable(true); }, kCmdFirstExtraProgram + int(i));
    }
}
