// CountExportTest.cpp - the count result pane's buttons in the real main frame: automatic counting
// started from the pane, the rows exported as CSV and as a workbook with a picture of the image, read
// back by python's csv and zipfile and by the office suite; the field rules and deep images.
#include <gtest/gtest.h>
#include <wx/filedlg.h>

#include <cerrno>
#include <cstring>
#include <regex>

#include "CountFrameFixture.h"
#include "count/CountOptionDlg.h"
#include "platform/lingo/Utf.h"
#include "platform/picfile/DibLayout.h"
#include "view/count/CountExports.h"

using namespace countframe;
namespace fs = std::filesystem;

// Drives the count result pane in the running main frame and checks exported files against the
// cells the pane shows. A test sets `answers_.savePath` before it presses an export button, waits
// for the file to exist, then reads it back through an outside program. The counting dialog has to
// be gone, and the main frame raised, before the pane is clicked again. The helpers return false
// or null when a window doesn't appear, so the calling test decides how to fail.
class CountExportTest : public CountFrameTest {
  protected:
    // Add > "OTSU Bright..." on the automatic counting dialog, the page's name typed; `onPage` works
    // the page before its OK.
    bool AddOtsuBright(CScopeView* view, CCountAutoDlg* dialog, const std::string& name,
                       const std::function<void(CCountOtsuDlg*)>& onPage = {}) {
        // Taken before anything is clicked: the closing wait asks for exactly one category more,
        // so the helper can be called repeatedly on a view that already has some.
        const size_t before = view->CountCategories().size();
        dialog->Raise();
        GuiSettle();
        // The typist has to be bound before the Add button is clicked, as it acts on the event the
        // popup menu sends when it opens.
        PopupMenuTypist typist(PopupMenuKeys(CCountAutoDlg::BuildAddMenu().get(), {"OTSU Bright..."}));
        dialog->Bind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
        ClickControl(dialog->FindWindow(CCountAutoDlg::kAddId));
        GuiWaitFor([&] { return typist.typed && dialog->OtsuDialog(); }, kGuiLongWaitMilliseconds);
        // The typist is a local that the dialog outlives, so it is unbound on this path before any
        // return below.
        dialog->Unbind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
        CCountOtsuDlg* page = dialog->OtsuDialog();
        if (!page || !GuiWaitFor([&] { return page->IsShownOnScreen(); })) return false;
        page->Raise();
        GuiSettle();
        if (!TypeOver(page->NameEdit(), name)) return false;
        // Runs while the page is still open, so a test can change the page's options before OK; an
        // empty function is skipped.
        if (onPage) onPage(page);
        ClickControl(page->FindWindow(wxID_OK));
        // Both conditions count: the page must have closed and the view must hold the new
        // category.
        return GuiWaitFor(
            [&] { return !dialog->OtsuDialog() && view->CountCategories().size() == before + 1; });
    }

    CCountAutoDlg* OpenAutoFromPane(CScopeView* view) {
        if (!PressPaneButton(kCmdCountAuto)) return nullptr;
        CCountAutoDlg* dialog = view->CountAutoDialog();
        if (!dialog || !GuiWaitFor([&] { return dialog->IsShownOnScreen(); })) return nullptr;
        // Lines the dialog's right edge up with the view's: with the view ending at x = 1200 and a
        // dialog 300 wide, it goes to x = 900.
        dialog->Move(view->GetScreenRect().GetRight() - dialog->GetSize().x, view->GetScreenRect().GetTop());
        GuiSettle();
        return dialog;
    }
};

