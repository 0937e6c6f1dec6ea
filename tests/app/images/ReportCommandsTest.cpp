// ReportCommandsTest.cpp - File > Current Report and the Report submenu on a real main frame, the
// reports read back by LibreOffice and poppler.
#include <wx/listbook.h>
#include <wx/listctrl.h>
#include <wx/propdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "ChromeFrameFixture.h"
#include "app/prefs/ReportPage.h"
#include "commands/CommandNames.h"
#include "measure/layers/LayerSet.h"
#include "measure/objects/shapes/Rect.h"
#include "records/ReportTemplates.h"
#include "tests/support/DesktopStandIn.h"
#include "view/CommandIds.h"
#include "view/ExportOptionsDlg.h"
#include "view/NameDlg.h"
#include "view/ScopeView.h"

namespace fs = std::filesystem;

namespace {

// The output of a shell command line.
std::string CommandOutput(const std::string& command) {
    std::string out;
    // From the root: an earlier test of the process may have removed its working folder.
    FILE* pipe = popen(("cd / && " + command + " 2>&1").c_str(), "r");
    // A failed start gives the same empty text as a silent command, so callers notice it through
    // the text they expect to find.
    if (!pipe) return out;
    std::array<char, 4096> buffer;
    size_t got;
    // A read of 0 bytes ends the loop. Appending by count rather than as a C string keeps zero
    // bytes and output longer than the buffer.
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.append(buffer.data(), got);
    // Waits for the shell to end, so a file the command writes is complete when the caller opens
    // it. The exit status is dropped.
    pclose(pipe);
    return out;
}

// A file that cannot be opened gives an empty string. A check that some text is absent would then
// pass, so pair it with one for text that must be present.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The pixel sizes of a PDF's images as poppler lists them: a line per image below the header and its
// rule of dashes, the fourth and fifth fields.
std::vector<std::pair<int, int>> PdfImageSizes(const std::string& pdf) {
    // Error messages come back in the same text, but what precedes the rule of dashes is skipped
    // below.
    std::istringstream lines(CommandOutput("pdfimages -list " + pdf));
    std::vector<std::pair<int, int>> sizes;
    bool listed = false;
    for (std::string line; std::getline(lines, line);) {
        // Tested before `listed` is updated at the end of the loop, so the rule of dashes is not
        // parsed as an image itself.
        if (listed && !line.empty()) {
            std::istringstream row(line);
            std::string page, number, type;
            int width = 0, height = 0;
            // Extraction splits at blanks: a row starting "1 0 image 600 400" gives the pair (600,
            // 400). A row that does not parse still adds an entry, so the count of images stays
            // that of the rows.
            row >> page >> number >> type >> width >> height;
            sizes.emplace_back(width, height);
        }
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a prefix test. Once true it stays true.
        listed = listed || line.rfind("----", 0) == 0;
    }
    return sizes;
}

// Templates in a scratch data folder, copies in a scratch temporary folder, and an opener that
// records every path it is given.
class ReportCommandsTest : public ChromeFrameTest {
  protected:
    // The environment is set here, but the main frame is left to each test, so that a test can
    // fill the template folder before the program starts.
    void SetUp() override {
        setenv("XDG_DATA_HOME", folder_.File("data").c_str(), 1);
        fs::create_directories(folder_.File("tmp"));
        setenv("TMPDIR", folder_.File("tmp").c_str(), 1);
        const std::string opener = folder_.File("opener.sh");
        // The script adds one line per call, such as "1 /some/report.docx". The unnamed stream
        // closes at the end of the statement, so the script is complete before anything runs it.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s %s\\n' \"$#\" \"$1\" >> '" << record_ << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
        setenv("VIREON_FOLDER_OPENER", opener.c_str(), 1);
        SetReportTemplateOwner("Calvexa", "Vireon");
        templates_ = *ReportTemplateFolder();
    }

    void TearDown() override {
        setenv("VIREON_FOLDER_OPENER", kStandInOpener, 1);
        unsetenv("TMPDIR");
        ChromeFrameTest::TearDown();
    }

    void InstallDefaults() {
        InstallDefaultReportTemplates(BuildPath("bin"), "*.docx");
        InstallDefaultReportTemplates(BuildPath("bin"), "*.xlsx");
    }

