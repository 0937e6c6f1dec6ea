// The model's pixel-format flags, and the pane's pixel-format list on a simulated ZG410 that lists RAW8
// and RAW12 of its own: its entries, the option a choice writes, and when the capture formats follow.
#include <gtest/gtest.h>
#include <wx/choice.h>

#include <string>
#include <vector>

#include "camera/CaptureGroup.h"
#include "camera/picture/PixelFormatGroups.h"
#include "tests/camera/IoLinesModel.h"
#include "tests/camera/PaneCameraFixture.h"

namespace {

constexpr uint64_t Bit(int bit) {
    return uint64_t{1} << bit;
}

TEST(PixelFormatFlags, RawOnlyAndCountFollowTheFlagsThatNameFormats) {
    constexpr int kRaw8 = 31, kRaw12 = 13, kRaw16 = 15, kVuyy = 28, kRgb888 = 30, kUnrelated = 0;
    EXPECT_TRUE(IsRawOnlyPixelFormats(Bit(kRaw8) | Bit(kRaw16)));
    EXPECT_FALSE(IsRawOnlyPixelFormats(Bit(kRaw8) | Bit(kRgb888)));
    EXPECT_TRUE(IsRawOnlyPixelFormats(Bit(kUnrelated)));
    EXPECT_EQ(CountPixelFormats(Bit(kRaw8) | Bit(kRaw12) | Bit(kVuyy)), 3);
    EXPECT_EQ(CountPixelFormats(Bit(kUnrelated)), 0);
}

class PixelFormatGroupTest : public PaneCameraFixture {
  protected:
    void SetUp() override {
        CaptureGroupLink link;
        link.captureFormat = [this](int) { ++refills_; };
        SetCaptureGroupLink(link);
        OpenCamera(RegisterIoLinesZg410());
        ShowPane();
        for (wxWindow* child : pane_->GetChildren())
            if (!group_) group_ = FindGroup(child);
        ASSERT_NE(group_, nullptr);
        list_ = static_cast<wxChoice*>(group_->FindWindow(kPixelFormatList));
    }
    void TearDown() override {
        PaneCameraFixture::TearDown();
        SetCaptureGroupLink({});
    }
    static CCameraPixelFormatDlg* FindGroup(wxWindow* window) {
        if (auto* group = dynamic_cast<CCameraPixelFormatDlg*>(window)) return group;
        for (wxWindow* child : window->GetChildren())
            if (CCameraPixelFormatDlg* group = FindGroup(child)) return group;
        return nullptr;
    }
    // Chooses the last entry named `text`, with the change notice a user's choice sends.
    void ChooseLast(const std::string& text) {
        int index = wxNOT_FOUND;
        for (unsigned i = 0; i < list_->GetCount(); ++i)
            if (list_->GetString(i).utf8_string() == text) index = static_cast<int>(i);
        ASSERT_NE(index, wxNOT_FOUND) << text;
        list_->SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, kPixelFormatList);
        event.SetEventObject(list_);
        event.SetInt(index);
        list_->ProcessWindowEvent(event);
    }
    int32_t PixelFormat() const {
        int32_t code = -1;
        camera_->get_Option(ZENVOYCAM_OPTION_PIXEL_FORMAT, &code);
        return code;
    }

    CCameraPixelFormatDlg* group_ = nullptr;
    wxChoice* list_ = nullptr;
    int refills_ = 0;
};

// The list ends with the device's own formats by name; RAW12 writes its code, and the change from 8-bit
// raw to wider raw refills the capture formats once, while one between two wide raw formats does not.
TEST_F(PixelFormatGroupTest, TheDeviceFormatsEndTheListAndAChoiceWritesItsCode) {
    std::vector<std::string> entries;
    for (unsigned i = 0; i < list_->GetCount(); ++i)
        entries.push_back(list_->GetString(i).utf8_string());
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(entries.end() - 2, entries.end()),
              (std::vector<std::string>{"RAW8", "RAW12"}));
    EXPECT_TRUE(list_->IsEnabled());

    ChooseLast("RAW8");
    ASSERT_EQ(PixelFormat(), 0);
    refills_ = 0;
    ChooseLast("RAW12");
    EXPECT_EQ(PixelFormat(), 2);
    EXPECT_EQ(refills_, 1);
    ChooseLast(wxString::Format(wxString::FromUTF8(lingo_string_utf8("ids_bits")), 12).utf8_string());
    EXPECT_EQ(PixelFormat(), 2);
    EXPECT_EQ(refills_, 1);
    ScrollGroupIntoView(group_);
    list_->Refresh();
    list_->Update();
    GuiSettle(kGuiStepSettleRounds);
    EXPECT_TRUE(SaveWindowShot(group_, "pixel_format_list.png"));
}

}  // namespace
