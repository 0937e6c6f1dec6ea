// ReportGenerateTest.cpp - choosing the template, the private copy, and damaged or missing templates.
#include "records/reports/ReportGenerate.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "ReportFixture.h"

using namespace report_test;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a caller that compares contents must
// first check that it got any bytes.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces an existing file. The temporary stream is closed at the end of the statement, so the
// bytes can be read back as soon as this returns. The folder must already exist.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Templates in "<scratch>/data/Calvexa/Vireon", the shipped defaults beside the build's programs,
// copies in "<scratch>/tmp".
class ReportGenerateTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(lingo_init(SourcePath("resources/lingo"), "en")); }

    void SetUp() override {
        // Both variables must point into the scratch folder before a test generates a report, as
        // templates are looked up under the one and copies are made under the other.
        setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
        const char* tmp = std::getenv("TMPDIR");
        if (tmp) savedTmp_ = tmp;
        setenv("TMPDIR", (folder_ / "tmp").c_str(), 1);
        fs::create_directories(folder_ / "tmp");
        // These two names form the last two folders of templates_; change them together.
        SetReportTemplateOwner("Calvexa", "Vireon");
        source_.programFolder = BuildPath("bin");
        source_.currentTemplate = "Vireon";
        request_.images.push_back(TestImage(60, 40));
        request_.tables = {TestTable(2, 3, false)};
        request_.captions = {"#", "Name", "Length"};
        request_.pixelUnit = {"Pixel", "px"};
        // Stands in for starting a program: it records the command line and reports success. It
        // captures this, so source_ must not outlive the fixture.
        source_.office = {"true", [this](const std::vector<std::string>& argv) {
                              shown_.push_back(argv);
                              return true;
                          }};
    }

    void TearDown() override {
        if (savedTmp_.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", savedTmp_.c_str(), 1);
    }

    // Throws when the folder is missing. The order of entries is unspecified, so the tests compare
    // the result with one path at most.
    std::vector<fs::path> Copies() const {
        std::vector<fs::path> copies;
        for (const auto& entry : fs::directory_iterator(folder_ / "tmp"))
            copies.push_back(entry.path());
        return copies;
    }

    TestFolder folder_{"report-generate"};
    // Built from folder_, which therefore has to be declared first.
    fs::path templates_ = folder_.path() / "data" / "Calvexa" / "Vireon";
    std::string savedTmp_;
    ReportSource source_;
    ReportRequest request_;
    // The command lines the office applications started to show their documents.
    std::vector<std::vector<std::string>> shown_;
};

}  // namespace

TEST_F(ReportGenerateTest, AMissingTemplateInstallsTheDefaultsAndANameWithoutExtensionIsWord) {
    // With no name given, the current template "Vireon" is used. It has no extension and resolves
    // to Vireon.docx, although Vireon.xlsx is installed beside it.
    const ReportOutcome outcome = GenerateReport(request_, std::nullopt, source_);
    ASSERT_EQ(outcome.kind, ReportOutcome::kFilled);
    EXPECT_TRUE(fs::exists(templates_ / "Vireon.docx"));
    EXPECT_TRUE(fs::exists(templates_ / "Vireon.xlsx"));
    // Exactly one file in the temporary folder, and it is the one the outcome names.
    ASSERT_EQ(Copies(), std::vector<fs::path>{outcome.path});
    const std::string name = fs::path(outcome.path).filename().string();
    EXPECT_EQ(name.substr(0, 3), "TMP");
    EXPECT_EQ(fs::path(name).extension(), ".docx");
    struct stat info;
    ASSERT_EQ(stat(outcome.path.c_str(), &info), 0);
    // Read and write for the owner, nothing for group and others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::string body = DocxBody(outcome.path);
    // No placeholder opening may be left; the cell text checked next shows that the table was
    // written and its placeholder not merely removed.
    EXPECT_EQ(body.find("{{"), std::string::npos) << body;
    EXPECT_NE(body.find("r2c3"), std::string::npos) << body;
    EXPECT_EQ(shown_, (std::vector<std::vector<std::string>>{{"true", outcome.path}}));
}

TEST_F(ReportGenerateTest, AnEmptyCurrentTemplateTakesTheFirstAndANamedExcelTemplateIsExcel) {
    source_.currentTemplate.clear();
    ReportOutcome outcome = GenerateReport(request_, std::nullopt, source_);
    ASSERT_EQ(outcome.kind, ReportOutcome::kFilled);
    EXPECT_EQ(fs::path(outcome.path).extension(), ".docx");
    // The same request serves a second report, this time with a name that overrides the current
    // template.
    outcome = GenerateReport(request_, std::string("Vireon.xlsx"), source_);
    ASSERT_EQ(outcome.kind, ReportOutcome::kFilled);
    EXPECT_EQ(fs::path(outcome.path).extension(), ".xlsx");
    EXPECT_NE(XlsxSheet(outcome.path).find("r2c3"), std::string::npos);
}

