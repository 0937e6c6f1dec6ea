// LiveNosepieceTest.cpp - the nosepiece set up from Options > Nosepieces... in the main window and turned
// from the camera pane, over a pseudo-terminal that plays a kavalo nosepiece; its objectives calibrated on
// the live video from the group and from the dialog.
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

// The generic box needs the message dialog declarations first.
#include <wx/generic/msgdlgg.h>

#include <cstdlib>

#include "LiveFrameFixture.h"
#include "app/chrome/ToolbarControls.h"
#include "camera/NoseConfig.h"
#include "camera/optics/NoseDialog.h"
#include "camera/optics/NoseGroup.h"
#include "camera/optics/SlotButtonRow.h"
#include "capture/LiveVideoGeometry.h"
#include "measure/layers/CalibrateDlg.h"
#include "measure/layers/Layer.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/MagnificationTable.h"
#include "measure/objects/Mobj.h"
#include "measure/settings/UserDataPath.h"
#include "tests/TestFiles.h"
#include "tests/camera/FakeNosepiece.h"
#include "view/ScopeView.h"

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

    // Completes the configuration with the pty's kavalo nosepiece and "10x" current.
    void ConfigureNosepiece() {
        CurrentNoseConfig()->vendor = "generic";
        CurrentNoseConfig()->port = device_->Path();
        CurrentNoseConfig()->electric = true;
        CurrentNosePosition() = 1;
    }
    // Types the line's real length into the open calibration dialog and presses OK.
    static void CalibrateWithLength(CCalibrateDlg* dialog, const char* length) {
        dialog->Raise();
        GuiSettle(kGuiStepSettleRounds);
        ClickControl(dialog->length);
        wxUIActionSimulator keys;
        keys.Text(length);
        ASSERT_TRUE(
            GuiWaitFor([&] { return dialog->length->GetValue() == length && dialog->ok->IsEnabled(); }));
        ClickControl(dialog->ok);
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
    // Vendor and type stepped to with the keys, the port typed into its box.
    auto* vendors = static_cast<wxChoice*>(dialog->FindWindow(kNoseVendorList));
    PickChoiceWithKeys(vendors, vendors->FindString("Generic"));
    ASSERT_EQ(vendors->GetStringSelection(), "Generic");
    auto* types = static_cast<wxChoice*>(dialog->FindWindow(kNoseTypeList));
    PickChoiceWithKeys(types, 0);
    ASSERT_EQ(types->GetSelection(), 0);
    auto* ports = static_cast<wxComboBox*>(dialog->FindWindow(kNosePortList));
    ClickControl(ports);
    ports->SelectAll();
    wxUIActionSimulator keys;
    keys.Text(device.Path().c_str());
    ASSERT_TRUE(GuiWaitFor([&] { return ports->GetValue() == device.Path(); })) << ports->GetValue();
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

// With "4x" current the user turns the nosepiece to "10x" from the group; once it reports the turn the live
// video takes that objective's calibration, and a line the user then draws on the video is measured with it.
TEST_F(LiveNosepieceTest, ANewLineOnTheLiveVideoIsMeasuredWithTheTurnedObjective) {
    FakeNosepiece& device = *device_;
    ConfigureNosepiece();
    // The kavalo commands of the configured vendor, as loading the stored configuration chooses them.
    CurrentNoseProtocol() = FindNoseProtocol(CurrentNoseConfig()->vendor);
    CurrentNosePosition() = 0;
    OpenMainFrame();
    CVideoFrame* live = OpenCamera(wxString("SimNet"), 2);
    ASSERT_NE(live, nullptr);
    CCameraNoseDlg* group = frame_->cameraPane()->NoseGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(GuiWaitFor([&] { return group->IsPortOpen(); }, kGuiLongWaitMilliseconds));
    EXPECT_TRUE(GuiWaitFor([] { return TheLiveVideoGeometry().pixelsPerMetre == 0.8e6; }));
    ASSERT_EQ(OpenPaneGroup<CCameraNoseDlg>(), group);
    wxButton* tenTimes = group->Slots().Button(1);
    ASSERT_TRUE(GuiWaitFor([&] { return tenTimes->IsShownOnScreen() && tenTimes->IsEnabled(); }));
    ASSERT_TRUE(ClickButtonUntilPressed(tenTimes));
    // The position queries of each opening of the port come before the move.
    const std::string move("\x5A\xA5\x06\x83\x10\x03\x01\x00\x02\x9F", 10);
    std::string written;
    for (int frame = 0; frame < 4 && written != move; ++frame)
        written = device.Read(10);
    EXPECT_EQ(written, move);
    device.Send(std::string("\x5A\xA5\x03\x82\x4F\x4B\x02", 7));
    ASSERT_TRUE(GuiWaitFor([&] { return TheLiveVideoGeometry().pixelsPerMetre == kTenTimes; }));
    EXPECT_EQ(frame_->toolbarControls().MagnificationCombo()->GetStringSelection(), "10x");

    // A line 100 video pixels long across the middle of the video.
    ASSERT_TRUE(ClickFrameMenu(frame_, {"Measurements", "Line", "Arbitrary"}));
    CScopeView* view = live->View();
    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    auto videoPoint = [&](int x, int y) {
        const wxPoint origin = live->LiveVideoOrigin();
        return view->ClientToScreen(
            wxPoint(origin.x + x * g.zoomNum / g.zoomDen, origin.y + y * g.zoomNum / g.zoomDen));
    };
    frame_->Raise();
    GuiSettle();
    ClickAt(videoPoint(200, 240));
    ClickAt(videoPoint(300, 240));
    CLayer* layer = view->Layers().CurrentLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(GuiWaitFor([&] { return layer->Objects().size() == 1; }));
    EXPECT_EQ(view->Layers().calibration.magnification, u"10x");
    EXPECT_DOUBLE_EQ(layer->Resolution(), kTenTimes);
    double length = 0;
    ASSERT_TRUE(layer->Objects()[0]->GetLength(length));
    // 100 pixels at 2 pixels a micrometre, give or take a pixel of the pointer.
    EXPECT_NEAR(length / layer->UnitScale() * kTenTimes, 100, 1.5);
    SaveWindowShot(frame_, "nosepiece-live-line.png");
    live->Close(true);
    EXPECT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

// "Calibrate..." of the group calibrates the current objective on the live video and saves it; while the
// Nosepieces dialog is open the group's button rests, and the dialog's own "Calibrate..." calibrates a row
// of its copy, which becomes current with OK.
TEST_F(LiveNosepieceTest, ObjectivesAreCalibratedOnTheLiveVideo) {
    ConfigureNosepiece();
    OpenMainFrame();
    CCameraNoseDlg* group = frame_->cameraPane()->NoseGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(GuiWaitFor([&] { return group->IsPortOpen(); }, kGuiLongWaitMilliseconds));
    wxWindow* groupCalibrate = group->FindWindow(kNoseGroupCalibrate);
    EXPECT_FALSE(groupCalibrate->IsEnabled());
    CVideoFrame* live = OpenCamera(wxString("SimNet"), 2);
    ASSERT_NE(live, nullptr);
    group = frame_->cameraPane()->NoseGroup();
    ASSERT_NE(group, nullptr);
    groupCalibrate = group->FindWindow(kNoseGroupCalibrate);
    ASSERT_TRUE(GuiWaitFor([&] { return groupCalibrate->IsEnabled(); }, kGuiLongWaitMilliseconds));
    const size_t magnifications = MagnificationTable().size();

    // The live window may show the video below full size: the user agrees to calibrate all the same.
    std::vector<std::string> asked;
    DialogAnswers person([&](wxDialog* shown) {
        if (auto* box = dynamic_cast<wxGenericMessageDialog*>(shown)) {
            asked.push_back(box->GetMessage().utf8_string());
            return int(wxID_YES);
        }
        return int(wxID_CANCEL);
    });
    ASSERT_EQ(OpenPaneGroup<CCameraNoseDlg>(), group);
    ASSERT_TRUE(ClickButtonUntilPressed(groupCalibrate));
    CCalibrateDlg* calibration = live->View()->CalibrateDialog();
    ASSERT_NE(calibration, nullptr) << (asked.empty() ? "" : asked[0]);
    EXPECT_EQ(calibration->magnification->GetValue(), "10x");
    EXPECT_FALSE(calibration->magnification->IsEnabled());
    CalibrateWithLength(calibration, "100");
    ASSERT_TRUE(GuiWaitFor([&] { return live->View()->CalibrateDialog() == nullptr; }));
    const NosePosition& tenTimes = CurrentNoseConfig()->positions[1];
    EXPECT_NE(tenTimes.resolution, kTenTimes);
    EXPECT_GT(tenTimes.resolution, 0);
    EXPECT_FALSE(tenTimes.unit.empty());
    const auto saved = ParseNoseConfigFile(ReadAll(*GetUserDataPath(".jnose")));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->positions[1].resolution, tenTimes.resolution);
    EXPECT_EQ(saved->positions[0].resolution, 0.8e6);
    EXPECT_EQ(MagnificationTable().size(), magnifications);
    EXPECT_EQ(CurrentNosePosition(), 1);
    ASSERT_TRUE(ActiveNosePositionHook()());
    EXPECT_EQ(ActiveNosePositionHook()()->resolution, tenTimes.resolution);

    // With the Nosepieces dialog open the group's button rests; the dialog calibrates "4x" of its copy.
    ASSERT_TRUE(ClickFrameMenu(frame_, {"Options", "Nosepieces..."}));
    CNoseDlg* dialog = CNoseDlg::Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(GuiWaitFor([&] { return dialog->IsShownOnScreen(); }));
    EXPECT_FALSE(frame_->cameraPane()->NoseGroup()->FindWindow(kNoseGroupCalibrate)->IsEnabled());
    auto* list = static_cast<wxListCtrl*>(dialog->FindWindow(kNosePositionList));
    wxWindow* rowCalibrate = dialog->FindWindow(kNoseCalibrate);
    EXPECT_FALSE(rowCalibrate->IsEnabled());
    wxRect row;
    ASSERT_TRUE(list->GetItemRect(0, row));
    ClickAt(list->ClientToScreen(row.GetPosition() + wxPoint(20, row.height / 2)));
    ASSERT_TRUE(GuiWaitFor([&] { return rowCalibrate->IsEnabled(); }));
    ASSERT_TRUE(ClickButtonUntilPressed(rowCalibrate));
    calibration = live->View()->CalibrateDialog();
    ASSERT_NE(calibration, nullptr);
    EXPECT_EQ(calibration->magnification->GetValue(), "4x");
    const wxString before = list->GetItemText(0, 1);
    CalibrateWithLength(calibration, "400");
    ASSERT_TRUE(GuiWaitFor([&] { return live->View()->CalibrateDialog() == nullptr; }));
    EXPECT_NE(list->GetItemText(0, 1), before);
    // The same line four times as long in reality: a quarter of the resolution.
    const double fourTimes = dialog->Working().positions[0].resolution;
    EXPECT_NEAR(4 * fourTimes, tenTimes.resolution, 1e-9 * tenTimes.resolution);
    // Only OK makes the copy current; a calibration of the copy still open closes with the dialog.
    EXPECT_EQ(CurrentNoseConfig()->positions[0].resolution, 0.8e6);
    ASSERT_TRUE(ClickButtonUntilPressed(rowCalibrate));
    ASSERT_TRUE(GuiWaitFor([&] { return live->View()->CalibrateDialog() != nullptr; }));
    ClickControl(dialog->FindWindow(wxID_OK));
    ASSERT_TRUE(GuiWaitFor([] { return CNoseDlg::Open() == nullptr; }));
    EXPECT_TRUE(GuiWaitFor([&] { return live->View()->CalibrateDialog() == nullptr; }));
    EXPECT_EQ(CurrentNoseConfig()->positions[0].resolution, fourTimes);
    group = frame_->cameraPane()->NoseGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(
        GuiWaitFor([&] { return group->IsPortOpen() && group->FindWindow(kNoseGroupCalibrate)->IsEnabled(); },
                   kGuiLongWaitMilliseconds));
    EXPECT_TRUE(person.messages.empty());
    live->Close(true);
    EXPECT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

}  // namespace
