// CoolingGroupTest.cpp - the cooling and heating groups on a simulated ZC620, and their entry rules.
#include <gtest/gtest.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "camera/CoolingGroups.h"
#include "tests/camera/PaneCameraFixture.h"
#include "tests/camera/PaneGroupAccess.h"

// Follows a cooler target from typed text to the simulated camera: first the parsing and
// power-text functions alone, then the cooling group in a real pane. SetUp opens the camera before
// it shows the pane, then looks up the group and the target field that Enter types into. Target
// reads the result from the camera, not from the field. Where a refusal is expected, the driver is
// told to close the message before Enter runs, because the message comes up during Enter.
TEST(CoolerTargetEntry, TypedDegreesBecomeTruncatedTenthsOfACelsiusDegree) {
    const struct {
        const char* text;
        bool celsius;
        bool number;
        int32_t tenths;
    } cases[] = {
        {"-10.05", true, true, -100}, {"-10.09", true, true, -100}, {"14", false, true, -100},
        {"104.5", false, true, 402},  {" 5 ", true, true, 50},      {"5a", true, false, 0},
        {"--5", true, false, 0},      {"nan", true, false, 0},
    };
    for (const auto& c : cases) {
        int32_t tenths = 0;
        bool empty = false;
        EXPECT_EQ(ParseCoolerTarget(c.text, c.celsius, &tenths, &empty), c.number) << c.text;
        // Tenths are cut, not rounded: "104.5" in Fahrenheit is 40.27 degrees Celsius and gives
        // 402.
        if (c.number) {
            EXPECT_EQ(tenths, c.tenths) << c.text;
        }
        EXPECT_FALSE(empty);
    }
    int32_t tenths = 0;
    bool empty = false;
    // Blank text is refused like "5a", but sets the empty flag, so a caller can tell the two
    // apart.
    EXPECT_FALSE(ParseCoolerTarget("  ", true, &tenths, &empty));
    EXPECT_TRUE(empty);
    // Power is a share of the maximum: 125 of 250 is 50.0%, and 300 of 250 is held at 100.0%.
    EXPECT_EQ(CoolerPowerText(125, 250), "50.0%");
    EXPECT_EQ(CoolerPowerText(300, 250), "100.0%");
}

namespace {

class CoolingGroupTest : public PaneCameraFixture {
  protected:
    void SetUp() override {
        OpenCamera(&ModelTable::Instance().Find(kVendorFamily, 0x1625)->info);
        ShowPane();
        group_ = ShowPaneGroup<CCameraCoolDlg>(pane_);
        ASSERT_NE(group_, nullptr);
        target_ = dynamic_cast<wxTextCtrl*>(group_->FindWindow(kCoolTarget));
        ASSERT_NE(target_, nullptr);
    }
    // Types into the target field and presses Enter.
    void Enter(const std::string& text) {
        target_->SetFocus();
        target_->SelectAll();
        // Lets the selection take effect first, so that Delete clears the whole old text.
        GuiSettle(kGuiStepSettleRounds);
        wxUIActionSimulator keys;
        keys.Char(WXK_DELETE);
        keys.Text(text.c_str());
        keys.Char(WXK_RETURN);
        GuiSettle(kGuiStepSettleRounds);
    }
    int32_t Target() const {
        int32_t t = 0;
        EXPECT_EQ(camera_->get_TECTarget(&t), 0);
        return t;
    }
    CCameraCoolDlg* group_ = nullptr;
    wxTextCtrl* target_ = nullptr;
};

TEST_F(CoolingGroupTest, CoolerOnAndTypedTargetReachTheCamera) {
    auto* on = dynamic_cast<wxRadioButton*>(group_->FindWindow(kCoolOn));
    ASSERT_NE(on, nullptr);
    ASSERT_TRUE(on->IsEnabled());
    ClickItem(on);
    int32_t tec = 0;
    ASSERT_EQ(camera_->get_TEC(&tec), 0);
    EXPECT_EQ(tec, 1);
    EXPECT_TRUE(target_->IsEnabled());
    EXPECT_NE(group_->FindWindow(kCoolPower)->GetLabel(), "0%");

    Enter("-10.05");
    EXPECT_EQ(Target(), -100);
    // The register holds tenths as a signed 16-bit number; without the cast -100 would read as
    // 65436.
    EXPECT_EQ(static_cast<int16_t>(sim_.sensor->fpgaRegister(0x4300)), -100);

    // Refused entries tell the user and leave the target alone.
    driver_.Run({driver_.CloseMessage()});
    Enter("12a");
    EXPECT_TRUE(driver_.Finished());
    driver_.Run({driver_.CloseMessage()});
    Enter("99");
    EXPECT_TRUE(driver_.Finished());
    EXPECT_EQ(Target(), -100);
    // Messages add up over both runs: "12a" is no number, 99 is one out of range.
    ASSERT_EQ(driver_.messages.size(), 2u);
    EXPECT_EQ(driver_.messages[0], "Please enter a valid value.");
    EXPECT_EQ(driver_.messages[1].rfind("The target temperature must lie between", 0), 0u)
        << driver_.messages[1];
}

TEST_F(CoolingGroupTest, FahrenheitShowsTheRangeInFahrenheit) {
    profile_.ints["Settings\\Centigrade"] = 0;
    // SetUp attached the camera before the unit changed, so it is attached again for the group to
    // take up Fahrenheit.
    pane_->SetCamera(camera_, camera_, CameraDriver, 0, model_);
    ClickItem(group_->FindWindow(kCoolOn));
    Enter("14");
    EXPECT_EQ(Target(), -100);
    // 104.5 degrees Fahrenheit is 40.3 degrees Celsius: above the camera's -50.0 .. 40.0.
    driver_.Run({driver_.CloseMessage()});
    Enter("104.5");
    ASSERT_TRUE(driver_.Finished());
    EXPECT_EQ(driver_.messages.at(0), "The target temperature must lie between -58.0 and 104.0.");
    EXPECT_EQ(Target(), -100);
}

}  // namespace
