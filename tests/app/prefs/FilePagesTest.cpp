// FilePagesTest.cpp - the Metadata page with its dialogs and the Open dialog's preview, driven in the
// real main frame the way a user does: menu items by label, rows and buttons by mouse.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/listbook.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/propdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "WxTestApp.h"
#include "app/MainFrame.h"
#include "app/ProductConfig.h"
#include "app/images/OpenPreview.h"
#include "files/MetadataList.h"
#include "files/MetadataPage.h"
#include "files/fits/FitsSave.h"
#include "platform/framehub/Framehub.h"
#include "platform/lingo/Lingo.h"
#include "tests/HostileFiles.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/MainFrameFixture.h"

namespace {

// The person at the screen: each modal dialog runs for real and is worked by the step given for its
// kind, which runs inside the dialog's own loop; message boxes are read and answered.
class PagesDialogDriver : public DialogAnswers {
  public:
    using Step = std::function<void(wxDialog*)>;
    // The base is built before steps_, so the lambda may keep this but must not run until
    // construction is over.
    PagesDialogDriver() : DialogAnswers([this](wxDialog* dialog) { return Drive(dialog); }) {}

    // Steps are tried in the order they were added and the first match wins, so add a derived
    // dialog type before its base. Add them before the menu click that opens the dialog.
    template <typename Dialog>
    void On(Step step) {
        steps_.emplace_back([](wxDialog* d) { return dynamic_cast<Dialog*>(d) != nullptr; }, std::move(step));
    }

    // Counts the dialogs that found a step, nested ones included; cancelled dialogs and message
    // boxes leave it alone. Tests compare two readings.
    int opened = 0;

  private:
    // Re-entered when a step opens another dialog: the sheet's step double-clicks a cell, and the
    // edit dialog that opens is matched here while the sheet is still running.
    int Drive(wxDialog* dialog) {
        for (auto& [match, step] : steps_) {
            if (!match(dialog)) continue;
            ++opened;
            return RunOnceShown(dialog, step);
        }
        // A dialog without a step is answered as cancelled, so an unexpected one does not wait for
        // input.
        return wxID_CANCEL;
    }

    std::vector<std::pair<std::function<bool(wxDialog*)>, Step>> steps_;
};

// A click on the "Metadata" caption in the preferences sheet's page list.
void ShowMetadataPageOf(wxDialog* sheet) {
    // The static cast needs a real property sheet, which holds because the steps calling this are
    // registered for wxPropertySheetDialog.
    auto* book = dynamic_cast<wxListbook*>(static_cast<wxPropertySheetDialog*>(sheet)->GetBookCtrl());
    ASSERT_NE(book, nullptr);
    wxListView* list = book->GetListView();
    for (long row = 0; row < list->GetItemCount(); ++row) {
        if (list->GetItemText(row) != "Metadata") continue;
        wxRect rect;
        list->GetItemRect(row, rect);
        ClickAt(list->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2));
    }
}

// Depth-first search that tests the window itself before its children; null means that no page
// lies below it. The window passed in must not be null.
CMetadataPage* FindMetadataPage(wxWindow* window) {
    if (auto* page = dynamic_cast<CMetadataPage*>(window)) return page;
    for (wxWindow* child : window->GetChildren())
        if (CMetadataPage* page = FindMetadataPage(child)) return page;
    return nullptr;
}

// The same walk for the preview panel, so the tests need not know how deep the file dialog nests
// it.
COpenPreviewPanel* FindPreviewPanel(wxWindow* window) {
    if (auto* panel = dynamic_cast<COpenPreviewPanel*>(window)) return panel;
    for (wxWindow* child : window->GetChildren())
        if (COpenPreviewPanel* panel = FindPreviewPanel(child)) return panel;
    return nullptr;
}

// The centre of a cell of the page's list in screen coordinates.
wxPoint MetadataCell(CMetadataPage* page, long row, int column) {
    wxListCtrl* list = page->List();
    // Scrolling must be finished before the rectangle is read, or the point would belong to the
    // old scroll position. The next call may scroll again, so use each point at once.
    list->EnsureVisible(row);
    GuiSettle();
    wxRect rect;
    list->GetSubItemRect(row, column, rect);
    return list->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2);
}

std::string CellText(CMetadataPage* page, long row, int column) {
    return page->List()->GetItemText(row, column).utf8_string();
}

