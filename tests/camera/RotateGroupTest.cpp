// The rotate group on the driver's camera object of a simulated ZG410: a click asks the live side for the
// rotation, the group shows the camera's rotation, and a recording leaves only the rotations that keep the
// picture's size.
#include <gtest/gtest.h>
#include <wx/radiobut.h>

#include <utility>
#include <vector>

#include "camera/picture/RotateGroup.h"
#include "camera/trigger/TriggerGroup.h"
#include "tests/camera/PaneCameraFixture.h"

namespace {

constexpr uint32_t kRunModeRecording = 0x1;

class RotateGroupTest : public PaneCameraFixture {
  protected:
    void SetUp() override {
        AppTriggerSession() = TriggerSession{};
        SetLiveRotationLink([this](int degrees, bool force) { asked_.emplace_back(degrees, force); });
        OpenCamera(RegisterNoTriggerZg410());
        ShowPane();
        group_ = FindGroup(pane_);
        ASSERT_NE(group_, nullptr);
        ScrollGroupIntoView(group_);
    }
    void TearDown() override {
        PaneCameraFixture::TearDown();
        SetLiveRotationLink({});
        AppTriggerSession() = TriggerSession{};
    }
    static CCameraRotateDlg* FindGroup(wxWindow* window) {
        if (auto* group = dynamic_cast<CCameraRotateDlg*>(window)) return group;
        for (wxWindow* child : window->GetChildren())
            if (CCameraRotateDlg* group = FindGroup(child)) return group;
        return nullptr;
    }
    bool Enabled(int id) const { return FindControl<wxRadioButton>(group_, id)->IsEnabled(); }

    CCameraRotateDlg* group_ = nullptr;
    std::vector<std::pair<int, bool>> asked_;
};

TEST_F(RotateGroupTest, AClickAsksForTheRotationAndARecordingKeepsThePicturesSize) {
    auto* ninety = FindControl<wxRadioButton>(group_, kRotate90);
    ASSERT_TRUE(ninety->IsEnabled());
    EXPECT_TRUE(FindControl<wxRadioButton>(group_, kRotate0)->GetValue());
    ClickItem(ninety);
    ASSERT_TRUE(GuiWaitFor([this] { return !asked_.empty(); }, 3000));
    EXPECT_EQ(asked_, (std::vector<std::pair<int, bool>>{{90, false}}));

    // The live frame turned the camera: the group shows it, and a recording leaves 90 and 270.
    ASSERT_GE(camera_->put_Option(ZENVOYCAM_OPTION_ROTATE, 90), 0);
    group_->UpdateControls();
    EXPECT_TRUE(ninety->GetValue());
    pane_->SetRunMode(true, kRunModeRecording);
    EXPECT_FALSE(Enabled(kRotate0));
    EXPECT_TRUE(Enabled(kRotate90));
    EXPECT_FALSE(Enabled(kRotate180));
    EXPECT_TRUE(Enabled(kRotate270));
    GuiSettle(kGuiStepSettleRounds);
    EXPECT_TRUE(SaveWindowShot(group_, "rotate_group_recording.png"));
    // A trigger run disables all four.
    AppTriggerSession().state = kTriggerLooping;
    pane_->SetRunMode(false, kRunModeRecording);
    for (int id : {kRotate0, kRotate90, kRotate180, kRotate270})
        EXPECT_FALSE(Enabled(id)) << id;
    ASSERT_GE(camera_->put_Option(ZENVOYCAM_OPTION_ROTATE, 0), 0);
}

}  // namespace
