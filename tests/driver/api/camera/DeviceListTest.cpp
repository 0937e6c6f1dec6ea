// DeviceListTest.cpp - tests of the device list: vendor rule, order, repeated names, limits.
#include "driver/api/camera/DeviceList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const ModelInfo kModel{};

DeviceEntry Entry(const std::u16string& name, const std::u16string& id) {
    DeviceEntry e{};
    std::copy(name.begin(), name.end(), e.name);
    std::copy(id.begin(), id.end(), e.id);
    e.model = &kModel;
    return e;
}

TEST(DeviceList, VendorRuleIsExact) {
    EXPECT_TRUE(AcceptedVendor(0x0547, 0x14C8));
    EXPECT_TRUE(AcceptedVendor(0x04B4, 0x00E1));
    EXPECT_FALSE(AcceptedVendor(0x04B4, 0x14C8));
    EXPECT_FALSE(AcceptedVendor(0, 0x14C8));
    EXPECT_FALSE(AcceptedVendor(0x0547, 0));
    EXPECT_FALSE(AcceptedVendor(0x1234, 0x14C8));
}

TEST(DeviceList, InstanceIdsSortFirstThenWholeIds) {
    std::vector<DeviceEntry> list = {
        Entry(u"a", u"1-14c8"), Entry(u"b", u"\\\\?\\usb#vid_0547&pid_14c8#sim:2"), Entry(u"c", u"0-14c8"),
        Entry(u"d", u"\\\\?\\usb#vid_0547&pid_1625#sim:1")};
    std::sort(list.begin(), list.end(), DeviceEntryLess);
    EXPECT_EQ(std::u16string(list[0].name), u"d");
    EXPECT_EQ(std::u16string(list[1].name), u"b");
    EXPECT_EQ(std::u16string(list[2].name), u"c");
    EXPECT_EQ(std::u16string(list[3].name), u"a");
}

TEST(DeviceList, RepeatedNamesNumberedInListOrder) {
    std::vector<DeviceEntry> out(4);
    const uint32_t n = EnumBottomHalf(
        out.data(), {Entry(u"Cam", u"1"), Entry(u"Other", u"2"), Entry(u"Cam", u"3"), Entry(u"Cam", u"4")});
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(std::u16string(out[0].name), u"Cam #1");
    EXPECT_EQ(std::u16string(out[1].name), u"Other");
    EXPECT_EQ(std::u16string(out[2].name), u"Cam #2");
    EXPECT_EQ(std::u16string(out[3].name), u"Cam #3");
}

TEST(DeviceList, SuffixFitsALongNameAndAtMost128AreWritten) {
    const std::u16string longName(63, u'N');
    std::vector<DeviceEntry> list;
    for (int i = 0; i < 130; ++i)
        list.push_back(Entry(longName, std::u16string(1, char16_t(u'A' + i % 26))));
    // One slot past the caller's 128 stays untouched.
    std::vector<DeviceEntry> out(129, Entry(u"untouched", u"x"));
    EXPECT_EQ(EnumBottomHalf(out.data(), list), 130u);
    const std::u16string first(out[0].name);
    EXPECT_EQ(first.size(), 63u);
    EXPECT_EQ(first.substr(first.size() - 3), u" #1");
    const std::u16string last(out[127].name);
    EXPECT_EQ(last.substr(last.size() - 5), u" #128");
    EXPECT_EQ(std::u16string(out[128].name), u"untouched");
}

TEST(DeviceList, EmptyListWritesNothing) {
    DeviceEntry out = Entry(u"kept", u"x");
    EXPECT_EQ(EnumBottomHalf(&out, {}), 0u);
    EXPECT_EQ(std::u16string(out.name), u"kept");
    EXPECT_EQ(EnumBottomHalf(nullptr, {Entry(u"a", u"1")}), 1u);
}

}  // namespace
