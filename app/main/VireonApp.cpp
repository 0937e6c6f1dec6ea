// VireonApp.cpp - the application object: start-up in order, the main window, and shutdown.
#include "app/main/VireonApp.h"

#include <wx/gdicmn.h>
#include <wx/msgdlg.h>

#include "app/DatabaseBinding.h"
#include "app/FrameMessage.h"
#include "app/MainFrame.h"
#include "app/UpdateChecker.h"
#include "app/chrome/SplashWindow.h"
#include "camera/CameraPane.h"
#include "imaging/multi/ModuleSiblingFile.h"
#include "platform/framehub/ProgramModule.h"
#include "platform/registry/RegStore.h"

extern const char* const kUpdatePublicKeyPem;

namespace {

std::optional<int> earlyExitCode;

CMainFrame* RunningMainFrame() {
    return wxTheApp ? dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow()) : nullptr;
}

}  // namespace

std::optional<int> VireonApp::EarlyExitCode() {
    return earlyExitCode;
}

bool VireonApp::Fail(const AppStartup::Fatal& fatal) {
    if (!fatal.message.empty())
        wxMessageBox(wxString::FromUTF8(fatal.message), wxString::FromUTF8(state_.config.app),
                     wxOK | wxICON_ERROR);
    earlyExitCode = fatal.exitCode;
    return false;
}

bool VireonApp::OnInit() {
    // A first start writes a score of settings; they reach the disk in one save at the end of start-up.
    const registry::RegStore::SaveHold settingsSaves;
    const std::string folder = ProgramFolder();
    const std::string above = folder + "/..";
    startup_ = std::make_unique<AppStartup>(
        profile_, AppStartup::Paths{folder, ProgramBaseName(), above + "/lingo"}, kBuiltInPublicKey);
    startup_->SetScreenDpi(wxGetDisplayPPI().x);
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.push_back(argv[i].utf8_string());
    startup_->EnableSingleInstance(arguments);
    if (auto fatal = startup_->RunBeforeMainFrame(state_)) return Fail(*fatal);
    // The configured manifest is fetched only once the checker knows the program and its key.
    qvupdate_init("Vireon", std::string("4.12.") + kBuildNumber, kUpdatePublicKeyPem);
    if (state_.config.updateCheck) qvupdate_update(state_.config.updateText);
    SetAppName(wxString::FromUTF8(state_.config.app));
    SetVendorName(wxString::FromUTF8(state_.config.company));

    CSplashWnd* splash = nullptr;
    if (state_.splash) {
        if (auto path = FindModuleSiblingFile(folder, ProgramBaseName(), ".dis"))
            if (auto dib = ReadSplashFile(*path)) splash = CSplashWnd::Show(std::move(*dib));
    }
    auto* frame = new CMainFrame(state_, profile_, MainFramePaths{folder, above + "/resources"});
    if (!frame->LoadFrame(state_.astronomy() ? 129 : 128)) {
        frame->Destroy();
        startup_->Shutdown(state_);
        return Fail({1, {}});
    }
    SetDatabaseTempFolder(startup_->tempFolder().path());
    SetTopWindow(frame);
    frame->Maximize();
    frame->Show();
    if (splash && CSplashWnd::Current() == splash) splash->StartTimer();

    startup_->RunAfterMainFrame(state_);
    // The frame handles these once the event loop runs: camera list, camera pane, bars.
    PostFrameMessage(frame, kMsgDeviceListChanged, 0, 1);
    if (state_.general.startupCameraPane) PostFrameMessage(frame, kMsgShowPane, CCameraPane::kPaneId, 0);
    PostFrameMessage(frame, kMsgShowPane, kShowBars, 0);
    frame->imageFrames().OpenCommandLine(arguments);
    // The last step of start-up: the image database connects when the user asked for it.
    if (!state_.astronomy() && profile_.GetInt("Db", "AutoConnect", 0) != 0)
        PostFrameMessage(frame, kMsgDbAutoConnect, 0, 0);
    if (const InstanceLock* lock = startup_->instanceLock()) {
        instanceListener_ = InstanceListener::Start(
            lock->folder(),
            [](const std::string& path) {
                if (CMainFrame* main = RunningMainFrame()) main->imageFrames().OpenPath(path);
            },
            [] {
                CMainFrame* main = RunningMainFrame();
                if (!main) return;
                if (main->IsIconized()) main->Iconize(false);
                main->Raise();
            });
    }
    return true;
}

int VireonApp::OnExit() {
    instanceListener_.reset();
    qvupdate_fini();
    {
        // The exit writes some two hundred settings (measurement defaults, save formats), each of which
        // would otherwise be a save of its own that waits for the disk: they go in one save.
        const registry::RegStore::SaveHold settingsSaves;
        if (startup_) startup_->Shutdown(state_);
    }
    return wxApp::OnExit();
}