TEST_F(CountExportTest, PaneButtonsWriteTheObjectRowsAsCsvAndAsAWorkbookWithThePicture) {
    CScopeView* view = Open(EightRectangles(), "rectangles.png");
    ASSERT_NE(view, nullptr);
    // Nothing counted yet: nothing to export.
    EXPECT_FALSE(PaneButton(kCmdCountExportCsv)->IsEnabled());
    ASSERT_NE(CountOtsuBright(view), nullptr);
    // Eight rectangles give ten list rows; the two beyond the objects are not exported, as the CSV
    // below has eight records.
    ASSERT_TRUE(GuiWaitFor([&] { return PaneRows() == 10; })) << PaneRows();
    view->CountAutoDialog()->Close();
    ASSERT_TRUE(GuiWaitFor([&] { return view->CountAutoDialog() == nullptr; }));
    // The pane lies in the main frame, which must be in front again for the following clicks to
    // land on it.
    main_->Raise();
    GuiSettle();

    answers_.savePath = folder_.File("counts.csv");
    ASSERT_TRUE(PressPaneButton(kCmdCountExportCsv));
    // Each export in this test writes to a new name, so the file's existence shows that this press
    // produced it.
    ASSERT_TRUE(GuiWaitFor([&] { return fs::exists(answers_.savePath); }));
    const std::string bytes = FileBytes(answers_.savePath);
    // With `csvUtf8` at its default the file starts without a byte order mark, and the last record
    // has no line end after it.
    EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(bytes.back(), '\n');
    const nlohmann::json rows = ReadBack("csv", answers_.savePath);
    ASSERT_EQ(rows.size(), 8u) << bytes;
    // Two numbers with two decimals in brackets, for example "(12.50, 7.00)". The comma inside is
    // why the raw bytes are searched for the quoted form below: the csv reader strips the quotes,
    // so the parsed field can't show them.
    const std::regex pair(R"(\(\d+\.\d\d, \d+\.\d\d\))");
    for (size_t r = 0; r < rows.size(); ++r) {
        ASSERT_EQ(rows[r].size(), 6u) << r;
        // The fields are the list's, without its index column.
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(rows[r][size_t(k)], PaneCell(long(r), k + 1)) << r << "," << k;
        const std::string position = rows[r][1];
        EXPECT_TRUE(std::regex_match(position, pair)) << position;
        EXPECT_NE(bytes.find("\"" + position + "\""), std::string::npos) << position;
    }

    // These options are shared by the whole process; the fixture's teardown resets them for the
    // next test.
    GetSheetExportOptions().csvUtf8 = true;
    answers_.savePath = folder_.File("counts-bom.csv");
    ASSERT_TRUE(PressPaneButton(kCmdCountExportCsv));
    ASSERT_TRUE(GuiWaitFor([&] { return fs::exists(answers_.savePath); }));
    // The option adds the three mark bytes and changes nothing else.
    EXPECT_EQ(FileBytes(answers_.savePath), "\xEF\xBB\xBF" + bytes);

    // The chosen folder is gone by the time the file is written: the system's text, and no file.
    const std::string gone = folder_.File("gone");
    fs::create_directories(gone);
    {
        // Takes over the dialog answers for this block only; dialogs other than the file chooser
        // are cancelled.
        DialogAnswers vanishing(answers_, [&](wxDialog* dialog) {
            auto* files = dynamic_cast<wxFileDialog*>(dialog);
            if (!files) return int(wxID_CANCEL);
            files->SetPath(wxString::FromUTF8(gone + "/counts.csv"));
            // The chooser must have taken in the path while the folder still exists; removing the
            // folder sooner could leave it with no path to return.
            GuiWaitFor([files] { return !files->GetPath().empty(); }, kFileChooserReadMilliseconds);
            // Removed after the path is chosen but before OK is returned, so the failure happens
            // at the write and not in the chooser.
            fs::remove_all(gone);
            return int(wxID_OK);
        });
        ASSERT_TRUE(PressPaneButton(kCmdCountExportCsv));
        ASSERT_TRUE(GuiWaitFor([&] { return !vanishing.messages.empty(); }));
        EXPECT_EQ(vanishing.messages.back(), std::strerror(ENOENT));
        EXPECT_FALSE(fs::exists(gone));
    }

    ASSERT_TRUE(PressPaneButton(kCmdCountExportExcel));
    ASSERT_TRUE(GuiWaitFor([&] { return Opened().size() == 1; }, kGuiLongWaitMilliseconds));
    const std::string book = Opened()[0];
    // The fixture points TMPDIR at this folder, which is where the workbook is created.
    EXPECT_EQ(fs::path(book).parent_path(), fs::path(folder_.File("tmp")));
    const nlohmann::json office = ReadBack("office", book);
    // One header row and eight object rows.
    ASSERT_EQ(office.size(), 9u) << office.dump();
    std::vector<std::string> header;
    // Starts at 1 to skip the list's index column, giving the six titles that belong to the six
    // exported fields.
    for (int k = 1; k < 7; ++k) {
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT);
        g_countResultPane->List()->GetColumn(k, column);
        header.push_back(column.GetText().utf8_string());
    }
    EXPECT_EQ(OfficeTexts(office[0]), header);
    // Sheet row 0 is the header, so sheet row r is compared with pane row r - 1.
    for (size_t r = 1; r < office.size(); ++r) {
        std::vector<std::string> expected;
        for (int k = 1; k < 7; ++k)
            expected.push_back(PaneCell(long(r - 1), k));
        EXPECT_EQ(OfficeTexts(office[r]), expected) << r;
    }
    const nlohmann::json pictures = ReadDrawing(book);
    ASSERT_EQ(pictures.size(), 1u) << pictures.dump();
    // Eight object rows put the picture at row 10, just as three rows put it at row 5 in the deep
    // image test.
    EXPECT_EQ(pictures[0]["row"], 10);
    // 600 pixels times two thirds is 400 points, or 5,080,000 EMU; the height of 300 pixels
    // becomes 200 points, or 2,540,000 EMU.
    EXPECT_EQ(pictures[0]["cx"], 400 * kEmuPerPoint);
    EXPECT_EQ(pictures[0]["cy"], 200 * kEmuPerPoint);
    EXPECT_EQ(pictures[0]["locked"], true);
    // Width, height, bit depth 8 and PNG colour type 2, which is RGB without alpha or palette.
    EXPECT_EQ(pictures[0]["png"], nlohmann::json::parse(R"(["PNG", 600, 300, 8, 2])"));
    // The office suite prints the picture with the rows.
    EXPECT_EQ(OfficeImages(book), nlohmann::json::parse("[[600, 300]]"));
    EXPECT_TRUE(SaveWindowShot(main_, "count-export-pane.png"));

    // Class rows: the choice is kept, and a class line has ten fields, the count among them.
    ASSERT_TRUE(PressPaneToggle(kCmdCountClassRows,
                                [] { return g_countResultPane->List()->GetColumnCount() == 10; }));
    // The fallback is the opposite of the expected value, so a setting that was never written
    // fails the check. The same goes for the fallback of 0 after switching back.
    EXPECT_EQ(profile_.GetInt("CountResult", "Object", 1), 0);
    GetSheetExportOptions().csvUtf8 = false;
    answers_.savePath = folder_.File("classes.csv");
    ASSERT_TRUE(PressPaneButton(kCmdCountExportCsv));
    ASSERT_TRUE(GuiWaitFor([&] { return fs::exists(answers_.savePath); }));
    const nlohmann::json classes = ReadBack("csv", answers_.savePath);
    // All eight objects belong to one category, so there is a single class line.
    ASSERT_EQ(classes.size(), 1u) << classes.dump();
    ASSERT_EQ(classes[0].size(), 10u);
    // Field 1 is the count. Class rows export the list's first column too, so the loop below
    // compares columns without the shift of one that object rows need.
    EXPECT_EQ(classes[0][1], "8");
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(classes[0][size_t(k)], PaneCell(0, k)) << k;
    ASSERT_TRUE(PressPaneToggle(kCmdCountObjectRows, [&] { return PaneRows() == 10; }));
    EXPECT_EQ(profile_.GetInt("CountResult", "Object", 0), 1);
}

