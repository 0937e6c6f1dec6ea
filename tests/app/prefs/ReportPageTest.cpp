// ReportPageTest.cpp - the Report preferences page: defaults, cloning with its name checks, Delete and Reset.
#include <wx/button.h>
#include <wx/choice.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "NamingPageFixture.h"
#include "app/prefs/ReportPage.h"
#include "records/ReportTemplates.h"
#include "tests/support/DesktopStandIn.h"

namespace fs = std::filesystem;

namespace {

// Templates in a scratch data folder, the shipped defaults beside the build's programs, and an opener
// that records the paths it is given.
class ReportPageTest : public NamingPageFixture {
  protected:
    // The order matters: the data folder, the owner names and the opener are all in place before
    // the template folder is asked for at the end, so nothing here touches the user's own
    // templates.
    void SetUp() override {
        NamingPageFixture::SetUp();
        setenv("XDG_DATA_HOME", scratch_.File("data").c_str(), 1);
        SetReportTemplateOwner("Calvexa", "Vireon");
        SetReportProgramFolder(BuildPath("bin"));
        const std::string opener = scratch_.File("opener.sh");
        // The unnamed stream is destroyed at the end of this statement, which closes the script
        // before it is run; Linux refuses to execute a file still open for writing. The script
        // appends its first argument as one line, so several openings add up in the record. The
        // record's path sits in single quotes and must not contain one.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << record_ << "'\n";
        // A file made through a stream has no execute permission, so it is given here.
        fs::permissions(opener, fs::perms::owner_all);
        setenv("VIREON_FOLDER_OPENER", opener.c_str(), 1);
        folder_ = *ReportTemplateFolder();
    }

    void TearDown() override {
        setenv("VIREON_FOLDER_OPENER", kStandInOpener, 1);
        NamingPageFixture::TearDown();
    }

    // The page is a child of the frame, which destroys it; callers use the pointer but must not
    // delete it.
    CReportPage* ShowPage() {
        auto* page = new CReportPage(frame_, profile_);
        page->SetSize(frame_->GetClientSize());
        frame_->Show();
        page->Activate();
        GuiSettle();
        return page;
    }

    // The list holds full paths. Only the last part is kept, so that expectations do not depend on
    // the scratch folder's name.
    static std::vector<std::string> Listed(wxWindow* page) {
        auto* list = static_cast<wxChoice*>(page->FindWindow(CReportPage::kTemplateList));
        std::vector<std::string> names;
        for (unsigned i = 0; i < list->GetCount(); ++i)
            names.push_back(fs::path(list->GetString(i).utf8_string()).filename().string());
        return names;
    }

