// OptionsTestSupport.h - the window toolkit started once for the option dialogs' tests.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>

inline void StartOptionsWx() {
    static int argc = 1;
    static char name[] = "vireon_options_tests";
    static char* argv[] = {name, nullptr};
    if (wxTheApp) return;
    wxApp::SetInstance(new wxApp);
    ASSERT_TRUE(wxEntryStart(argc, argv));
    wxTheApp->CallOnInit();
}
