#include "app/main/VireonApp.h"

#include <wx/gdicmn.h>
#include <wx/msgdlg.h>

#include "app/FrameMessage.h"
#include "app/MainFrame.h"
#include "camera/CameraPane.h"
#include "platform/framehub/ProgramModule.h"

namespace {

int fatalExitCode = 0;

}  // namespace

int VireonApp::FatalExitCode() {
    return fatalExitCode;
}

bool VireonApp::Fail(const AppStartup::Fatal& fatal) {
    if (!fatal.message.empty())
        wxMessageBox(wxString::FromUTF8(fatal.message), wxString::FromUTF8(state_.config.app),
                     wxOK | wxICON_ERROR);
    // The program did not run: the exit code says so, unlike a normal end.
    fatalExitCode = fatal.exitCode != 0 ? fatal.exitCode : 1;
    return false;
}

bool VireonApp::OnInit() {
    const std::string folder = ProgramFolder();
    const std::string above = folder + "/..";
    startup_ = std::make_unique<AppStartup>(
        profile_, AppStartup::Paths{folder, ProgramBaseName(), above + "/lingo"}, kBuiltInPublicKey);
    startup_->SetScreenDpi(wxGetDisplayPPI().x);
    if (auto fatal = startup_->RunBeforeMainFrame(state_)) return Fail(*fatal);
    SetAppName(wxString::FromUTF8(state_.config.app));
    SetVendorName(wxString::FromUTF8(state_.config.company));

    auto* frame = new CMainFrame(state_, profile_, MainFramePaths{folder, above + "/resources"});
    if (!frame->LoadFrame(state_.astronomy() ? 129 : 128)) {
        frame->Destroy();
        startup_->Shutdown(state_);
        return Fail({1, {}});
    }
    SetTopWindow(frame);
    frame->Maximize();
    frame->Show();

    startup_->RunAfterMainFrame(state_);
    // The frame handles these once the event loop runs: camera list, camera pane, bars.
    PostFrameMessage(frame, kMsgDeviceListChanged, 0, 1);
    if (state_.general.startupCameraPane) PostFrameMessage(frame, kMsgShowPane, CCameraPane::kPaneId, 0);
    PostFrameMessage(frame, kMsgShowPane, kShowBars, 0);
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.push_back(argv[i].utf8_string());
    frame->imageFrames().OpenCommandLine(arguments);
    return true;
}

int VireonApp::OnExit() {
    if (startup_) startup_->Shutdown(state_);
    return wxApp::OnExit();
}
