// WxTestApp.h - the one wx application a test program starts on the X display.
#pragma once

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <gtest/gtest.h>

// Starts the one wx application of a test program on the X display (Xvfb under make test). A failed wx
// check fails the test instead of waiting for a click in a dialog, and wx messages go to the test output.
inline bool StartWxForTests() {
    if (wxTheApp) return true;
    wxSetAssertHandler(
        [](const wxString& file, int line, const wxString&, const wxString& cond, const wxString& msg) {
            ADD_FAILURE() << file << ":" << line << " " << cond << " " << msg;
        });
    wxApp::SetInstance(new wxApp);
    static int argc = 1;
    static char name[] = "vireon_app_tests";
    static char* argv[] = {name, nullptr};
    if (!wxEntryStart(argc, argv)) return false;
    wxTheApp->CallOnInit();
    delete wxLog::SetActiveTarget(new wxLogStderr);
    return true;
}

// wx starts once per test program and stays up until its end: GTK cannot start again in a process
// once it has been cleaned up, and the suites of a program share processes.
class WxTestProgramEnvironment : public ::testing::Environment {
  public:
    void TearDown() override {
        if (wxTheApp) wxEntryCleanup();
    }
};
inline ::testing::Environment* const kWxTestProgramEnvironment =
    ::testing::AddGlobalTestEnvironment(new WxTestProgramEnvironment);