    // A 600 x 400 image at 1e6 pixels per metre in micrometres with lines of 100 and 250 pixels.
    CScopeView* MeasuredImage() {
        CScopeView* view = main_->imageFrames().NewImageFrame(AllocateDib(600, 400, 24));
        if (!view) return nullptr;
        // One pixel is now one micrometre, so the lines of 100 and 250 pixels must appear in the
        // reports as 100.00 and 250.00.
        view->SetResolution(1e6);
        SetCurrentLengthUnit(4);
        view->Layers().AddLayer(nullptr);
        for (int length : {100, 250}) {
            // Both lines are horizontal: length 100 runs from (50, 150) to (150, 150), and length
            // 250 from (50, 300) to (300, 300). The row depends on the length, so they do not
            // overlap, and both lie inside the 600 x 400 image.
            auto line = std::make_unique<Rect>(kRectLine, IPoint{50, 50 + length});
            line->bounds = {50, 50 + length, 50 + length, 50 + length};
            view->Layers().AddObject(std::move(line));
        }
        GuiSettle();
        return view;
    }

    // The lines the opener recorded: "<argument count> <first argument>".
    std::vector<std::string> Opened() const {
        // Before the first call the record file does not exist, and the result is an empty list.
        // Tests use that to show that nothing was opened.
        std::vector<std::string> lines;
        std::ifstream in(record_);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // The copy the opener received as the `index`-th call, once it has.
    std::string WaitForOpened(size_t index) {
        // The opener is a separate process, so its record is polled. `index` counts from 0 over
        // the whole test, because the record is never cleared between reports.
        EXPECT_TRUE(GuiWaitFor([&] { return Opened().size() > index; }, kGuiLongWaitMilliseconds));
        const std::vector<std::string> lines = Opened();
        // A timeout has already been reported as a failure above. Returning an empty path keeps
        // the indexing below in range.
        if (lines.size() <= index) return {};
        // The opener must get the file as its one argument. The line "1 /x/a.docx" passes the
        // check and yields "/x/a.docx".
        EXPECT_EQ(lines[index].substr(0, 2), "1 ");
        return lines[index].substr(2);
    }

    // LibreOffice converts the file into `format` in the scratch folder; the converted file's path.
    std::string Convert(const std::string& path, const std::string& format) {
        // The private user profile keeps the conversion apart from any LibreOffice the user has
        // running. `format` goes into the shell line as it is, so a filter name with blanks brings
        // its own quotes, as the csv one does.
        const std::string out = folder_.File("converted");
        CommandOutput("soffice -env:UserInstallation=file://" + folder_.File("office-profile") +
                      " --headless --convert-to " + format + " --outdir " + out + " " + path);
        // The extension is the part before the colon: "txt:Text" gives "txt", and "pdf", having no
        // colon, is used whole. Two inputs with the same stem and format share one output path, so
        // read a result before converting the next file.
        return out + "/" + fs::path(path).stem().string() + "." + format.substr(0, format.find(':'));
    }

    // Runs the menu item with the export options confirmed as they stand; the messages shown go to
    // `messages` when given.
    bool ClickReportItem(const wxString& label, std::vector<std::string>* messages = nullptr) {
        // Dialogs other than the export options are cancelled, so an unexpected one cannot block
        // the test.
        DialogAnswers confirm(answers_, [](wxDialog* dialog) {
            return dynamic_cast<CExportOptionsDlg*>(dialog) ? wxID_OK : wxID_CANCEL;
        });
        const bool clicked = ClickFrameMenuLabelled(main_, label);
        // Copied here because `confirm` ends with this function.
        if (messages) *messages = confirm.messages;
        return clicked;
    }

    // Initialised from the base class's folder, which exists before this member does. SetUp writes
    // this path into the opener script.
    std::string record_ = folder_.File("opened.txt");
    std::string templates_;
};

}  // namespace

TEST_F(ReportCommandsTest, CurrentReportFillsTheShippedWordAndExcelTemplates) {
    InstallDefaults();
    StartMainFrame();
    // The defaults are those the build packed beside its programs.
    SetReportProgramFolder(BuildPath("bin"));
    CScopeView* view = MeasuredImage();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->Layers().GetObjectCount(), 2);
    ASSERT_TRUE(ClickReportItem("Current Report"));
    const std::string word = WaitForOpened(0);
    // The opened file lies in the temporary folder, which shows that a filled copy was opened and
    // not the template.
    ASSERT_EQ(fs::path(word).parent_path(), fs::path(folder_.File("tmp")));
    EXPECT_TRUE(answers_.messages.empty());

