// MosaicCommandTest.cpp - tests that "M&osaic..." lays the chosen open images out on page windows and
// refuses a page it cannot make.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/fontdlg.h>
#include <wx/generic/prntdlgg.h>
#include <wx/notebook.h>
#include <wx/paper.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <functional>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "WxTestApp.h"
#include "app/MainFrame.h"
#include "app/ProductConfig.h"
#include "imaging/multi/mosaic/MosaicSheet.h"
#include "platform/framehub/Framehub.h"
#include "platform/lingo/Lingo.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/MainFrameFixture.h"
#include "view/ScopeView.h"
#include "view/ScopeViewList.h"

namespace mosaic_command_test {

class MosaicCommandTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }

    void SetUp() override {
        ASSERT_TRUE(LoadTestTexts());
        ApplyProductDefaults(state_.config);
        main_ = ShowTestMainFrame(state_, profile_, {.size = {1400, 900}});
        ASSERT_NE(main_, nullptr);
        GuiSettle();
        for (int i = 0; i < 5; ++i) {
            const std::string path = folder_.File("tile" + std::to_string(i) + ".png");
            ASSERT_TRUE(cv::imwrite(path, cv::Mat(60, 80, CV_8UC3, cv::Scalar(40 * i, 30, 200 - 40 * i))));
            main_->imageFrames().OpenPath(path);
            GuiSettle();
        }
        ASSERT_TRUE(GuiWaitFor([] { return ScopeViewList().size() == 5; }));
    }

    void TearDown() override { EndTestMainFrame(main_); }

    // Clicks "M&osaic...", where `work` runs on the sheet, which then gets OK.
    void Mosaic(std::function<void(CMosaicSheet&)> work) {
        DialogAnswers sheet(answers_, [&](wxDialog* dialog) {
            if (!dynamic_cast<CMosaicSheet*>(dialog)) return inner_ ? inner_(dialog) : int(wxID_CANCEL);
            return RunOnceShown(dialog, [&](wxDialog* shown) {
                auto& mosaic = *static_cast<CMosaicSheet*>(shown);
                ClickControl(mosaic.FindWindow(ImagePicker::kAddAll));
                GuiSettle();
                work(mosaic);
                ClickButtonUntilPressed(mosaic.FindWindow(wxID_OK));
                GuiSettle();
            });
        });
        ASSERT_TRUE(ClickFrameMenuLabelled(main_, "Mosaic..."));
        GuiSettle();
        messages_ = sheet.messages;
    }

    AppState state_;
    MemoryProfile profile_;
    CMainFrame* main_ = nullptr;
    DialogAnswers answers_{LetDialogShow};
    std::vector<std::string> messages_;
    // What the user does in a dialog the sheet opens.
    DialogAnswer inner_;
    FrameScratchFolder folder_;
};

// The sheet's "Parameters" page brought to the front, as a click on its tab does.
void ShowParameters(CMosaicSheet& sheet) {
    for (wxWindow* child : sheet.GetChildren())
        if (auto* book = dynamic_cast<wxNotebook*>(child)) book->SetSelection(1);
    GuiSettle();
}

// The lowest row (from the top) of the page above `limit` that holds a dark pixel: where the title ends.
int TitleBottom(const uint8_t* page, int limit) {
    const BitmapInfoHeader& h = *DibHeader(page);
    // Darker than any tile: only the black writing.
    constexpr int kDark = 60;
    int bottom = -1;
    for (int y = 0; y < limit; ++y) {
        const uint8_t* row = DibPixels(page) + DibStride(h) * size_t(h.biHeight - 1 - y);
        for (int x = 0; x < h.biWidth; ++x)
            if (row[x * 3] < kDark && row[x * 3 + 1] < kDark && row[x * 3 + 2] < kDark) {
                bottom = y;
                break;
            }
    }
    return bottom;
}

TEST_F(MosaicCommandTest, FiveImagesMakeOnePageWithEveryImageInItsCell) {
    Mosaic([](CMosaicSheet& sheet) { EXPECT_EQ(sheet.picker().Selected().size(), 5u); });
    ASSERT_TRUE(GuiWaitFor([] { return ScopeViewList().size() == 6; }));
    const uint8_t* page = ScopeViewList().back()->Image();
    const BitmapInfoHeader& h = *DibHeader(page);
    EXPECT_EQ(h.biWidth, 1024);
    EXPECT_EQ(h.biHeight, 1280);
    EXPECT_EQ(h.biBitCount, 24);
    // The middle of the first cell (10, 36)-(338, 635) shows the first tile's colour.
    const uint8_t* middle = DibPixels(page) + DibStride(h) * size_t(1280 - 1 - 320) + 3 * 174;
    EXPECT_NEAR(middle[0], 0, 2);  // blue, green, red of the first tile
    EXPECT_NEAR(middle[1], 30, 2);
    EXPECT_NEAR(middle[2], 200, 2);
    EXPECT_TRUE(messages_.empty());
    EXPECT_TRUE(SaveWindowShot(main_, "mosaic-page.png"));
}

