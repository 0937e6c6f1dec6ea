// MainFrameFixture.h - the program's main window in the window tests: its texts, made, loaded, shown, ended.
#pragma once
// Every window test that needs the main window makes it here, from the test's own state and profile, the
// way start-up makes it; the test program defines TEST_BINARY_DIR and RESOURCE_FOLDER.

#include <gtest/gtest.h>
#include <wx/gdicmn.h>

#include <string>

#include "app/AppState.h"
#include "app/MainFrame.h"
#include "app/Profile.h"
#include "platform/framehub/Framehub.h"
#include "platform/lingo/Lingo.h"
#include "tests/support/GuiHarness.h"

// The menu resources the main window loads: the microscope's and the astronomy product's.
inline constexpr int kMicroscopeMainFrame = 128;
inline constexpr int kAstronomyMainFrame = 129;

// Loads the program's English texts from its resources; whether they loaded.
inline bool LoadTestTexts() {
    return lingo_init(std::string(RESOURCE_FOLDER) + "/lingo", "en");
}

// How a test's main window shows: its menu resource, its size, whether it is put in the screen's corner
// (else where the window manager puts it) and whether it is raised.
struct TestMainFrameShape {
    int resource = kMicroscopeMainFrame;
    wxSize size{1500, 950};
    bool atCorner = true;
    bool raise = true;
};

// The main window made from the test's state and profile, loaded, sized and shown; null, the test failed,
// when it does not load.
inline CMainFrame* ShowTestMainFrame(AppState& state, MemoryProfile& profile,
                                     const TestMainFrameShape& shape) {
    auto* frame = new CMainFrame(state, profile, MainFramePaths{TEST_BINARY_DIR, RESOURCE_FOLDER});
    if (!frame->LoadFrame(shape.resource)) {
        ADD_FAILURE() << "the main window did not load its resource " << shape.resource;
        frame->Destroy();
        return nullptr;
    }
    if (shape.atCorner)
        frame->SetSize(0, 0, shape.size.x, shape.size.y);
    else
        frame->SetSize(shape.size);
    frame->Show();
    if (shape.raise) frame->Raise();
    return frame;
}

// Ends the test's main window and the capture engine it started.
inline void EndTestMainFrame(CMainFrame*& frame) {
    if (frame) frame->Destroy();
    frame = nullptr;
    GuiSettle();
    framehub_fini();
}
