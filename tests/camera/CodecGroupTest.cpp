// The codec group of a network camera in a real pane, when the network library lists more codecs than the
// group's list of 64 holds: the list takes 64 and the camera's parameter chooses among them.
#include <wx/choice.h>

#include <map>

#include "camera/readout/CodecGroup.h"
#include "platform/orielnam/OrielnamParams.h"
#include "tests/camera/PaneCameraFixture.h"
#include "tests/camera/PaneGroupAccess.h"

namespace {

constexpr int32_t kCodecTestNotImpl = static_cast<int32_t>(0x80004001);
// What the library claims, and how many it writes: the size of the caller's list.
constexpr int32_t kCodecTestClaimed = 100;
constexpr int32_t kCodecTestWritten = 64;

std::map<uint32_t, int32_t> codecTestParas;

int32_t CodecTestGet(void*, uint32_t para, int32_t* value) {
    const auto it = codecTestParas.find(para);
    if (it == codecTestParas.end()) return kCodecTestNotImpl;
    *value = it->second;
    return 0;
}

int32_t CodecTestPut(void*, uint32_t para, int32_t value) {
    if (!codecTestParas.count(para)) return kCodecTestNotImpl;
    codecTestParas[para] = value;
    return 0;
}

// Codes "C000", "C001" ... written up to the list's size, with a count past it.
int32_t CodecTestList(const void*, int32_t* codes) {
    for (int32_t i = 0; i < kCodecTestWritten; ++i)
        codes[i] = 'C' | ('0' + i / 100 % 10) << 8 | ('0' + i / 10 % 10) << 16 | ('0' + i % 10) << 24;
    return kCodecTestClaimed;
}

}  // namespace

class CodecGroupTest : public PaneCameraFixture {
  protected:
    void SetUp() override { ASSERT_TRUE(lingo_init(SourcePath("resources/lingo"), "en")); }
    void TearDown() override {
        if (pane_) pane_->SetCamera(nullptr, nullptr, 0, 0, nullptr);
        PaneCameraFixture::TearDown();
    }
};

TEST_F(CodecGroupTest, ALibraryClaimingMoreCodecsThanTheListHoldsGivesSixtyFour) {
    static NetCameraInfo info{};
    for (NetCameraParam& p : info.params)
        p = NetCameraParam{1, 0, 0, 0};
    info.params[kNetParaCodec] = NetCameraParam{0, 0, kCodecTestClaimed - 1, 0};
    codecTestParas = {{kNetParaCodec, 63}};
    static const NetParaCalls calls{&CodecTestGet, &CodecTestPut, nullptr, nullptr, nullptr, &CodecTestList};
    frame_ = new wxFrame(nullptr, wxID_ANY, "pane", wxPoint(20, 20), wxSize(640, 760));
    pane_ = new CCameraPane(frame_, "", 0);
    pane_->AttachProfile(profile_, false);
    pane_->SetNetworkDeviceReader([](void*, NetCameraInfo* out) {
        *out = info;
        return true;
    });
    pane_->SetNetworkParaCalls(calls);
    frame_->Show();
    static int camera = 0;
    pane_->SetCamera(&camera, &camera, CameraNetwork, 0, nullptr);
    GuiSettle(kGuiStepSettleRounds);
    auto* group = ShowPaneGroup<CCameraCodecDlg>(pane_);
    ASSERT_NE(group, nullptr);
    auto* list = FindControl<wxChoice>(group, kCodecList);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 64u);
    EXPECT_EQ(list->GetString(0), "C000");
    EXPECT_EQ(list->GetString(63), "C063");
    EXPECT_EQ(list->GetSelection(), 63);
}
