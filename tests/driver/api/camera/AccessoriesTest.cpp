// The focuser and filter wheel accessories on the simulated devices: moves as commands, settings kept in
// their EEPROM records.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "SimulatedHandle.h"
#include "driver/core/HResult.h"
#include "platform/usb/RegisterGuard.h"

namespace {

// Drives a focuser and a filter wheel through ICam on simulated devices and checks both the
// answers and the commands that reach the device. CommandsOf decodes the device's request journal,
// so a test clears the journal just before the step whose commands it compares. Persistence is
// tested by closing the handle and opening the same simulated device again by its path. The last
// test runs a table of option codes against four products.
constexpr uint16_t kFocuserProduct = 0x14AD;

// One decoded command, for the focuser and the filter wheel alike. The defaulted equality lets
// whole vectors be compared, so the order and number of commands count as well as their values.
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
        // Requests are journalled in guarded form; the guard word the device holds at the time of
        // this call turns them back into register and value.
        const auto w = usb::RegisterGuard::unguardWrite(device.guardWord(), r.value, r.index);
        out.push_back({w.reg, w.value});
    }
    return out;
}

// Codes that only set something leave `out` null; those that read pass a pointer and, but for code
// 254, a value of 0.
int32_t Aaf(ICam* h, int32_t code, int32_t value, int32_t* out = nullptr) {
    return h->AAF(code, value, out);
}

