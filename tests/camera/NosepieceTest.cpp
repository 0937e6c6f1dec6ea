// NosepieceTest.cpp - the nosepiece group over a pseudo-terminal that plays the device, its protocols,
// and the Nosepieces dialog.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "camera/CameraPane.h"
#include "camera/NoseConfig.h"
#include "camera/optics/NoseDialog.h"
#include "camera/optics/NoseGroup.h"
#include "camera/optics/NoseProtocol.h"
#include "camera/optics/NoseSerialLink.h"
#include "camera/optics/SerialPorts.h"
#include "camera/optics/SlotButtonRow.h"
#include "measure/layers/MagnificationTable.h"
#include "measure/settings/UserDataPath.h"
#include "platform/lingo/Lingo.h"
#include "tests/TestFiles.h"
#include "tests/TestPaths.h"
#include "tests/app/WxTestApp.h"
#include "tests/camera/FakeNosepiece.h"
#include "tests/camera/PaneCameraFixture.h"
#include "tests/support/GuiHarness.h"
#include "view/NameDlg.h"

namespace {

const std::string kKavaloQuery("\x5A\xA5\x06\x84\x10\x03\x01\x00\x00\x9E", 10);
const std::string kKavaloMoveTo3("\x5A\xA5\x06\x83\x10\x03\x01\x00\x03\xA0", 10);

NoseConfig FiveObjectives(const std::string& port, const std::string& vendor, bool electric = true) {
    NoseConfig config{port, vendor, electric, {}};
    for (const char* name : {"4x", "10x", "20x", "40x", "60x"})
        config.positions.push_back({0, name, ""});
    return config;
}

class NosepieceTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }
    void SetUp() override {
        ASSERT_TRUE(lingo_init(SourcePath("resources/lingo"), "en"));
        setenv("XDG_DATA_HOME", folder_.path().c_str(), 1);
        SetUserDataNames("Calvexa", "Vireon");
        CurrentNosePosition() = -1;
        frame_ = new wxFrame(nullptr, wxID_ANY, "nosepiece", wxPoint(40, 40), wxSize(420, 600));
        SetNoseGroupLink({[this] { ++positionChanges_; }, {}, {}, {}, {}});
    }
    void TearDown() override {
        // The group goes before the device, which would otherwise be reported lost.
        DialogAnswers person;
        frame_->Destroy();
        GuiSettle();
        device_.reset();
        SetNoseGroupLink({});
        CurrentNoseConfig().reset();
    }

    // A pane in microscope mode on `config`; true once the group has opened its port.
    CCameraNoseDlg* ShowGroup(const NoseConfig& config) {
        CurrentNoseConfig() = config;
        CurrentNoseProtocol() = FindNoseProtocol(config.vendor);
        pane_ = new CCameraPane(frame_, "", 0);
        pane_->AttachProfile(profile_, false);
        frame_->Show();
        frame_->Layout();
        GuiSettle();
        return pane_->NoseGroup();
    }

    std::unique_ptr<FakeNosepiece> device_ = std::make_unique<FakeNosepiece>();
    TestFolder folder_{"nosepiece"};
    PaneProfile profile_;
    wxFrame* frame_ = nullptr;
    CCameraPane* pane_ = nullptr;
    int positionChanges_ = 0;
};

// Kavalo: a press writes the move frame with its checksum; reports set the position whatever noise
// comes before them, wait for their last byte, and are ignored when out of range or malformed.
TEST_F(NosepieceTest, KavaloMovesOnAPressAndFollowsReports) {
    FakeNosepiece& device = *device_;
    CCameraNoseDlg* group = ShowGroup(FiveObjectives(device.Path(), "generic"));
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(GuiWaitFor([&] { return group->IsPortOpen(); }));
    EXPECT_EQ(device.Read(10), kKavaloQuery);
    wxButton* third = group->Slots().Button(2);
    EXPECT_EQ(third->GetLabel(), "20x");
    EXPECT_FALSE(group->Slots().Button(5)->IsShown());
    ASSERT_TRUE(ClickButtonUntilPressed(third));
    EXPECT_EQ(device.Read(10), kKavaloMoveTo3);

    device.Send(std::string("\x00\x5A\xA5\x03\x82\x4F\x4B\x02", 8));
    ASSERT_TRUE(GuiWaitFor([&] { return CurrentNosePosition() == 1; }));
    EXPECT_EQ(group->Slots().Marked(), 1);
    EXPECT_EQ(positionChanges_, 1);

    device.Send(std::string("\x5A\xA5\x03\x82\x4F\x4B", 6));
    GuiSettle();
    EXPECT_EQ(CurrentNosePosition(), 1);
    device.Send("\x04");
    ASSERT_TRUE(GuiWaitFor([&] { return CurrentNosePosition() == 3; }));

    // Position 7 of five, a length of 04 and a position 0 change nothing; a good report after them does.
    device.Send(
        std::string("\x5A\xA5\x03\x82\x4F\x4B\x07"
                    "\x5A\xA5\x04\x82\x4F\x4B\x02"
                    "\x5A\xA5\x03\x82\x4F\x4B\x00",
                    21));
    GuiSettle();
    EXPECT_EQ(CurrentNosePosition(), 3);
    EXPECT_EQ(group->Slots().Marked(), 3);
    device.Send(std::string("\x5A\xA5\x03\x82\x4F\x4B\x01", 7));
    ASSERT_TRUE(GuiWaitFor([&] { return CurrentNosePosition() == 0; }));
    EXPECT_EQ(group->Slots().Marked(), 0);
}