TEST_F(MosaicCommandTest, APageWidthOfZeroMakesNoPage) {
    Mosaic([](CMosaicSheet& sheet) {
        auto* width = FindControl<wxSpinCtrl>(&sheet, CMosaicSheet::kWidth);
        width->SetValue(0);
        wxSpinEvent changed(wxEVT_SPINCTRL, CMosaicSheet::kWidth);
        width->GetEventHandler()->ProcessEvent(changed);
    });
    EXPECT_EQ(ScopeViewList().size(), 5u);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], lingo_string_utf8("ids_mosaicsize"));
}

// "Font..." chooses the font the pages are written in; the sheet names it with its size in points.
TEST_F(MosaicCommandTest, TheFontChosenWritesTheTitleLarger) {
    constexpr int kPoints = 40;
    constexpr int kRowsAboveCells = 36;
    inner_ = [](wxDialog* dialog) {
        auto* fonts = dynamic_cast<wxFontDialog*>(dialog);
        if (!fonts) return int(wxID_CANCEL);
        fonts->GetFontData().SetChosenFont(wxFont(wxFontInfo(kPoints)));
        return int(wxID_OK);
    };
    wxString named;
    Mosaic([&named](CMosaicSheet& sheet) {
        ShowParameters(sheet);
        // The page size of an earlier mosaic of this run gives way to the default one.
        ClickControl(sheet.FindWindow(CMosaicSheet::kDefaultSize));
        ASSERT_TRUE(GuiWaitFor(
            [&] { return FindControl<wxSpinCtrl>(&sheet, CMosaicSheet::kWidth)->GetValue() == 1024; }));
        ClickControl(sheet.FindWindow(CMosaicSheet::kFont));
        GuiSettle();
        named = FindControl<wxStaticText>(&sheet, CMosaicSheet::kFontText)->GetLabel();
    });
    EXPECT_TRUE(named.EndsWith(wxString::Format("  %d", kPoints))) << named;
    EXPECT_TRUE(messages_.empty()) << (messages_.empty() ? "" : messages_[0]);
    ASSERT_TRUE(GuiWaitFor([] { return ScopeViewList().size() == 6; }));
    // The default font's title ends above the first cell's top at 36; this one reaches well below.
    EXPECT_GT(TitleBottom(ScopeViewList().back()->Image(),
                          DibHeader(ScopeViewList().back()->Image())->biHeight / 4),
              kRowsAboveCells);
    EXPECT_TRUE(SaveWindowShot(main_, "mosaic-font.png"));
}

// "Change..." takes a Letter page at the printer's 600 dots per inch, a quarter of it on each side; "Use
// 1/4 Size" switched off makes the page whole, on again a quarter.
TEST_F(MosaicCommandTest, APageSetupOfLetterGivesTheQuarterPageAndTheWholeOne) {
    inner_ = [](wxDialog* dialog) {
        auto* setup = dynamic_cast<wxGenericPageSetupDialog*>(dialog);
        if (!setup) return int(wxID_CANCEL);
        return RunOnceShown(dialog, [setup](wxDialog*) {
            const wxString letter = wxThePrintPaperDatabase->ConvertIdToName(wxPAPER_LETTER);
            setup->m_paperTypeChoice->SetSelection(setup->m_paperTypeChoice->FindString(letter));
            GuiSettle();
            ClickButtonUntilPressed(setup->FindWindow(wxID_OK));
        });
    };
    const auto size = [](CMosaicSheet& sheet) {
        return wxSize(FindControl<wxSpinCtrl>(&sheet, CMosaicSheet::kWidth)->GetValue(),
                      FindControl<wxSpinCtrl>(&sheet, CMosaicSheet::kHeight)->GetValue());
    };
    Mosaic([&size](CMosaicSheet& sheet) {
        ShowParameters(sheet);
        ClickControl(sheet.FindWindow(CMosaicSheet::kChange));
        ASSERT_TRUE(GuiWaitFor([&] { return size(sheet) == wxSize(1275, 1650); }, kGuiLongWaitMilliseconds));
        EXPECT_EQ(FindControl<wxStaticText>(&sheet, CMosaicSheet::kPaperText)->GetLabel(), "8500 x 11000");
        auto* quarter = FindControl<wxCheckBox>(&sheet, CMosaicSheet::kQuarter);
        ClickControl(quarter);
        ASSERT_TRUE(GuiWaitFor([&] { return size(sheet) == wxSize(5100, 6600); }));
        ClickControl(quarter);
        ASSERT_TRUE(GuiWaitFor([&] { return size(sheet) == wxSize(1275, 1650); }));
    });
    ASSERT_TRUE(GuiWaitFor([] { return ScopeViewList().size() == 6; }));
    const BitmapInfoHeader& page = *DibHeader(ScopeViewList().back()->Image());
    EXPECT_EQ(page.biWidth, 1275);
    EXPECT_EQ(page.biHeight, 1650);
}

}  // namespace mosaic_command_test