TEST_F(CountExportTest, TypedAwkwardNamesReadBackAsTypedAndFormulasStayInert) {
    CScopeView* view = Open(EightRectangles(), "rectangles.png");
    ASSERT_NE(view, nullptr);
    CCountAutoDlg* dialog = OpenAutoFromPane(view);
    ASSERT_NE(dialog, nullptr);
    // A separator, a quote, two texts a spreadsheet would take for formulas, and a negative number
    // that begins with a sign but is no formula.
    const std::vector<std::string> names = {",", "\"", "=1+1", "@SUM(A1)", "-12.50"};
    for (const std::string& name : names)
        ASSERT_TRUE(AddOtsuBright(view, dialog, name)) << name;
    dialog->Close();
    ASSERT_TRUE(GuiWaitFor([&] { return view->CountAutoDialog() == nullptr; }));
    main_->Raise();
    GuiSettle();
    ASSERT_TRUE(PressPaneToggle(kCmdCountClassRows,
                                [] { return g_countResultPane->List()->GetColumnCount() == 10; }));
    // At least one row per name; the list may hold further rows.
    ASSERT_TRUE(GuiWaitFor([&] { return PaneRows() >= int(names.size()); }));

    answers_.savePath = folder_.File("names.csv");
    ASSERT_TRUE(PressPaneButton(kCmdCountExportCsv));
    ASSERT_TRUE(GuiWaitFor([&] { return fs::exists(answers_.savePath); }));
    const nlohmann::json rows = ReadBack("csv", answers_.savePath);
    ASSERT_EQ(rows.size(), names.size()) << rows.dump();
    // In the CSV the two formula texts get a leading apostrophe, while "-12.50" stays as it is.
    const std::vector<std::string> readable = {",", "\"", "'=1+1", "'@SUM(A1)", "-12.50"};
    std::vector<std::string> csvNames;
    for (const auto& row : rows)
        csvNames.push_back(row[0]);
    // Both sides are sorted, so the test checks which names are exported and not their order.
    std::sort(csvNames.begin(), csvNames.end());
    std::vector<std::string> wanted = readable;
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(csvNames, wanted);

    ASSERT_TRUE(PressPaneButton(kCmdCountExportExcel));
    ASSERT_TRUE(GuiWaitFor([&] { return Opened().size() == 1; }, kGuiLongWaitMilliseconds));
    const nlohmann::json office = ReadBack("office", Opened()[0]);
    // One row per name plus the header.
    ASSERT_EQ(office.size(), names.size() + 1) << office.dump();
    std::vector<std::string> bookNames;
    for (size_t r = 1; r < office.size(); ++r)
        bookNames.push_back(office[r][0][1]);
    std::sort(bookNames.begin(), bookNames.end());
    // The workbook is compared with the names as typed: no apostrophe is added there, unlike in
    // the CSV.
    wanted = names;
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(bookNames, wanted);
}

