// PaneCameraFixture.h - a camera pane in a real window on the driver's camera object of a simulated device.
#pragma once

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/scrolwin.h>
#include <wx/slider.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "camera/CameraPane.h"
#include "driver/api/camera/DeviceList.h"
#include "driver/api/camera/ImplModels.h"
#include "driver/core/ModelTable.h"
#include "driver/device/usb/UsbPath.h"
#include "files/SettingsStore.h"
#include "platform/lingo/Lingo.h"
#include "platform/registry/RegKey.h"
#include "sim/SimCameras.h"
#include "tests/TestPaths.h"
#include "tests/app/WxTestApp.h"
#include "tests/camera/PaneDialogDriver.h"
#include "tests/camera/PaneGroupAccess.h"

// The shipped ZG410 row without its trigger bits: a camera whose exposure lives in the exposure group.
inline const ModelInfo* RegisterNoTriggerZg410() {
    constexpr uint16_t kNoTriggerZg410 = 0x7F18;
    if (const ModelEntry* known = ModelTable::Instance().Find(kVendorFamily, kNoTriggerZg410))
        return &known->info;
    ModelInfo row = ModelTable::Instance().Find(kVendorFamily, 0x14C8)->info;
    row.name = u"ZG410 without trigger (test)";
    row.flag &= ~(ModelFlag::kTriggerSoftware | ModelFlag::kTriggerExternal);
    row.pid[0] = kNoTriggerZg410;
    row.pid[1] = 0;
    return ModelTable::Instance().Register(row, nullptr);
}

class PaneProfile : public SettingsStore {
  public:
    int GetInt(const std::string& section, const std::string& name, int def) const override {
        const auto it = ints.find(section + "\\" + name);
        return it == ints.end() ? def : it->second;
    }
    void WriteInt(const std::string& section, const std::string& name, int value) override {
        ints[section + "\\" + name] = value;
    }
    std::string GetString(const std::string& section, const std::string& name,
                          const std::string& def) const override {
        const auto it = strings.find(section + "\\" + name);
        return it == strings.end() ? def : it->second;
    }
    void WriteString(const std::string& section, const std::string& name, const std::string& value) override {
        strings[section + "\\" + name] = value;
    }
    void WriteBinary(const std::string& section, const std::string& name,
                     const std::vector<uint8_t>& value) override {
        binaries[section + "\\" + name] = value;
    }
    std::vector<uint8_t> GetBinary(const std::string& section, const std::string& name) const override {
        const auto it = binaries.find(section + "\\" + name);
        return it == binaries.end() ? std::vector<uint8_t>{} : it->second;
    }
    std::map<std::string, int> ints;
    std::map<std::string, std::string> strings;
    std::map<std::string, std::vector<uint8_t>> binaries;
};