TEST_F(ReportGenerateTest, DamagedTemplatesFailWithOneMessageAndStayUntouched) {
    fs::create_directories(templates_);
    // Read from the build's own copy, because no report has been generated yet that would install
    // the defaults in templates_.
    const std::string shipped = ReadBytes(BuildPath("mso/Vireon.docx"));
    std::string random(4096, '\0');
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 generator(7);
    for (char& c : random)
        c = char(generator());
    // A zip keeps its directory at the end, so the first half of the file has lost it.
    WriteBytes(templates_ / "truncated.docx", shipped.substr(0, shipped.size() / 2));
    WriteBytes(templates_ / "random.docx", random);
    // An intact Word package under an Excel extension: the zip itself can be read, but its content
    // does not fit the kind the name asks for.
    WriteBytes(templates_ / "notes.xlsx", shipped);
    // A part of 8 MiB of zeros packs far tighter than 100 : 1.
    Python(
        "import sys,zipfile\n"
        "z=zipfile.ZipFile(sys.argv[1],\"w\",zipfile.ZIP_DEFLATED)\n"
        "z.writestr(\"[Content_Types].xml\",\"<Types/>\")\n"
        "z.writestr(\"word/document.xml\",b\"\\0\"*(8<<20))\n",
        (templates_ / "bomb.docx").string());
    for (const char* name : {"truncated.docx", "random.docx", "bomb.docx", "notes.xlsx"}) {
        SCOPED_TRACE(name);
        const std::string before = ReadBytes(templates_ / name);
        // Without this, a template that was never written would pass the unchanged check below as
        // empty against empty.
        ASSERT_FALSE(before.empty());
        const ReportOutcome outcome = GenerateReport(request_, std::string(name), source_);
        EXPECT_EQ(outcome.kind, ReportOutcome::kDamaged);
        EXPECT_EQ(outcome.path, (templates_ / name).string());
        EXPECT_EQ(ReadBytes(templates_ / name), before);
        // A refused template leaves no copy behind. Checked in each round, so a leftover is
        // reported under the template that caused it.
        EXPECT_TRUE(Copies().empty());
    }
}

TEST_F(ReportGenerateTest, AHostThatTakesNoFileFailsTheReportAfterTheFill) {
    // Whether the opener is found is the host's to tell: the report is filled and handed to it.
    source_.office.opener = (folder_ / "missing-opener").string();
    // Only the opener's name was changed; the callback from SetUp still accepts the command line,
    // so the outcome is a filled report.
    const ReportOutcome filled = GenerateReport(request_, std::string("Vireon.docx"), source_);
    EXPECT_EQ(filled.kind, ReportOutcome::kFilled);
    EXPECT_EQ(shown_.size(), 1u);
    // A host that takes no file fails the report after the fill, with the application's code.
    source_.office = {"true", [](const std::vector<std::string>&) { return false; }};
    const ReportOutcome outcome = GenerateReport(request_, std::string("Vireon.docx"), source_);
    EXPECT_EQ(outcome.kind, ReportOutcome::kOfficeError);
    EXPECT_EQ(outcome.code, CO_E_SERVER_EXEC_FAILURE);
    // The copy of the failed report is gone, while the one handed over earlier is still there.
    EXPECT_EQ(Copies(), std::vector<fs::path>{filled.path});
}

TEST_F(ReportGenerateTest, WithoutATemporaryFolderTheSystemSaysWhy) {
    // Replaces the folder made by SetUp with one that does not exist; TearDown puts the caller's
    // value back.
    setenv("TMPDIR", (folder_ / "missing").c_str(), 1);
    const ReportOutcome outcome = GenerateReport(request_, std::nullopt, source_);
    EXPECT_EQ(outcome.kind, ReportOutcome::kSystemError);
    EXPECT_EQ(outcome.message, std::strerror(ENOENT));
}

// Each script adds entries to a fresh zip, and only "plain" may open. "climbs" leaves the package,
// since a/../../b.xml goes up two levels from one folder. "huge" holds 2 * (33554432 + 1) =
// 67108866 bytes, two more than 64 MiB. "tight" is only 1 MiB, but its zeros shrink to about a
// thousandth of that.
TEST(OfficePackageTest, PartsPastTheLimitsOrOutsideThePackageAreRefused) {
    TestFolder folder("office-package");
    const struct {
        const char* name;
        const char* script;
        bool opens;
    } cases[] = {
        {"plain", "z.writestr(\"a/b.xml\",\"<a/>\")", true},
        {"climbs", "z.writestr(\"a/../../b.xml\",\"<a/>\")", false},
        {"absolute", "z.writestr(\"/etc/b.xml\",\"<a/>\")", false},
        {"twice", "z.writestr(\"b.xml\",\"1\");z.writestr(\"b.xml\",\"2\")", false},
        {"huge", "z.writestr(\"b.xml\",b\"ab\"*((64<<20)//2+1))", false},
        {"tight", "z.writestr(\"b.xml\",b\"\\0\"*(1<<20))", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (folder / (std::string(c.name) + ".zip")).string();
        // Python warns when a name is added twice, which the "twice" case does on purpose, so
        // warnings are silenced.
        Python(std::string("import sys,zipfile,warnings\nwarnings.simplefilter(\"ignore\")\n"
                           "z=zipfile.ZipFile(sys.argv[1],\"w\",zipfile.ZIP_DEFLATED)\n") +
                   c.script + "\n",
               path);
        EXPECT_EQ(OfficePackage::Open(path).has_value(), c.opens);
    }
}
