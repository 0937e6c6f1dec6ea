// ReportWordFillTest.cpp - Word reports read back with python's zipfile: placeholders, tables and pictures.
#include "records/reports/ReportWordFill.h"

#include <gtest/gtest.h>

#include "ReportFixture.h"

using namespace report_test;

namespace {

class ReportWordFillTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(lingo_init(SourcePath("resources/lingo"), "en")); }

    // Fills a template with the body and returns the body as python reads it.
    std::string Fill(const std::string& body) {
        const std::string path = (folder_ / "report.docx").string();
        WriteDocx(path, body);
        EXPECT_EQ(FillWordReport(path, request_, QuietHost()), 0);
        return DocxBody(path);
    }

    ReportRequest request_;
    TestFolder folder_{"word-report"};
};

}  // namespace

TEST_F(ReportWordFillTest, DateUnitAndCellPlaceholdersAreReplacedAlsoAcrossRuns) {
    request_.now = LocalTime(2005, 3, 7, 8, 9, 4);
    request_.tables = {TestTable(3, 2, false)};
    request_.currentUnit = {"Micrometer", "µm"};
    request_.pixelUnit = {"Pixel", "px"};
    request_.angleUnit = 7;
    const std::string body =
        Fill(Paragraph({"{{YY}}/{{YYYY}}-{{mm}}-{{DD}} {{m}}.{{D}} {{HH}}:{{MM}}:{{SS}}"}) +
             Paragraph({"{{", "LU", "}} {{l", "u}} {{SU}} {{su}}"}) + Paragraph({"[{{AU}}][{{au}}]"}) +
             Paragraph({"{{MT.1.-1.2}} {{MT.1.1.1}} {{MT.2.1.1}} {{MT.1.4.1}}"}));
    EXPECT_EQ(body,
              "5/2005-03-07 3.7 08:09:04\n"
              // Uncalibrated: the pixel unit, whatever the current unit is.
              "Pixel px Pixel² px²\n"
              "[][]\n"
              "r3c2 r1c1 {{MT.2.1.1}} {{MT.1.4.1}}\n");
}

TEST_F(ReportWordFillTest, CalibratedFirstTableGivesTheCurrentUnit) {
    request_.tables = {TestTable(1, 1, true), TestTable(1, 1, false)};
    request_.currentUnit = {"Micrometer", "µm"};
    request_.angleUnit = 1;
    EXPECT_EQ(Fill(Paragraph({"{{LU}} {{su}} {{AU}} {{au}}"})), "Micrometer µm² Degree °\n");
}

TEST_F(ReportWordFillTest, WholeTableAddsTheColumnsAndKeepsTheRowsBelow) {
    request_.tables = {TestTable(2, 5), TestTable(1, 5)};
    request_.captions = {"#", "Name", "Length", "Angle", "Area"};
    std::string body = Fill(Table({{"{{MH}}"}, {"{{MT}}"}, {"kept"}}));
    // Five columns, whose widths follow their texts (read by python-docx and printed elsewhere).
    const size_t tableLine = body.find('\n');
    ASSERT_NE(tableLine, std::string::npos);
    EXPECT_EQ(std::count(body.begin(), body.begin() + long(tableLine), ','), 4) << body;
    body.erase(0, tableLine + 1);
    EXPECT_EQ(body,
              "#|Name|Length|Angle|Area\n"
              "r1c1|r1c2|r1c3|r1c4|r1c5\n"
              "r2c1|r2c2|r2c3|r2c4|r2c5\n"
              "r1c1|r1c2|r1c3|r1c4|r1c5\n"
              "kept||||\n");
}

TEST_F(ReportWordFillTest, OnlyTheFirstPlaceholderOfARowExpandsAndOneRowInsertsNothing) {
    request_.tables = {TestTable(1, 1)};
    request_.captions = {"a"};
    // "{{MH}}" is not in the last column: it adds no column and the row's scan ends with it.
    EXPECT_EQ(Fill(Table({{"{{MH}}", "{{MT}}"}, {"x", "{{MT.1.1}}"}}, 2000)),
              "TABLE 2000,2000\n"
              "a|{{MT}}\n"
              "x|r1c1\n");
    // A table or row number that does not exist stays as typed.
    EXPECT_EQ(Fill(Table({{"{{MT.2}}"}, {"{{MT.1.2}}"}})),
              "TABLE 9000\n"
              "{{MT.2}}\n"
              "{{MT.1.2}}\n");
}

