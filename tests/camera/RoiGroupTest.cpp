// RoiGroupTest.cpp - the ROI group's Preset menu on a driver camera: Save stores the camera's ROI under a
// name for its model and resolution, and the Load menu lists it.
#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include "camera/RoiDialogs.h"
#include "camera/RoiGroup.h"
#include "capture/LiveVideoGeometry.h"
#include "tests/camera/PaneCameraFixture.h"
#include "tests/camera/PaneGroupAccess.h"

namespace {

class RoiGroupTest : public PaneCameraFixture {
  protected:
    void SetUp() override {
        OpenCamera(RegisterNoTriggerZg410());
        // A live frame would have found that the camera takes a ROI.
        TheLiveVideoGeometry().roiAreaAvailable = true;
        ShowPane();
        group_ = ShowPaneGroup<CCameraRoiDlg>(pane_);
        ASSERT_NE(group_, nullptr);
    }
    void TearDown() override {
        TheLiveVideoGeometry().Reset();
        PaneCameraFixture::TearDown();
    }

    CCameraRoiDlg* group_ = nullptr;
};

TEST_F(RoiGroupTest, SaveKeepsTheCameraRoiUnderItsNameForTheResolution) {
    ASSERT_TRUE(group_->FindWindow(kRoiPreset)->IsEnabled());
    EXPECT_TRUE(group_->Presets().empty());
    // The menu runs its own loop: the keys that pick "Save..." are sent once it shows.
    bool menuShown = false;
    group_->Bind(wxEVT_MENU_OPEN, [&menuShown](wxMenuEvent& event) {
        menuShown = true;
        event.Skip();
    });
    std::vector<PaneDialogDriver::Step> steps{
        [&menuShown] { return menuShown; },
        [] {
            wxUIActionSimulator keys;
            keys.Char(WXK_DOWN);
            keys.Char(WXK_DOWN);
            keys.Char(WXK_RETURN);
            return true;
        },
        [] {
            auto* dialog = PaneDialogDriver::OpenDialog<CRoiPresetNameDlg>();
            return dialog && PaneDialogDriver::Type(dialog, CNameDlg::kNameEditId, "Centre")();
        },
        [this] {
            auto* dialog = PaneDialogDriver::OpenDialog<CRoiPresetNameDlg>();
            return dialog && driver_.Click(dialog, wxID_OK)();
        }};
    driver_.Run(std::move(steps));
    PaneDialogDriver::ClickButton(group_->FindWindow(kRoiPreset));
    for (int i = 0; i < 400 && !driver_.Finished(); ++i) {
        GuiSettle(kGuiStepSettleRounds);
        wxMilliSleep(10);
    }
    ASSERT_TRUE(driver_.Finished());
    GuiSettle(kGuiStepSettleRounds);
    ASSERT_EQ(group_->Presets().size(), 1u);
    const RoiPreset& saved = group_->Presets()[0];
    EXPECT_EQ(saved.name, u"Centre");
    EXPECT_EQ(std::vector<int32_t>({saved.left, saved.top, saved.right, saved.bottom}),
              std::vector<int32_t>({640, 300, 1280, 780}));
    // Stored for the model at resolution 1: a group set up again reads it back.
    RoiPresetScope scope;
    ASSERT_TRUE(CurrentRoiPresetScope(camera_, &scope));
    EXPECT_EQ(scope.resolution, 1u);
    EXPECT_EQ(ReadRoiPresets(profile_, scope), group_->Presets());
    group_->UpdateControls();
    EXPECT_EQ(group_->Presets().size(), 1u);
}

}  // namespace

namespace {

// What the capture engine is handed: per resolution the first preset marked as default, zeros without one.
TEST_F(RoiGroupTest, TheEngineGetsTheDefaultPresetOfEveryResolution) {
    const ZenvoycamModelV2* model = camera_->query_Model();
    ASSERT_TRUE(model && model->preview >= 2);
    auto scope = [&](uint32_t resolution) {
        return RoiPresetScope{model->name, resolution, int32_t(model->res[resolution].width),
                              int32_t(model->res[resolution].height)};
    };
    const auto preset = [](int32_t left, int32_t top, bool def) {
        return RoiPreset{left, top, left + 64, top + 48, def, u"p"};
    };
    WriteRoiPresets(profile_, scope(0), {preset(0, 0, false), preset(8, 10, true), preset(16, 20, true)});
    WriteRoiPresets(profile_, scope(1), {preset(4, 6, false)});
    const std::vector<CaptureRoiPreset> entries = ReadAllRoiPresets(profile_, camera_);
    ASSERT_EQ(entries.size(), model->preview);
    EXPECT_EQ(std::vector<int32_t>({entries[0].left, entries[0].top, entries[0].right, entries[0].bottom}),
              std::vector<int32_t>({8, 10, 72, 58}));
    for (size_t i = 1; i < entries.size(); ++i)
        EXPECT_EQ(
            std::vector<int32_t>({entries[i].left, entries[i].top, entries[i].right, entries[i].bottom}),
            std::vector<int32_t>(4, 0))
            << "resolution " << i;
    EXPECT_TRUE(ReadAllRoiPresets(profile_, nullptr).empty());
}

}  // namespace