TEST_F(CountExportTest, AClassWithoutObjectsIsItsNameAZeroAndEightEmptyFields) {
    CScopeView* view = Open(EightRectangles(), "rectangles.png");
    ASSERT_NE(view, nullptr);
    CCountAutoDlg* dialog = OpenAutoFromPane(view);
    ASSERT_NE(dialog, nullptr);
    // No rectangle is a million pixels large.
    const auto limitArea = [&](CCountOtsuDlg* page) {
        // Must stay alive until the options dialog has been answered, so it is created before the
        // click that opens that dialog.
        DialogAnswers options(answers_, [&](wxDialog* shown) {
            if (!dynamic_cast<CCountOptionDlg*>(shown)) return int(wxID_CANCEL);
            return RunOnceShown(shown, [&](wxDialog* optionDlg) {
                TypeOver(FindControl<wxTextCtrl>(optionDlg, CCountOptionDlg::kMinAreaId), "1000000");
                ClickControl(optionDlg->FindWindow(wxID_OK));
                GuiWaitFor([&] { return !optionDlg->IsModal(); });
            });
        });
        ClickControl(page->FindWindow(CCountOtsuDlg::kOptionsId));
        // Waits until the page itself holds the new limit; otherwise OK on the page could create
        // the category with the old one.
        GuiWaitFor([&] { return page->Options().minArea == 1000000; }, kGuiLongWaitMilliseconds);
    };
    ASSERT_TRUE(AddOtsuBright(view, dialog, "Giants", limitArea));
    // Shows that the limit travelled from the page into the category, so the zero below comes from
    // the filter.
    EXPECT_EQ(view->CountCategories()[0].options.minArea, 1000000);
    dialog->Close();
    ASSERT_TRUE(GuiWaitFor([&] { return view->CountAutoDialog() == nullptr; }));
    main_->Raise();
    GuiSettle();
    // Nothing counted, the list stays empty; the switch is kept all the same.
    ASSERT_TRUE(PressPaneToggle(kCmdCountClassRows,
                                [&] { return profile_.GetInt("CountResult", "Object", 1) == 0; }));
    answers_.savePath = folder_.File("giants.csv");
    // A category with no objects still enables the export, although the list is empty.
    ASSERT_TRUE(PressPaneButton(kCmdCountExportCsv));
    ASSERT_TRUE(GuiWaitFor([&] { return fs::exists(answers_.savePath); }));
    // Nine commas make ten fields: the name, the zero and eight empty ones, again without a line
    // end.
    EXPECT_EQ(FileBytes(answers_.savePath), "Giants,0,,,,,,,,");
}