// A refused value leaves the dialog open, which is why steps can enter another text and press
// again.
void PressOk(wxDialog* dialog) {
    ClickControl(dialog->FindWindow(wxID_OK));
}

class MetadataPageTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }

    // Called by each test instead of SetUp because the mode has to be chosen before the frame is
    // built. The astronomy flag is set after the defaults so that they cannot replace it.
    void StartFrame(bool astronomy) {
        ASSERT_TRUE(LoadTestTexts());
        ApplyProductDefaults(state_.config);
        state_.config.astronomy = astronomy;
        {
            // The list belongs to the whole program, so edits made by one test would show up in
            // the next without this reset. The braces release the lock before the frame starts.
            MetadataList& list = ProgramMetadataList();
            std::lock_guard<std::mutex> hold(list.Lock());
            list = MetadataList();
        }
        main_ = ShowTestMainFrame(
            state_, profile_,
            {.resource = astronomy ? kAstronomyMainFrame : kMicroscopeMainFrame, .raise = false});
        ASSERT_NE(main_, nullptr);
        GuiSettle();
    }

    void TearDown() override { EndTestMainFrame(main_); }

    AppState state_;
    MemoryProfile profile_;
    CMainFrame* main_ = nullptr;
    PagesDialogDriver driver_;
};

// The step works the sheet and fills these locals while the menu click is still running; the
// checks on them follow once it returns.
TEST_F(MetadataPageTest, MicroscopePageListsTheThirteenItemsAndEditsThem) {
    StartFrame(false);
    std::vector<std::string> rows;
    // Starts at a value that no check accepts, so a step that did not run fails the test.
    int checkColumn = -1;
    bool copyrightTurnedOff = false;
    int dialogsAfterAutoClick = -1;
    driver_.On<wxPropertySheetDialog>([&](wxDialog* sheet) {
        ShowMetadataPageOf(sheet);
        CMetadataPage* page = FindMetadataPage(sheet);
        ASSERT_NE(page, nullptr);
        GuiSettle();
        for (long row = 0; row < page->List()->GetItemCount(); ++row)
            rows.push_back(CellText(page, row, 0) + "|" + CellText(page, row, 2));
        checkColumn = page->CheckColumn();
        EXPECT_TRUE(SaveWindowShot(sheet, "metadata_page_microscope.png"));
        // Row 6 is "Copyright": its check box column turns it off.
        ClickAt(MetadataCell(page, 6, checkColumn));
        // Read while the sheet is still open: the click changes the program's list at once, before
        // OK stores anything.
        copyrightTurnedOff = !ProgramMetadataList().Find("copyright").enabled;
        // A double-click on an automatic value opens nothing.
        const int before = driver_.opened;
        // The sheet itself has already been counted, so the difference is taken: 1 before and 1
        // after gives 0.
        DoubleClickAt(MetadataCell(page, 0, 2));
        dialogsAfterAutoClick = driver_.opened - before;
        // Latitude (row 10): out of range, then not a coordinate, then accepted.
        DoubleClickAt(MetadataCell(page, 10, 2));
        PressOk(sheet);
    });
    // One edit dialog takes all three texts: 91 exceeds the latitude range, 12x does not parse,
    // and the last is accepted with its outer spaces trimmed to 48.5N.
    driver_.On<CEditDlg>([&](wxDialog* dialog) {
        auto* edit = static_cast<CEditDlg*>(dialog);
        for (const char* text : {"91", "12x", " 48.5N "}) {
            edit->Edit()->SetValue(text);
            PressOk(dialog);
        }
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"Setup", "Preferences..."}));

    // Fatal on purpose, since the lines below index up to row 12.
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows[0], "Model|[Auto]");
    EXPECT_EQ(rows[6], "Copyright|");
    EXPECT_EQ(rows[12], "Timestamp|[Auto]");
    EXPECT_EQ(checkColumn, 1);
    EXPECT_TRUE(copyrightTurnedOff);
    EXPECT_EQ(dialogsAfterAutoClick, 0);
    EXPECT_EQ(driver_.messages,
              (std::vector<std::string>{"The value is out of range.", "Please enter a valid value."}));
    EXPECT_EQ(ProgramMetadataList().Find("latitude").value, "48.5N");
    // OK stored both values; they read back into a fresh list.
    MetadataList reread;
    // The default items have to exist before the stored values are loaded over them.
    reread.InitDefaults(false);
    reread.LoadValues(*profile_.ReadBinary("Metadata", "save"));
    EXPECT_FALSE(reread.Find("copyright").enabled);
    EXPECT_EQ(reread.Find("latitude").value, "48.5N");
}

