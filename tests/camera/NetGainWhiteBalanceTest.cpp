// The gain white-balance groups of network cameras in a real pane: the simulated network camera's gains
// and one push reach its video, the three modes, Defaults, and the drag mark against change notices.
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "camera/ColorAdjustGroup.h"
#include "camera/ExposureGroup.h"
#include "camera/LiveAreaState.h"
#include "camera/WhiteBalanceGains.h"
#include "camera/WhiteBalanceGroup.h"
#include "camera/engine/ColorAdjustEngine.h"
#include "camera/engine/EngineWhiteBalance.h"
#include "camera/engine/NetGainWhiteBalance.h"
#include "platform/orielnam/Orielnam.h"
#include "platform/orielnam/OrielnamParams.h"
#include "platform/orielnam/SimNetCamera.h"
#include "tests/camera/PaneCameraFixture.h"
#include "tests/camera/PaneGroupAccess.h"

namespace {

// A gain-mode network camera's parameters as its library would answer them.
struct GainNetCamera {
    std::map<uint32_t, int32_t> values;
    std::vector<std::pair<uint32_t, int32_t>> sent;
};

int32_t GainNetGet(void* camera, uint32_t para, int32_t* value) {
    auto& values = static_cast<GainNetCamera*>(camera)->values;
    const auto it = values.find(para);
    if (it == values.end()) return static_cast<int32_t>(0x80004001);
    *value = it->second;
    return 0;
}

int32_t GainNetPut(void* camera, uint32_t para, int32_t value) {
    auto* net = static_cast<GainNetCamera*>(camera);
    if (!net->values.count(para)) return static_cast<int32_t>(0x80004001);
    net->values[para] = value;
    net->sent.emplace_back(para, value);
    return 0;
}

// The mean red of the latest pushed frame (BGR), in hundredths.
std::atomic<int> netLatestRedMean{-1};

void NetRedMeanOfFrame(void*, const void* frame, int32_t size) {
    const auto* pixels = static_cast<const uint8_t*>(frame);
    long sum = 0;
    const int32_t count = size / 3;
    for (int32_t i = 0; i < count; ++i)
        sum += pixels[i * 3 + 2];
    netLatestRedMean.store(count ? static_cast<int>(sum * 100 / count) : -1);
}

using SentList = std::vector<std::pair<uint32_t, int32_t>>;

}  // namespace

class NetGainWhiteBalance : public PaneCameraFixture {
  protected:
    void SetUp() override { ASSERT_TRUE(lingo_init(SourcePath("resources/lingo"), "en")); }
    void TearDown() override {
        if (pane_) pane_->SetCamera(nullptr, nullptr, 0, 0, nullptr);
        PaneCameraFixture::TearDown();
    }

    void ShowNetPane(void* camera, const NetParaCalls& calls,
                     std::function<bool(void*, NetCameraInfo*)> reader) {
        frame_ = new wxFrame(nullptr, wxID_ANY, "pane", wxPoint(20, 20), wxSize(640, 760));
        pane_ = new CCameraPane(frame_, "", 0);
        pane_->AttachProfile(profile_, false);
        pane_->SetNetworkDeviceReader(std::move(reader));
        pane_->SetNetworkParaCalls(calls);
        frame_->Show();
        frame_->Raise();
        pane_->SetCamera(camera, camera, CameraNetwork, 0, nullptr);
        frame_->Layout();
        GuiSettle(kGuiStepSettleRounds);
    }

    // A gain-mode camera with the given device flags: gains 0..255 (default 100) at 120, 130, 140, mode
    // `mode` with default `defaultMode`; `greenSupported` false marks parameter 20 unsupported.
    void AttachGainCamera(uint32_t flags, int32_t mode, int32_t defaultMode, bool greenSupported = true) {
        info_ = NetCameraInfo{};
        info_.flags = flags;
        for (NetCameraParam& p : info_.params)
            p = NetCameraParam{1, 0, 0, 0};
        for (int code : {19, 20, 21})
            info_.params[code] = NetCameraParam{0, 0, 255, 100};
        if (!greenSupported) info_.params[kNetParaGainGreen].unsupported = 1;
        info_.params[kNetParaWbMode] = NetCameraParam{0, 0, 2, defaultMode};
        net_.values = {{19, 120}, {20, 130}, {21, 140}, {12, mode}};
        net_.sent.clear();
        static const NetParaCalls calls{&GainNetGet, &GainNetPut};
        ShowNetPane(&net_, calls, [this](void*, NetCameraInfo* out) {
            *out = info_;
            return true;
        });
    }

