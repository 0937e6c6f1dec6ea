// The SER options dialog, opened from the File page of the preferences: it shows the stored
// byte order and padding, Defaults picks the second entries, OK stores them and Cancel nothing.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

#include <filesystem>
#include <functional>

#include "WxTestApp.h"
#include "app/images/SaveFormatTable.h"
#include "app/live/SerDlg.h"
#include "app/prefs/FilefmtPage.h"
#include "capture/CaptureEngineKey.h"
#include "platform/registry/RegKey.h"
#include "tests/support/GuiHarness.h"

namespace {

// Works the SER dialog when it runs modally: the steps run inside its loop.
class SerDialogDriver : public DialogAnswers {
  public:
    // The base class gets a lambda that uses this object before steps_ is set. That works because
    // it is called only when a dialog opens, after construction. The lambda keeps the address, so
    // the driver has to stay where it was built.
    explicit SerDialogDriver(std::function<void(CSerDlg*)> steps)
        : DialogAnswers([this](wxDialog* dialog) { return Drive(dialog); }), steps_(std::move(steps)) {}

    // Stays false when no SER dialog came up. Without checking it, a test whose steps never ran
    // would miss their expectations unnoticed.
    bool ran = false;

  private:
    int Drive(wxDialog* dialog) {
        if (!dynamic_cast<CSerDlg*>(dialog)) return wxID_CANCEL;
        ran = true;
        return RunOnceShown(dialog, [this](wxDialog* shown) { steps_(static_cast<CSerDlg*>(shown)); });
    }

    std::function<void(CSerDlg*)> steps_;
};

class SerOptionsDialogTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }

    // The configuration root and the key are set before the page is made, so that what it and the
    // dialog read and store stays in the temporary folder.
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vireon-serdlg-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters, so it needs the string's own
        // writable buffer.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        registry::SetUserConfigRoot(folder_);
        SetCaptureEngineKey("TestCompany\\SerDialog");
        // SER must stay the first entry, since OpenSerOptions clicks row 0.
        table_ = {{"ser", "SER", "SER sequence", true}, {"png", "PNG", "Portable Network Graphics", true}};
        frame_ = new wxFrame(nullptr, wxID_ANY, "File", wxPoint(40, 40), wxSize(600, 400));
        page_ = new CFilefmtPage(frame_, table_, true);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(page_, 1, wxEXPAND);
        frame_->SetSizer(sizer);
        page_->Activate();
        frame_->Layout();
        frame_->Show();
        // Clicks go to screen positions, so no other window may cover the frame.
        frame_->Raise();
        GuiSettle();
    }
    void TearDown() override {
        // Destroy only schedules the deletion of a top-level window; settling lets it happen
        // before the configuration root is reset and the folder removed.
        frame_->Destroy();
        GuiSettle();
        SetCaptureEngineKey({});
        registry::SetUserConfigRoot({});
        std::filesystem::remove_all(folder_);
    }

    // Clicks the SER row, then Options; `inDialog` runs inside the modal dialog.
    void OpenSerOptions(std::function<void(CSerDlg*)> inDialog) {
        wxRect row;
        page_->List()->GetItemRect(0, row);
        // The row's rectangle is relative to the list. The click lands 12 pixels in from its left
        // edge at half its height.
        ClickAt(page_->List()->ClientToScreen(row.GetPosition() + wxPoint(12, row.height / 2)));
        ASSERT_TRUE(page_->OptionsButton()->IsEnabled());
        // The driver exists before the click, because the modal dialog opens and closes while that
        // click is being handled.
        SerDialogDriver driver(std::move(inDialog));
        ClickControl(page_->OptionsButton());
        GuiSettle();
        EXPECT_TRUE(driver.ran);
    }

    std::string folder_;
    std::vector<SaveFormatEntry> table_;
    wxFrame* frame_ = nullptr;
    CFilefmtPage* page_ = nullptr;
};

int SerChoice(CSerDlg* dialog, int id) {
    return static_cast<wxChoice*>(dialog->FindWindow(id))->GetSelection();
}

TEST_F(SerOptionsDialogTest, ShowsTheStoredValuesDefaultsPicksTheSecondAndOnlyOkStores) {
    // A value beyond the list selects its last entry.
    ASSERT_TRUE(WriteCaptureEngineDword("SerByteOrder", 0));
    // The list has two entries, so a stored 7 shows as index 1.
    ASSERT_TRUE(WriteCaptureEngineDword("SerStretch", 7));
    std::vector<int> shown;
    OpenSerOptions([&](CSerDlg* dialog) {
        // Collects four indexes: 0 and 1 as stored, then 1 and 1 after Defaults.
        shown = {SerChoice(dialog, CSerDlg::kByteOrderList), SerChoice(dialog, CSerDlg::kPaddingList)};
        ClickControl(dialog->FindWindow(CSerDlg::kDefaultsButton));
        shown.push_back(SerChoice(dialog, CSerDlg::kByteOrderList));
        shown.push_back(SerChoice(dialog, CSerDlg::kPaddingList));
        ClickControl(dialog->FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 1, 1}));
    EXPECT_EQ(ReadCaptureEngineDword("SerByteOrder"), 0u);
    // The 7 is still there: showing it as the last entry does not write the corrected value back.
    EXPECT_EQ(ReadCaptureEngineDword("SerStretch"), 7u);

    OpenSerOptions([&](CSerDlg* dialog) {
        // Pressing Defaults alone changes only the lists; the OK after it turns the stored 0 and 7
        // into 1 and 1.
        ClickControl(dialog->FindWindow(CSerDlg::kDefaultsButton));
        ClickControl(dialog->FindWindow(wxID_OK));
    });
    EXPECT_EQ(ReadCaptureEngineDword("SerByteOrder"), 1u);
    EXPECT_EQ(ReadCaptureEngineDword("SerStretch"), 1u);
}

}  // namespace