TEST_F(ReportWordFillTest, NumberedPicturesTakeTheirImagesAndTheRestStay) {
    request_.images.push_back(TestImage(40, 20));
    request_.images.push_back(TestImage(30, 30));
    const std::string path = (folder_ / "pictures.docx").string();
    WriteDocx(path, Picture("{{IP2}}", "", 100, 100) + Picture("{{IP1}}", "", 100, 100) +
                        Picture("{{IP3}}", "", 100, 100));
    ASSERT_EQ(FillWordReport(path, request_, QuietHost()), 0);
    EXPECT_EQ(DocxPictures(path),
              "inline   100.0 100.0 30 30\n"
              "inline   100.0 50.0 40 20\n"
              "inline {{IP3}}  100.0 100.0 16 12\n");
}

TEST_F(ReportWordFillTest, AnUnnumberedPictureTakesTheImagesInOrderInlineFirst) {
    for (int width : {10, 20, 30})
        request_.images.push_back(TestImage(width, 10));
    const std::string path = (folder_ / "pictures.docx").string();
    WriteDocx(path, Picture("{{IP}}", "", 90, 90, false) + Picture("{{IP5}}", "", 90, 90) +
                        Picture("{{IP}}", "", 90, 90));
    ASSERT_EQ(FillWordReport(path, request_, QuietHost()), 0);
    EXPECT_EQ(DocxPictures(path),
              "anchor   90.0 30.0 30 10\n"
              "inline   90.0 90.0 10 10\n"
              "inline   90.0 45.0 20 10\n");
}

TEST_F(ReportWordFillTest, PictureFitsItsBoxAndTitlesDecide) {
    request_.images.push_back(TestImage(400, 400));
    const std::string path = (folder_ / "pictures.docx").string();
    WriteDocx(path, Picture("", "{{IP1}}", 200, 100) + Picture("Logo", "{{IP1}}", 50, 50) +
                        Picture("{{IP1}}", "", 0, 50));
    ASSERT_EQ(FillWordReport(path, request_, QuietHost()), 0);
    EXPECT_EQ(DocxPictures(path),
              "inline   100.0 100.0 400 400\n"
              "inline Logo {{IP1}} 50.0 50.0 16 12\n"
              "inline {{IP1}}  0.0 50.0 16 12\n");
}

// The placeholders go through the document's shape collections: each is deleted and a new picture
// added at its place, the floating one at its corner measured from the page as the template placed it.
TEST_F(ReportWordFillTest, InlineAndFloatingPicturesPrintInTheirPlaces) {
    request_.images.push_back(TestImage(400, 400));
    request_.images.push_back(TestImage(60, 30));
    const std::string path = (folder_ / "pictures.docx").string();
    WriteDocx(path, Paragraph({"{{YYYY}} before"}) + Picture("{{IP1}}", "", 200, 100) +
                        Picture("", "{{IP2}}", 120, 120, false) + Paragraph({"after"}));
    const std::string blank = (folder_ / "template.docx").string();
    std::filesystem::copy_file(path, blank);
    const std::vector<std::string> placeholders = PrintedCorners(PrintedPictures(blank));
    ASSERT_EQ(placeholders.size(), 2u);
    ASSERT_EQ(FillWordReport(path, request_, QuietHost()), 0);
    EXPECT_EQ(DocxPictures(path),
              "inline   100.0 100.0 400 400\n"
              "anchor   120.0 60.0 60 30\n");
    // The floating picture keeps the placeholder's frames and offsets; no deleted picture is written.
    EXPECT_EQ(Python("import sys,zipfile\n"
                     "import xml.etree.ElementTree as E\n"
                     "P=\"{http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing}\"\n"
                     "r=E.fromstring(zipfile.ZipFile(sys.argv[1]).read(\"word/document.xml\"))\n"
                     "for a in r.iter(P+\"anchor\"):\n"
                     "  for k in (\"positionH\",\"positionV\"): e=a.find(P+k); "
                     "print(k,e.get(\"relativeFrom\"),int(e.find(P+\"posOffset\").text)//12700)\n"
                     "print(sum(1 for e in r.iter() if \"deleted\" in e.tag))\n",
                     path),
              "positionH page 72\n"
              "positionV page 36\n"
              "0\n");
    // LibreOffice prints each picture with its corner where the placeholder's was, the floating one 72
    // and 36 points from the page's corner, and neither placeholder image.
    const std::string printed = PrintedPictures(path);
    EXPECT_EQ(PrintedCorners(printed), placeholders) << printed;
    EXPECT_NE(printed.find("picture 1 72 36 120 60\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find(" 100 100\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("pixels 400 400\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("pixels 60 30\n"), std::string::npos) << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 4) << printed;
}
