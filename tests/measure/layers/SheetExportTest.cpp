// The sheet's CSV, HTML and Excel exports, read back with standard readers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <list>
#include <memory>

#include <wx/aui/framemanager.h>
#include <nlohmann/json.hpp>

#include "LayerTestSupport.h"
#include "commands/CommandNames.h"
#include "measure/layers/MeasurementPanes.h"
#include "measure/layers/sheet/MeasurementSheetPane.h"
#include "measure/layers/sheet/SheetExport.h"
#include "measure/layers/sheet/SheetList.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/settings/MeasureRecords.h"
#include "measure/settings/SettingsLists.h"
#include "tests/TestPaths.h"

namespace {

// A shape that draws nothing. Its type 5 is what ties it to the fixture's script definition, whose
// draw is 5 as well.
class ExportShape : public Mobj {
  public:
    ExportShape(const char16_t* text) : Mobj(5) {
        name = text;
        finished = true;
    }
    int32_t GetMeasureType() const override { return 5; }
    void DrawD2D(wxGraphicsContext&, wxColour&, uint32_t) override {}
    void DrawGdi(wxDC&, uint32_t) override {}
};

// Runs the Python reader as a child process and parses the JSON it prints. The path stands between
// single quotes in a shell command, so it must not contain one itself.
nlohmann::json ReadBack(const char* kind, const std::string& path) {
    const std::string command =
        std::string("python3 ") + TEST_SOURCE_DIR + "/read_sheet_export.py" + " " + kind + " '" + path + "'";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, n);
        pclose(pipe);
    }
    // With exceptions switched off, a reader that fails or prints nothing gives a discarded value.
    // That is not an array, so the test's is_array check fails instead of the parser throwing.
    return nlohmann::json::parse(output, nullptr, false);
}

// Runs an Excel export with a host that records the workbook it is asked to show; the workbook's
// path, or empty when nothing was shown.
template <typename Export>
std::string ShownWorkbook(Export&& run) {
    std::string shown;
    // The workbook's path is the last argument of the command line. Returning true tells the
    // export that the host took the file. An export without rows also returns 0 but never calls
    // the host, which leaves the result empty.
    const OfficeHost host{"sh", [&](const std::vector<std::string>& argv) {
                              shown = argv.back();
                              return true;
                          }};
    EXPECT_EQ(run(host), 0);
    return shown;
}

// Each name strains one part of the exports: the separator, the quote, the line break, a formula
// start and markup. All are plain ASCII, which AddAwkwardNames relies on.
const std::vector<std::string> kAwkwardNames = {"a,b", "say \"hi\"", "two\nlines", "=1+1", "<b>"};

// Gives every test a shown set with one empty current layer and a column table whose last visible
// column is filled by a script. The settings it changes are shared by the whole process, so
// TearDown has to put them back.
class SheetExportTest : public LayerFixture {
  protected:
    void SetUp() override {
        LayerFixture::SetUp();
        // Two decimals turn the script's -12.5 into "-12.50" in the text exports and into the
        // number format "0.00" in the workbook.
        GetMeasureSettings().decimals = 2;
        SetShownLayerSet(&set);
        set.AddLayer(nullptr);
        set.SetCurrentLayer(0);
        savedTable = GetColumnTable();
        // A user column filled by a script that returns -12.5 for every object of type 5.
        UserColumnList = std::make_unique<std::list<UserColumnDef>>();
        UserColumnList->push_back({kValueColumn, u"Value", false});
        ColumnTable table = DefaultColumnTable(96);
        // Key, caption and visible flag are parallel arrays, so all three must be set at the same
        // position for the column to appear.
        table.key[kValuePosition] = ColumnKey::User(kValueColumn);
        table.caption[kValuePosition] = u"Value";
        table.visible[kValuePosition] = 1;
        GetColumnTable() = table;
        LuaMeasureDefList = std::make_unique<std::list<LuaMeasureDef>>();
        LuaMeasureDef& value = LuaMeasureDefList->emplace_back();
        value.guid = "negative";
        value.code = "function main(o) return -12.5 end";
        value.draw = 5;
        // The same identifier stands in the user column, in the table's key and here; this is how
        // the script's result finds its column.
        value.column = kValueColumn;
        // The process id keeps test processes that run side by side out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("sheet_export_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        // Scripts, user columns and the column table go before the base class tears down. A test
        // that needs script values while the set is being destroyed must therefore destroy it
        // itself.
        LuaMeasureDefList.reset();
        UserColumnList.reset();
        GetColumnTable() = savedTable;
        SetShownLayerSet(nullptr);
        std::filesystem::remove_all(folder);
        LayerFixture::TearDown();
    }
    void AddAwkwardNames() {
        for (const std::string& name : kAwkwardNames) {
            // Widens byte by byte, which is right for ASCII names alone; a multi-byte UTF-8 name
            // would come out as several wrong characters.
            const std::u16string wide(name.begin(), name.end());
            set.AddObject(std::make_unique<ExportShape>(wide.c_str()));
        }
    }
    static constexpr const char* kValueColumn = "5d1e0c7a-0000-4000-8000-0000000000aa";
    static constexpr int kValuePosition = 13;
    std::filesystem::path folder;
    ColumnTable savedTable;
};

