// A user in astronomy mode picks a target and a frame type on the toolbar and saves the simulated ZG410's
// live frame and a captured image as FITS; astropy finds the exposure, the observation date, the target and
// the other capture values in both headers.
#include <gtest/gtest.h>
#include <wx/combobox.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "LiveFrameFixture.h"
#include "app/chrome/ToolbarControls.h"
#include "view/ScopeViewList.h"

namespace {

// Runs a python script on a file and gives what it printed; `ok` says whether it exited with 0.
std::string RunPython(const std::string& script, const std::string& path, bool& ok) {
    const std::string command = "/usr/bin/python3 -c \"" + script + "\" '" + path + "' 2>&1";
    std::string out;
    ok = false;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    ok = ::pclose(pipe) == 0;
    return out;
}

class LiveAstroFitsTest : public LiveFrameFixture {
  protected:
    FrameScratchFolder scratch_;
    FrameDialogAnswers person_;
};

TEST_F(LiveAstroFitsTest, SavedFitsCarryTheCaptureValuesAndTheChosenTarget) {
    ASSERT_NO_FATAL_FAILURE(OpenMainFrame({.resource = 129, .configure = [this] {
                                               state_.config.astronomy = true;
                                               state_.targets = {"Moon", "M31"};
                                               state_.target = "NA";
                                           }}));
    CVideoFrame* live = OpenCamera("410", 2);
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(SwitchToSmallestResolution(live));
    wxComboBox* targets = frame_->toolbarControls().TargetCombo();
    ASSERT_NE(targets, nullptr);
    ASSERT_TRUE(PickFromList(targets, 1));
    ASSERT_EQ(state_.target, "M31");
    wxComboBox* imageTypes = frame_->toolbarControls().ImageTypeCombo();
    ASSERT_NE(imageTypes, nullptr);
    ASSERT_TRUE(PickFromList(imageTypes, 2));
    ASSERT_EQ(frame_->toolbarControls().ImageTypeText(), "Dark Frame");
    auto* camera = static_cast<ICam*>(live->Camera());
    uint32_t micros = 0;
    uint16_t gain = 0;
    ASSERT_GE(camera->get_RealExpoTime(&micros), 0);
    ASSERT_GE(camera->get_ExpoAGain(&gain), 0);

    // The live frame's own Save As, and Save As of a captured image's window.
    live->Activate();
    GuiSettle(5);
    person_.savePath = scratch_.File("live.fits");
    ASSERT_TRUE(ClickFrameMenu(frame_, {"File", "Save As..."}));
    ASSERT_TRUE(std::filesystem::exists(person_.savePath));
    live->Activate();
    GuiSettle(5);
    const size_t windows = ScopeViewList().size();
    ASSERT_TRUE(ClickFrameMenu(frame_, {"Capture", "Capture Image"}));
    ASSERT_TRUE(GuiWaitFor([&] { return ScopeViewList().size() > windows; }));
    person_.savePath = scratch_.File("capture.fits");
    ASSERT_TRUE(ClickFrameMenu(frame_, {"File", "Save As..."}));
    ASSERT_TRUE(std::filesystem::exists(person_.savePath));

    for (const char* name : {"live.fits", "capture.fits"}) {
        SCOPED_TRACE(name);
        bool ok = false;
        const std::string out = RunPython(
            "import sys, datetime\nfrom astropy.io import fits\nh = fits.open(sys.argv[1])[0].header\n"
            "age = abs((datetime.datetime.now() - "
            "datetime.datetime.fromisoformat(h['DATE-OBS'])).total_seconds())\n"
            "print('%.6f' % h['EXPTIME'], h['OBJECT'], age < 600, h['GAIN'], h['INSTRUME'], h['IMAGETYP'])",
            scratch_.File(name), ok);
        ASSERT_TRUE(ok) << out;
        EXPECT_EQ(out, std::to_string(micros / 1e6) + " M31 True " + std::to_string(gain) +
                           " Zenvoy_ZC410 Dark Frame\n");
    }
    EXPECT_TRUE(person_.messages.empty()) << person_.messages.front();
}

}  // namespace