// Two double-clicks on the [Add] row open the add dialog twice; the keyword from the first is then
// deleted and the sheet cancelled.
TEST_F(MetadataPageTest, AstronomyPageAddsAndDeletesFitsKeywords) {
    StartFrame(true);
    size_t builtInRows = 0;
    std::string addRow;
    std::string addedRow;
    std::vector<std::string> afterDelete;
    driver_.On<wxPropertySheetDialog>([&](wxDialog* sheet) {
        ShowMetadataPageOf(sheet);
        CMetadataPage* page = FindMetadataPage(sheet);
        ASSERT_NE(page, nullptr);
        builtInRows = ProgramMetadataList().Items().size();
        const long last = page->List()->GetItemCount() - 1;
        addRow = CellText(page, last, 0) + "|" + CellText(page, last, 4);
        DoubleClickAt(MetadataCell(page, last, 0));
        // The row count is read again because the new keyword pushed [Add] down, from row 61 to
        // row 62.
        DoubleClickAt(MetadataCell(page, page->List()->GetItemCount() - 1, 0));
        // The new keyword sits just above [Add]: 63 rows less 2 gives row 61, the first after the
        // 61 built-in ones. Had OBJECT been added too, this would point at the wrong row.
        const long added = page->List()->GetItemCount() - 2;
        addedRow = CellText(page, added, 0) + "|" + CellText(page, added, 3);
        // The Delete key on the selected user keyword, confirmed.
        ClickAt(MetadataCell(page, added, 0));
        wxUIActionSimulator keys;
        // The key goes to whichever window has the focus, so the click on the row must come first.
        keys.Char(WXK_DELETE);
        GuiSettle();
        for (long row = long(builtInRows); row < page->List()->GetItemCount(); ++row)
            afterDelete.push_back(CellText(page, row, 0));
        EXPECT_TRUE(SaveWindowShot(sheet, "metadata_page_astronomy.png"));
        ClickControl(sheet->FindWindow(wxID_CANCEL));
    });
    int addDialogs = 0;
    driver_.On<CFitsAddDlg>([&](wxDialog* dialog) {
        auto* add = static_cast<CFitsAddDlg*>(dialog);
        // The same step serves both add dialogs, and the counter tells them apart.
        if (++addDialogs == 1) {
            // A hyphen, nine characters, a value that is no integer, then a good keyword.
            const std::pair<const char*, const char*> tries[] = {
                {"FOO-BAR", ""}, {"ABCDEFGHI", ""}, {"seeing2", "1.5"}, {"seeing2", "3"}};
            // The type chosen once holds for all four tries; it is what makes 1.5 fail and 3 pass
            // for the same keyword.
            add->TypeList()->SetSelection(2);
            for (const auto& [keyword, value] : tries) {
                add->KeywordEdit()->SetValue(keyword);
                add->ValueEdit()->SetValue(value);
                PressOk(dialog);
            }
        } else {
            // The same keyword again is refused; a built-in keyword passes the dialog but is not added.
            add->KeywordEdit()->SetValue("seeing2");
            PressOk(dialog);
            add->KeywordEdit()->SetValue("OBJECT");
            // Closes the second dialog without a message, so the list of messages below has no
            // entry for it.
            PressOk(dialog);
        }
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"Setup", "Preferences..."}));

    EXPECT_EQ(builtInRows, 61u);
    EXPECT_EQ(addRow, "[Add]|Double-click to add a FITS keyword");
    EXPECT_EQ(addedRow, "seeing2|3");
    // In order: three refusals from the first dialog, the duplicate from the second, then the
    // question raised by the Delete key.
    EXPECT_EQ(driver_.messages,
              (std::vector<std::string>{"Please enter a valid value.", "Please enter a valid value.",
                                        "Please enter a valid value.", "This FITS keyword already exists.",
                                        "Do you want to delete the selected item?"}));
    EXPECT_EQ(afterDelete, (std::vector<std::string>{"[Add]"}));
    EXPECT_TRUE(ProgramMetadataList().CustomKeys().empty());
    // Cancel stores nothing.
    EXPECT_FALSE(profile_.ReadBinary("Metadata", "save2"));
}

// Adds nothing to the fixture; the separate name makes the preview test its own suite.
class OpenPreviewTest : public MetadataPageTest {};

