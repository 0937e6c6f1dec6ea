// LiveNosepieceTest.cpp - the nosepiece set up from Options > Nosepieces... in the main window and turned
// from the camera pane, over a pseudo-terminal that plays a kavalo nosepiece.
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>

#include <cstdlib>

#include "LiveFrameFixture.h"
#include "app/chrome/ToolbarControls.h"
#include "camera/NoseConfig.h"
#include "camera/optics/NoseDialog.h"
#include "camera/optics/NoseGroup.h"
#include "camera/optics/SlotButtonRow.h"
#include "measure/layers/MagnificationTable.h"
#include "measure/settings/UserDataPath.h"
#include "tests/TestFiles.h"
#include "tests/camera/FakeNosepiece.h"

namespace {

constexpr double kTenTimes = 2.0e6;  // pixels per metre

class LiveNosepieceTest : public LiveFrameFixture {
  protected:
    void SetUp() override {
        setenv("XDG_DATA_HOME", folder_.path().c_str(), 1);
        SetUserDataNames("Calvexa", "Vireon");
        // Three calibrated objectives, no vendor or port yet: no nosepiece group.
        CurrentNoseConfig() = NoseConfig{};
        for (auto [name, resolution] :
             {std::pair{"4x", 0.8e6}, std::pair{"10x", kTenTimes}, std::pair{"40x", 8e6}})
            CurrentNoseConfig()->positions.push_back({resolution, name, "um"});
        CurrentNosePosition() = -1;
        InstallNosepieceLookup();
    }
    void TearDown() override {
        // The window goes before the device, which would otherwise be reported lost.
        {
            DialogAnswers person;
            LiveFrameFixture::TearDown();
        }
        device_.reset();
        CurrentNoseConfig().reset();
    }

    TestFolder folder_{"live-nosepiece"};
    std::unique_ptr<FakeNosepiece> device_ = std::make_unique<FakeNosepiece>();
};

// The user picks the vendor, motorised and the port in the dialog; OK writes the file and brings the
// nosepiece group, whose "10x" turns the nosepiece; its report makes "10x" the current magnification.
TEST_F(LiveNosepieceTest, NosepieceSetUpInTheDialogTurnsAndBecomesTheMagnification) {
    FakeNosepiece& device = *device_;
    OpenMainFrame({.listCameras = false});
    ASSERT_EQ(frame_->cameraPane()->NoseGroup(), nullptr);
    FrameDialogAnswers person;
    ASSERT_TRUE(ClickFrameMenu(frame_, {"Options", "Nosepieces..."}));
    CNoseDlg* dialog = CNoseDlg::Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(GuiWaitFor([&] { return dialog->IsShownOnScreen(); }));
    auto* vendors = static_cast<wxChoice*>(dialog->FindWindow(kNoseVendorList));
    vendors->SetSelection(vendors->FindString("Generic"));
    static_cast<wxChoice*>(dialog->FindWindow(kNoseTypeList))->SetSelection(0);
    auto* ports = static_cast<wxComboBox*>(dialog->FindWindow(kNosePortList));
    ports->SetSelection(ports->FindString(device.Path()));
    const wxImage dialogShot = GuiScreenshot(dialog);
    dialogShot.SaveFile(std::string(TEST_BINARY_DIR) + "/nosepieces-dialog.png", wxBITMAP_TYPE_PNG);
    ClickControl(dialog->FindWindow(wxID_OK));
    ASSERT_TRUE(GuiWaitFor([] { return CNoseDlg::Open() == nullptr; }));
    const auto saved = ParseNoseConfigFile(ReadAll(*GetUserDataPath(".jnose")));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->port, device.Path());
    EXPECT_EQ(saved->vendor, "generic");
    EXPECT_TRUE(saved->electric);

    CCameraNoseDlg* group = frame_->cameraPane()->NoseGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(GuiWaitFor([&] { return group->IsPortOpen(); }));
    EXPECT_EQ(device.Read(10), std::string("\x5A\xA5\x06\x84\x10\x03\x01\x00\x00\x9E", 10));
    wxButton* tenTimes = group->Slots().Button(1);
    ASSERT_EQ(tenTimes->GetLabel(), "10x");
    ASSERT_TRUE(GuiWaitFor([&] { return tenTimes->IsShownOnScreen() && tenTimes->IsEnabled(); }));
    ASSERT_TRUE(ClickButtonUntilPressed(tenTimes));
    EXPECT_EQ(device.Read(10), std::string("\x5A\xA5\x06\x83\x10\x03\x01\x00\x02\x9F", 10));
    device.Send(std::string("\x5A\xA5\x03\x82\x4F\x4B\x02", 7));
    ASSERT_TRUE(GuiWaitFor([&] { return group->Slots().Marked() == 1; }));
    EXPECT_EQ(CurrentNosePosition(), 1);
    wxComboBox* magnification = frame_->toolbarControls().MagnificationCombo();
    ASSERT_NE(magnification, nullptr);
    EXPECT_EQ(magnification->GetStringSelection(), "10x");
    ASSERT_TRUE(ActiveNosePositionHook()());
    EXPECT_EQ(ActiveNosePositionHook()()->resolution, kTenTimes);
    EXPECT_TRUE(person.messages.empty());

    // Choosing "40x" in the toolbar's magnification list turns the nosepiece there.
    magnification->SetSelection(2);
    wxCommandEvent chosen(wxEVT_COMBOBOX, magnification->GetId());
    chosen.SetEventObject(magnification);
    chosen.SetInt(2);
    magnification->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(device.Read(10), std::string("\x5A\xA5\x06\x83\x10\x03\x01\x00\x03\xA0", 10));
    EXPECT_EQ(CurrentNosePosition(), 2);
    GuiScreenshot(frame_);
    SaveWindowShot(frame_, "nosepiece-group.png");
}

}  // namespace