    template <class T>
    static T* Item(wxWindow* group, int id) {
        return FindControl<T>(group, id);
    }
    template <class Done>
    static bool WaitFor(Done&& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            GuiSettle(kGuiStepSettleRounds);
            wxMilliSleep(20);
        }
        return true;
    }

    // Presses the slider's thumb and moves it until its value changes, runs `whileHeld` with that value,
    // then lets go.
    template <class WhileHeld>
    static void HoldMovedSlider(wxSlider* slider, WhileHeld&& whileHeld) {
        const int start = slider->GetValue();
        const wxRect rect = slider->GetScreenRect();
        const int span = std::max(1, slider->GetMax() - slider->GetMin());
        int x = rect.x + 12 + (rect.width - 24) * (start - slider->GetMin()) / span;
        const int y = rect.y + rect.height / 2;
        wxUIActionSimulator mouse;
        mouse.MouseMove(x, y);
        GuiSettle(kGuiStepSettleRounds);
        mouse.MouseDown();
        GuiSettle(kGuiStepSettleRounds);
        for (int i = 0; i < 40 && slider->GetValue() == start; ++i) {
            mouse.MouseMove(x += 3, y);
            GuiSettle(kGuiStepSettleRounds);
        }
        const int held = slider->GetValue();
        EXPECT_NE(held, start);
        whileHeld(held);
        mouse.MouseUp();
        GuiSettle(kGuiStepSettleRounds);
    }

    NetCameraInfo info_{};
    GainNetCamera net_;
};

// The simulated network camera balances by gains without a switch: type 6, the one-push group, and the
// exposure group without auto-exposure options.
TEST_F(NetGainWhiteBalance, SimulatedCameraRedGainAndOnePushReachItsVideo) {
    setenv("ORIELNAM_SIM", "1", 1);
    OrielnamHandle camera = Orielnam_Open(kSimNetCameraId);
    ASSERT_NE(camera, nullptr);
    const NetParaCalls calls{
        [](void* c, uint32_t para, int32_t* value) { return Orielnam_get_Para(c, para, value); },
        [](void* c, uint32_t para, int32_t value) { return Orielnam_put_Para(c, para, value); }};
    ShowNetPane(camera, calls,
                [](void* c, NetCameraInfo* out) { return Orielnam_get_Device(out, c) != nullptr; });
    EXPECT_EQ(pane_->State().caps[CapDeviceType], 6);
    auto* exposure = dynamic_cast<CCameraExposureOrielnamDlg*>(pane_->ExposureGroup());
    ASSERT_NE(exposure, nullptr);
    EXPECT_EQ(exposure->FindWindow(kExposureOptions), nullptr);
    auto* group = ShowPaneGroup<CCameraNetOnceGainWBDlg>(pane_);
    ASSERT_NE(group, nullptr);
    auto* red = Item<wxSlider>(group, kWbGainRed);
    ASSERT_TRUE(red->IsEnabled());
    EXPECT_EQ(red->GetMax(), 511);
    EXPECT_EQ(red->GetValue(), 256);
    EXPECT_TRUE(Item<wxWindow>(group, kWbOnce)->IsEnabled());

    netLatestRedMean.store(-1);
    ASSERT_EQ(Orielnam_StartPushMode(camera, &NetRedMeanOfFrame, 0, nullptr), 0);
    ASSERT_TRUE(WaitFor([] { return netLatestRedMean.load() >= 0; }));
    const int neutral = netLatestRedMean.load();
    DragSliderTo(red, 400);
    int32_t sent = -1;
    ASSERT_EQ(Orielnam_get_Para(camera, kNetParaGainRed, &sent), 0);
    EXPECT_EQ(sent, red->GetValue());
    EXPECT_GE(sent, 380);
    EXPECT_EQ(Item<wxStaticText>(group, kWbGainRedText)->GetLabel(), wxString::Format("%d", sent));
    EXPECT_TRUE(WaitFor([&] { return netLatestRedMean.load() >= neutral * sent / 256 - 100; }));

    // The one push finishes with the next frame and reports the gains it set and the mode back to manual.
    static std::mutex noticesLock;
    static SentList notices;
    notices.clear();
    ASSERT_EQ(Orielnam_put_EventCallback(
                  camera,
                  [](void*, uint32_t para, int32_t value) {
                      std::lock_guard lock(noticesLock);
                      notices.emplace_back(para, value);
                  },
                  nullptr),
              0);
    ClickItem(group->FindWindow(kWbOnce));
    EXPECT_TRUE(WaitFor([&] {
        std::lock_guard lock(noticesLock);
        return notices == SentList{{19, 340}, {20, 256}, {21, 256}, {12, 0}};
    }));
    ASSERT_EQ(Orielnam_get_Para(camera, kNetParaGainRed, &sent), 0);
    EXPECT_EQ(sent, 340);
    EXPECT_TRUE(WaitFor([&] { return netLatestRedMean.load() <= neutral * 340 / 256 + 100; }));
    Orielnam_put_EventCallback(camera, nullptr, nullptr);
    Orielnam_Stop(camera);
    pane_->SetCamera(nullptr, nullptr, 0, 0, nullptr);
    Orielnam_Close(camera);
    unsetenv("ORIELNAM_SIM");
}