// The position of `text` in a read-back header row (an index for CSV and HTML, a column letter for .xlsx).
size_t HeaderIndex(const nlohmann::json& header, const std::string& text) {
    for (size_t i = 0; i < header.size(); ++i)
        if (header[i] == text) return i;
    // A missing text gives the row's size, so callers assert that the index is below it before
    // they use it.
    return header.size();
}

// A workbook row is read back as an object keyed by column letter, and each cell is a pair of type
// and value: "s" for a text, "n" for a number. A missing text gives an empty string.
std::string HeaderLetter(const nlohmann::json& header, const std::string& text) {
    for (auto it = header.begin(); it != header.end(); ++it)
        if (it.value() == nlohmann::json({"s", text})) return it.key();
    return {};
}

TEST_F(SheetExportTest, CsvFieldsAreQuotedAndGuardedAgainstFormulas) {
    // Two rules combine here. A text that starts like a formula gets an apostrophe in front, and a
    // field with a comma, quote or line break is put in quotes with inner quotes doubled. "=a,b"
    // needs both, and the apostrophe ends up inside the quotes. Signed numbers such as -12.50 and
    // +3 stay as they are, while a lone "-" is no number and is guarded.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
        {"=1+1", "'=1+1"},
        {"=a,b", "\"'=a,b\""},
        {"+x", "'+x"},
        {"@sum", "'@sum"},
        {"\tq", "'\tq"},
        {"-12.50", "-12.50"},
        {"+3", "+3"},
        {"-", "'-"},
        {"<b>", "<b>"},
    };
    for (const auto& [text, expected] : cases) {
        std::string out;
        CsvWriteField(out, text);
        EXPECT_EQ(out, expected) << text;
    }
}

TEST_F(SheetExportTest, CsvReadsBackTheSameCells) {
    AddAwkwardNames();
    const std::string path = (folder / "sheet.csv").string();
    int error = 0;
    ASSERT_TRUE(ExportSheetCsv(set, path, true, &error)) << error;
    const nlohmann::json rows = ReadBack("csv", path);
    ASSERT_TRUE(rows.is_array());
    ASSERT_EQ(rows.size(), kAwkwardNames.size() + 1);
    const size_t value = HeaderIndex(rows[0], "Value");
    ASSERT_LT(value, rows[0].size());
    for (size_t i = 0; i < kAwkwardNames.size(); ++i) {
        const nlohmann::json& row = rows[i + 1];
        ASSERT_EQ(row.size(), rows[0].size());
        EXPECT_EQ(row[0], std::to_string(i + 1));
        // The reader undoes the quoting, but the apostrophe is part of the field's text, so "=1+1"
        // is the one name that comes back changed.
        EXPECT_EQ(row[1], kAwkwardNames[i] == "=1+1" ? "'=1+1" : kAwkwardNames[i]);
        EXPECT_EQ(row[value], "-12.50");
    }
}

TEST_F(SheetExportTest, NothingIsWrittenWithoutRows) {
    const std::string path = (folder / "empty.csv").string();
    // Having nothing to export counts as success, not as an error, and must not create an empty
    // file. The error pointer may be null.
    EXPECT_TRUE(ExportSheetCsv(set, path, false, nullptr));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(ShownWorkbook([&](const OfficeHost& host) { return ExportCurrentLayerToExcel(set, host); }),
              "");
}