    // Before the first opening there is no record file; the stream then fails at once and the
    // result is empty, which lets tests poll this until a line appears.
    std::vector<std::string> Opened() const {
        std::vector<std::string> lines;
        std::ifstream in(record_);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Set when the fixture is built, so SetUp can already write it into the opener script.
    std::string record_ = scratch_.File("opened.txt");
    std::string folder_;
};

}  // namespace

TEST_F(ReportPageTest, CloneChecksTheNameAndOpensTheCopy) {
    CReportPage* page = ShowPage();
    // An empty folder gets the defaults; the current template is selected.
    EXPECT_EQ(Listed(page), (std::vector<std::string>{"Vireon.docx", "Vireon.xlsx"}));
    auto* list = static_cast<wxChoice*>(page->FindWindow(CReportPage::kTemplateList));
    EXPECT_EQ(list->GetStringSelection().utf8_string(), folder_ + "/Vireon.docx");

    DialogAnswers person([](wxDialog* dialog) -> int {
        if (!dynamic_cast<CReportNameDlg*>(dialog)) return wxID_CANCEL;
        return RunOnceShown(dialog, [](wxDialog* names) {
            auto* edit = static_cast<wxTextCtrl*>(names->FindWindow(CNameDlg::kNameEditId));
            // One dialog takes all three names, as a refused name leaves it open. "a/b" is refused
            // for its character, "Vireon" because Vireon.docx exists, and "a." is accepted and
            // becomes a.docx.
            for (const char* name : {"a/b", "Vireon", "a."}) {
                edit->SetValue(name);
                ClickControl(names->FindWindow(wxID_OK));
                GuiSettle();
            }
        });
    });
    Click(page, CReportPage::kCloneButton);
    ASSERT_TRUE(GuiWaitFor([&] { return fs::exists(folder_ + "/a.docx"); }));
    // Two messages for three names, in the order typed; the accepted name adds none.
    EXPECT_EQ(person.messages, (std::vector<std::string>{lingo_string_utf8("ids_filenr"),
                                                         lingo_string_utf8("ids_errsamename")}));
    // The slash in "a/b" must not have been taken as a folder.
    EXPECT_FALSE(fs::exists(folder_ + "/a"));
    // The opener is a process of its own, so its line may arrive after the copy exists.
    ASSERT_TRUE(GuiWaitFor([&] { return !Opened().empty(); }));
    EXPECT_EQ(Opened(), std::vector<std::string>{folder_ + "/a.docx"});
    EXPECT_EQ(Listed(page).size(), 3u);
    // The selection stays; Apply stores its file name.
    ASSERT_TRUE(page->OnApply());
    // Only the file name is stored, although the list holds the full path.
    EXPECT_EQ(profile_.GetString("Settings", "Report", ""), "Vireon.docx");
}

TEST_F(ReportPageTest, DeleteNeedsASecondTemplateAndResetBringsTheDefaultsBack) {
    // The folder is filled before the page is shown; an empty one would receive the defaults and
    // the single-template case would be lost.
    fs::create_directories(folder_);
    fs::copy_file(BuildPath("mso/Vireon.xlsx"), folder_ + "/only.xlsx");
    CReportPage* page = ShowPage();
    EXPECT_EQ(Listed(page), std::vector<std::string>{"only.xlsx"});
    EXPECT_FALSE(page->FindWindow(CReportPage::kDeleteButton)->IsEnabled());

    DialogAnswers person;
    Click(page, CReportPage::kResetButton);
    // The count goes from one to two, so this cannot hold before the reset has happened.
    ASSERT_TRUE(GuiWaitFor([&] { return Listed(page).size() == 2; }));
    EXPECT_EQ(person.messages, std::vector<std::string>{lingo_string_utf8("ids_reportresall")});
    EXPECT_EQ(Listed(page), (std::vector<std::string>{"Vireon.docx", "Vireon.xlsx"}));
    // Reset replaces the whole folder content, the user's own template included.
    EXPECT_FALSE(fs::exists(folder_ + "/only.xlsx"));
    EXPECT_TRUE(page->FindWindow(CReportPage::kDeleteButton)->IsEnabled());
}

TEST_F(ReportPageTest, EditOpensTheTemplateOrSaysItsApplicationIsMissing) {
    CReportPage* page = ShowPage();
    DialogAnswers person;
    Click(page, CReportPage::kEditButton);
    ASSERT_TRUE(GuiWaitFor([&] { return !Opened().empty(); }));
    EXPECT_EQ(Opened(), std::vector<std::string>{folder_ + "/Vireon.docx"});
    // Nothing creates this file, so starting the opener fails with ENOENT from here on. The first
    // opening has been recorded by now and is not affected.
    setenv("VIREON_FOLDER_OPENER", scratch_.File("missing-opener").c_str(), 1);
    Click(page, CReportPage::kEditButton);
    auto* list = static_cast<wxChoice*>(page->FindWindow(CReportPage::kTemplateList));
    // Setting the selection from code sends no event, so the page has to read the list when Edit
    // is clicked.
    list->SetStringSelection(wxString::FromUTF8(folder_ + "/Vireon.xlsx"));
    Click(page, CReportPage::kEditButton);
    // The template is named where it stays.
    ASSERT_TRUE(GuiWaitFor([&] { return person.messages.size() == 2; }, kGuiLongWaitMilliseconds));
    // The part both messages share, ending in the folder. The expectations put the text for the
    // missing application before it and the template's file name after it.
    const std::string missing = "\n" + scratch_.File("missing-opener") + ": " + std::strerror(ENOENT) + "\n" +
                                lingo_string_utf8("ids_writtento") + "\n" + folder_;
    EXPECT_EQ(person.messages,
              (std::vector<std::string>{lingo_string_utf8("ids_noword") + missing + "/Vireon.docx",
                                        lingo_string_utf8("ids_noexcel") + missing + "/Vireon.xlsx"}));
    // Still the one line from the first click; neither failed attempt reached the recording
    // opener.
    EXPECT_EQ(Opened().size(), 1u);
}

TEST(ReportCloneName, TheKindsExtensionIsAddedOnce) {
    // A trailing dot is dropped before the extension is added. An extension already there is
    // matched without regard to case and kept as typed, so "a.DOCX" stays. The other kind's
    // extension counts as part of the name, so "a.docx" as a workbook gives "a.docx.xlsx".
    const struct {
        const char* name;
        bool excel;
        const char* file;
    } cases[] = {{"a", false, "a.docx"},      {"a.", false, "a.docx"},         {"a.docx", false, "a.docx"},
                 {"a.DOCX", false, "a.DOCX"}, {"a.docx", true, "a.docx.xlsx"}, {"b.", true, "b.xlsx"}};
    for (const auto& c : cases)
        EXPECT_EQ(ReportCloneFileName(c.name, c.excel), c.file) << c.name;
}
