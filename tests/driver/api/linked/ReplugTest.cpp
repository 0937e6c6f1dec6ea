// ReplugTest.cpp - tests of the device-tree exports: disable, enable, replug and the hub chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ResultCodes.h"
#include "driver/include/zenvoycam.h"

namespace {

// Drives the exported enumerate, enable, replug, open and chain-report calls on a simulated camera
// and checks them through one another. ListedIds enumerates afresh on each call, and the other
// helpers build on it or on a real open, so a test sees a change at once. The tests share one
// device tree: a test that disables the camera enables it again before it ends, because Zg410Id
// finds the camera only while it is listed.
std::vector<std::u16string> ListedIds() {
    std::vector<ZenvoycamDeviceV2> list(ZENVOYCAM_MAX);
    // The buffer has room for ZENVOYCAM_MAX entries before the call, then shrinks to the returned
    // count so that unfilled entries give no ids.
    list.resize(Zenvoycam_EnumV2(list.data()));
    std::vector<std::u16string> ids;
    for (const auto& d : list)
        ids.emplace_back(d.id);
    return ids;
}

bool Listed(const std::u16string& id) {
    const auto ids = ListedIds();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The id of the simulated ZG410 (product 14C8), which the simulator plugs for these tests.
std::u16string Zg410Id() {
    for (const auto& id : ListedIds())
        if (id.find(u"pid_14c8") != std::u16string::npos) return id;
    // An empty id means the camera is not listed; the tests assert on it before going further.
    return {};
}

bool Opens(const std::u16string& id) {
    HZenvoycam h = Zenvoycam_Open(id.c_str());
    if (h == nullptr) return false;
    // Starting from -1 makes an option read that stores nothing count as not opened; a handle
    // alone is not enough.
    int32_t opened = -1;
    Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_OPEN_RESULT, &opened);
    Zenvoycam_Close(h);
    return opened >= 0;
}

TEST(DeviceTree, DisabledCameraLeavesTheListAndComesBackWhenEnabled) {
    const std::u16string id = Zg410Id();
    ASSERT_FALSE(id.empty());
    const size_t before = ListedIds().size();

    // The marker and the arguments around the id must not stop it from matching; the result 1 is
    // the number of devices reached.
    ASSERT_EQ(Zenvoycam_Enable((u"@" + id + u";ae=false").c_str(), 0), 1);
    EXPECT_FALSE(Listed(id));
    EXPECT_EQ(ListedIds().size(), before - 1);
    EXPECT_FALSE(Opens(id));

    ASSERT_EQ(Zenvoycam_Enable(id.c_str(), 1), 1);
    EXPECT_TRUE(Listed(id));
    EXPECT_EQ(ListedIds().size(), before);
    EXPECT_TRUE(Opens(id));
}

// "<instance>-<product id>" reaches every device of the product.
TEST(DeviceTree, ProductFormEnablesEveryDeviceOfTheProduct) {
    const std::u16string id = Zg410Id();
    ASSERT_FALSE(id.empty());
    // Disabling uses lower-case hex digits and enabling upper-case ones, so the product is matched
    // without regard to case.
    ASSERT_EQ(Zenvoycam_Enable(u"0-14c8", 0), 1);
    EXPECT_FALSE(Listed(id));
    ASSERT_EQ(Zenvoycam_Enable(u"0-14C8", 1), 1);
    EXPECT_TRUE(Listed(id));
}

TEST(DeviceTree, ReplugOfAListedCameraCountsItAndItOpensAgain) {
    const std::u16string id = Zg410Id();
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(DllReplug(id.c_str()), 1);
    EXPECT_TRUE(Listed(id));
    EXPECT_TRUE(Opens(id));
}

TEST(DeviceTree, IdsWithoutANodeAreRefused) {
    const std::u16string id = Zg410Id();
    ASSERT_FALSE(id.empty());
    // Same model, another place: no such device.
    const std::u16string elsewhere = id.substr(0, id.rfind(u'#') + 1) + u"sim:sim-999";
    const struct {
        const char16_t* id;
        int32_t expected;
    } cases[] = {
        {nullptr, kInvalidArg},           {u"", kInvalidArg},         {u"@;wb=rgb", kNotImpl},
        {u"~camera", kNotImpl},           {u"ip:10.0.0.1", kNotImpl}, {u"mac:00:11", kNotImpl},
        {u"not a device", kInvalidArg},   {u"0-0000", kInvalidArg},   {u"0-9999", kInvalidArg},
        {elsewhere.c_str(), kInvalidArg},
    };
    // Each id goes through all three calls and must get the same code from each. The camera must
    // still be listed after the loop, so a refused disable touched nothing.
    for (const auto& c : cases) {
        // Narrowed only for the failure message; a null id has no length to take, so it is shown
        // as a word.
        const std::string shown =
            c.id != nullptr ? std::string(c.id, c.id + std::char_traits<char16_t>::length(c.id)) : "null";
        EXPECT_EQ(Zenvoycam_Replug(c.id), c.expected) << shown;
        EXPECT_EQ(Zenvoycam_Enable(c.id, 0), c.expected) << shown;
        EXPECT_EQ(Zenvoycam_Enable(c.id, 1), c.expected) << shown;
    }
    EXPECT_TRUE(Listed(id));
}

TEST(DeviceTree, ChainReportNamesTheHubsAboveTheCamera) {
    const std::u16string id = Zg410Id();
    ASSERT_FALSE(id.empty());
    char16_t lines[ZENVOYCAM_STACK_LINES][ZENVOYCAM_STACK_LINE] = {};
    DllDumpStack(id.c_str(), lines);
    EXPECT_EQ(std::u16string(lines[0]), u"Simulated USB root hub[;USB\\ROOT_HUB30]");
    // One hub fills one line, so the next line still starts with its terminator.
    EXPECT_EQ(lines[1][0], 0);

    // One buffer serves all four refused ids, so a single check afterwards shows whether one of
    // them wrote to its first line.
    char16_t untouched[ZENVOYCAM_STACK_LINES][ZENVOYCAM_STACK_LINE] = {};
    for (const char16_t* none : {static_cast<const char16_t*>(nullptr), u"", u"not a device", u"~camera"})
        DllDumpStack(none, untouched);
    EXPECT_EQ(untouched[0][0], 0);
}

}  // namespace
