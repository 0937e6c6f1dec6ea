// Resolution and DPI: the input rules, and the Resolution dialog opened from the calibration pane.
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "ChromeFrameFixture.h"
#include "app/chrome/StatusBarLayouts.h"
#include "app/images/ScopeFrame.h"
#include "view/ResolutionInput.h"

namespace {

// Types a value into the Resolution dialog and presses OK; message boxes are read and closed,
// and a dialog that refuses the value is cancelled.
class ResolutionDialogDriver : public DialogAnswers {
  public:
    explicit ResolutionDialogDriver(const char* value)
        : DialogAnswers([this](wxDialog* dialog) { return Type(dialog); }), value_(value) {}
    int opened = 0;

  private:
    int Type(wxDialog* dialog) {
        // What the OK button does: the dialog closes when its input is accepted.
        auto* field = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(1039));
        if (!field) return wxID_CANCEL;
        ++opened;
        field->SetValue(value_);
        return dialog->Validate() && dialog->TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
    }

    const char* value_;
};

class ResolutionChromeTest : public ChromeFrameTest {
  protected:
    void SetUp() override { StartMainFrame(); }

    // Double-clicks the calibration pane until the dialog has opened (a click can land while the
    // busy display is still catching up).
    void DoubleClickCalibrationPane(const ResolutionDialogDriver& driver) {
        MainStatusBar* bar = main_->statusBar();
        wxRect pane;
        ASSERT_TRUE(bar->GetFieldRect(bar->PaneIndex(158), pane));
        const int before = driver.opened;
        for (int attempt = 0; attempt < 3 && driver.opened == before; ++attempt) {
            main_->Raise();
            DoubleClickAt(bar->ClientToScreen(pane.GetPosition() + wxPoint(6, pane.height / 2)));
            GuiWaitFor([&] { return driver.opened != before; });
            // Far enough apart that the next double click is not taken for a triple click.
            wxMilliSleep(500);
        }
        EXPECT_GT(driver.opened, before);
    }
};

}  // namespace

TEST(ResolutionInputRules, TypedValuesAndDpi) {
    struct Case {
        const char* text;
        double ppm;
        const char* error;
    };
    for (const Case& c : {Case{"2.5", 2.5e6, nullptr}, Case{" 0 ", 0, nullptr}, Case{"-3", 0, nullptr},
                          Case{"1e-46", 0, "ids_outofrange"}, Case{"1e40", 0, "ids_outofrange"},
                          Case{"", 0, "ids_inputv"}, Case{"12a", 0, "ids_inputv"}}) {
        const ResolutionInput r = ParseResolutionInput(c.text, 1e6);
        EXPECT_DOUBLE_EQ(r.pixelsPerMetre, c.ppm) << c.text;
        EXPECT_STREQ(r.error ? r.error : "", c.error ? c.error : "") << c.text;
    }
    EXPECT_EQ(ParseDpiInput("300"), 300);
    EXPECT_EQ(ParseDpiInput("2147483647"), 2147483647);
    for (const char* bad : {"12a", "", "-1", "2147483648", "99999999999", "1.5"})
        EXPECT_FALSE(ParseDpiInput(bad)) << bad;
}

TEST_F(ResolutionChromeTest, CalibrationPaneOpensTheDialogAndZeroOrNegativeStoresNotCalibrated) {
    CScopeView* view = OpenPicture(64, 48, "res.png");
    ASSERT_NE(view, nullptr);
    view->SetResolution(1e6);
    GuiSettle();
    EXPECT_NE(main_->statusBar()->PaneText(158), "N/A (Not calibrated)");
    for (const char* value : {"0", "-4"}) {
        view->SetResolution(1e6);
        ResolutionDialogDriver driver(value);
        DoubleClickCalibrationPane(driver);
        EXPECT_EQ(view->ImageInfo().Resolution(), 0) << value;
        EXPECT_TRUE(driver.messages.empty());
        EXPECT_EQ(main_->statusBar()->PaneText(158), "N/A (Not calibrated)");
    }
    // The first unit of the list is the micrometre: 1e-46 of a pixel per micrometre is refused.
    ResolutionDialogDriver tiny("1e-46");
    DoubleClickCalibrationPane(tiny);
    EXPECT_EQ(tiny.messages, (std::vector<std::string>{"The value is out of range."}));
    EXPECT_EQ(view->ImageInfo().Resolution(), 0);
}
