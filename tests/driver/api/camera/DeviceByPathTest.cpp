// DeviceByPathTest.cpp - tests of stored names and serial numbers read by device path.
#include "driver/api/camera/DeviceByPath.h"
#include "driver/device/SerialNumber.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "driver/api/camera/AnsiText.h"
#include "driver/api/camera/DeviceList.h"
#include "driver/core/HResult.h"
#include "driver/core/ModelTable.h"
#include "driver/device/usb/UsbPath.h"
#include "sim/SimBackend.h"

namespace {

// Two simulated cameras of one model, alone on the simulator for the test.
class DeviceByPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        backend_->removeAll();
        first_ = backend_->plug(0x14C8);
        second_ = backend_->plug(0x14C8);
        ASSERT_TRUE(first_ && second_);
        firstPath_ = MakeUsbDevicePath(first_->info());
        secondPath_ = MakeUsbDevicePath(second_->info());
    }
    void TearDown() override { backend_->removeAll(); }

    // A factory block of 16 bytes whose serial number follows it.
    static void WriteSerial(sim::SimDevice& device, const char* sn) {
        std::vector<uint8_t> block(16 + 48, 0);
        block[0] = 16;
        block[4] = '2';
        std::memcpy(block.data() + 16, sn, std::strlen(sn));
        device.writeMemory(0, block);
    }

    std::shared_ptr<sim::SimBackend> backend_ = sim::SimBackend::install();
    std::shared_ptr<sim::SimDevice> first_, second_;
    std::u16string firstPath_, secondPath_;
};

TEST_F(DeviceByPathTest, StoredNameIsWrittenCheckedAndReadBack) {
    char name[64] = {};
    EXPECT_EQ(QueryNameByPath(firstPath_, name), S_FALSE);  // a fresh device's record holds no name

    EXPECT_EQ(PutNameByPath(firstPath_, "Bench left"), S_OK);
    const std::vector<uint8_t> eeprom = first_->eeprom();
    EXPECT_EQ(std::string(eeprom.begin(), eeprom.begin() + 18), "$NAMEV1$Bench left");
    EXPECT_EQ(QueryNameByPath(firstPath_, name), S_OK);
    EXPECT_STREQ(name, "Bench left");

    const std::string longest(63, 'n');
    EXPECT_EQ(PutNameByPath(firstPath_, longest.c_str()), S_OK);
    EXPECT_EQ(QueryNameByPath(firstPath_, name), S_OK);
    EXPECT_EQ(std::string(name), longest);
    EXPECT_EQ(PutNameByPath(firstPath_, std::string(64, 'n').c_str()), E_INVALIDARG);

    EXPECT_EQ(PutNameByPath(firstPath_, ""), S_OK);
    EXPECT_EQ(QueryNameByPath(firstPath_, name), S_FALSE);

    first_->unplug();
    EXPECT_LT(QueryNameByPath(firstPath_, name), 0);
    EXPECT_LT(PutNameByPath(firstPath_, "x"), 0);
}

TEST_F(DeviceByPathTest, SerialNumberComesFromTheFactoryBlock) {
    char sn[32] = {};
    EXPECT_EQ(QuerySerialNumberByPath(firstPath_, sn), E_FAIL);  // no block
    WriteSerial(*first_, "ZC21031512XYZ");
    EXPECT_EQ(QuerySerialNumberByPath(firstPath_, sn), S_OK);
    EXPECT_STREQ(sn, "ZC21031512XYZ");
    WriteSerial(*first_, "ZC2103");
    EXPECT_EQ(QuerySerialNumberByPath(firstPath_, sn), E_FAIL);
}

TEST(SerialNumber, ValidationTable) {
    const struct {
        const char* text;
        int32_t length;
    } cases[] = {
        {"ZC21031512XYZ", 13},
        {"AB2103151230450123456789ABCDEFG", 31},
        {"AB2113151230450123456789ABCDEFG", 0},  // month 13
        {"AB2103151230450123456789abcdefg", 0},  // tail not capital
        {"ab2103151230450123456789ABCDEFG", 0},  // first two not capital
        {"AB21031", 0},                          // too short
        {"ZC21 031512", 0},                      // blank
        {"ZCxx031512XYZ", 0},                    // no date after the first two
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValidateSn(c.text), c.length) << c.text;
}

TEST(AnsiText, CodePageBytesAndUndefinedOnes) {
    std::u16string out = u"kept";
    EXPECT_TRUE(AnsiToUtf16("Caf\xE9 \x80", 64, out));
    EXPECT_EQ(out, u"Caf\u00E9 \u20AC");
    EXPECT_TRUE(AnsiToUtf16("abcdef", 3, out));
    EXPECT_EQ(out, u"abc");
    EXPECT_FALSE(AnsiToUtf16("bad\x81", 64, out));
    EXPECT_EQ(out, u"abc");
}

TEST_F(DeviceByPathTest, StoredNamesReplaceModelNamesAndFindDevices) {
    ASSERT_EQ(PutNameByPath(secondPath_, "Bench \xE9"), S_OK);
    WriteSerial(*first_, "ZC21031512XYZ");

    std::vector<DeviceEntry> list(kMaxDevices);
    ASSERT_EQ(EnumCamerasWithStoredNames(list.data()), 2u);
    const std::u16string model = ModelTable::Instance().Find(0x0547, 0x14C8)->info.name;
    for (int i = 0; i < 2; ++i) {
        const std::u16string id(list[i].id);
        EXPECT_EQ(std::u16string(list[i].name), id == secondPath_ ? u"Bench \u00E9" : model) << i;
    }
    // Plain enumeration keeps the model names, numbered.
    ASSERT_EQ(EnumSorted(list.data()), 2u);
    EXPECT_EQ(std::u16string(list[0].name), model + u" #1");

    EXPECT_EQ(FindByStoredText(u"name:Bench \u00E9"), secondPath_);
    EXPECT_EQ(FindByStoredText(u"sn:ZC21031512XYZ"), firstPath_);
    EXPECT_EQ(FindByStoredText(u"SN:ZC21031512XYZ"), u"");
    EXPECT_EQ(FindByStoredText(u"sn:ZC21031512XY"), u"");
    EXPECT_EQ(FindByStoredText(u"name:Bench"), u"");
    EXPECT_EQ(FindByStoredText(firstPath_), u"");
    EXPECT_EQ(OpenByText(u"sn:NOSUCH21031512"), nullptr);
}

}  // namespace
