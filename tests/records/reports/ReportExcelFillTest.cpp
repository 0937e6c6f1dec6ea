// ReportExcelFillTest.cpp - Excel reports read back with python's zipfile: placeholders, rows and pictures.
#include "records/reports/ReportExcelFill.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "ReportFixture.h"

using namespace report_test;

namespace {

class ReportExcelFillTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(lingo_init(SourcePath("resources/lingo"), "en")); }

    TestFolder folder_{"excel-report"};
    // Built from folder_, so it must stay declared after it: members are initialized in the order
    // of their declaration.
    std::string path_ = (folder_ / "report.xlsx").string();
    ReportRequest request_;
};

}  // namespace

TEST_F(ReportExcelFillTest, InsertedRowsMoveCellsMergesAndPicturesDown) {
    // The two tables give three rows in all, 2 + 1, which "{{MT}}" writes one below the other from
    // row 2.
    request_.tables = {TestTable(2, 2), TestTable(1, 2)};
    request_.now = LocalTime(1970, 1, 1, 12, 0, 0);
    // Two of the three rows are inserted, so what stood below row 2 moves down by two: A3 to A5,
    // X5 to X7, A7 to A9, the merge A3:B4 to A5:B6 and the picture from row 39 to 41. "{{MT.1.2}}"
    // names row 2 of table 1 and fills its cells to the right.
    WriteXlsx(path_,
              {{"A2", "{{MT}}"},
               {"A3", "below"},
               {"X5", "{{MT.1.2}}"},
               {"A7", "on {{D}}.{{m}}.{{YYYY}}!"},
               {"A129", "{{MT}}"}},
              "A3:B4");
    // The request has no image, so the placeholder picture keeps its title and moves with its row.
    ASSERT_EQ(FillExcelReport(path_, request_, QuietHost()), 0);
    // The new rows carry the placeholder row's cell formats; row 129 lies outside the scan.
    EXPECT_EQ(XlsxSheet(path_),
              "2: A2=r1c1/1 B2=r1c2/\n"
              "3: A3=r2c1/1 B3=r2c2/\n"
              "4: A4=r1c1/1 B4=r1c2/\n"
              "5: A5=below/1\n"
              "7: X7=r2c1/1 Y7=r2c2/\n"
              "9: A9=on 1.1.1970!/1\n"
              "131: A131={{MT}}/1\n"
              "merge A5:B6\n"
              "picture 41 - - {{IP}}\n");
}

TEST_F(ReportExcelFillTest, TableAndHeaderOfOneRowBothExpandAndStopAtColumnZ) {
    request_.tables = {TestTable(1, 5)};
    request_.captions = {"#", "b", "c", "d", "e"};
    // Five cells from X would reach AB, so the first table is cut after Z with three. In
    // "{{MT.1.-1.5}}" the -1 counts from the end: the last row, here also the first, and its fifth
    // cell, r1c5.
    WriteXlsx(path_, {{"X1", "{{MT}}"},
                      {"A2", "{{MT}}"},
                      {"G2", "{{MH}}"},
                      {"A3", "{{MT.1.1}}"},
                      {"A4", "{{MT.1.-1.5}}"}});
    ASSERT_EQ(FillExcelReport(path_, request_, QuietHost()), 0);
    // One measurement row inserts nothing.
    EXPECT_EQ(XlsxSheet(path_),
              "1: X1=r1c1/1 Y1=r1c2/ Z1=r1c3/\n"
              "2: A2=r1c1/1 B2=r1c2/ C2=r1c3/ D2=r1c4/ E2=r1c5/ G2=#/1 H2=b/ I2=c/ J2=d/ K2=e/\n"
              "3: A3=r1c1/1 B3=r1c2/ C3=r1c3/ D3=r1c4/ E3=r1c5/\n"
              "4: A4=r1c5/1\n"
              "picture 39 - - {{IP}}\n");
}

TEST_F(ReportExcelFillTest, PictureFitsItsBoxAtItsCorner) {
    // The box is 200 by 100 points, so the square image is limited by the height: 400 * 100 / 400
    // gives 100 by 100.
    request_.images.push_back(TestImage(400, 400));
    WriteXlsx(path_, {{"A1", "x"}});
    ASSERT_EQ(FillExcelReport(path_, request_, QuietHost()), 0);
    // The empty end of the picture line is its title: "{{IP}}" went away with the placeholder.
    EXPECT_EQ(XlsxSheet(path_),
              "1: A1=x/1\n"
              "picture 39 100.0 100.0 \n");
}