// What arrives is parsed the same without a port: leftovers, two reports in one read, meridan lines with
// a zero byte, and the bound on bytes that never form a report.
TEST_F(NosepieceTest, ReportsAreFoundInWhatArrived) {
    std::vector<int> seen;
    auto note = [&](int index) { seen.push_back(index); };
    std::string received("\x00\x5A\xA5\x03\x82\x4F\x4B\x02\x5A\xA5\x03\x82\x4F\x4B\x05\xFF", 16);
    EXPECT_FALSE(ParseNoseReports(NoseProtocol::Kavalo, received, note));
    EXPECT_EQ(seen, (std::vector<int>{1, 4}));
    EXPECT_EQ(received, "\xFF");

    seen.clear();
    received = std::string("\x32\x0D\x52\x0D", 4);
    EXPECT_TRUE(ParseNoseReports(NoseProtocol::Meridan, received, note));
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_TRUE(received.empty());
    received = std::string("\x00\x32\x0D\x33", 4);
    EXPECT_FALSE(ParseNoseReports(NoseProtocol::Meridan, received, note));
    EXPECT_EQ(seen, (std::vector<int>{1, 1}));
    EXPECT_EQ(received, "3");
    received = "3";
    EXPECT_FALSE(ParseNoseReports(NoseProtocol::Meridan, received, note));
    EXPECT_EQ(received, "3");  // waits for its carriage return

    received = std::string(3 * kNoseReceivedLimit, 'x');
    ParseNoseReports(NoseProtocol::Kavalo, received, note);
    EXPECT_EQ(received.size(), kNoseReceivedLimit);

    EXPECT_EQ(NoseMoveCommand(NoseProtocol::Meridan, 2), "WJTN 3\r");
    EXPECT_EQ(NosePositionQuery(NoseProtocol::Meridan), "WJTN\r");
    EXPECT_EQ(NoseMoveCommand(NoseProtocol::None, 2), "");
}

// Meridan: a press sends its line; a line "2" then "R" sets index 1 and asks again. A manual nosepiece
// sends nothing on a press: the next bytes are the query asked for after it.
TEST_F(NosepieceTest, MeridanLinesAndAManualNosepiece) {
    FakeNosepiece& device = *device_;
    CCameraNoseDlg* group = ShowGroup(FiveObjectives(device.Path(), "meridan"));
    ASSERT_TRUE(GuiWaitFor([&] { return group->IsPortOpen(); }));
    EXPECT_EQ(device.Read(5), "WJTN\r");
    ASSERT_TRUE(ClickButtonUntilPressed(group->Slots().Button(2)));
    // Polls may come between; the move is among the next lines.
    std::string lines = device.Read(7);
    for (int polls = 0; polls < 10 && lines.rfind("WJTN\r", 0) == 0; ++polls)
        lines = lines.substr(5) + device.Read(5);
    EXPECT_EQ(lines.substr(0, 7), "WJTN 3\r");
    {
        // With the half-second poll held back, the one query that follows is the answer to the "R" line.
        const auto held = [](wxTimerEvent&) {};
        group->Bind(wxEVT_TIMER, held);
        device.Discard();
        device.Send(std::string("\x32\x0D\x52\x0D", 4));
        ASSERT_TRUE(GuiWaitFor([&] { return CurrentNosePosition() == 1; }));
        EXPECT_EQ(group->Slots().Marked(), 1);
        EXPECT_EQ(device.Read(5), "WJTN\r");
        GuiSettle();
        EXPECT_EQ(device.Waiting(), 0u);
        group->Unbind(wxEVT_TIMER, held);
    }

    CurrentNoseConfig()->electric = false;
    device.Discard();
    ASSERT_TRUE(ClickButtonUntilPressed(group->Slots().Button(3)));
    group->QueryPosition();
    EXPECT_EQ(device.Read(5), "WJTN\r");
}