// The field rules and the picture without a frame: awkward category names and deep images. The
// workbooks land in the scratch folder, and the host records the one it is asked to show.
class CountExportFilesTest : public ::testing::Test {
  protected:
    // Created first, so that TMPDIR names an existing folder when an export needs it.
    void SetUp() override {
        fs::create_directories(folder_.File("tmp"));
        setenv("TMPDIR", folder_.File("tmp").c_str(), 1);
    }
    void TearDown() override { unsetenv("TMPDIR"); }

    // The workbook shown for the table, or empty when the export failed.
    std::string Export(const CountExportTable& table, const uint8_t* dib) {
        std::string shown;
        // Stands in for starting the office program: it launches nothing, keeps the last argument,
        // which is the workbook's path, and reports success.
        const OfficeHost host{"sh", [&](const std::vector<std::string>& argv) {
                                  shown = argv.back();
                                  return true;
                              }};
        // EXPECT and not ASSERT, because a gtest ASSERT can't be used in a function that returns a
        // value. A failed export that never reached the host gives an empty string.
        EXPECT_EQ(ExportCountWorkbook(table, dib, host), 0);
        return shown;
    }

    FrameScratchFolder folder_;
};

TEST_F(CountExportFilesTest, AwkwardNamesReadBackAsTypedAndFormulasStayInert) {
    // Adds a name with a line break to the awkward ones; the CSV must keep it inside one record.
    const std::vector<std::string> names = {",", "\"", "two\nlines", "=1+1", "@SUM(A1)", "-12.50"};
    CountExportTable table;
    table.header = {"Category", "Count"};
    for (const std::string& name : names)
        table.rows.push_back({{name, false, false}, {"1", true, false}});
    table.displayRows = table.rows.size();
    const std::string csv = folder_.File("names.csv");
    { std::ofstream(csv, std::ios::binary) << BuildCountCsv(table, false); }
    const nlohmann::json rows = ReadBack("csv", csv);
    ASSERT_EQ(rows.size(), names.size()) << rows.dump();
    const std::vector<std::string> readable = {",", "\"", "two\nlines", "'=1+1", "'@SUM(A1)", "-12.50"};
    // The table is built here by hand, so the rows are expected in its order and can be compared
    // by index.
    for (size_t r = 0; r < names.size(); ++r) {
        EXPECT_EQ(rows[r][0], readable[r]);
        EXPECT_EQ(rows[r][1], "1");
    }

    // No image is passed, so the workbook must come out without a drawing, as the last check
    // confirms.
    const std::string book = Export(table, nullptr);
    ASSERT_EQ(fs::path(book).parent_path(), fs::path(folder_.File("tmp")));
    const nlohmann::json office = ReadBack("office", book);
    ASSERT_EQ(office.size(), names.size() + 1) << office.dump();
    for (size_t r = 0; r < names.size(); ++r) {
        // Names are stored as text cells, even "=1+1" and "-12.50"; that keeps the formulas inert.
        // The count, whose first flag is set in the table, becomes a number cell.
        EXPECT_EQ(office[r + 1][0][0], "s") << r;
        EXPECT_EQ(office[r + 1][0][1], names[r]);
        EXPECT_EQ(office[r + 1][1][0], "n");
    }
    EXPECT_EQ(ReadDrawing(book).size(), 0u);
}