TEST_F(ReportExcelFillTest, TextPlaceholdersGoToTheActiveSheetAndTablesToTheFirst) {
    request_.tables = {TestTable(2, 1)};
    request_.now = LocalTime(2005, 3, 7, 8, 9, 4);
    // "{{MT.1.1.1}}" names a single cell and counts as text, so on this sheet, which is not the
    // active one, it stays as written while "{{MT}}" is filled.
    WriteXlsx(path_, {{"A1", "{{YYYY}} {{MT.1.1.1}}"}, {"A2", "{{MT}}"}});
    // A second sheet, the one the workbook opens on.
    OfficePackage package = OfficePackage::Open(path_).value();
    package.Write("xl/worksheets/sheet2.xml",
                  "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                  "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>{{YYYY}} {{MT.1.-1.1}}</t></is></c></row>"
                  "</sheetData></worksheet>");
    std::string workbook = package.Read("xl/workbook.xml");
    // The 13 characters replaced are activeTab="0" as a whole. Tabs count from 0, so 1 is the
    // second sheet. If the template lacked this text, find would return npos and replace would
    // throw.
    workbook.replace(workbook.find("activeTab=\"0\""), 13, "activeTab=\"1\"");
    workbook.insert(workbook.find("</sheets>"), "<sheet name=\"Second\" sheetId=\"2\" r:id=\"rId9\"/>");
    package.Write("xl/workbook.xml", workbook);
    // The relationship's Id must equal the r:id of the new sheet entry, rId9, since that is how
    // the workbook finds the sheet's file.
    std::string relationships = package.Read("xl/_rels/workbook.xml.rels");
    relationships.insert(
        relationships.find("</Relationships>"),
        "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/worksheet\" Target=\"worksheets/sheet2.xml\"/>");
    package.Write("xl/_rels/workbook.xml.rels", relationships);
    // Must come before the fill, which works on the file at path_ and not on this package.
    ASSERT_TRUE(package.Save(path_));

    ASSERT_EQ(FillExcelReport(path_, request_, QuietHost()), 0);
    EXPECT_EQ(XlsxSheet(path_),
              "1: A1={{YYYY}} {{MT.1.1.1}}/1\n"
              "2: A2=r1c1/1\n"
              "3: A3=r2c1/1\n"
              "picture 40 - - {{IP}}\n");
    // XlsxSheet reads the first sheet, so the second needs a script of its own. The -1 picked the
    // last of the table's two rows.
    EXPECT_EQ(Python("import sys,zipfile\n"
                     "import xml.etree.ElementTree as E\n"
                     "S=\"{http://schemas.openxmlformats.org/spreadsheetml/2006/main}\"\n"
                     "r=E.fromstring(zipfile.ZipFile(sys.argv[1]).read(\"xl/worksheets/sheet2.xml\"))\n"
                     "print(\"\".join(t.text for t in r.iter(S+\"t\")))\n",
                     path_),
              "2005 r2c1\n");
}

