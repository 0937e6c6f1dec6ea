// The network address of a GigE camera: dotted addresses and masks are checked before anything goes to
// the camera, and the address dialog stays open until both are sound.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/radiobut.h>

#include <string>

#include "camera/GigeAddressDlg.h"
#include "platform/lingo/Lingo.h"
#include "tests/TestPaths.h"
#include "tests/app/WxTestApp.h"
#include "tests/camera/PaneDialogDriver.h"

namespace {

// Runs one table of texts through both the address and the mask parser, then takes the address
// dialog through refused and accepted entries. The parsers return whether the text is sound and
// write the number through a pointer. The dialog test queues its steps before ShowModal and reads
// the resulting record once the dialog has closed.
TEST(GigeAddress, DottedAddressesAndMasks) {
    struct Case {
        const char* text;
        bool address;
        uint32_t value;
        bool mask;
    };
    const Case cases[] = {
        {"192.168.1.20", true, 0xC0A80114, false},
        {" 10.0.0.1 ", true, 0x0A000001, false},
        {"255.255.255.0", true, 0xFFFFFF00, true},
        {"255.255.255.255", true, 0xFFFFFFFF, true},
        {"0.0.0.0", true, 0, true},
        {"255.0.255.0", true, 0xFF00FF00, false},  // ones after zeros: no mask
        {"256.1.1.1", false, 0, false},
        {"1.2.3", false, 0, false},
        {"1.2.3.4.5", false, 0, false},
        {"1..3.4", false, 0, false},
        {"-1.2.3.4", false, 0, false},
        {"1.2.3.4x", false, 0, false},
        {"0001.2.3.4", false, 0, false},
        {"", false, 0, false},
    };
    for (const Case& c : cases) {
        // The marker value shows whether a parser wrote to its output.
        uint32_t value = 0xDEADBEEF, mask = 0xDEADBEEF;
        EXPECT_EQ(ParseGigeAddress(c.text, &value), c.address) << c.text;
        // The number is compared only after success; what a refused address leaves in the output
        // is not checked.
        if (c.address) {
            EXPECT_EQ(value, c.value) << c.text;
        }
        EXPECT_EQ(ParseGigeMask(c.text, &mask), c.mask) << c.text;
        if (!c.mask) {
            // A refused mask must leave the output untouched, even when the text is a sound
            // address, as with 192.168.1.20.
            EXPECT_EQ(mask, 0xDEADBEEFu) << c.text;
        }
    }
    EXPECT_EQ(GigeAddressText(0xC0A80114), "192.168.1.20");
}

class GigeAddressDialogTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }
    void SetUp() override {
        ASSERT_TRUE(lingo_init(SourcePath("resources/lingo"), "en"));
        owner_ = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(50, 50), wxSize(300, 200));
        owner_->Show();
    }
    void TearDown() override { owner_->Destroy(); }

    wxFrame* owner_ = nullptr;
    PaneDialogDriver driver_;
};

TEST_F(GigeAddressDialogTest, MalformedAddressesAndMasksKeepTheDialogOpen) {
    GigeAddressRecord record{};
    record.mode = kGigeModeManual;
    record.address = 0xC0A80114;
    record.mask = 0xFFFFFF00;
    CGigenetDlg dialog(owner_, record);
    EXPECT_TRUE(static_cast<wxRadioButton*>(dialog.FindWindow(kGigeManual))->GetValue());
    // OK is pressed four times in the same dialog. An octet of 300, an empty address and a mask
    // with ones after zeros are each refused with a message. The third round already holds the
    // good address, so only the mask is retyped before the last OK is accepted.
    driver_.Run({PaneDialogDriver::Type(&dialog, kGigeAddress, "192.168.1.300"),
                 driver_.Click(&dialog, wxID_OK), driver_.CloseMessage(),
                 PaneDialogDriver::Type(&dialog, kGigeAddress, ""), driver_.Click(&dialog, wxID_OK),
                 driver_.CloseMessage(), PaneDialogDriver::Type(&dialog, kGigeAddress, "10.1.2.3"),
                 PaneDialogDriver::Type(&dialog, kGigeMask, "255.0.255.0"), driver_.Click(&dialog, wxID_OK),
                 driver_.CloseMessage(), PaneDialogDriver::Type(&dialog, kGigeMask, "255.255.0.0"),
                 driver_.Click(&dialog, wxID_OK)});
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(driver_.Finished());
    // The count must hold before the first message is read below.
    ASSERT_EQ(driver_.messages.size(), 3u);
    EXPECT_EQ(driver_.messages[0], lingo_string_utf8("ids_inputv"));
    // The record is packed: its fields are read by value.
    const uint8_t mode = dialog.Record().mode;
    // The checks below take their arguments by reference, which cannot bind to a packed field,
    // hence the local copies.
    const uint32_t address = dialog.Record().address, mask = dialog.Record().mask;
    EXPECT_EQ(mode, kGigeModeManual);
    EXPECT_EQ(address, 0x0A010203u);
    EXPECT_EQ(mask, 0xFFFF0000u);
}

}  // namespace