TEST_F(NetGainWhiteBalance, ThreeModeCameraInRoiThenManualGlobalAutoAndDefaults) {
    AttachGainCamera(0x840, 2, 1, false);
    EXPECT_EQ(pane_->State().caps[CapDeviceType], 11);
    auto* group = ShowPaneGroup<CCameraNetHisWBDlg>(pane_);
    ASSERT_NE(group, nullptr);
    auto* red = Item<wxSlider>(group, kWbGainRed);
    auto* green = Item<wxSlider>(group, kWbGainGreen);
    auto* blue = Item<wxSlider>(group, kWbGainBlue);
    // Mode 2: every slider off and ROI selected; the gains are shown.
    EXPECT_TRUE(Item<wxRadioButton>(group, kEngineWbRoi)->GetValue());
    for (wxSlider* slider : {red, green, blue})
        EXPECT_FALSE(slider->IsEnabled());
    EXPECT_EQ(red->GetValue(), 120);
    EXPECT_EQ(Item<wxStaticText>(group, kWbGainBlueText)->GetLabel(), "140");

    ClickItem(group->FindWindow(kEngineWbManual));
    EXPECT_EQ(net_.sent, (SentList{{12, 0}}));
    EXPECT_TRUE(red->IsEnabled());
    EXPECT_TRUE(blue->IsEnabled());
    EXPECT_FALSE(green->IsEnabled()) << "the camera has no green gain";
    // A notice of the unsupported green gain is ignored; one of the red gain moves its slider.
    const int greenShown = green->GetValue();
    pane_->OnNetParaChanged(kNetParaGainGreen, greenShown + 7);
    EXPECT_EQ(green->GetValue(), greenShown);
    pane_->OnNetParaChanged(kNetParaGainRed, 77);
    EXPECT_EQ(red->GetValue(), 77);

    // Defaults in manual mode, whose default is global automatic: the supported gains, then the mode.
    net_.sent.clear();
    ClickItem(group->FindWindow(kWbDefaults));
    EXPECT_EQ(net_.sent, (SentList{{19, 100}, {21, 100}, {12, 1}}));
    EXPECT_TRUE(Item<wxRadioButton>(group, kEngineWbGlobalAuto)->GetValue());
    EXPECT_FALSE(red->IsEnabled());
    EXPECT_EQ(red->GetValue(), 100);

    net_.sent.clear();
    ClickItem(group->FindWindow(kEngineWbRoi));
    ClickItem(group->FindWindow(kEngineWbGlobalAuto));
    EXPECT_EQ(net_.sent, (SentList{{12, 2}, {12, 1}}));
    EXPECT_FALSE(blue->IsEnabled());
}

// Device type 7: the check group with its switch, and the exposure group with the options.
TEST_F(NetGainWhiteBalance, SwitchCameraSendsTheModeAndLeavesTheSliders) {
    AttachGainCamera(0x50, 0, 0);
    EXPECT_EQ(pane_->State().caps[CapDeviceType], 7);
    ASSERT_NE(dynamic_cast<CCameraExposureDlg*>(pane_->ExposureGroup()), nullptr);
    EXPECT_NE(pane_->ExposureGroup()->FindWindow(kExposureOptions), nullptr);
    EXPECT_EQ(ShowPaneGroup<CCameraNetOnceGainWBDlg>(pane_), nullptr);
    auto* group = ShowPaneGroup<CCameraNetCheckGainWBDlg>(pane_);
    ASSERT_NE(group, nullptr);
    auto* box = Item<wxCheckBox>(group, kWbAuto);
    ASSERT_TRUE(box->IsEnabled());
    ClickItem(box);
    ClickItem(box);
    EXPECT_EQ(net_.sent, (SentList{{12, 1}, {12, 0}}));
    EXPECT_TRUE(Item<wxWindow>(group, kWbGainGreen)->IsEnabled());
}

