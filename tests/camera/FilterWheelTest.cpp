// FilterWheelTest.cpp - the filter-wheel group on the simulated wheel listed beside a simulated ZG410.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "camera/optics/FilterWheelDialog.h"
#include "camera/optics/FilterWheelGroup.h"
#include "camera/optics/SlotButtonRow.h"
#include "platform/usb/RegisterGuard.h"
#include "platform/usb/UsbError.h"
#include "tests/camera/PaneCameraFixture.h"
#include "view/NameDlg.h"

namespace {

constexpr uint16_t kSimWheel = 0xBF10;
// The wheel's command request and the registers it sets: the direction of the next move, and the move.
constexpr uint8_t kWheelCommandRequest = 0x0D;
constexpr uint16_t kWheelMoveRegister = 0x0002, kWheelDirectionRegister = 0x0003;
constexpr int32_t kWheelRefused = int32_t(0x80070016);

using WheelCommandList = std::vector<std::pair<uint16_t, uint16_t>>;

// The wheel's direction and move commands (register, value) in the device's journal.
WheelCommandList WheelMoves(const sim::SimDevice& device) {
    WheelCommandList moves;
    for (const sim::SimRequest& request : device.requests()) {
        if (request.request != kWheelCommandRequest) continue;
        const auto command =
            usb::RegisterGuard::unguardWrite(device.guardWord(), request.value, request.index);
        if (command.reg == kWheelMoveRegister || command.reg == kWheelDirectionRegister)
            moves.emplace_back(command.reg, command.value);
    }
    return moves;
}

class FilterWheelTest : public PaneCameraFixture {
  protected:
    void SetUp() override {
        // The driver's listing and opening, called in this process as the bound library would be.
        SetWheelDriverCalls(
            {[](ZenvoycamDeviceV2* list) { return EnumSorted(reinterpret_cast<DeviceEntry*>(list)); },
             [](const char16_t* id) -> HZenvoycam { return OpenByText(id); },
             [](wxWindow*, int32_t code) { shownErrors.push_back(code); }});
        shownErrors.clear();
    }
    void TearDown() override {
        PaneCameraFixture::TearDown();
        SetWheelDriverCalls({});
    }

    CCameraFwDlg* Wheel() const {
        for (CCameraBaseDlg* group : pane_->Groups())
            if (auto* wheel = dynamic_cast<CCameraFwDlg*>(group)) return wheel;
        return nullptr;
    }
    std::string Status(CCameraFwDlg* wheel) const {
        return static_cast<wxStaticText*>(wheel->FindWindow(kWheelStatus))->GetLabel().utf8_string();
    }
    static std::string StatusOf(const char* key) {
        return lingo_string_utf8("ids_st") + ": " + lingo_string_utf8(key);
    }