// A device that goes away closes the port with one warning and greys the buttons; when it is back, an
// arrival reopens the port without a word. A name that is no serial port is never opened.
TEST_F(NosepieceTest, ALostPortClosesWithAWarningAndAnArrivalReopensIt) {
    std::unique_ptr<FakeNosepiece>& device = device_;
    CCameraNoseDlg* group = ShowGroup(FiveObjectives(device->Path(), "generic"));
    ASSERT_TRUE(GuiWaitFor([&] { return group->IsPortOpen(); }));
    EXPECT_TRUE(group->Slots().Button(0)->IsEnabled());
    {
        DialogAnswers person;
        device.reset();
        ASSERT_TRUE(GuiWaitFor([&] { return !person.messages.empty(); }));
        EXPECT_EQ(person.messages[0].rfind(lingo_string_utf8("ids_noseerr"), 0), 0u) << person.messages[0];
        EXPECT_FALSE(group->IsPortOpen());
        EXPECT_FALSE(group->Slots().Button(0)->IsEnabled());
    }
    device = std::make_unique<FakeNosepiece>();
    CurrentNoseConfig()->port = device->Path();
    DialogAnswers person;
    group->OnDeviceArrival();
    ASSERT_TRUE(GuiWaitFor([&] { return group->IsPortOpen(); }));
    EXPECT_EQ(device->Read(10), kKavaloQuery);
    EXPECT_TRUE(person.messages.empty());

    // Named ports outside the list are refused with the port's name in the message.
    group->ClosePort();
    CurrentNoseConfig()->port = "/dev/tty";
    group->OpenPort(false);
    EXPECT_FALSE(group->IsPortOpen());
    ASSERT_EQ(person.messages.size(), 1u);
    EXPECT_NE(person.messages[0].find("/dev/tty"), std::string::npos);
}

// The queue holds one command: while the worker is still writing, a second move replaces the first.
TEST_F(NosepieceTest, OfTwoQuickMovesOnlyTheSecondIsSent) {
    FakeNosepiece& device = *device_;
    NoseSerialLink link({[] {}, [](int) {}});
    ASSERT_EQ(link.Open(device.Path(), true), 0);
    // A command longer than the terminal holds keeps the worker writing until the device reads.
    const std::string longCommand(1 << 17, 'L');
    link.QueueCommand(longCommand);
    ASSERT_EQ(device.Read(1), "L");
    link.QueueCommand(NoseMoveCommand(NoseProtocol::Meridan, 0));
    link.QueueCommand(NoseMoveCommand(NoseProtocol::Meridan, 4));
    link.QueueQuery(NosePositionQuery(NoseProtocol::Meridan));
    EXPECT_EQ(device.Read(longCommand.size() - 1), longCommand.substr(1));
    EXPECT_EQ(device.Read(7), "WJTN 5\r");
    link.QueueQuery(NosePositionQuery(NoseProtocol::Meridan));
    EXPECT_EQ(device.Read(5), "WJTN\r");
    EXPECT_EQ(link.Open("/dev/tty", true), ENOENT);
}

// A device that goes away while a command waits for room is a port error of the write, not a dead link.
TEST_F(NosepieceTest, AWriteThatCannotFinishIsAPortError) {
    FakeNosepiece& device = *device_;
    std::atomic<int> error{-1};
    NoseSerialLink link({[] {}, [&](int code) { error = code; }});
    ASSERT_EQ(link.Open(device.Path(), true), 0);
    link.QueueCommand(std::string(1 << 17, 'L'));
    ASSERT_EQ(device.Read(1), "L");
    device.Unplug();
    ASSERT_TRUE(GuiWaitFor([&] { return error >= 0; }));
    EXPECT_EQ(error, EIO);
}