// Opens the simulated camera of `model` (in `kelvin` light when given) at 1920 x 1080 with the 640 x 480
// region around the centre, which holds the scene's grey patch, and attaches it to a pane.
class PaneCameraFixture : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }

    // `centreRegion` false: a model of small frames keeps its whole second resolution.
    void OpenCamera(const ModelInfo* model, const char* kelvin = nullptr, const char16_t* openArgs = u"",
                    bool centreRegion = true) {
        ASSERT_TRUE(lingo_init(SourcePath("resources/lingo"), "en"));
        const std::string folder = std::string(BuildPath("tests/camera")) + "/pane-camera-settings";
        std::filesystem::create_directories(folder);
        registry::SetUserConfigRoot(folder);
        ASSERT_NE(model, nullptr);
        model_ = model;
        if (kelvin) setenv("ZENVOYCAM_SIM_LIGHT_KELVIN", kelvin, 1);
        backend_ = sim::SimBackend::install();
        sim_ = sim::PlugSimCamera(*backend_, model->pid[0]);
        RegisterCameraClasses();
        camera_ = OpenUsb(MakeUsbDevicePath(sim_.device->info()), openArgs);
        unsetenv("ZENVOYCAM_SIM_LIGHT_KELVIN");
        ASSERT_NE(camera_, nullptr);
        ASSERT_GE(camera_->put_AutoExpoEnable(0), 0);
        // Models without gain (minimum equal to maximum) refuse it.
        if (model->gainMax > model->gainMin) {
            ASSERT_EQ(camera_->put_ExpoAGain(100), 0);
        }
        ASSERT_EQ(camera_->put_eSize(1), 0);
        if (centreRegion) {
            ASSERT_EQ(camera_->put_Roi(640, 300, 640, 480), 0);
        }
    }

    // `family`: the family bits the live frame gives the pane for the camera (the lens bit).
    void ShowPane(uint32_t family = 0) {
        frame_ = new wxFrame(nullptr, wxID_ANY, "pane", wxPoint(20, 20), wxSize(640, 760));
        pane_ = new CCameraPane(frame_, "", 0);
        pane_->AttachProfile(profile_, false);
        frame_->Show();
        frame_->Raise();
        pane_->SetCamera(camera_, camera_, CameraDriver, family, model_);
        // The groups' own tests work on open groups; attaching a camera leaves them collapsed.
        pane_->CollapseAllGroups(false);
        frame_->Layout();
        GuiSettle(kGuiStepSettleRounds);
    }

    void StartPull() {
        ASSERT_EQ(camera_->Start(
                      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, [](uint32_t, void*) {},
                      nullptr, nullptr, nullptr, 0),
                  0);
    }

    void TearDown() override {
        if (camera_) {
            camera_->Stop(0);
            if (pane_) pane_->SetCamera(nullptr, nullptr, 0, 0, nullptr);
            camera_->Close();
        }
        if (frame_) frame_->Destroy();
        GuiSettle(kGuiStepSettleRounds);
        if (backend_) backend_->removeAll();
    }

    // Scrolls the pane's group area until the group is in view, the way a user scrolls the pane.
    static void ScrollGroupIntoView(wxWindow* group) {
        wxScrolledWindow* area = PaneGroupScroller(group);
        if (!area) return;
        if (auto* pane = dynamic_cast<CCameraPane*>(area->GetParent()))
            pane->ExpandGroup(dynamic_cast<CCameraBaseDlg*>(group));
        ScrollPaneGroupsTo(group, 0);
        GuiSettle(kGuiStepSettleRounds);
    }

    static void ClickItem(wxWindow* item) {
        PaneDialogDriver::ClickButton(item);
        GuiSettle(kGuiStepSettleRounds);
    }

    // Channel means (as stored: blue, green, red) of the centre of a frame pulled after the last change.
    std::vector<double> CentreMeans(int skip = 3) {
        camera_->Flush();
        std::vector<uint8_t> pixels(size_t{640} * 480 * 3 + 4096);
        ZenvoycamFrameInfoV4 info{};
        for (int i = 0; i <= skip; ++i)
            EXPECT_EQ(camera_->PullImageExt(5000, pixels.data(), 24, 0, &info), 0);
        const int w = static_cast<int>(info.width), h = static_cast<int>(info.height);
        const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
        std::vector<double> sums(3, 0.0);
        int count = 0;
        for (int y = h * 2 / 5; y < h * 3 / 5; ++y)
            for (int x = w * 2 / 5; x < w * 3 / 5; ++x, ++count)
                for (int c = 0; c < 3; ++c)
                    sums[c] += pixels[stride * y + 3 * x + c];
        for (double& s : sums)
            s /= count;
        return sums;
    }
    double CentreGrey() {
        const std::vector<double> m = CentreMeans();
        return (m[0] + m[1] + m[2]) / 3;
    }

    PaneProfile profile_;
    const ModelInfo* model_ = nullptr;
    std::shared_ptr<sim::SimBackend> backend_;
    sim::SimCamera sim_;
    ICam* camera_ = nullptr;
    wxFrame* frame_ = nullptr;
    CCameraPane* pane_ = nullptr;
    PaneDialogDriver driver_;
};
