// ReportOutsideReadersTest.cpp - filled reports read by python-docx, openpyxl and LibreOffice: texts the
// user typed with characters XML forbids, and tables of many columns on the page.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "ReportFixture.h"
#include "records/reports/ReportExcelFill.h"
#include "records/reports/ReportWordFill.h"

using namespace report_test;

namespace {

// What python-docx ("docx") or openpyxl ("xlsx") read of the file, with the python the system packages
// installed them for.
nlohmann::json ReadWithLibraries(const char* kind, const std::string& path) {
    const std::string script = SourcePath("tests/records/reports/read_with_office_libraries.py");
    std::string out;
    if (FILE* pipe = popen(
            ("cd / && /usr/bin/python3 '" + script + "' " + kind + " '" + path + "' 2>&1").c_str(), "r")) {
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, got);
        pclose(pipe);
    }
    return nlohmann::json::parse(out, nullptr, false);
}

// The file converted by LibreOffice into `format` ("txt:Text", "csv", "pdf") beside it, then read: the
// text, or for a PDF the text poppler extracts; empty when LibreOffice refused the file.
std::string LibreOfficeText(const std::string& path, const std::string& format) {
    const std::filesystem::path out = std::filesystem::path(path).parent_path() / "converted";
    Python(
        "import subprocess,sys\n"
        "subprocess.run([\"soffice\",\"-env:UserInstallation=file://\"+sys.argv[1]+\"/"
        "profile\",\"--headless\","
        "\"--convert-to\",\"" +
            format + "\",\"--outdir\",sys.argv[1]+\"/files\",\"" + path + "\"],capture_output=True)\n",
        out.string());
    const std::string extension = format.substr(0, format.find(':'));
    const std::string converted =
        (out / "files" / std::filesystem::path(path).stem()).string() + "." + extension;
    if (!std::filesystem::exists(converted)) return {};
    if (extension == "pdf")
        return Python(
            "import subprocess,sys\n"
            "print(subprocess.run([\"pdftotext\",sys.argv[1],\"-\"],capture_output=True,"
            "text=True).stdout)\n",
            converted);
    std::ifstream in(converted, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::set<std::string> words;
    for (std::string word; in >> word;)
        words.insert(word);
    return words;
}

class ReportOutsideReadersTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(lingo_init(SourcePath("resources/lingo"), "en")); }

    // The shipped template of the kind, copied and filled.
    std::string Filled(const char* extension) {
        const std::string path = (folder_ / (std::string("report") + extension)).string();
        std::filesystem::copy_file(BuildPath((std::string("mso/Vireon") + extension).c_str()), path);
        const HRESULT hr = std::string(extension) == ".docx" ? FillWordReport(path, request_, QuietHost())
                                                             : FillExcelReport(path, request_, QuietHost());
        EXPECT_EQ(hr, 0);
        return path;
    }

    TestFolder folder_{"outside-readers"};
    ReportRequest request_;
};

// A control character typed into a name, a text of bytes that are no UTF-8 and an emoji.
const std::string kTyped =
    "a\x01"
    "b\xF0\x9F\x98\x80";
const std::string kKept = "ab\xF0\x9F\x98\x80";

}  // namespace

TEST_F(ReportOutsideReadersTest, ControlCharactersAreDroppedAndTheEmojiKeptForEveryReader) {
    request_.captions = {"Name\x02", "Length"};
    request_.tables = {{{{kTyped,
                          "x\x1F"
                          "y\xFF"}},
                        false}};
    request_.images.push_back(TestImage(40, 30));

    const std::string word = Filled(".docx");
    const nlohmann::json document = ReadWithLibraries("docx", word);
    ASSERT_FALSE(document.contains("error")) << document.dump();
    const nlohmann::json& table = document["tables"][0]["rows"];
    EXPECT_EQ(table[0][0], "Name");
    EXPECT_EQ(table[1][0], kKept);
    // The byte that is no UTF-8 becomes the replacement character.
    EXPECT_EQ(table[1][1], "xy\xEF\xBF\xBD");
    EXPECT_NE(LibreOfficeText(word, "txt:Text").find(kKept), std::string::npos);

    const std::string excel = Filled(".xlsx");
    const nlohmann::json sheet = ReadWithLibraries("xlsx", excel);
    ASSERT_TRUE(sheet.is_array()) << sheet.dump();
    bool found = false;
    for (const auto& row : sheet)
        for (const auto& cell : row)
            found = found || cell[0] == kKept;
    EXPECT_TRUE(found) << sheet.dump();
    EXPECT_NE(LibreOfficeText(excel, "csv:Text - txt - csv (StarCalc):44,34,76").find(kKept),
              std::string::npos);
}

TEST_F(ReportOutsideReadersTest, ATableOfManyColumnsFitsThePageWithoutBreakingAWord) {
    request_.captions = {"Index", "Name",   "Length", "Area",      "Diameter", "Angle",    "Distance",
                         "Width", "Height", "Radius", "Perimeter", "Segments", "Intensity"};
    for (int r = 0; r < 3; ++r) {
        std::vector<std::string> row = {std::to_string(r + 1), "Line"};
        for (size_t c = 2; c < request_.captions.size(); ++c)
            row.push_back(std::to_string(439 + 1000 * r) + ".45");
        request_.tables.push_back({{row}, false});
    }
    const std::string word = Filled(".docx");
    const nlohmann::json document = ReadWithLibraries("docx", word);
    ASSERT_FALSE(document.contains("error")) << document.dump();
    const nlohmann::json& table = document["tables"][0];
    ASSERT_EQ(table["widths"].size(), request_.captions.size()) << table.dump();
    double total = 0;
    for (const auto& width : table["widths"])
        total += width.get<double>();
    EXPECT_LE(total, document["text_width"].get<double>() + 1) << table.dump();

    // Printed, every caption and value stays one word.
    const std::set<std::string> printed = Words(LibreOfficeText(word, "pdf"));
    for (const std::string& caption : request_.captions)
        EXPECT_TRUE(printed.count(caption)) << caption;
    for (const char* value : {"439.45", "1439.45", "2439.45"})
        EXPECT_TRUE(printed.count(value)) << value;
}