TEST_F(OpenPreviewTest, SixteenBitTiffShowsItsSizeAndTheSwitchIsKept) {
    StartFrame(false);
    FrameScratchFolder folder;
    const std::string tiff = folder.File("deep.tif");
    // Mat takes rows before columns, so this is 64 wide and 48 high. The largest pixel, 63 * 1000
    // + 47 * 10 = 63470, still fits in 16 bits.
    cv::Mat deep(48, 64, CV_16UC1);
    for (int y = 0; y < deep.rows; ++y)
        for (int x = 0; x < deep.cols; ++x)
            deep.at<uint16_t>(y, x) = uint16_t(x * 1000 + y * 10);
    ASSERT_TRUE(cv::imwrite(tiff, deep));
    const std::string broken = folder.File("broken.png");
    {
        // The inner scope closes the stream, so the bytes are on disk before the dialog reads
        // them.
        std::ofstream out(broken, std::ios::binary);
        out << "not a picture";
    }
    // Neither a FIFO nor a container declaring a 51 GB picture in a few bytes may hold up the dialog.
    const std::string fifo = folder.File("pipe.jpg");
    // Opening a FIFO for reading normally blocks until a writer appears, and the .jpg name makes
    // it look like a picture.
    ASSERT_TRUE(MakeHostileFifo(fifo));
    const std::string declared = folder.File("declared.tft");
    {
        std::ofstream out(declared, std::ios::binary);
        // 131072 * 131072 pixels at 3 bytes each is 51,539,607,552 bytes, so a reader must not
        // allocate from the declared size.
        out << HostileTftCompressedHead(131072, 131072, 24);
    }
    std::map<std::string, std::string> shown;
    bool crossAfterToggle = false;
    driver_.On<wxFileDialog>([&](wxDialog* dialog) {
        auto* files = static_cast<wxFileDialog*>(dialog);
        COpenPreviewPanel* panel = FindPreviewPanel(files);
        ASSERT_NE(panel, nullptr);
        auto select = [&](const std::string& path) {
            files->SetPath(wxString::FromUTF8(path));
            // The file chooser takes up a new path with a delay. The result of the wait is not
            // used here; the loop over fifo and declared checks the selection itself.
            GuiWaitFor([&] { return files->GetCurrentlySelectedFilename().utf8_string() == path; },
                       kFileChooserReadMilliseconds);
            // The panel follows the selection on its next update; a file that gives no picture
            // leaves the texts empty.
            const auto shownBy = std::chrono::steady_clock::now() + std::chrono::seconds(1);
            // A picture ends the loop as soon as the panel names its path. A file without one does
            // not match and uses the full second, which gives a late preview time to appear.
            do {
                files->UpdateWindowUI(wxUPDATE_UI_RECURSE);
                GuiSettle();
            } while (std::chrono::steady_clock::now() < shownBy && panel->CurrentFileText() != path);
            // For the TIFF this gives 64x48, a space and the path; with all three texts empty it
            // gives "x ".
            return panel->WidthText() + "x" + panel->HeightText() + " " + panel->CurrentFileText();
        };
        shown["tiff"] = select(tiff);
        EXPECT_TRUE(SaveWindowShot(panel, "open_preview_tiff.png"));
        shown["broken"] = select(broken);
        // Each after a picture that shows, so that empty texts come from the file selected.
        for (const auto& [name, path] : {std::pair{"fifo", fifo}, std::pair{"declared", declared}}) {
            select(tiff);
            shown[name] = select(path);
            // The suffix makes the comparison with "x " fail if the dialog did not have this file
            // selected.
            shown[name] +=
                files->GetCurrentlySelectedFilename().utf8_string() == path ? "" : " (not selected)";
        }
        // Goes back to a file with a picture, so that the image and width have something to lose
        // when the switch is clicked.
        select(tiff);
        ClickControl(panel->PreviewSwitch());
        crossAfterToggle = !panel->Preview()->HasImage() && panel->WidthText().empty();
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Open..."}));

    EXPECT_EQ(shown["tiff"], "64x48 " + tiff);
    EXPECT_EQ(shown["broken"], "x ");
    EXPECT_EQ(shown["fifo"], "x ");
    EXPECT_EQ(shown["declared"], "x ");
    EXPECT_TRUE(crossAfterToggle);
    // The fallback is 1, so reading 0 proves that the switch was written to the profile.
    EXPECT_EQ(profile_.GetInt("Settings", "Preview", 1), 0);
}

}  // namespace
