// The focuser and filter wheel accessories on the simulated devices: moves as commands, settings kept in
// their EEPROM records.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "SimulatedHandle.h"
#include "driver/core/HResult.h"
#include "platform/usb/RegisterGuard.h"

namespace {

constexpr uint16_t kFocuserProduct = 0x14AD;

struct FocuserCommand {
    uint16_t index;
    uint16_t value;
    bool operator==(const FocuserCommand&) const = default;
};

// The focuser commands (request 0x0D) the device received, unguarded.
std::vector<FocuserCommand> CommandsOf(sim::SimDevice& device) {
    std::vector<FocuserCommand> out;
    for (const sim::SimRequest& r : device.requests()) {
        if (r.request != 0x0D) continue;
        const auto w = usb::RegisterGuard::unguardWrite(device.guardWord(), r.value, r.index);
        out.push_back({w.reg, w.value});
    }
    return out;
}

int32_t Aaf(ICam* h, int32_t code, int32_t value, int32_t* out = nullptr) {
    return h->AAF(code, value, out);
}

TEST(Focuser, ReverseMoveAndSettingsKeptAcrossOpens) {
    SimulatedHandle focuser(kFocuserProduct);
    ICam* h = focuser.handle();
    ASSERT_NE(h, nullptr);
    int32_t value = -1;
    EXPECT_EQ(Aaf(h, 254, 27, &value), S_OK);
    EXPECT_EQ(value, 65000);
    EXPECT_EQ(Aaf(h, 254, 20, &value), E_INVALIDARG);
    EXPECT_EQ(Aaf(h, 7, 5), E_INVALIDARG);
    EXPECT_EQ(Aaf(h, 7, 0), S_FALSE);
    EXPECT_EQ(Aaf(h, 1, 70000), E_INVALIDARG);

    ASSERT_EQ(Aaf(h, 3, 1000), S_OK);
    ASSERT_GE(Aaf(h, 5, 1), 0);
    ASSERT_EQ(Aaf(h, 11, 2500), S_OK);
    focuser.device().clearJournal();
    ASSERT_GE(Aaf(h, 1, 400), 0);
    const std::vector<FocuserCommand> move = {
        {0x0004, 0}, {0x0003, 600}, {0x0007, 100}, {0x0006, 0}, {0x0002, 1}};
    EXPECT_EQ(CommandsOf(focuser.device()), move);
    EXPECT_EQ(Aaf(h, 2, 0, &value), S_OK);
    EXPECT_EQ(value, 400);

    // Moving to where it stands only stops.
    focuser.device().clearJournal();
    EXPECT_GE(Aaf(h, 1, 400), 0);
    EXPECT_EQ(CommandsOf(focuser.device()), (std::vector<FocuserCommand>{{0x0002, 0}}));

    // Close writes the changed settings to the EEPROM; the next open reads them back.
    ICam* again = nullptr;
    focuser.Close();
    again = OpenUsb(MakeUsbDevicePath(focuser.device().info()), u"");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->get_Option(ZENVOYCAM_OPTION_SETTINGS_VALID, nullptr), S_OK);
    EXPECT_EQ(Aaf(again, 6, 0, &value), S_OK);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(Aaf(again, 12, 0, &value), S_OK);
    EXPECT_EQ(value, 2500);
    EXPECT_EQ(Aaf(again, 2, 0, &value), S_OK);
    EXPECT_EQ(value, 400);
    // Its name record would overwrite the settings.
    EXPECT_EQ(again->WritePtr("name", "left", 0), E_ACCESSDENIED);

    // A record whose stated length passes the 128-byte limit reads as none: the defaults come back.
    std::vector<uint8_t> record = {'X', 'W', 2, 124, 0};
    record.resize(129, 0x42);
    ASSERT_EQ(again->write_EEPROM(0x80000000, record.data(), static_cast<uint32_t>(record.size())), 129);
    again->Close();
    again = OpenUsb(MakeUsbDevicePath(focuser.device().info()), u"");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Aaf(again, 12, 0, &value), S_OK);
    EXPECT_EQ(value, 1000);
    EXPECT_EQ(again->get_Option(ZENVOYCAM_OPTION_SETTINGS_VALID, nullptr), E_NOTIMPL);
    again->Close();
}

TEST(FilterWheel, MovesBySlotAndKeepsItsSlotCount) {
    SimulatedHandle wheel(0xBF10);
    ICam* h = wheel.handle();
    ASSERT_NE(h, nullptr);
    int32_t value = 0;
    // Homed at open: moving, then slot 0.
    EXPECT_EQ(h->get_Option(ZENVOYCAM_OPTION_FILTERWHEEL_POSITION, &value), S_OK);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(h->get_Option(ZENVOYCAM_OPTION_FILTERWHEEL_POSITION, &value), S_OK);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(h->get_Option(ZENVOYCAM_OPTION_FILTERWHEEL_SLOT, &value), S_OK);
    EXPECT_EQ(value, 7);

    wheel.device().clearJournal();
    EXPECT_EQ(h->put_Option(ZENVOYCAM_OPTION_FILTERWHEEL_POSITION, 0x103), S_OK);
    EXPECT_EQ(CommandsOf(wheel.device()), (std::vector<FocuserCommand>{{0x0003, 1}, {0x0002, 3}}));
    EXPECT_EQ(h->get_Option(ZENVOYCAM_OPTION_FILTERWHEEL_POSITION, &value), S_OK);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(h->get_Option(ZENVOYCAM_OPTION_FILTERWHEEL_POSITION, &value), S_OK);
    EXPECT_EQ(value, 3);
    wheel.device().clearJournal();
    EXPECT_EQ(h->put_Option(ZENVOYCAM_OPTION_FILTERWHEEL_POSITION, 3), S_FALSE);
    EXPECT_EQ(h->put_Option(ZENVOYCAM_OPTION_FILTERWHEEL_POSITION, 7), E_INVALIDARG);
    EXPECT_TRUE(CommandsOf(wheel.device()).empty());

    // A count of 5 is saved and read back at the next open.
    EXPECT_EQ(h->put_Option(ZENVOYCAM_OPTION_FILTERWHEEL_SLOT, 5), S_OK);
    wheel.Close();
    ICam* again = OpenUsb(MakeUsbDevicePath(wheel.device().info()), u"");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->get_Option(ZENVOYCAM_OPTION_FILTERWHEEL_SLOT, &value), S_OK);
    EXPECT_EQ(value, 5);
    again->Close();
}

}  // namespace
