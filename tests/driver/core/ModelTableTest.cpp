// ModelTableTest.cpp - tests of the model table: lookups, derived sizes and registered test rows.
#include "driver/core/ModelTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Tests the process-wide model table, which finds devices by vendor and product id and fills in
// sizes and flags when a row is registered. Lookups of shipped devices come first, then the
// derived fields of cameras and accessories, then rows the tests register themselves. Those rows
// stay in the table for the rest of the process, so checks on the whole list must allow for them.
// This helper turns a null entry into an empty name, so a failed lookup shows up as a plain
// mismatch.
std::u16string NameOf(const ModelEntry* entry) {
    return entry ? entry->info.name : u"";
}

TEST(ModelTable, FindsEveryShippedDeviceByVendorAndProductId) {
    const ModelTable& table = ModelTable::Instance();
    struct Case {
        uint16_t vid, pid;
        const char16_t* name;
    } cases[] = {
        {0x0547, 0x14C8, u"Zenvoy_ZC410"},
        {0x0547, 0xB4C8, u"Zenvoy_ZC410"},
        {0x0547, 0x14C9, u"Zenvoy_ZC410(USB2.0)"},
        {0x0547, 0x1625, u"ZC620"},
        {0x0547, 0xB626, u"ZC620(USB2.0)"},
        {0x0547, 0x14D4, u"LEDLightSource"},
        {0x0547, 0x158E, u"FwUpdater"},
        {0x04B4, 0x00E1, u"FwUpdater"},
        {0x0547, 0x14AD, u"AAF"},
        {0x0547, 0xBF10, u"FILTERWHEEL"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NameOf(table.Find(c.vid, c.pid)), c.name) << std::hex << c.pid;
}

TEST(ModelTable, UnknownDevicesFindNothing) {
    const ModelTable& table = ModelTable::Instance();
    EXPECT_EQ(table.Find(0x0547, 0x1234), nullptr);
    EXPECT_EQ(table.Find(0x0547, 0), nullptr);  // spare pid entries hold 0
    EXPECT_EQ(table.Find(0x1234, 0x14C8), nullptr);
    EXPECT_EQ(table.Find(0x04B4, 0x14C8), nullptr);  // only the boot loader pair of that vendor
}

TEST(ModelTable, DerivesFrameAndBlockSizesOfTheCameras) {
    const ModelTable& table = ModelTable::Instance();
    const ModelInfo& usb3 = table.Find(0x0547, 0x14C8)->info;
    // Two bytes per pixel for 12 bits, and 8192 extra pixels: 2 * (3840 * 2160 + 8192) = 16605184.
    EXPECT_EQ(usb3.frameBytes, 16605184u);
    EXPECT_EQ(usb3.usbBlockSize, 0x80000u);
    EXPECT_EQ(usb3.maxBitDepth, 12);
    EXPECT_EQ(usb3.maxWidth, 3840u);
    EXPECT_EQ(usb3.maxHeight, 2160u);
    EXPECT_EQ(usb3.resSlots, 2u);
    EXPECT_EQ(usb3.res[1].width, 1920u);
    // The entry after the last of the two sizes stays zero.
    EXPECT_EQ(usb3.res[2].width, 0u);
    // The USB 2 variant of the same camera gets half the block size, 0x40000 against 0x80000.
    EXPECT_EQ(table.Find(0x0547, 0x14C9)->info.usbBlockSize, 0x40000u);

    const ModelInfo& cooled = table.Find(0x0547, 0x1625)->info;
    EXPECT_EQ(cooled.maxBitDepth, 16);
    EXPECT_EQ(cooled.frameBytes, 2u * 6224 * 4168 + 16384);
    EXPECT_EQ(cooled.compact.previewCount, 3u);
    // The compact record holds the flag word cut to its low 32 bits.
    EXPECT_EQ(cooled.compact.flag, static_cast<uint32_t>(cooled.flag));
    EXPECT_EQ(cooled.compact.res[2].height, 1386u);
}

TEST(ModelTable, AccessoriesDeriveNoSizes) {
    const ModelInfo& focuser = ModelTable::Instance().Find(0x0547, 0x14AD)->info;
    // Without any resolution there is nothing to derive from, so every size stays 0, including the
    // extra bytes a camera frame would have.
    EXPECT_EQ(focuser.maxWidth, 0u);
    EXPECT_EQ(focuser.maxHeight, 0u);
    EXPECT_EQ(focuser.frameBytes, 0u);
    EXPECT_EQ(focuser.usbBlockSize, 0u);
    EXPECT_EQ(focuser.maxBitDepth, 0);
    EXPECT_EQ(focuser.bayerPattern, 4);
}

TEST(ModelTable, PointerArrayListsRegisteredRecordsInOrder) {
    const ModelInfo* const* infos = ModelTable::Instance().Infos();
    EXPECT_EQ(std::u16string(infos[0]->name), u"LEDLightSource");
    int count = 0;
    // The bound is tested before the entry is read, so a full table without a closing null is not
    // read past its end.
    while (count < ModelTable::kCapacity && infos[count])
        ++count;
    // At least 8, not exactly 8, because rows registered by other tests may already be in the
    // list.
    EXPECT_GE(count, 8);
}

// Rows that tests register exercise the derivation paths the shipped rows leave unused.
TEST(ModelTable, RegisteredTestRowsDeriveTheirFields) {
    // Static because the row holds just a pointer to these sizes, and the registered record
    // outlives the test.
    static const ResolutionRow resolutions[] = {
        {800, 600, 0, 1, 1}, {400, 300, 0, 2, 1}, {200, 150, 0, 4, 1}};
    ModelInfo row{};
    row.name = u"TestBinSkipMono";
    row.code = "TESTBS";
    row.flag =
        ModelFlag::kBinSkip | ModelFlag::kMono | ModelFlag::kUsb3 | ModelFlag::kDdr | ModelFlag::kCgHdr | 0x2;
    // Each test row takes a product id of its own, or a lookup could return a different record.
    row.pid[0] = 0x7F01;
    row.previewCount = 3;
    row.resTable = resolutions;
    const ModelInfo* info = ModelTable::Instance().Register(row, nullptr);
    ASSERT_NE(info, nullptr);
    // With kBinSkip three sizes take 5 slots; the second row below uses the same sizes without
    // that flag and takes 3.
    EXPECT_EQ(info->resSlots, 5u);
    EXPECT_EQ(info->maxBitDepth, 8);
    // Eight bits need one byte per pixel: 480000 + 8192 = 488192.
    EXPECT_EQ(info->frameBytes, 800u * 600 + 8192);
    EXPECT_EQ(info->usbBlockSize, 0x40000u);  // USB 3 but narrower than 1024
    // The row sets none of these three flags by name; registration adds them.
    EXPECT_TRUE(info->flag & ModelFlag::kDdrShadow);
    EXPECT_TRUE(info->flag & ModelFlag::kCg);
    EXPECT_TRUE(info->flag & ModelFlag::kBit36);
    // Register returns the record inside the table, so the lookup must give the same address and
    // not an equal copy.
    EXPECT_EQ(&ModelTable::Instance().Find(0x0547, 0x7F01)->info, info);

    // The same row is changed and registered again, so the fields not set here, such as the sizes
    // and previewCount, carry over.
    row.name = u"TestTriple";
    row.flag = ModelFlag::kTripleBuffer | ModelFlag::kRaw12 | ModelFlag::kOtherKindsB;
    row.pid[0] = 0x7F02;
    info = ModelTable::Instance().Register(row, nullptr);
    ASSERT_NE(info, nullptr);
    // kTripleBuffer multiplies the whole frame, extra bytes included: 3 * 488192 = 1464576.
    EXPECT_EQ(info->frameBytes, 3u * (800 * 600 + 8192));
    EXPECT_EQ(info->usbBlockSize, 0u);  // no block size for other device kinds
    EXPECT_EQ(info->resSlots, 3u);
}

TEST(ModelTable, RegistrationRefusesARowWithoutName) {
    // Value initialisation leaves the name null, which is the case that must be refused.
    ModelInfo row{};
    EXPECT_EQ(ModelTable::Instance().Register(row, nullptr), nullptr);
}

}  // namespace
