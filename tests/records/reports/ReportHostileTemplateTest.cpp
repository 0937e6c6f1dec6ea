// ReportHostileTemplateTest.cpp - hostile report templates end cleanly and in bounded time.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "ReportFixture.h"
#include "records/reports/ReportGenerate.h"
#include "records/reports/ReportTemplateEdit.h"
#include "records/reports/ReportWordFill.h"
#include "tests/HostileFiles.h"

using namespace report_test;

namespace {

namespace fs = std::filesystem;

// Only guards against a hang: a refusal takes far less.
constexpr auto kHangGuard = std::chrono::seconds(10);

// Far deeper than any call stack a recursive walk of the tree would have.
constexpr int kDeepNesting = 40000;

// `depth` elements, each inside the one before, numbered so that the part packs no tighter than allowed.
std::string Nested(const std::string& element, int depth, const std::string& inside) {
    std::string out;
    for (int i = 0; i < depth; ++i)
        out += "<" + element + " w:id=\"" + std::to_string(i) + "\">";
    out += inside;
    for (int i = 0; i < depth; ++i)
        out += "</" + element + ">";
    return out;
}

class ReportHostileTemplateTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(lingo_init(SourcePath("resources/lingo"), "en")); }

    void SetUp() override {
        request_.now = LocalTime(2005, 3, 7, 8, 9, 4);
        request_.tables = {TestTable(2, 1)};
        request_.images.push_back(TestImage(20, 10));
    }

    // The main document of a filled copy as it was saved.
    static std::string SavedDocument(const std::string& path) {
        std::optional<OfficePackage> package = OfficePackage::Open(path);
        return package ? package->Read("word/document.xml") : std::string();
    }

    ReportRequest request_;
    TestFolder folder_{"hostile-template"};
};

// Sets an environment variable for the life of the object.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        const char* old = std::getenv(name);
        if (old) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// Runs `call` on a thread of its own; when it still waits on the FIFO after the guard, a writer opens
// the FIFO so that it can end, and the test fails.
template <typename Call>
auto WithoutWaitingOn(const std::string& fifo, Call call) {
    auto result = std::async(std::launch::async, call);
    if (result.wait_for(kHangGuard) != std::future_status::ready) {
        ADD_FAILURE() << "waits on the FIFO " << fifo;
        const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        result.wait();
        if (writer >= 0) close(writer);
    }
    return result.get();
}

}  // namespace

TEST_F(ReportHostileTemplateTest, DeeplyNestedWordTemplateIsFilledWithoutRecursion) {
    // Paragraphs, runs, a table and a picture at the bottom of deep nests, a run's text in one too.
    const std::string path = (folder_ / "deep.docx").string();
    WriteDocx(path, Nested("w:sdt", kDeepNesting,
                           "<w:p><w:r>" + Nested("w:ins", kDeepNesting, "<w:t>{{YYYY}}</w:t>") +
                               "</w:r></w:p>" + Table({{"{{MT}}"}}) + Picture("{{IP}}", "", 40, 20)));
    ASSERT_EQ(FillWordReport(path, request_, QuietHost()), 0);
    const std::string document = SavedDocument(path);
    EXPECT_NE(document.find(">2005</w:t>"), std::string::npos);
    EXPECT_NE(document.find(">r2c1<"), std::string::npos);
    EXPECT_NE(document.find("r:embed=\"rIdReport1\""), std::string::npos);
}

TEST_F(ReportHostileTemplateTest, FifoTemplateIsRefusedAsNoWordFileWithoutWaiting) {
    const ScopedEnv data("XDG_DATA_HOME", (folder_ / "data").string());
    const ScopedEnv tmp("TMPDIR", (folder_ / "tmp").string());
    fs::create_directories(folder_ / "tmp");
    SetReportTemplateOwner("Calvexa", "Vireon");
    const fs::path templates = folder_ / "data" / "Calvexa" / "Vireon";
    fs::create_directories(templates);
    const std::string fifo = (templates / "fifo.docx").string();
    ASSERT_TRUE(MakeHostileFifo(fifo));
    ReportSource source;
    source.programFolder = BuildPath("bin");
    source.office = QuietHost();
    const ReportOutcome outcome =
        WithoutWaitingOn(fifo, [&] { return GenerateReport(request_, std::string("fifo.docx"), source); });
    EXPECT_EQ(outcome.kind, ReportOutcome::kDamaged);
    EXPECT_EQ(outcome.path, fifo);
    EXPECT_TRUE(fs::is_empty(folder_ / "tmp"));
    // Opened for editing, the template is no Word file either.
    EXPECT_EQ(WithoutWaitingOn(fifo, [&] { return OpenReportTemplate(fifo, QuietHost()); }),
              STG_E_DOCFILECORRUPT);
}
