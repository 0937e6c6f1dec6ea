// CameraStateTest.cpp - tests of device types, network parameter records and what attaching a camera writes.
#include "camera/CameraState.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <map>
#include <string>
#include <vector>

#include "camera/CameraAttach.h"
#include "camera/CameraPane.h"
#include "files/SettingsStore.h"
#include "tests/app/WxTestApp.h"

namespace {

// A profile in memory that remembers the order of its writes.
class RecordingStore : public SettingsStore {
  public:
    // Keys join section and name with one backslash, so a test can preset "CameraPane\DeviceType"
    // directly in ints. A missing key returns the caller's default.
    int GetInt(const std::string& section, const std::string& name, int def) const override {
        const auto it = ints.find(section + "\\" + name);
        return it == ints.end() ? def : it->second;
    }
    // The map keeps the last value for each key, while writes gets one entry per call, repeats
    // included, and holds the name without its section.
    void WriteInt(const std::string& section, const std::string& name, int value) override {
        ints[section + "\\" + name] = value;
        writes.push_back(name);
    }
    // Strings are not kept: a read gives the default even after a write, and WriteString records
    // only the name.
    std::string GetString(const std::string&, const std::string&, const std::string& def) const override {
        return def;
    }
    void WriteString(const std::string&, const std::string& name, const std::string&) override {
        writes.push_back(name);
    }
    std::map<std::string, int> ints;
    std::vector<std::string> writes;
};

// A driver camera with chosen answers.
struct ChosenDriverCamera : DriverCameraProbe {
    uint64_t flags = 0;
    int32_t supportGain = 0;
    uint64_t ModelFlags() override { return flags; }
    // Only "issupportgain" has a settable answer; other features read as 0.
    int32_t QueryFeature(const char* name) override {
        return std::string(name) == "issupportgain" ? supportGain : 0;
    }
    // 0x80004001 is E_NOTIMPL, negative as an int32_t, and the output is left unwritten. The probe
    // therefore has to decide from the flags and the gain answer.
    int32_t DevicePixelFormat(int32_t, int32_t*) override { return static_cast<int32_t>(0x80004001); }
    int32_t GetOption(uint32_t, int32_t*) override { return static_cast<int32_t>(0x80004001); }
    int32_t BinningNumber() override { return 1; }
    void DisableVignetting() override {}
    bool AnyFilterWheelListed() override { return false; }
};

// The bool selects the mode and the last argument is the product default. Type 5 is kept with
// false but replaced by 13 with true, 15 is kept with true, and 16 falls back to 13 even with
// false.
TEST(CameraState, StoredDeviceTypesOutsideTheModeGiveTheProductDefault) {
    RecordingStore store;
    store.ints["CameraPane\\DeviceType"] = 16;
    EXPECT_EQ(ReadCameraPaneCaps(store, false, 13)[CapDeviceType], 13);
    store.ints["CameraPane\\DeviceType"] = 5;
    EXPECT_EQ(ReadCameraPaneCaps(store, false, 13)[CapDeviceType], 5);
    EXPECT_EQ(ReadCameraPaneCaps(store, true, 13)[CapDeviceType], 13);
    store.ints["CameraPane\\DeviceType"] = 15;
    EXPECT_EQ(ReadCameraPaneCaps(store, true, 13)[CapDeviceType], 15);
    store.ints["CameraPane\\FormatType"] = 7;
    store.ints["CameraPane\\SupportCG"] = 3;
    // A stored format type of 7 is read as 3, while the 3 stored for SupportCG comes back as it
    // is.
    EXPECT_EQ(ReadCameraPaneCaps(store, false, 0)[CapFormatType], 3);
    EXPECT_EQ(ReadCameraPaneCaps(store, false, 0)[CapSupportCG], 3);
    EXPECT_EQ(DeviceTypeFromKeyword("gh"), 15);
    // Keywords are case-sensitive, and one that is not recognised gives 0.
    EXPECT_EQ(DeviceTypeFromKeyword("GH"), 0);
}

TEST(CameraState, DeviceTypeByKindAndCapabilities) {
    ChosenDriverCamera trigger;
    trigger.flags = (1ull << 19) | (1ull << 26);
    trigger.supportGain = 1;
    CameraPaneCaps caps = DefaultCameraPaneCaps();
    // The same caps pass through all the probes below and are cleared only once, so each probe has
    // to overwrite the device type left by the one before.
    caps.ClearForProbe();
    ProbeDriverCamera(trigger, 0, caps);
    EXPECT_EQ(caps[CapDeviceType], 8);
    EXPECT_EQ(caps[CapSupportCG], 1);
    // The camera is unchanged; the second argument going from 0 to 2 is what turns type 8 into 13.
    ProbeDriverCamera(trigger, 2, caps);
    EXPECT_EQ(caps[CapDeviceType], 13);
    // With the same flags but no gain support, type 8 becomes 15.
    trigger.supportGain = 0;
    ProbeDriverCamera(trigger, 0, caps);
    EXPECT_EQ(caps[CapDeviceType], 15);

    struct NetCase {
        uint32_t flags;
        int type;
    };
    // Bit 0x10 changes the type that another bit gives: 0x800 alone is 11 but 0x810 is 3, and 0x40
    // alone is 6 but 0x50 is 7. No flags at all gives 2.
    for (const NetCase& c : {NetCase{0x810, 3}, NetCase{0x50, 7}, NetCase{0x40, 6}, NetCase{0x800, 11},
                             NetCase{0x20, 4}, NetCase{0, 2}}) {
        NetCameraInfo info{};
        info.flags = c.flags;
        ProbeNetworkCamera(info, caps);
        EXPECT_EQ(caps[CapDeviceType], c.type) << std::hex << c.flags;
    }

    // Engine types follow from the family flags: those for 12 give 14, those for 5 give 10, and no
    // flags give 9.
    ProbeEngineDevice(HisFamilyFlags(12), false, caps);
    EXPECT_EQ(caps[CapDeviceType], 14);
    ProbeEngineDevice(HisFamilyFlags(5), false, caps);
    EXPECT_EQ(caps[CapDeviceType], 10);
    EXPECT_EQ(HisFamilyFlags(10), 0x12u);
    ProbeEngineDevice(0, false, caps);
    EXPECT_EQ(caps[CapDeviceType], 9);
}

// The table holds codes 0 to 63. Both ends are tested from each side, and a code outside gives
// null, so callers must check the result.
TEST(CameraState, NetworkParameterCodesOutsideTheTableHaveNoRecord) {
    NetCameraInfo info{};
    EXPECT_NE(NetCameraParamFor(info, 0), nullptr);
    EXPECT_NE(NetCameraParamFor(info, 63), nullptr);
    EXPECT_EQ(NetCameraParamFor(info, 64), nullptr);
    EXPECT_EQ(NetCameraParamFor(info, -1), nullptr);
}

class CameraPaneAttach : public ::testing::Test {
  protected:
    // Runs once before the suite's tests, because wx has to be started before a window can be
    // created.
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }
};

