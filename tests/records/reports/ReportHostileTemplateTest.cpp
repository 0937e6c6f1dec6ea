// ReportHostileTemplateTest.cpp - hostile report templates end cleanly and in bounded time.
#include <gtest/gtest.h>

#include "ReportFixture.h"
#include "records/reports/ReportWordFill.h"

using namespace report_test;

namespace {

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
