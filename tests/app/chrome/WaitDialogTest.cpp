// The waiting countdown, its timer driven by hand with a chosen tick count.
#include "app/chrome/WaitDialog.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include <string>
#include <vector>

#include "WxTestApp.h"

namespace {

class WaitDialogTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }
};

TEST_F(WaitDialogTest, CountsWholeSecondsAndClosesAfterTheWait) {
    // A tick count about to wrap: the time waited is still counted right.
    uint32_t now = 0xFFFFFC00u;
    CWaitDlg dialog(nullptr, 3500, [&] { return now; });
    std::vector<std::string> shown{dialog.CountText().utf8_string()};
    bool openAfterThirdTick = false;
    wxTheApp->CallAfter([&] {
        for (int tick = 1; tick <= 4; ++tick) {
            now += 1000;
            dialog.CountdownTimer().Notify();
            if (tick <= 3) shown.push_back(dialog.CountText().utf8_string());
            if (tick == 3) openAfterThirdTick = dialog.IsModal();
        }
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "1/3", "2/3", "3/3"}));
    EXPECT_TRUE(openAfterThirdTick);
    EXPECT_FALSE(dialog.CountdownTimer().IsRunning());
}

}  // namespace