TEST(Focuser, ReverseMoveAndSettingsKeptAcrossOpens) {
    SimulatedHandle focuser(kFocuserProduct);
    ICam* h = focuser.handle();
    ASSERT_NE(h, nullptr);
    int32_t value = -1;
    // Code 254 takes another code as its value: 27 is answered with 65000, while 20 is refused.
    EXPECT_EQ(Aaf(h, 254, 27, &value), S_OK);
    EXPECT_EQ(value, 65000);
    EXPECT_EQ(Aaf(h, 254, 20, &value), E_INVALIDARG);
    EXPECT_EQ(Aaf(h, 7, 5), E_INVALIDARG);
    EXPECT_EQ(Aaf(h, 7, 0), S_FALSE);
    // 70000 lies above the 65000 reported before.
    EXPECT_EQ(Aaf(h, 1, 70000), E_INVALIDARG);

    // The position is set to 1000 here, which fixes the distance of the move below. Codes 5 and 11
    // store settings that codes 6 and 12 read back after the reopen.
    ASSERT_EQ(Aaf(h, 3, 1000), S_OK);
    ASSERT_GE(Aaf(h, 5, 1), 0);
    ASSERT_EQ(Aaf(h, 11, 2500), S_OK);
    focuser.device().clearJournal();
    ASSERT_GE(Aaf(h, 1, 400), 0);
    // The 600 is the distance from 1000 to the target 400. Register 0x0002 comes last and starts
    // the move with 1; the same register with 0 is the stop expected further down.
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
    // Only the handle is closed; the simulated device stays with `focuser`, so its EEPROM and path
    // serve the next open. `again` is a plain pointer and has to be closed by hand.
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
    // No setting was changed through `again`, so this close must leave the planted record in place
    // for the next open to judge.
    again->Close();
    again = OpenUsb(MakeUsbDevicePath(focuser.device().info()), u"");
    ASSERT_NE(again, nullptr);
    // 1000 is the default; the 2500 saved earlier would show that the record was still accepted or
    // the old settings survived.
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
    // 0x103 is 0x100 plus slot 3. The 0x100 shows up as the 1 in register 0x0003, the slot as the
    // 3 in register 0x0002.
    EXPECT_EQ(h->put_Option(ZENVOYCAM_OPTION_FILTERWHEEL_POSITION, 0x103), S_OK);
    EXPECT_EQ(CommandsOf(wheel.device()), (std::vector<FocuserCommand>{{0x0003, 1}, {0x0002, 3}}));
    EXPECT_EQ(h->get_Option(ZENVOYCAM_OPTION_FILTERWHEEL_POSITION, &value), S_OK);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(h->get_Option(ZENVOYCAM_OPTION_FILTERWHEEL_POSITION, &value), S_OK);
    EXPECT_EQ(value, 3);
    wheel.device().clearJournal();
    // The wheel already stands at slot 3, so nothing is left to do; with 7 slots the positions run
    // from 0 to 6, so 7 is refused. Neither call may send a command.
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

// An accessory answers no camera option, whatever the code; only the filter wheel takes its slot and
// position, and a camera refuses those two.
TEST(AccessoryOptions, AnswerTheCodesOfTheirKind) {
    constexpr uint32_t kSlot = ZENVOYCAM_OPTION_FILTERWHEEL_SLOT,
                       kPosition = ZENVOYCAM_OPTION_FILTERWHEEL_POSITION;
    constexpr uint32_t kEeprom = ZENVOYCAM_OPTION_EEPROM_SIZE, kValid = ZENVOYCAM_OPTION_SETTINGS_VALID;
    constexpr uint32_t kDump = ZENVOYCAM_OPTION_DUMP_CFG, kDepth = ZENVOYCAM_OPTION_BITDEPTH;
    // `withPointer` matters only for reads, where false passes null; a put always writes 1. Null
    // reads tell the order of checks: the wheel answers E_POINTER for its own codes, the other
    // accessories E_NOTIMPL.
    struct Case {
        uint16_t product;
        uint32_t option;
        bool put;
        bool withPointer;
        int32_t expected;
    };
    const Case cases[] = {
        {0x14D4, kSlot, false, true, E_NOTIMPL},        {0x14D4, kPosition, false, false, E_NOTIMPL},
        {0x14D4, kSlot, true, true, E_NOTIMPL},         {0x14D4, kEeprom, true, true, E_NOTIMPL},
        {0x14D4, kValid, true, true, E_NOTIMPL},        {0x14D4, kDump, false, true, E_NOTIMPL},
        {0x14AD, kSlot, false, true, E_NOTIMPL},        {0x14AD, kPosition, false, true, E_NOTIMPL},
        {0x14AD, kEeprom, true, true, E_NOTIMPL},       {0x14AD, kValid, true, true, E_NOTIMPL},
        {0x14AD, kDump, true, true, E_NOTIMPL},         {0x14AD, kDepth, false, false, E_NOTIMPL},
        {0xBF10, kSlot, false, false, E_POINTER},       {0xBF10, kPosition, false, false, E_POINTER},
        {0xBF10, kEeprom, true, true, E_NOTIMPL},       {0xBF10, kValid, true, true, E_NOTIMPL},
        {0xBF10, kDepth, true, true, E_NOTIMPL},        {0xBF10, 3, true, true, E_NOTIMPL},
        {0xBF10, kDump, false, true, E_NOTIMPL},        {0x14C8, kSlot, true, true, E_NOTIMPL},
        {0x14C8, kPosition, false, true, E_INVALIDARG}, {0x14C8, kEeprom, true, true, E_INVALIDARG},
    };
    // Each product is opened once and runs its own rows. A row whose product is not in this list
    // would be skipped silently, so a new product must be added here too.
    for (const uint16_t product : {0x14D4, 0x14AD, 0xBF10, 0x14C8}) {
        SimulatedHandle accessory(product);
        ICam* h = accessory.handle();
        ASSERT_NE(h, nullptr) << std::hex << product;
        for (const Case& c : cases) {
            if (c.product != product) continue;
            int32_t value = 0;
            const int32_t got = c.put ? h->put_Option(c.option, 1)
                                      : h->get_Option(c.option, c.withPointer ? &value : nullptr);
            EXPECT_EQ(got, c.expected)
                << std::hex << product << (c.put ? " put " : " get ") << std::dec << c.option;
        }
    }
}

}  // namespace