TEST_F(CountExportFilesTest, DeepImagesGiveTwentyFourBitPictures) {
    CountExportTable table;
    table.header = {"Category"};
    table.rows = {{{"a", false, false}}, {{"b", false, false}}, {{"c", false, false}}};
    table.displayRows = 3;
    // Both depths hold more than 8 bits per colour channel, yet the picture must come out with 8.
    for (const int bits : {48, 30}) {
        DibBuffer dib = AllocateDib(90, 60, uint16_t(bits));
        ASSERT_NE(dib, nullptr);
        // Stride times height fills every row including its padding, so no pixel is left
        // undefined.
        std::memset(DibPixels(dib.get()), 0x7F, DibStride(*DibHeader(dib.get())) * 60);
        const std::string book = Export(table, dib.get());
        ASSERT_FALSE(book.empty()) << bits;
        const nlohmann::json pictures = ReadDrawing(book);
        ASSERT_EQ(pictures.size(), 1u) << bits;
        EXPECT_EQ(pictures[0]["png"], nlohmann::json::parse(R"(["PNG", 90, 60, 8, 2])")) << bits;
        EXPECT_EQ(pictures[0]["row"], 5);
        // 90 pixels times two thirds is 60 points, or 762,000 EMU.
        EXPECT_EQ(pictures[0]["cx"], 60 * kEmuPerPoint);
    }
    // The picture files given to the workbooks are gone; the two workbooks stay.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.File("tmp")), fs::directory_iterator()), 2);
}

TEST_F(CountExportFilesTest, AWorkbookThatCannotBeShownLeavesNoFileBehind) {
    CountExportTable table;
    table.header = {"Category"};
    table.rows = {{{"a", false, false}}};
    table.displayRows = 1;
    DibBuffer dib = AllocateDib(30, 20, 24);
    ASSERT_NE(dib, nullptr);
    // The launcher reports failure, which both exports must return as CO_E_SERVER_EXEC_FAILURE.
    const OfficeHost refusing{"sh", [](const std::vector<std::string>&) { return false; }};
    EXPECT_EQ(ExportCountWorkbook(table, dib.get(), refusing), CO_E_SERVER_EXEC_FAILURE);
    // An empty category list still gets as far as the host, so it fails with the same code and not
    // with an earlier one.
    EXPECT_EQ(ExportManualCountWorkbook({}, refusing), CO_E_SERVER_EXEC_FAILURE);
    // Covers the workbooks of both exports and the picture file made for the first.
    EXPECT_TRUE(fs::is_empty(folder_.File("tmp")));
}

// A name typed with a control character and an emoji: the workbooks open in openpyxl and in the office
// suite, the control character gone and the emoji kept.
TEST_F(CountExportFilesTest, ControlCharactersLeaveTheWorkbooksReadableAndEmojiStay) {
    // The literal is split after \x01 because a hex escape takes in every hex digit that follows:
    // "\x01b" would be the single character 0x1B. The four bytes after the b are one emoji in
    // UTF-8.
    const std::string typed =
                          "a\x01"
                          "b\xF0\x9F\x98\x80",
                      kept = "ab\xF0\x9F\x98\x80";
    CountExportTable table;
    // The header has a control character as well, since one left anywhere in the sheet's XML would
    // make the workbook unreadable.
    table.header = {"Category\x02", "Count"};
    table.rows = {{{typed, false, false}, {"1", true, false}}};
    table.displayRows = 1;
    std::string manual;
    const OfficeHost host{"sh", [&](const std::vector<std::string>& argv) {
                              manual = argv.back();
                              return true;
                          }};
    CountManualCategory category;
    category.name = Utf8ToUtf16(typed);
    // Runs before the loop, which needs the path that the host stores in `manual`.
    ASSERT_EQ(ExportManualCountWorkbook({category}, host), 0);
    for (const std::string& book : {Export(table, nullptr), manual}) {
        SCOPED_TRACE(book);
        const nlohmann::json cells = ReadWithOpenpyxl(book);
        // The readers parse without exceptions, so unusable output gives a value that is no array;
        // checking that first keeps the indexing below valid.
        ASSERT_TRUE(cells.is_array()) << cells.dump();
        ASSERT_GE(cells.size(), 2u) << cells.dump();
        // Row 1 follows the header. Here the value is the first item of a cell, while the office
        // reader puts the type first and the text second.
        EXPECT_EQ(cells[1][0][0], kept);
        const nlohmann::json office = ReadBack("office", book);
        ASSERT_TRUE(office.is_array()) << office.dump();
        ASSERT_GE(office.size(), 2u) << office.dump();
        EXPECT_EQ(office[1][0][1], kept);
    }
}