TEST_F(SheetExportTest, CsvIntoAMissingFolderFailsAndLeavesNothing) {
    AddAwkwardNames();
    int error = 0;
    EXPECT_FALSE(ExportSheetCsv(set, (folder / "missing" / "sheet.csv").string(), false, &error));
    EXPECT_NE(error, 0);
    // An empty folder also proves that the export did not create the missing parent folder.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// The CSV file is the user's to share: it gets the mode the user's file-creation mask gives a new file,
// new or written over.
TEST_F(SheetExportTest, CsvFollowsTheUsersFileCreationMask) {
    AddAwkwardNames();
    const std::string path = (folder / "shared.csv").string();
    // The mask belongs to the whole process and can be read only by setting it, so the old value
    // is kept here and restored after the loop.
    const mode_t saved = ::umask(S_IWGRP | S_IWOTH);
    // The first pass creates the file under mask 022 and expects mode 644. The second writes over
    // it under 027 and expects 640, so an export that kept the existing file's mode would fail.
    for (mode_t mask : {mode_t(S_IWGRP | S_IWOTH), mode_t(S_IWGRP | S_IRWXO)}) {
        ::umask(mask);
        EXPECT_TRUE(ExportSheetCsv(set, path, false, nullptr));
        struct stat written {};
        ASSERT_EQ(::stat(path.c_str(), &written), 0);
        EXPECT_EQ(written.st_mode & ACCESSPERMS,
                  (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH) & ~mask)
            << std::oct << mask;
    }
    ::umask(saved);
}

TEST_F(SheetExportTest, HtmlReportIsEscapedAndPrivate) {
    AddAwkwardNames();
    const std::string path = WriteSheetHtmlReport(set);
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(path.ends_with(".html"));
    // Unlike the CSV file, whose mode follows the user's mask, the report must not be readable by
    // the group.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::group_read,
              std::filesystem::perms::none);
    const nlohmann::json rows = ReadBack("html", path);
    ASSERT_TRUE(rows.is_array());
    // Header, one row per object, footer.
    ASSERT_EQ(rows.size(), kAwkwardNames.size() + 2);
    const size_t value = HeaderIndex(rows[0], "Value");
    ASSERT_LT(value, rows[0].size());
    // The first object row also holds the layer's name cell; the others start at the index.
    EXPECT_EQ(rows[1].size(), rows[0].size());
    // In this row the layer's name is cell 0 and the index cell 1, which puts the object's name in
    // cell 2. In the rows below everything stands one place further left: the name in cell 1, the
    // value in value - 1.
    EXPECT_EQ(rows[1][2], kAwkwardNames[0]);
    EXPECT_EQ(rows[1][value], "-12.50");
    for (size_t i = 1; i < kAwkwardNames.size(); ++i) {
        EXPECT_EQ(rows[i + 1][1], kAwkwardNames[i]);
        EXPECT_EQ(rows[i + 1][value - 1], "-12.50");
    }
    EXPECT_EQ(rows.back().size(), 1u);
    // The export chose this path itself, so removing the fixture's folder would not take the
    // report with it.
    std::filesystem::remove(path);
}

TEST_F(SheetExportTest, XlsxHoldsNumbersAsNumbersAndTextsAsStrings) {
    AddAwkwardNames();
    const std::string path =
        ShownWorkbook([&](const OfficeHost& host) { return ExportCurrentLayerToExcel(set, host); });
    ASSERT_FALSE(path.empty());
    const nlohmann::json rows = ReadBack("xlsx", path);
    ASSERT_TRUE(rows.is_array());
    ASSERT_EQ(rows.size(), kAwkwardNames.size() + 1);
    // No index column: the name stands in A.
    const std::string value = HeaderLetter(rows[0], "Value");
    ASSERT_FALSE(value.empty());
    for (size_t i = 0; i < kAwkwardNames.size(); ++i) {
        const nlohmann::json& row = rows[i + 1];
        // Workbook cells carry a type, so "=1+1" is expected as a string cell without the
        // apostrophe that the CSV export adds.
        EXPECT_EQ(row["A"], nlohmann::json({"s", kAwkwardNames[i]}));
        EXPECT_EQ(row[value], nlohmann::json({"n", -12.5}));
    }
    // openpyxl reads the numbers with the sheet's two decimals as their format.
    const std::string script =
        std::string(TEST_SOURCE_DIR) + "/../../records/reports/read_with_office_libraries.py";
    std::string output;
    if (FILE* pipe = popen(("/usr/bin/python3 '" + script + "' xlsx '" + path + "'").c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, n);
        pclose(pipe);
    }
    // Removed before the checks that follow, so that a failure among them does not leave the
    // workbook behind.
    std::filesystem::remove(path);
    const nlohmann::json cells = nlohmann::json::parse(output, nullptr, false);
    ASSERT_TRUE(cells.is_array()) << output;
    // Turns the column letter into an index for this reader, whose rows are arrays: M gives 12.
    // This holds for single-letter columns, A to Z.
    const size_t column = size_t(value[0] - 'A');
    for (size_t i = 1; i < cells.size(); ++i)
        EXPECT_EQ(cells[i][column], nlohmann::json({-12.5, "n", "0.00"})) << i;
}