// The dialog matches the stored port exactly, refuses counts outside 2..9, names new objectives and makes
// OK's configuration current, saved to the file.
TEST_F(NosepieceTest, DialogEditsACopyThatOkMakesCurrent) {
    SetTestSerialPort("/dev/ttyUSB10");
    CurrentNoseConfig() = FiveObjectives("/dev/ttyUSB1", "");
    int listChanges = 0;
    auto* dialog = new CNoseDlg(frame_, "", {nullptr, [&] { ++listChanges; }});
    dialog->Show();
    GuiSettle();
    auto* ports = static_cast<wxComboBox*>(dialog->FindWindow(kNosePortList));
    EXPECT_EQ(ports->GetValue(), "/dev/ttyUSB1");
    EXPECT_NE(ports->FindString("/dev/ttyUSB10", true), wxNOT_FOUND);
    auto* count = static_cast<wxTextCtrl*>(dialog->FindWindow(kNoseCountEdit));
    auto* list = static_cast<wxListCtrl*>(dialog->FindWindow(kNosePositionList));
    EXPECT_EQ(list->GetItemCount(), 5);
    {
        // Typed over the selected count, as a user does.
        DialogAnswers person;
        ClickControl(count);
        count->SelectAll();
        wxUIActionSimulator keys;
        keys.Char('1');
        ASSERT_TRUE(GuiWaitFor([&] { return !person.messages.empty(); }));
        GuiSettle();
        EXPECT_EQ(person.messages, std::vector<std::string>{"Please enter an integer between 2 and 9."});
        EXPECT_EQ(list->GetItemCount(), 5);
    }
    count->SetValue("3");
    count->SetValue("5");
    ASSERT_EQ(list->GetItemCount(), 5);
    EXPECT_EQ(list->GetItemText(1), "10x");
    EXPECT_EQ(list->GetItemText(3), "#4");
    static_cast<wxChoice*>(dialog->FindWindow(kNoseVendorList))->SetSelection(1);  // Generic
    ClickControl(dialog->FindWindow(wxID_OK));
    ASSERT_TRUE(GuiWaitFor([] { return CNoseDlg::Open() == nullptr; }));
    ASSERT_TRUE(IsNoseConfigComplete(CurrentNoseConfig()));
    EXPECT_EQ(CurrentNoseConfig()->vendor, "generic");
    EXPECT_EQ(CurrentNoseConfig()->positions[4].name, "#5");
    EXPECT_EQ(CurrentNoseProtocol(), NoseProtocol::Kavalo);
    EXPECT_EQ(listChanges, 1);
    const auto saved = ParseNoseConfigFile(ReadAll(*GetUserDataPath(".jnose")));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->port, "/dev/ttyUSB1");
    SetTestSerialPort({});
}

// A name taken by another objective, or by a magnification in other letter case, is refused; a file that
// cannot be written after OK is told about.
TEST_F(NosepieceTest, DialogRefusesTakenNamesAndTellsAFailedSave) {
    MagnificationTable() = {};
    const std::u16string taken = u"PLAN 10";
    std::copy(taken.begin(), taken.end(), MagnificationTable()[0].name);
    CurrentNoseConfig() = FiveObjectives(device_->Path(), "generic");
    auto* dialog = new CNoseDlg(frame_, "", {});
    dialog->Show();
    GuiSettle();
    auto* list = static_cast<wxListCtrl*>(dialog->FindWindow(kNosePositionList));
    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    std::vector<std::string> refused;
    for (const char* name : {"plan 10", "4x", "Plan 10x"}) {
        DialogAnswers person([&](wxDialog* names) {
            return RunOnceShown(names, [&](wxDialog* shown) {
                static_cast<wxTextCtrl*>(shown->FindWindow(CNameDlg::kNameEditId))->SetValue(name);
                ClickControl(shown->FindWindow(wxID_OK));
                GuiWaitFor([&] { return !shown->IsShown() || !person.messages.empty(); });
            });
        });
        ASSERT_TRUE(ClickButtonUntilPressed(dialog->FindWindow(kNoseRename)));
        refused.insert(refused.end(), person.messages.begin(), person.messages.end());
    }
    EXPECT_EQ(refused, (std::vector<std::string>{"The magnification \"plan 10\" already exists.",
                                                 "The magnification \"4x\" already exists."}));
    EXPECT_EQ(list->GetItemText(1), "Plan 10x");
    EXPECT_EQ(dialog->Working().positions[1].name, "Plan 10x");

    // The file's place is taken by a folder: the configuration is current, the user is told.
    std::filesystem::create_directories(*GetUserDataPath(".jnose"));
    DialogAnswers person;
    ClickControl(dialog->FindWindow(wxID_OK));
    ASSERT_TRUE(GuiWaitFor([&] { return !person.messages.empty(); }));
    EXPECT_EQ(person.messages[0], lingo_string_utf8("ids_nosesavefailed"));
    EXPECT_EQ(CurrentNoseConfig()->positions[1].name, "Plan 10x");
    MagnificationTable() = {};
}

}  // namespace