    const std::string text = ReadText(Convert(word, "txt:Text"));
    const std::string year = std::to_string(1900 + [] {
        const std::time_t now = std::time(nullptr);
        return std::localtime(&now)->tm_year;
    }());
    EXPECT_NE(text.find(year), std::string::npos) << text;
    EXPECT_NE(text.find("µm"), std::string::npos) << text;
    for (const char* expected : {"Length", "100.00", "250.00"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // A remaining pair of braces would be a template field that was not filled.
    EXPECT_EQ(text.find("{{"), std::string::npos) << text;
    // The printout shows the table and one picture, the image's 3 : 2.
    const std::string wordPdf = Convert(word, "pdf");
    // The table's columns take the widths their texts need: no caption or value is broken over lines.
    std::istringstream printed(CommandOutput("pdftotext " + wordPdf + " -"));
    // Whole words are compared, not substrings: a value broken over two lines as "100." and "00"
    // would leave no "100.00" in the set.
    std::set<std::string> words;
    for (std::string word; printed >> word;)
        words.insert(word);
    for (const char* expected : {"Length", "Angle", "Distance", "100.00", "250.00"})
        EXPECT_TRUE(words.count(expected)) << expected << "\n" << printed.str();
    const std::vector<std::pair<int, int>> wordImages = PdfImageSizes(wordPdf);
    ASSERT_EQ(wordImages.size(), 1u);
    // Multiplying across tests the ratio without rounding and accepts any scaled size: 600 x 400
    // gives 1200 on both sides, and so would 300 x 200 with 600.
    EXPECT_EQ(wordImages[0].first * 2, wordImages[0].second * 3);

    // The Excel template from the Report submenu.
    ASSERT_TRUE(ClickReportItem("Vireon.xlsx"));
    // Index 1, because the Word report above already took the first line of the record.
    const std::string excel = WaitForOpened(1);
    EXPECT_EQ(fs::path(excel).extension(), ".xlsx");
    const std::string csv = ReadText(Convert(excel, "csv:\"Text - txt - csv (StarCalc)\":44,34,76"));
    for (const std::string& expected :
         {year, std::string("µm"), std::string("Length"), std::string("100.00"), std::string("250.00")})
        EXPECT_NE(csv.find(expected), std::string::npos) << expected << "\n" << csv;
    EXPECT_EQ(csv.find("{{"), std::string::npos) << csv;
    const std::string excelPdf = Convert(excel, "pdf");
    const std::string sheetPrinted = CommandOutput("pdftotext " + excelPdf + " -");
    EXPECT_NE(sheetPrinted.find("250.00"), std::string::npos) << sheetPrinted;
    const std::vector<std::pair<int, int>> sheetImages = PdfImageSizes(excelPdf);
    ASSERT_EQ(sheetImages.size(), 1u);
    EXPECT_EQ(sheetImages[0].first * 2, sheetImages[0].second * 3);
    // Each of the two clicks opened one file and no more.
    EXPECT_EQ(Opened().size(), 2u);
    SaveWindowShot(main_, "report-commands.png");
}

// The templates are put in place by hand, without the defaults, so the expected number of menu
// items is known exactly.
TEST_F(ReportCommandsTest, TheReportSubmenuListsEveryTemplateLiterallyAndSaysWhenThereIsNone) {
    fs::create_directories(templates_);
    // In a wxWidgets label a single "&" marks the mnemonic and is not shown, so this name tells
    // whether file names are escaped for the menu.
    fs::copy_file(BuildPath("mso/Vireon.docx"), templates_ + "/R&D.docx");
    // With the Word template this makes 33 files, one more than the menu commands can carry, as
    // the count of unbound items below shows.
    for (int i = 0; i < 32; ++i)
        fs::copy_file(BuildPath("mso/Vireon.xlsx"), templates_ + "/sheet" + std::to_string(i) + ".xlsx");
    StartMainFrame();
    // The defaults are those the build packed beside its programs.
    SetReportProgramFolder(BuildPath("bin"));
    CScopeView* view = MeasuredImage();
    ASSERT_NE(view, nullptr);
    // What the submenu holds each time the user opens the File menu.
    std::vector<wxMenuItem*> items;
    wxMenu* submenu = nullptr;
    // FindItem also hands back the menu that holds the item. This pointer is used for both
    // openings, so the submenu must be refilled in place and not replaced.
    main_->GetMenuBar()->FindItem(WxCommandId(kCmdFirstReportTemplate), &submenu);
    ASSERT_NE(submenu, nullptr);
    auto openFileMenu = [&] {
        bool opened = false;
        auto onOpen = [&](wxMenuEvent& event) {
            // Lets the program's own handlers see the event too, this one having been bound last
            // and so being called first.
            event.Skip();
            // Escape is sent after the handler has returned, when the menu is up and can take the
            // key. Without it the open menu would keep the input.
            wxTheApp->CallAfter([&] {
                opened = true;
                wxUIActionSimulator().Char(WXK_ESCAPE);
            });
        };
        main_->Bind(wxEVT_MENU_OPEN, onOpen);
        main_->Raise();
        GuiSettle();
        wxUIActionSimulator().Char('f', wxMOD_ALT);
        EXPECT_TRUE(GuiWaitFor([&] { return opened; }, kGuiLongWaitMilliseconds));
        // Unbinding needs the very functor object that was bound, hence the named lambda. It must
        // happen before `opened`, which the handler refers to, goes out of scope.
        main_->Unbind(wxEVT_MENU_OPEN, onOpen);
        GuiSettle();
        // These pointers hold until the submenu is filled again, so the list is taken anew at each
        // opening.
        items.assign(submenu->GetMenuItems().begin(), submenu->GetMenuItems().end());
    };
    openFileMenu();
    ASSERT_EQ(items.size(), 33u);
    int unbound = 0;
    for (wxMenuItem* item : items) {
        const int command = CommandOfWxId(item->GetId());
        if (command < kCmdFirstReportTemplate || command > kCmdLastReportTemplate) ++unbound;
    }
    // 32 of the 33 items have an id in the template command range. The one beyond it is still
    // listed under another id.
    EXPECT_EQ(unbound, 1);
    ASSERT_NE(FrameMenuItemLabelled(main_, "R&D.docx"), nullptr);
    ASSERT_TRUE(ClickReportItem("R&D.docx"));
    EXPECT_EQ(fs::path(WaitForOpened(0)).extension(), ".docx");
    {
        // F10 reports with the current template; a missing one brings the defaults back first.
        DialogAnswers confirm(answers_, [](wxDialog* dialog) {
            return dynamic_cast<CExportOptionsDlg*>(dialog) ? wxID_OK : wxID_CANCEL;
        });
        main_->Raise();
        GuiSettle();
        wxUIActionSimulator keys;
        // The click inside the image view comes first so that the key press goes to this window.
        keys.MouseMove(view->GetScreenRect().GetPosition() + wxPoint(30, 30));
        GuiSettle();
        keys.MouseClick();
        GuiSettle();
        keys.Char(WXK_F10);
        EXPECT_EQ(fs::path(WaitForOpened(1)).extension(), ".docx");
        EXPECT_TRUE(confirm.messages.empty()) << testing::PrintToString(confirm.messages);
    }
    // The test copied in no file of this name, so the program must have installed it.
    EXPECT_TRUE(fs::exists(templates_ + "/Vireon.docx"));
    EXPECT_TRUE(answers_.messages.empty());

    // The folder itself stays, now empty. Opening the File menu must then show a disabled
    // placeholder and not bring the defaults back.
    for (const auto& entry : fs::directory_iterator(templates_))
        fs::remove(entry.path());
    openFileMenu();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->GetItemLabelText(), wxString::FromUTF8(lingo_string_utf8("ids_none")));
    EXPECT_FALSE(items[0]->IsEnabled());
}

TEST_F(ReportCommandsTest, WhenNoProgramShowsTheReportTheMessageNamesTheOpenerAndTheKeptReport) {
    InstallDefaults();
    StartMainFrame();
    SetReportProgramFolder(BuildPath("bin"));
    ASSERT_NE(MeasuredImage(), nullptr);
    // An opener that finds no program for the file ends in failure, as the desktop's does.
    const std::string failing = folder_.File("failing-opener.sh");
    // The exit status 3 reappears in the reason expected for the second case.
    std::ofstream(failing) << "#!/bin/sh\nexit 3\n";
    fs::permissions(failing, fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    const std::string savedPath = path ? path : "";
    fs::create_directories(folder_.File("empty"));
    // One row per way of failing: the opener cannot be found, or it runs and reports failure.
    // `kind` names the string for the message's first line, `reason` is its second line, and
    // `readAs` is the conversion for reading the kept report.
    const struct {
        std::string opener;
        const char* item;
        const char* kind;
        std::string reason;
        const char* readAs;
    } cases[] = {
        // Looked up on a PATH that does not hold it.
        {"vireon-missing-opener", "Current Report", "ids_noword",
         "vireon-missing-opener: " + std::string(std::strerror(ENOENT)), "txt:Text"},
        {failing, "Vireon.xlsx", "ids_noexcel",
         wxString::Format(wxString::FromUTF8(lingo_string_utf8("ids_openerfailed")), failing, 3)
             .utf8_string(),
         "csv:\"Text - txt - csv (StarCalc)\":44,34,76"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        setenv("VIREON_FOLDER_OPENER", c.opener.c_str(), 1);
        // Made anew for each case, so the count of messages below covers this click alone.
        DialogAnswers person(answers_, [](wxDialog* dialog) {
            return dynamic_cast<CExportOptionsDlg*>(dialog) ? wxID_OK : wxID_CANCEL;
        });
        // Only a bare name is searched for on PATH, so it is narrowed for that case and not for
        // the script given by its full path. It is restored straight after the click, before an
        // assertion can leave the test and before Convert needs to find soffice.
        if (c.opener.find('/') == std::string::npos) setenv("PATH", folder_.File("empty").c_str(), 1);
        const bool clicked = ClickFrameMenuLabelled(main_, c.item);
        setenv("PATH", savedPath.c_str(), 1);
        ASSERT_TRUE(clicked);
        ASSERT_TRUE(GuiWaitFor([&] { return !person.messages.empty(); }, kGuiLongWaitMilliseconds));
        ASSERT_EQ(person.messages.size(), 1u);
        const std::string head =
            lingo_string_utf8(c.kind) + "\n" + c.reason + "\n" + lingo_string_utf8("ids_writtento") + "\n";
        const std::string& message = person.messages[0];
        // This has to stop the test, because the path is cut out below by the length of the head.
        ASSERT_TRUE(message.starts_with(head)) << message;
        // The filled report stays where the message says, and opens.
        const std::string kept = message.substr(head.size());
        EXPECT_EQ(fs::path(kept).parent_path(), fs::path(folder_.File("tmp")));
        EXPECT_NE(ReadText(Convert(kept, c.readAs)).find("250.00"), std::string::npos) << kept;
    }
    // Neither case used the recording opener, so a line here would mean that the environment
    // variable was ignored.
    EXPECT_TRUE(Opened().empty());
}

TEST_F(ReportCommandsTest, ADamagedCurrentTemplateGivesOneMessageAndStaysUntouched) {
    fs::create_directories(templates_);
    const std::string shipped = ReadText(BuildPath("mso/Vireon.docx"));
    const std::string damaged = templates_ + "/Vireon.docx";
    // A .docx is a zip archive with its directory at the end, so the first half alone cannot be
    // opened as one. It is written before the main frame starts.
    std::ofstream(damaged, std::ios::binary) << shipped.substr(0, shipped.size() / 2);
    StartMainFrame();
    SetReportProgramFolder(BuildPath("bin"));
    ASSERT_NE(MeasuredImage(), nullptr);
    std::vector<std::string> messages;
    ASSERT_TRUE(ClickReportItem("Current Report", &messages));
    // Comparing the whole list also rules out a second message, such as one about the opener.
    EXPECT_EQ(messages, std::vector<std::string>{lingo_string_utf8("ids_reportdamaged") + "\n" + damaged});
    // The file still exists, so it must not be replaced by the default of the same name, as a
    // missing one would be.
    EXPECT_EQ(ReadText(damaged), shipped.substr(0, shipped.size() / 2));
    // No partly filled report is left behind.
    EXPECT_TRUE(fs::is_empty(folder_.File("tmp")));
    EXPECT_TRUE(Opened().empty());
}

TEST_F(ReportCommandsTest, PreferencesReportClonesATemplateAndOpensTheCopyForEditing) {
    StartMainFrame();
    SetReportProgramFolder(BuildPath("bin"));
    std::vector<std::string> listed;
    // The person picks the "Report" page, clones the selected template as "a/b" and then "a.", and
    // closes the sheet.
    DialogAnswers person(answers_, [&](wxDialog* dialog) -> int {
        // Cloning opens this dialog while the preferences sheet is still up, so the same handler
        // answers both.
        if (dynamic_cast<CReportNameDlg*>(dialog))
            return RunOnceShown(dialog, [](wxDialog* names) {
                auto* edit = static_cast<wxTextCtrl*>(names->FindWindow(CNameDlg::kNameEditId));
                // "a/b" is refused with a message and the dialog stays open, so the second name is
                // typed into the same field. "a." is accepted and closes it.
                for (const char* name : {"a/b", "a."}) {
                    edit->SetValue(name);
                    ClickControl(names->FindWindow(wxID_OK));
                    GuiSettle();
                }
            });
        if (!dynamic_cast<wxPropertySheetDialog*>(dialog)) return wxID_CANCEL;
        return RunOnceShown(dialog, [&](wxDialog* sheet) {
            auto* book = dynamic_cast<wxListbook*>(static_cast<wxPropertySheetDialog*>(sheet)->GetBookCtrl());
            ASSERT_NE(book, nullptr);
            wxListView* pages = book->GetListView();
            for (long row = 0; row < pages->GetItemCount(); ++row) {
                if (pages->GetItemText(row) != "Report") continue;
                wxRect rect;
                pages->GetItemRect(row, rect);
                // The item's rectangle is relative to the list, so its centre is converted to
                // screen coordinates for a real click.
                ClickAt(pages->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2));
            }
            // Control numbers repeat between pages: the Report page's own are looked up in it.
            std::function<CReportPage*(wxWindow*)> reportPage = [&](wxWindow* window) -> CReportPage* {
                // Searches the window tree depth first. The lambda is held in a std::function so
                // that it can call itself.
                if (auto* page = dynamic_cast<CReportPage*>(window)) return page;
                for (wxWindow* child : window->GetChildren())
                    if (CReportPage* page = reportPage(child)) return page;
                return nullptr;
            };
            CReportPage* page = nullptr;
            ASSERT_TRUE(GuiWaitFor([&] {
                // Looked up again at each poll, because the page may not exist or be visible right
                // after the click.
                page = reportPage(sheet);
                return page && page->IsShownOnScreen();
            }));
            wxWindow* clone = page->FindWindow(CReportPage::kCloneButton);
            // The defaults were put in the empty folder when the page opened.
            auto* list = static_cast<wxChoice*>(page->FindWindow(CReportPage::kTemplateList));
            // Read before the clone button is pressed, so the copy is not among the names.
            for (unsigned i = 0; i < list->GetCount(); ++i)
                listed.push_back(fs::path(list->GetString(i).utf8_string()).filename().string());
            ClickControl(clone);
            // The sheet stays open until the copy has reached the opener. A timeout is not checked
            // here, since the comparison of Opened() at the end of the test catches it.
            GuiWaitFor([&] { return !Opened().empty(); }, kGuiLongWaitMilliseconds);
            ClickControl(sheet->FindWindow(wxID_CANCEL));
        });
    });
    ASSERT_TRUE(ClickFrameMenuLabelled(main_, "Preferences..."));
    EXPECT_EQ(listed, (std::vector<std::string>{"Vireon.docx", "Vireon.xlsx"}));
    // One message for the two names: "a/b" was refused and "a." was not.
    EXPECT_EQ(person.messages, std::vector<std::string>{lingo_string_utf8("ids_filenr")});
    // The trailing dot is dropped before the template's extension is added, giving "a.docx" and
    // not "a..docx".
    EXPECT_TRUE(fs::exists(templates_ + "/a.docx"));
    // The refused "a/b" must not have created a folder "a" on the way.
    EXPECT_FALSE(fs::exists(templates_ + "/a"));
    EXPECT_EQ(Opened(), std::vector<std::string>{"1 " + templates_ + "/a.docx"});
}