// A notice of the green gain while the user holds its slider leaves it; after release it shows the camera.
TEST_F(NetGainWhiteBalance, NoticeDuringDragWaitsForTheReleaseAndDetachedOnePushIsOff) {
    AttachGainCamera(0x40, 0, 0);
    auto* group = ShowPaneGroup<CCameraNetOnceGainWBDlg>(pane_);
    ASSERT_NE(group, nullptr);
    auto* green = Item<wxSlider>(group, kWbGainGreen);
    ASSERT_TRUE(green->IsEnabled());
    HoldMovedSlider(green, [&](int held) {
        EXPECT_EQ(net_.values[kNetParaGainGreen], held);
        pane_->OnNetParaChanged(kNetParaGainGreen, 10);
        EXPECT_EQ(green->GetValue(), held);
        net_.values[kNetParaGainGreen] = 77;
    });
    EXPECT_TRUE(WaitFor([&] { return green->GetValue() == 77; }));
    pane_->OnNetParaChanged(kNetParaGainGreen, 10);
    EXPECT_EQ(green->GetValue(), 10);
    EXPECT_EQ(Item<wxStaticText>(group, kWbGainGreenText)->GetLabel(), "10");

    EXPECT_TRUE(Item<wxWindow>(group, kWbOnce)->IsEnabled());
    pane_->SetCamera(nullptr, nullptr, 0, 0, nullptr);
    EXPECT_FALSE(Item<wxWindow>(group, kWbOnce)->IsEnabled());
}

// A UVC-style network camera's colour group: the same drag mark against the saturation notices.
TEST_F(NetGainWhiteBalance, UvcStyleCameraColourNoticeDuringDragWaitsForTheRelease) {
    info_ = NetCameraInfo{};
    info_.flags = 0x20;
    for (NetCameraParam& p : info_.params)
        p = NetCameraParam{1, 0, 0, 0};
    info_.params[kNetParaSaturation] = NetCameraParam{0, 0, 100, 50};
    info_.params[kNetParaGamma] = NetCameraParam{0, 50, 300, 100};
    net_.values = {{8, 60}, {10, 150}};
    static const NetParaCalls calls{&GainNetGet, &GainNetPut};
    ShowNetPane(&net_, calls, [this](void*, NetCameraInfo* out) {
        *out = info_;
        return true;
    });
    EXPECT_EQ(pane_->State().caps[CapDeviceType], 4);
    EXPECT_EQ(ShowPaneGroup<CCameraHSBDlg>(pane_), nullptr);
    auto* group = ShowPaneGroup<CCameraHSBUvcDlg>(pane_);
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(Item<wxWindow>(group, kHueSlider)->IsEnabled());
    EXPECT_EQ(Item<wxStaticText>(group, kGammaValue)->GetLabel(), "150");
    auto* saturation = Item<wxSlider>(group, kSaturationSlider);
    ASSERT_TRUE(saturation->IsEnabled());
    EXPECT_EQ(saturation->GetMax(), 100);
    HoldMovedSlider(saturation, [&](int held) {
        EXPECT_EQ(net_.values[kNetParaSaturation], held);
        pane_->OnNetParaChanged(kNetParaSaturation, 5);
        EXPECT_EQ(saturation->GetValue(), held);
        net_.values[kNetParaSaturation] = 33;
    });
    EXPECT_TRUE(WaitFor([&] { return saturation->GetValue() == 33; }));
    pane_->OnNetParaChanged(kNetParaSaturation, 5);
    EXPECT_EQ(saturation->GetValue(), 5);
}

// The three-mode group tells the live view to show the camera's white-balance area while it balances on
// it: at attach by its mode, then while it is expanded in ROI mode.
TEST_F(NetGainWhiteBalance, ThreeModeGroupShowsTheLiveAreaWhileExpandedInRoiMode) {
    std::vector<std::pair<bool, int>> posted;
    SetLiveAreaStateLink([&posted](bool show, int area) { posted.emplace_back(show, area); });
    struct Unlink {
        ~Unlink() { SetLiveAreaStateLink({}); }
    } unlink;
    AttachGainCamera(0x840, 2, 1);
    using Posts = std::vector<std::pair<bool, int>>;
    EXPECT_EQ(posted, (Posts{{true, 1}}));
    CCameraNetHisWBDlg* group = nullptr;
    for (CCameraBaseDlg* found : pane_->Groups())
        if (!group) group = dynamic_cast<CCameraNetHisWBDlg*>(found);
    ASSERT_NE(group, nullptr);
    ASSERT_FALSE(group->IsShown());
    wxWindow* caption = pane_->GroupCaption(group);
    ASSERT_NE(caption, nullptr);
    // The caption clicked: expanded, then collapsed, then expanded again.
    for (const bool expanded : {true, false, true}) {
        posted.clear();
        ClickItem(caption);
        ASSERT_EQ(group->IsShown(), expanded);
        EXPECT_EQ(posted, (Posts{{expanded, 1}}));
    }
    posted.clear();
    ClickItem(group->FindWindow(kEngineWbManual));
    ClickItem(group->FindWindow(kEngineWbRoi));
    EXPECT_EQ(posted, (Posts{{false, 1}, {true, 1}}));
    // In Manual mode the caption's clicks post hiding only.
    ClickItem(group->FindWindow(kEngineWbManual));
    posted.clear();
    ClickItem(caption);
    ClickItem(caption);
    EXPECT_EQ(posted, (Posts{{false, 1}, {false, 1}}));
}