// The office suite's own reader finds the same texts and numbers, with no formula evaluated.
TEST_F(SheetExportTest, OfficeSuiteReadsTheXlsxAsTheSameTextsAndNumbers) {
    AddAwkwardNames();
    const std::string path =
        ShownWorkbook([&](const OfficeHost& host) { return ExportCurrentLayerToExcel(set, host); });
    ASSERT_FALSE(path.empty());
    const nlohmann::json rows = ReadBack("office", path);
    std::filesystem::remove(path);
    ASSERT_TRUE(rows.is_array());
    ASSERT_EQ(rows.size(), kAwkwardNames.size() + 1);
    // This reader gives rows as arrays of type and value pairs, so the column is found by position
    // and not by letter.
    size_t value = 0;
    while (value < rows[0].size() && rows[0][value] != nlohmann::json({"s", "Value"}))
        ++value;
    ASSERT_LT(value, rows[0].size());
    for (size_t i = 0; i < kAwkwardNames.size(); ++i) {
        const nlohmann::json& row = rows[i + 1];
        EXPECT_EQ(row[0], nlohmann::json({"s", kAwkwardNames[i]}));
        // Shown with the sheet's two decimals.
        EXPECT_EQ(row[value], nlohmann::json({"n", "-12.50"}));
    }
}

// A workbook the host refuses to take is not left behind.
TEST_F(SheetExportTest, ExcelThatCannotShowTheWorkbookLeavesNoFile) {
    AddAwkwardNames();
    // Pointing TMPDIR at a folder of its own lets the emptiness check below see exactly what this
    // export leaves behind.
    const std::filesystem::path temporary = folder / "tmp";
    std::filesystem::create_directory(temporary);
    ::setenv("TMPDIR", temporary.c_str(), 1);
    const OfficeHost refusing{"sh", [](const std::vector<std::string>&) { return false; }};
    EXPECT_EQ(ExportCurrentLayerToExcel(set, refusing), CO_E_SERVER_EXEC_FAILURE);
    EXPECT_TRUE(std::filesystem::is_empty(temporary));
    ::unsetenv("TMPDIR");
}

TEST_F(SheetExportTest, SegmentPiecesFollowTheLastColumn) {
    // The table is built by hand, so no object or script takes part, just the layout of the row.
    SheetRowTable table;
    SheetRow& row = table.rows.emplace_back();
    row.cells[0] = u"1";
    row.cells[1] = u"poly";
    row.segments = u"1.00;2.00;";
    const std::string path =
        ShownWorkbook([&](const OfficeHost& host) { return ExportSheetToExcel({&table}, host); });
    ASSERT_FALSE(path.empty());
    const nlohmann::json rows = ReadBack("xlsx", path);
    std::filesystem::remove(path);
    ASSERT_FALSE(rows.empty());
    const nlohmann::json& last = rows.back();
    // The index in cell 0 is dropped, which moves the name to A. "1.00;2.00;" then fills B and C
    // as numbers, and the semicolon at the end must not produce an empty third piece in D.
    EXPECT_EQ(last["A"], nlohmann::json({"s", "poly"}));
    EXPECT_EQ(last["B"], nlohmann::json({"n", 1.0}));
    EXPECT_EQ(last["C"], nlohmann::json({"n", 2.0}));
    EXPECT_FALSE(last.contains("D"));
}

TEST_F(SheetExportTest, CsvAppendKeepsDeletedObjectsWithoutAsking) {
    AddAwkwardNames();
    const std::string path = (folder / "append.csv").string();
    GetCsvAppendState() = {true, path};
    GetSheetExportOptions().csvUtf8 = true;
    MobjSelection* selection = set.Selection();
    ASSERT_NE(selection, nullptr);
    // The selection is deliberately out of layer order, the fourth object before the first.
    selection->selected = {set.CurrentLayer()->objects[3].get(), set.CurrentLayer()->objects[0].get()};
    messages.clear();
    set.CurrentLayer()->DeleteSelection(false, true);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(set.CurrentLayer()->objects.size(), kAwkwardNames.size() - 2);
    // Tearing the set down appends the remaining three.
    set.Destroy();
    // These settings outlive the test. They are reset after Destroy and not before, since the
    // set's remaining objects are appended through them.
    GetCsvAppendState() = {};
    GetSheetExportOptions().csvUtf8 = false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    char mark[3] = {};
    EXPECT_EQ(std::fread(mark, 1, 3, file), 3u);
    std::fclose(file);
    // These three bytes are the UTF-8 byte order mark, asked for through csvUtf8.
    EXPECT_EQ(std::string(mark, 3), "\xEF\xBB\xBF");
    // No header, neither the index nor the name column: visible columns 2..13, the script value last.
    const nlohmann::json rows = ReadBack("csv", path);
    // Two rows come from the deletion and three from Destroy. A header written by either step
    // would make the count too high.
    ASSERT_EQ(rows.size(), kAwkwardNames.size());
    for (const nlohmann::json& row : rows) {
        // Positions 2 to 13 make 12 cells, which is kValuePosition - 1.
        ASSERT_EQ(row.size(), size_t(kValuePosition - 1));
        EXPECT_EQ(row.back(), "-12.50");
        for (const std::string& name : kAwkwardNames)
            EXPECT_EQ(std::find(row.begin(), row.end(), name), row.end()) << name;
    }
}