// A cell that the fill leaves holding nothing but a plain decimal number is a number cell whose format
// shows the text's decimals, as LibreOffice shows it; other texts stay texts. Cells of one style and
// decimals share one format.
TEST_F(ReportExcelFillTest, CellsThatBecomeNumbersShowTheirDecimals) {
    // These stay texts: a leading zero, a comma, an exponent, a negative zero, and 16 digits where
    // a spreadsheet number keeps about 15. "0.250" becomes a number with the format 0.000, so its
    // last zero still shows.
    ReportTable table;
    table.rows = {{"250.00", "-3", "007", "1,5", "2.5e-3", "0.250", "-0.00", "1234567890.123456", "r1c9"},
                  {"1.5", "4"}};
    request_.tables = {table};
    // The table's second row pushes A3 to A4 and A4 to A5. The first of them ends up holding just
    // 250.00 and becomes a number; the second keeps its " mm" and stays text.
    WriteXlsx(path_, {{"A1", "{{MT}}"}, {"A3", "{{MT.1.1.1}}"}, {"A4", "{{MT.1.1.1}} mm"}});
    ASSERT_EQ(FillExcelReport(path_, request_, QuietHost()), 0);
    // The script looks formats up among those declared in styles.xml, so a number cell that used
    // an undeclared id would end it with an error. Font 1 in column A shows that the new format
    // keeps the rest of the placeholder cell's style.
    EXPECT_EQ(
        Python("import sys,zipfile\n"
               "import xml.etree.ElementTree as E\n"
               "S=\"{http://schemas.openxmlformats.org/spreadsheetml/2006/main}\"\n"
               "z=zipfile.ZipFile(sys.argv[1])\n"
               "st=E.fromstring(z.read(\"xl/styles.xml\"))\n"
               "codes={f.get(\"numFmtId\"):f.get(\"formatCode\") for f in st.iter(S+\"numFmt\")}\n"
               "xfs=st.find(S+\"cellXfs\").findall(S+\"xf\")\n"
               "assert int(st.find(S+\"cellXfs\").get(\"count\"))==len(xfs)\n"
               "r=E.fromstring(z.read(\"xl/worksheets/sheet1.xml\"))\n"
               "for c in r.iter(S+\"c\"):\n"
               "  v=c.find(S+\"v\"); x=xfs[int(c.get(\"s\",\"0\"))]\n"
               "  print(c.get(\"r\"),\"number \"+v.text+\" \"+codes[x.get(\"numFmtId\")]+\" font \"+"
               "x.get(\"fontId\") if v is not None and c.get(\"t\") is None else "
               "\"text \"+\"\".join(t.text or \"\" for t in c.iter(S+\"t\")))\n",
               path_),
        "A1 number 250.00 0.00 font 1\nB1 number -3 0 font 0\nC1 text 007\nD1 text 1,5\nE1 text 2.5e-3\n"
        "F1 number 0.250 0.000 font 0\nG1 text -0.00\nH1 text 1234567890.123456\nI1 text r1c9\n"
        "A2 number 1.5 0.0 font 1\nB2 number 4 0 font 0\n"
        "A4 number 250.00 0.00 font 1\nA5 text 250.00 mm\n");
    // LibreOffice shows each number as the report wrote it (the export writes cells as shown).
    TestFolder converted{"excel-report-csv"};
    // A profile inside the test's folder keeps the conversion apart from the user's settings and
    // from a LibreOffice already running.
    ASSERT_EQ(std::system(("soffice -env:UserInstallation=file://" + (converted / "profile").string() +
                           " --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76' --outdir " +
                           converted.path().string() + " " + path_ + " >/dev/null 2>&1")
                              .c_str()),
              0);
    std::ifstream csv(converted / "report.csv");
    std::string first;
    std::getline(csv, first);
    // The first line alone is compared, the table's first row. "1,5" is quoted because it contains
    // the separator.
    EXPECT_EQ(first, "250.00,-3,007,\"1,5\",2.5e-3,0.250,-0.00,1234567890.123456,r1c9");
}

// The placeholder goes through the worksheet's Shapes: it is deleted and a picture added at its corner,
// which LibreOffice prints in its place.
TEST_F(ReportExcelFillTest, PicturePrintsAtThePlaceholdersCorner) {
    // Twice as wide as high, like the 200 by 100 box, so the picture fills it exactly and its
    // printed size can be checked as well.
    request_.images.push_back(TestImage(60, 30));
    WriteXlsx(path_, {{"A1", "x"}}, "", "{{IP}}", 200, 100);
    const std::string blank = (folder_ / "template.xlsx").string();
    // Copied before the fill, because the placeholder's printed corner is what the result is
    // compared with.
    std::filesystem::copy_file(path_, blank);
    const std::vector<std::string> placeholder = PrintedCorners(PrintedPictures(blank));
    ASSERT_EQ(placeholder.size(), 1u);
    ASSERT_EQ(FillExcelReport(path_, request_, QuietHost()), 0);
    EXPECT_EQ(XlsxSheet(path_),
              "1: A1=x/1\n"
              "picture 39 200.0 100.0 \n");
    const std::string printed = PrintedPictures(path_);
    EXPECT_EQ(PrintedCorners(printed), placeholder) << printed;
    // A corner reads "<page> <left> <top>", so substr(2) drops the page, here a single digit, and
    // its space.
    EXPECT_NE(printed.find("picture 1 " + placeholder.front().substr(2) + " 200 100\n"), std::string::npos)
        << printed;
    // The image is stored at its own 60 by 30 pixels and scaled when shown, not resampled to the
    // box.
    EXPECT_NE(printed.find("pixels 60 30\n"), std::string::npos) << printed;
    // Two lines, one picture and one image: no placeholder was left beside the new picture, and no
    // "{{" in the printed text.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 2) << printed;
}
