// MainFrameAppCommands.cpp - the application's own commands on the main frame: Reset Window Layout and
// the extra programs the product configuration names.
#include <wx/msgdlg.h>

#include <filesystem>

#include "app/LayoutVersion.h"
#include "app/MainFrame.h"
#include "app/chrome/MenuResource.h"
#include "platform/lingo/Lingo.h"
#include "view/SpawnProgram.h"

namespace {

constexpr int kResetWindowLayout = 30251;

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
        kResetWindowLayout);
    Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, kResetWindowLayout);
    const std::filesystem::path base = std::filesystem::path(paths_.programFolder).parent_path();
    for (size_t i = 0; i < state_.config.extras.size(); ++i) {
        const ExtraEntry& extra = state_.config.extras[i];
        // Run as configured, without a shell.
        const std::string program = (base / (extra.x64.empty() ? extra.x86 : extra.x64)).string();
        Bind(
            wxEVT_MENU, [program](wxCommandEvent&) { SpawnProgram({program}); }, kFirstExtraCommand + int(i));
        Bind(
            wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, kFirstExtraCommand + int(i));
    }
}