TEST_F(SheetExportTest, CsvAppendToAnUnwritableTargetFails) {
    AddAwkwardNames();
    GetCsvAppendState() = {true, (folder / "missing" / "append.csv").string()};
    std::vector<Mobj*> objects = {set.CurrentLayer()->objects[0].get()};
    int error = 0;
    EXPECT_FALSE(AppendObjectsToCsv(objects, &error));
    EXPECT_EQ(error, ENOENT);
    // The same failure, reached through the function that takes a window: it returns no error but
    // shows one message.
    AppendDeletedObjectsToCsv(objects, frame);
    EXPECT_EQ(messages, std::vector<std::string>{"ids_errorfile"});
    GetCsvAppendState() = {};
}

TEST(SheetExportNamesTest, SpreadsheetColumnNames) {
    // The names have no zero digit, so 25 is Z and 26 is AA. There are 26 names of one letter and
    // 676 of two, which makes 701 the last of these, ZZ, and 702 the first with three letters.
    const std::pair<int, const char*> cases[] = {{0, "A"},   {25, "Z"},   {26, "AA"},
                                                 {51, "AZ"}, {701, "ZZ"}, {702, "AAA"}};
    for (const auto& [column, name] : cases)
        EXPECT_EQ(SpreadsheetColumnName(column), name) << column;
}

TEST(SheetExportNamesTest, UncalibratedHeadersKeepOnlyTheAngleSymbol) {
    UnitDisplaySettings saved = GetUnitDisplaySettings();
    GetUnitDisplaySettings().appendUnit = true;
    const ColumnTable table = DefaultColumnTable(96);
    EXPECT_EQ(ExcelHeaderText(table, kQuantityLength, false), table.caption[kQuantityLength]);
    EXPECT_EQ(ExcelHeaderText(table, kQuantityArea, false), table.caption[kQuantityArea]);
    const std::u16string angle = ExcelHeaderText(table, kQuantityAngle, false);
    // Compares the caption and the opening bracket, then the closing one below, and leaves open
    // which symbol stands between them.
    EXPECT_EQ(angle.substr(0, table.caption[kQuantityAngle].size() + 1),
              table.caption[kQuantityAngle] + u"(");
    EXPECT_EQ(angle.back(), u')');
    GetUnitDisplaySettings().appendUnit = false;
    EXPECT_EQ(ExcelHeaderText(table, kQuantityAngle, false), table.caption[kQuantityAngle]);
    GetUnitDisplaySettings() = saved;
}

TEST_F(SheetExportTest, ExportButtonsFollowTheObjectCount) {
    wxAuiManager manager(frame);
    manager.AddPane(new wxWindow(frame, wxID_ANY), wxAuiPaneInfo().Name("beside").Left());
    CreateMeasurementPanes(frame, manager, "beside", 200, {"Sheet", "Layers", "Properties"});
    auto* pane = dynamic_cast<CMeasurementPane*>(g_measurementSheetPane);
    ASSERT_NE(pane, nullptr);
    const int exports[] = {kCmdSheetExportExcel, kCmdSheetExportCsv, kCmdSheetExportHtml};
    // The buttons are refreshed by an explicit call, both here with an empty layer and again after
    // the objects are added.
    pane->UpdateExportButtons();
    for (int command : exports)
        EXPECT_FALSE(pane->FindWindow(command)->IsEnabled()) << command;
    AddAwkwardNames();
    pane->UpdateExportButtons();
    for (int command : exports)
        EXPECT_TRUE(pane->FindWindow(command)->IsEnabled()) << command;
    EXPECT_FALSE(pane->FindWindow(kCmdSheetSettings)->IsEnabled());
    EXPECT_TRUE(pane->FindWindow(kCmdSheetShowSubobjects)->IsEnabled());
    EXPECT_EQ(pane->List()->GetItemCount(), int(kAwkwardNames.size()));
    // The manager is local while the frame lives on, so it must detach from the frame before it
    // goes out of scope.
    manager.UnInit();
}

}  // namespace