    static inline std::vector<int32_t> shownErrors;
};

// A stored count of 6 reads as 7; a press on slot 3 with "Unidirectional" turns the wheel, whose first
// read after a move is "moving" (the mark left where it was) and the next one idle on slot 3, marked.
TEST_F(FilterWheelTest, TheWheelBesideTheCameraTurnsToAPressedSlot) {
    profile_.ints["Fw\\Slot"] = 6;
    OpenCamera(RegisterNoTriggerZg410());
    const sim::SimCamera wheelDevice = sim::PlugSimCamera(*backend_, kSimWheel);
    ASSERT_TRUE(wheelDevice.device);
    ShowPane();
    CCameraFwDlg* wheel = Wheel();
    ASSERT_NE(wheel, nullptr);
    ASSERT_TRUE(wheel->IsWheelOpen());
    EXPECT_EQ(wheel->SlotCount(), 7);
    EXPECT_TRUE(wheel->Slots().Button(6)->IsShown());
    EXPECT_FALSE(wheel->Slots().Button(7)->IsShown());
    EXPECT_TRUE(static_cast<wxCheckBox*>(wheel->FindWindow(kWheelUnidirectional))->GetValue());
    ScrollGroupIntoView(wheel);
    {
        // The reads below are the first after the press: the group's once-a-second poll, which a
        // loaded machine lets fire while the click is still on its way, is held back meanwhile.
        const auto held = [](wxTimerEvent&) {};
        wheel->Bind(wxEVT_TIMER, held);
        // Before the press no slot is marked, or the wheel's home slot when a poll read it idle.
        const int marked = wheel->Slots().Marked();
        EXPECT_NE(marked, 2);
        ASSERT_TRUE(ClickButtonUntilPressed(wheel->Slots().Button(2)));
        wheel->RefreshStatus();
        EXPECT_EQ(Status(wheel), StatusOf("ids_motion"));
        // Moving leaves the mark where it was.
        EXPECT_EQ(wheel->Slots().Marked(), marked);
        wheel->RefreshStatus();
        EXPECT_EQ(Status(wheel), StatusOf("ids_idle"));
        EXPECT_EQ(wheel->Slots().Marked(), 2);
        wheel->Unbind(wxEVT_TIMER, held);
    }
    EXPECT_TRUE(shownErrors.empty());

    // Unplugged, the wheel is closed at the next read and its buttons greyed.
    ASSERT_EQ(backend_->setEnabled(wheelDevice.device->info().busPath, false), 0u);
    wheel->RefreshStatus();
    EXPECT_EQ(Status(wheel), StatusOf("ids_error"));
    EXPECT_FALSE(wheel->IsWheelOpen());
    EXPECT_FALSE(wheel->Slots().Button(0)->IsEnabled());
    EXPECT_FALSE(wheel->FindWindow(kWheelCalibrate)->IsEnabled());
    wheel->RefreshStatus();
    EXPECT_EQ(Status(wheel), StatusOf("ids_ioctrlnc"));
}

// "Define...": five slots and a name for the third; the row follows and the wheel gets the new count.
TEST_F(FilterWheelTest, DefineSetsTheSlotCountAndNames) {
    OpenCamera(RegisterNoTriggerZg410());
    const sim::SimCamera wheelDevice = sim::PlugSimCamera(*backend_, kSimWheel);
    ShowPane();
    CCameraFwDlg* wheel = Wheel();
    ASSERT_TRUE(wheel && wheel->IsWheelOpen());
    ScrollGroupIntoView(wheel);
    bool named = false;
    DialogAnswers person([&](wxDialog* dialog) {
        if (dynamic_cast<CNameDlg*>(dialog))
            return RunOnceShown(dialog, [&](wxDialog* shown) {
                named = PaneDialogDriver::Type(shown, CNameDlg::kNameEditId, "Red")();
                ClickControl(shown->FindWindow(wxID_OK));
            });
        if (!dynamic_cast<CFwDlg*>(dialog)) return int(wxID_CANCEL);
        return RunOnceShown(dialog, [&](wxDialog* shown) {
            auto* count = static_cast<wxChoice*>(shown->FindWindow(kWheelSlotCountList));
            count->SetSelection(0);
            wxCommandEvent chosen(wxEVT_CHOICE, kWheelSlotCountList);
            chosen.SetEventObject(count);
            count->ProcessWindowEvent(chosen);
            // The user clicks the third row, then Rename...
            auto* list = static_cast<wxListCtrl*>(shown->FindWindow(kWheelSlotList));
            wxRect row;
            ASSERT_TRUE(list->GetItemRect(2, row));
            ClickAt(list->ClientToScreen(row.GetPosition() + wxPoint(20, row.height / 2)));
            ASSERT_TRUE(GuiWaitFor([&] { return shown->FindWindow(kWheelRename)->IsEnabled(); }));
            ASSERT_TRUE(ClickButtonUntilPressed(shown->FindWindow(kWheelRename)));
            EXPECT_EQ(list->GetItemText(2, 1), "Red");
            ClickControl(shown->FindWindow(wxID_OK));
        });
    });
    ASSERT_TRUE(ClickButtonUntilPressed(wheel->FindWindow(kWheelDefine)));
    EXPECT_TRUE(named);
    EXPECT_EQ(wheel->SlotCount(), 5);
    EXPECT_EQ(profile_.ints["Fw\\Slot"], 5);
    EXPECT_EQ(profile_.strings["Fw\\Name2"], "Red");
    EXPECT_EQ(wheel->Slots().Button(2)->GetLabel(), "Red");
    EXPECT_EQ(wheel->Slots().Button(1)->GetLabel(), "2");
    EXPECT_FALSE(wheel->Slots().Button(5)->IsShown());
    EXPECT_TRUE(shownErrors.empty());
}

// Nothing but the group's own once-a-second poll follows the wheel: a press on slot 5 is shown moving, then
// idle on slot 5, marked; unplugged, the poll finds it gone, closes it and greys its buttons.
TEST_F(FilterWheelTest, TheGroupsPollFollowsTheWheel) {
    OpenCamera(RegisterNoTriggerZg410());
    const sim::SimCamera wheelDevice = sim::PlugSimCamera(*backend_, kSimWheel);
    ShowPane();
    CCameraFwDlg* wheel = Wheel();
    ASSERT_TRUE(wheel && wheel->IsWheelOpen());
    ScrollGroupIntoView(wheel);
    ASSERT_TRUE(GuiWaitFor([&] { return Status(wheel) == StatusOf("ids_idle"); }, kGuiLongWaitMilliseconds));
    // What the group shows at each of its polls: "moving" lasts one poll. The status is read as the tick
    // arrives, before or after the group's own handler, so every poll's answer is seen: one read later,
    // after further events, missed it when a loaded machine handled the next tick first.
    const auto shown = std::make_shared<std::vector<std::string>>();
    const auto record = [this, wheel, shown](wxTimerEvent& event) {
        event.Skip();
        shown->push_back(Status(wheel));
    };
    wheel->Bind(wxEVT_TIMER, record);
    ASSERT_TRUE(ClickButtonUntilPressed(wheel->Slots().Button(4)));
    const auto motion = [&] { return std::find(shown->begin(), shown->end(), StatusOf("ids_motion")); };
    EXPECT_TRUE(GuiWaitFor([&] { return motion() != shown->end(); }, kGuiLongWaitMilliseconds));
    EXPECT_TRUE(GuiWaitFor(
        [&] {
            return wheel->Slots().Marked() == 4 && motion() != shown->end() &&
                   std::find(motion(), shown->end(), StatusOf("ids_idle")) != shown->end();
        },
        kGuiLongWaitMilliseconds));
    wheel->Unbind(wxEVT_TIMER, record);
    ASSERT_EQ(backend_->setEnabled(wheelDevice.device->info().busPath, false), 0u);
    EXPECT_TRUE(GuiWaitFor([&] { return !wheel->IsWheelOpen(); }, kGuiLongWaitMilliseconds));
    EXPECT_EQ(Status(wheel), StatusOf("ids_error"));
    EXPECT_FALSE(wheel->Slots().Button(0)->IsEnabled());
    EXPECT_FALSE(wheel->FindWindow(kWheelDefine)->IsEnabled());
    EXPECT_TRUE(shownErrors.empty());
}

// Slot 3 with "Unidirectional" reaches the wheel as 0x102 (direction 1, then slot 2); unchecked, slot 4 goes
// in direction 0. A wheel that refuses a move with 0x80070016 while it still answers its position reads is
// closed at once: the move's error box shows the code and every button greys.
TEST_F(FilterWheelTest, MovesCarryTheirDirectionAndARefusedMoveClosesTheWheel) {
    OpenCamera(RegisterNoTriggerZg410());
    const sim::SimCamera wheelDevice = sim::PlugSimCamera(*backend_, kSimWheel);
    ShowPane();
    CCameraFwDlg* wheel = Wheel();
    ASSERT_TRUE(wheel && wheel->IsWheelOpen());
    ScrollGroupIntoView(wheel);
    // Only the presses reach the wheel: the group's poll is held meanwhile.
    const auto held = [](wxTimerEvent&) {};
    wheel->Bind(wxEVT_TIMER, held);
    wheelDevice.device->clearJournal();
    ASSERT_TRUE(ClickButtonUntilPressed(wheel->Slots().Button(2)));
    EXPECT_EQ(WheelMoves(*wheelDevice.device),
              (WheelCommandList{{kWheelDirectionRegister, 1}, {kWheelMoveRegister, 2}}));
    ClickControl(wheel->FindWindow(kWheelUnidirectional));
    ASSERT_TRUE(GuiWaitFor([&] { return profile_.ints["Fw\\Dir"] == 0; }));
    wheelDevice.device->clearJournal();
    ASSERT_TRUE(ClickButtonUntilPressed(wheel->Slots().Button(3)));
    EXPECT_EQ(WheelMoves(*wheelDevice.device),
              (WheelCommandList{{kWheelDirectionRegister, 0}, {kWheelMoveRegister, 3}}));
    EXPECT_TRUE(shownErrors.empty());

    wheelDevice.device->refuseWheelMoves(usb::kErrBadCommand);
    wheel->RefreshStatus();
    ASSERT_TRUE(wheel->IsWheelOpen());
    ASSERT_TRUE(ClickButtonUntilPressed(wheel->Slots().Button(0)));
    EXPECT_EQ(shownErrors, std::vector<int32_t>{kWheelRefused});
    EXPECT_FALSE(wheel->IsWheelOpen());
    for (int i = 0; i < kSlotButtonCount; ++i)
        EXPECT_FALSE(wheel->Slots().Button(i)->IsEnabled()) << i;
    EXPECT_FALSE(wheel->FindWindow(kWheelDefine)->IsEnabled());
    EXPECT_FALSE(wheel->FindWindow(kWheelCalibrate)->IsEnabled());
    wheel->RefreshStatus();
    EXPECT_EQ(Status(wheel), StatusOf("ids_ioctrlnc"));
    wheel->Unbind(wxEVT_TIMER, held);
}

// With no wheel listed the pane has no wheel group.
TEST_F(FilterWheelTest, NoWheelNoGroup) {
    OpenCamera(RegisterNoTriggerZg410());
    ShowPane();
    EXPECT_EQ(Wheel(), nullptr);
}

}  // namespace
