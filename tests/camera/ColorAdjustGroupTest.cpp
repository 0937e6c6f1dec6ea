// The colour adjustment group on the simulated ZG410: sliders reach the camera, Defaults puts the camera
// back.
#include <gtest/gtest.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "camera/ColorAdjustGroup.h"
#include "tests/camera/PaneCameraFixture.h"

namespace {

// Moves the group's real controls in a shown pane and compares three things: the slider, the text
// beside it and the value the camera reports. A second fixture opens a monochrome copy of the same
// model, registered during static initialisation, to check which sliders are then disabled.
class ColorAdjustGroupTest : public PaneCameraFixture {
  protected:
    // The camera is opened before the pane is shown, and the group is then found by its type among
    // the pane's groups. A failed ASSERT here keeps the test body from running, so the tests can
    // use group_ without checking it.
    void SetUp() override {
        const ModelEntry* zg410 = ModelTable::Instance().Find(kVendorFamily, 0x14C8);
        ASSERT_NE(zg410, nullptr);
        OpenCamera(&zg410->info);
        ShowPane();
        for (CCameraBaseDlg* g : pane_->Groups())
            if ((group_ = dynamic_cast<CCameraHSBDlg*>(g))) break;
        ASSERT_NE(group_, nullptr);
        // The group sits below the others.
        ScrollGroupIntoView(group_);
    }

    template <class T>
    T* Item(int id) const {
        return FindControl<T>(group_, id);
    }

    // Borrowed from the pane, which holds the group; not deleted here.
    CCameraHSBDlg* group_ = nullptr;
};

TEST_F(ColorAdjustGroupTest, SlidersReachTheCameraAndDefaultsPutItBack) {
    int32_t gamma = 0;
    ASSERT_EQ(camera_->get_Gamma(&gamma), 0);
    EXPECT_EQ(Item<wxSlider>(kGammaSlider)->GetValue(), gamma);
    // Gamma is held in hundredths, so a camera value of 100 is shown as "1.00".
    EXPECT_EQ(Item<wxStaticText>(kGammaValue)->GetLabel(), wxString::Format("%.2f", gamma / 100.0));
    EXPECT_EQ(Item<wxSlider>(kGammaSlider)->GetMax(), 180);
    for (int id : {kHueSlider, kSaturationSlider, kBrightnessSlider, kContrastSlider, kGammaSlider})
        EXPECT_TRUE(Item<wxSlider>(id)->IsEnabled()) << id;

    auto* saturation = Item<wxSlider>(kSaturationSlider);
    ASSERT_TRUE(saturation->GetScreenRect().Intersects(frame_->GetScreenRect()));
    DragSliderTo(saturation, 200);
    // Under load the drag may stop a few pixels short; it must have moved well away from 128.
    const int chosen = saturation->GetValue();
    ASSERT_GE(chosen, 160);
    int32_t value = 0;
    ASSERT_EQ(camera_->get_Saturation(&value), 0);
    // Compared with where the slider really stopped, not with the 200 aimed at.
    EXPECT_EQ(value, chosen);
    EXPECT_EQ(Item<wxStaticText>(kSaturationValue)->GetLabel(), wxString::Format("%d", chosen));

    // Defaults has to bring back the camera, the texts and the slider positions together:
    // saturation 128 and gamma 100.
    ClickItem(group_->FindWindow(kColorDefaults));
    ASSERT_EQ(camera_->get_Saturation(&value), 0);
    EXPECT_EQ(value, 128);
    ASSERT_EQ(camera_->get_Gamma(&value), 0);
    EXPECT_EQ(value, 100);
    EXPECT_EQ(Item<wxStaticText>(kGammaValue)->GetLabel(), "1.00");
    EXPECT_EQ(saturation->GetValue(), 128);
}

}  // namespace

namespace {

// The shipped ZG410 row as a monochrome camera.
const ModelInfo* RegisterMonoZg410() {
    constexpr uint16_t kMonoZg410 = 0x7F19;
    // A repeated call returns the row already registered instead of adding a second one under the
    // same id.
    if (const ModelEntry* known = ModelTable::Instance().Find(kVendorFamily, kMonoZg410)) return &known->info;
    // A copy, so the mono flag and the new id do not touch the shipped row that the other tests
    // open.
    ModelInfo row = ModelTable::Instance().Find(kVendorFamily, 0x14C8)->info;
    row.name = u"ZG410 mono (test)";
    row.flag |= ModelFlag::kMono;
    row.pid[0] = kMonoZg410;
    row.pid[1] = 0;
    return ModelTable::Instance().Register(row, nullptr);
}

// Registered before any test opens a camera, so the row gets its camera class with the shipped rows.
const ModelInfo* const kMonoZg410Row = RegisterMonoZg410();

class ColorAdjustMonoTest : public PaneCameraFixture {};

TEST_F(ColorAdjustMonoTest, MonochromeCameraKeepsHueSaturationAndBrightnessAtTheirDefaults) {
    OpenCamera(kMonoZg410Row);
    ShowPane();
    CCameraHSBDlg* group = nullptr;
    for (CCameraBaseDlg* g : pane_->Groups())
        if ((group = dynamic_cast<CCameraHSBDlg*>(g))) break;
    ASSERT_NE(group, nullptr);
    const struct {
        int slider, text;
        const char* shown;
    } rows[] = {{kHueSlider, kHueValue, "0"},
                {kSaturationSlider, kSaturationValue, "128"},
                {kBrightnessSlider, kBrightnessValue, "0"}};
    // Each disabled slider must also show its neutral value, 0 for hue and brightness and 128 for
    // saturation. Contrast and gamma stay usable on a monochrome camera.
    for (const auto& row : rows) {
        EXPECT_FALSE(group->FindWindow(row.slider)->IsEnabled()) << row.slider;
        EXPECT_EQ(dynamic_cast<wxStaticText*>(group->FindWindow(row.text))->GetLabel(), row.shown);
    }
    EXPECT_TRUE(group->FindWindow(kContrastSlider)->IsEnabled());
    EXPECT_TRUE(group->FindWindow(kGammaSlider)->IsEnabled());
}

}  // namespace