TEST_F(CameraPaneAttach, TheSameCameraTwiceWritesNothingUntilARebuildIsRequested) {
    auto* top = new wxFrame(nullptr, wxID_ANY, "pane");
    // The frame is the parent and destroys the pane with itself, so the test never deletes the
    // pane.
    auto* pane = new CCameraPane(top, "", 0);
    RecordingStore store;
    // The profile is attached before the first camera so that the capabilities written on
    // attaching land in this store.
    pane->AttachProfile(store, false);
    ZenvoycamModelV2 model{};
    model.flag = (1ull << 19) | (1ull << 26);
    int handle = 0;

    pane->SetCamera(&handle, nullptr, CameraDriver, 0, &model);
    EXPECT_EQ(store.ints["CameraPane\\DeviceType"], 8);
    EXPECT_EQ(store.ints["CameraPane\\SupportCG"], 1);
    EXPECT_EQ(pane->RebuildCount(), 1);

    // Forgets the names written by the first attach, so that the check below sees only what
    // detaching and attaching again would add.
    store.writes.clear();
    pane->SetCamera(nullptr, nullptr, CameraNone, 0, nullptr);
    pane->SetCamera(&handle, nullptr, CameraDriver, 0, &model);
    EXPECT_TRUE(store.writes.empty());
    EXPECT_EQ(pane->RebuildCount(), 1);
    EXPECT_EQ(pane->State().kind, CameraDriver);

    // The request makes the next attach write again although the camera is the same: all 28
    // capability names, in the order of kCameraCapNames, and the rebuild count goes from 1 to 2.
    pane->RequestRebuild();
    pane->SetCamera(&handle, nullptr, CameraDriver, 0, &model);
    const std::vector<std::string> expected(kCameraCapNames.begin(), kCameraCapNames.end());
    EXPECT_EQ(store.writes, expected);
    EXPECT_EQ(store.writes.size(), 28u);
    EXPECT_EQ(pane->RebuildCount(), 2);

    // Detaching keeps the last camera's layout and empties the temperature log.
    pane->MutableState().temperatureLog.push_back({1, 200});
    pane->SetCamera(nullptr, nullptr, CameraNone, 0, nullptr);
    EXPECT_EQ(pane->State().caps[CapDeviceType], 8);
    EXPECT_TRUE(pane->State().temperatureLog.empty());
    top->Destroy();
}

}  // namespace
