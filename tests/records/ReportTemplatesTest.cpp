// ReportTemplatesTest.cpp - tests of default template names, their install and the template folder.
#include "records/ReportTemplates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// A program folder "<scratch>/bin" with the default templates in "<scratch>/mso".
class ReportTemplatesTest : public ::testing::Test {
  protected:
    // This runs before each test, so an owner name changed by one test does not reach the next.
    // The data folder is redirected into the scratch folder, and templates_ below spells out the
    // path that follows from it and the two owner names, so the three must change together.
    void SetUp() override {
        setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
        SetReportTemplateOwner("Calvexa", "Vireon");
        fs::create_directories(folder_ / "bin");
        fs::create_directories(folder_ / "mso");
    }

    // The names are sorted because a folder is listed in no fixed order.
    std::vector<std::string> Find(const std::string& mask) {
        std::vector<std::string> names;
        FindReportTemplates(names, mask);
        std::sort(names.begin(), names.end());
        return names;
    }

    // Members are initialised in the order of declaration, and templates_ is built from folder_,
    // so folder_ must stay first.
    TestFolder folder_{"reports"};
    fs::path templates_ = folder_.path() / "data" / "Calvexa" / "Vireon";
};

}  // namespace

TEST_F(ReportTemplatesTest, DefaultNamesDecodeOrAreRefused) {
    // After "@" every four hex digits are one UTF-16 unit, low byte first: 4100 is A and 4200 is
    // B, so "@41004200.docx" is stored as "AB.docx". A name without "@" is kept as it is.
    const struct {
        const char* file;
        std::optional<std::string> stored;
    } cases[] = {
        {"Vireon.docx", "Vireon.docx"},
        {"@41004200.docx", "AB.docx"},
        {"@410042.docx", "A.docx"},     // an odd last byte is no character
        {"@41004200.xlsx", "AB.xlsx"},  // the text ends at its zero unit
        {"@ac20.docx", "\u20ac.docx"},  // lowercase digits
        {"@41004.docx", std::nullopt},  // a digit left alone
        {"@41zz.docx", std::nullopt},
        {"@0000.docx", std::nullopt},                  // empty name
        {"@410042", std::nullopt},                     // no extension
        {"@2e002e002f0078002e00.docx", std::nullopt},  // "../x." would leave the folder
        {"@2e002e00.docx", "...docx"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(DefaultTemplateTargetName(test.file), test.stored) << test.file;
}

TEST_F(ReportTemplatesTest, InstallCopiesTheMatchingDefaultsUnderTheirStoredNames) {
    WriteAll(folder_ / "mso/Vireon.docx", "word");
    WriteAll(folder_ / "mso/@41004200.xlsx", "excel");
    WriteAll(folder_ / "mso/.hidden.docx", "hidden");
    WriteAll(folder_ / "mso/notes.txt", "text");
    WriteAll(folder_ / "mso/@2e002e002f0078002e00.docx", "escape");
    // A folder whose name fits the mask must not be taken for a template.
    fs::create_directories(folder_ / "mso/folder.docx");

    // The defaults in "mso" do not count as found before they are installed, but the template
    // folder exists once the search has run.
    EXPECT_TRUE(Find("*.docx").empty());
    EXPECT_TRUE(fs::is_directory(templates_));
    // An older copy is put in place to show that installing overwrites it.
    WriteAll(templates_ / "Vireon.docx", "old");
    InstallDefaultReportTemplates((folder_ / "bin").string(), "*.docx");
    EXPECT_EQ(Find("*.docx"), std::vector<std::string>{"Vireon.docx"});
    EXPECT_EQ(ReadAll(templates_ / "Vireon.docx"), "word");
    // The mask also limits what is installed, so the Excel default is still missing here and
    // appears only after the second call.
    EXPECT_TRUE(Find("*.xlsx").empty());

    InstallDefaultReportTemplates((folder_ / "bin").string(), "*.xlsx");
    EXPECT_EQ(Find("*.xlsx"), std::vector<std::string>{"AB.xlsx"});
    EXPECT_FALSE(fs::exists(folder_ / "data/Calvexa/x.docx"));
    EXPECT_FALSE(fs::exists(templates_ / "notes.txt"));
}

TEST_F(ReportTemplatesTest, NamesThatAreNotOneFolderLevelResolveNoFolder) {
    // The application name becomes one level of the path: ".." would climb out of the owner's
    // folder and "a/b" would make two levels. The search then finds nothing instead of failing.
    for (const char* application : {"", "..", "a/b"}) {
        SetReportTemplateOwner("Calvexa", application);
        EXPECT_FALSE(ReportTemplateFolder().has_value()) << application;
        EXPECT_TRUE(Find("*.docx").empty());
    }
}
