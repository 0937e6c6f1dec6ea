// CountExportTest.cpp - the count result pane's buttons in the real main frame: automatic counting
// started from the pane, the rows exported as CSV and as a workbook with a picture of the image, read
// back by python's csv and zipfile and by the office suite; the field rules and deep images.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/bmpbuttn.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "ChromeFrameFixture.h"
#include "commands/CommandNames.h"
#include "count/CountAutoDlg.h"
#include "count/CountOtsuDlg.h"
#include "count/CountResultPane.h"
#include "imaging/ops/PddllKey.h"
#include "measure/layers/sheet/SheetExport.h"
#include "platform/picfile/DibLayout.h"
#include "platform/registry/RegKey.h"
#include "view/CountExports.h"

namespace {

namespace fs = std::filesystem;

// Eight separate rectangles, grey 200 on 40, in a 600 x 300 picture.
cv::Mat EightRectangles() {
    cv::Mat picture(300, 600, CV_8UC3, cv::Scalar::all(40));
    const cv::Rect rects[] = {{10, 10, 10, 10},   {50, 10, 20, 15},   {100, 10, 40, 25},
                              {200, 20, 50, 40},  {300, 100, 60, 50}, {400, 150, 80, 60},
                              {500, 200, 60, 60}, {100, 200, 100, 80}};
    for (const cv::Rect& r : rects)
        picture(r).setTo(cv::Scalar::all(200));
    return picture;
}

std::string RunPython(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

// The sheet export's reader: "csv" through python's csv, "office" through the office suite's converter.
nlohmann::json ReadBack(const char* kind, const std::string& path) {
    const std::string script = std::string(SourcePath("tests/measure/layers")) + "/read_sheet_export.py";
    return nlohmann::json::parse(RunPython("python3 '" + script + "' " + kind + " '" + path + "'"), nullptr,
                                 false);
}

nlohmann::json ReadDrawing(const std::string& path) {
    return nlohmann::json::parse(RunPython("python3 '" + std::string(SourcePath("tests/app/images")) +
                                           "/read_count_drawing.py' '" + path + "'"),
                                 nullptr, false);
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The texts of an office conversion's row.
std::vector<std::string> OfficeTexts(const nlohmann::json& row) {
    std::vector<std::string> texts;
    for (const auto& field : row)
        texts.push_back(field[1].get<std::string>());
    return texts;
}

// A workbook's picture, two-thirds of its pixel size in points, in EMU (12700 per point).
constexpr int64_t kEmuPerPoint = 12700;

}  // namespace

class CountExportTest : public ChromeFrameTest {
  protected:
    void SetUp() override {
        registry::SetUserConfigRoot(folder_.File("config"));
        ASSERT_TRUE(OpenPddllKey("TestCo", "TestApp"));
        fs::create_directories(folder_.File("tmp"));
        ::setenv("TMPDIR", folder_.File("tmp").c_str(), 1);
        std::ofstream(opener_) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened_ << "'\n";
        fs::permissions(opener_, fs::perms::owner_all);
        ::setenv("VIREON_FOLDER_OPENER", opener_.c_str(), 1);
        StartMainFrame();
    }

    void TearDown() override {
        ChromeFrameTest::TearDown();
        GetSheetExportOptions() = {};
        GetViewEnvironment().counting = {};
        ::unsetenv("VIREON_FOLDER_OPENER");
        ::unsetenv("TMPDIR");
        registry::SetUserConfigRoot("");
    }

    // The picture opened at 100% and the pane shown beside it.
    CScopeView* Open(const cv::Mat& picture, const std::string& name) {
        const std::string path = folder_.File(name);
        EXPECT_TRUE(cv::imwrite(path, picture));
        main_->imageFrames().OpenPath(path);
        GuiSettle();
        if (ScopeViewList().empty()) return nullptr;
        CScopeView* view = ScopeViewList().back();
        ClickFrameMenu(main_, {"View", "Zoom", "100%"});
        wxMenuItem* paneItem = FrameMenuItem(main_, {"View", "Object Count"});
        if (paneItem && !paneItem->IsChecked()) ClickMenuItem(paneItem);
        main_->Raise();
        GuiSettle();
        return view;
    }

    wxWindow* PaneButton(int command) {
        return g_countResultPane ? g_countResultPane->FindWindow(command) : nullptr;
    }

    bool PressPaneButton(int command) {
        wxWindow* button = PaneButton(command);
        if (!button || !GuiWaitFor([&] {
                g_countResultPane->UpdateWindowUI(wxUPDATE_UI_RECURSE);
                return button->IsShownOnScreen() && button->IsEnabled();
            }))
            return false;
        return ClickButtonUntilPressed(button);
    }

    // The pane's Auto button, then Add > "OTSU Bright..." and OK on its page.
    CCountAutoDlg* CountOtsuBright(CScopeView* view) {
        if (!PressPaneButton(kCmdCountAuto)) return nullptr;
        CCountAutoDlg* dialog = view->CountAutoDialog();
        if (!dialog || !GuiWaitFor([&] { return dialog->IsShownOnScreen(); })) return nullptr;
        dialog->Move(view->GetScreenRect().GetRight() - dialog->GetSize().x, view->GetScreenRect().GetTop());
        GuiSettle();
        PopupMenuTypist typist(PopupMenuKeys(CCountAutoDlg::BuildAddMenu().get(), {"OTSU Bright..."}));
        dialog->Bind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
        ClickControl(dialog->FindWindow(CCountAutoDlg::kAddId));
        GuiWaitFor([&] { return typist.typed && dialog->OtsuDialog(); }, kGuiLongWaitMilliseconds);
        dialog->Unbind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
        CCountOtsuDlg* page = dialog->OtsuDialog();
        if (!page || !GuiWaitFor([&] { return page->IsShownOnScreen(); })) return nullptr;
        ClickControl(page->FindWindow(wxID_OK));
        GuiWaitFor([&] { return !dialog->OtsuDialog() && !view->CountCategories().empty(); });
        return dialog;
    }

    int PaneRows() { return g_countResultPane ? g_countResultPane->List()->GetItemCount() : -1; }
    std::string PaneCell(long row, int column) {
        return g_countResultPane->List()->GetItemText(row, column).utf8_string();
    }

    // The paths the folder opener was given.
    std::vector<std::string> Opened() {
        std::vector<std::string> paths;
        std::ifstream lines(opened_);
        for (std::string line; std::getline(lines, line);)
            paths.push_back(line);
        return paths;
    }

    const std::string opener_ = folder_.File("opener.sh");
    const std::string opened_ = folder_.File("opened.txt");
};

TEST_F(CountExportTest, PaneButtonsWriteTheObjectRowsAsCsvAndAsAWorkbookWithThePicture) {
    CScopeView* view = Open(EightRectangles(), "rectangles.png");
    ASSERT_NE(view, nullptr);
    // Nothing counted yet: nothing to export.
    EXPECT_FALSE(PaneButton(kCmdCountExportCsv)->IsEnabled());
    ASSERT_NE(CountOtsuBright(view), nullptr);
    ASSERT_TRUE(GuiWaitFor([&] { return PaneRows() == 10; })) << PaneRows();
    view->CountAutoDialog()->Close();
    ASSERT_TRUE(GuiWaitFor([&] { return view->CountAutoDialog() == nullptr; }));
    main_->Raise();
    GuiSettle();

    answers_.savePath = folder_.File("counts.csv");
    ASSERT_TRUE(PressPaneButton(kCmdCountExportCsv));
    ASSERT_TRUE(GuiWaitFor([&] { return fs::exists(answers_.savePath); }));
    const std::string bytes = FileBytes(answers_.savePath);
    EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(bytes.back(), '\n');
    const nlohmann::json rows = ReadBack("csv", answers_.savePath);
    ASSERT_EQ(rows.size(), 8u) << bytes;
    const std::regex pair(R"(\(\d+\.\d\d, \d+\.\d\d\))");
    for (size_t r = 0; r < rows.size(); ++r) {
        ASSERT_EQ(rows[r].size(), 6u) << r;
        // The fields are the list's, without its index column.
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(rows[r][size_t(k)], PaneCell(long(r), k + 1)) << r << "," << k;
        const std::string position = rows[r][1];
        EXPECT_TRUE(std::regex_match(position, pair)) << position;
        EXPECT_NE(bytes.find("\"" + position + "\""), std::string::npos) << position;
    }

    GetSheetExportOptions().csvUtf8 = true;
    answers_.savePath = folder_.File("counts-bom.csv");
    ASSERT_TRUE(PressPaneButton(kCmdCountExportCsv));
    ASSERT_TRUE(GuiWaitFor([&] { return fs::exists(answers_.savePath); }));
    EXPECT_EQ(FileBytes(answers_.savePath), "\xEF\xBB\xBF" + bytes);

    // The chosen folder is gone by the time the file is written: the system's text, and no file.
    const std::string gone = folder_.File("gone");
    fs::create_directories(gone);
    DialogAnswers vanishing(answers_, [&](wxDialog* dialog) {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (!files) return int(wxID_CANCEL);
        files->SetPath(wxString::FromUTF8(gone + "/counts.csv"));
        GuiWaitFor([files] { return !files->GetPath().empty(); }, kGuiLongWaitMilliseconds);
        fs::remove_all(gone);
        return int(wxID_OK);
    });
    ASSERT_TRUE(PressPaneButton(kCmdCountExportCsv));
    ASSERT_TRUE(GuiWaitFor([&] { return !vanishing.messages.empty(); }));
    EXPECT_EQ(vanishing.messages.back(), std::strerror(ENOENT));
    EXPECT_FALSE(fs::exists(gone));

    ASSERT_TRUE(PressPaneButton(kCmdCountExportExcel));
    ASSERT_TRUE(GuiWaitFor([&] { return Opened().size() == 1; }, kGuiLongWaitMilliseconds));
    const std::string book = Opened()[0];
    EXPECT_EQ(fs::path(book).parent_path(), fs::path(folder_.File("tmp")));
    const nlohmann::json office = ReadBack("office", book);
    ASSERT_EQ(office.size(), 9u) << office.dump();
    std::vector<std::string> header;
    for (int k = 1; k < 7; ++k) {
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT);
        g_countResultPane->List()->GetColumn(k, column);
        header.push_back(column.GetText().utf8_string());
    }
    EXPECT_EQ(OfficeTexts(office[0]), header);
    for (size_t r = 1; r < office.size(); ++r) {
        std::vector<std::string> expected;
        for (int k = 1; k < 7; ++k)
            expected.push_back(PaneCell(long(r - 1), k));
        EXPECT_EQ(OfficeTexts(office[r]), expected) << r;
    }
    const nlohmann::json pictures = ReadDrawing(book);
    ASSERT_EQ(pictures.size(), 1u) << pictures.dump();
    EXPECT_EQ(pictures[0]["row"], 10);
    EXPECT_EQ(pictures[0]["cx"], 400 * kEmuPerPoint);
    EXPECT_EQ(pictures[0]["cy"], 200 * kEmuPerPoint);
    EXPECT_EQ(pictures[0]["locked"], true);
    EXPECT_EQ(pictures[0]["png"], nlohmann::json::parse(R"(["PNG", 600, 300, 8, 2])"));
    EXPECT_TRUE(SaveWindowShot(main_, "count-export-pane.png"));
}

// The field rules and the picture without a frame: awkward category names and deep images.
class CountExportFilesTest : public ::testing::Test {
  protected:
    FrameScratchFolder folder_;
};

TEST_F(CountExportFilesTest, AwkwardNamesReadBackAsTypedAndFormulasStayInert) {
    const std::vector<std::string> names = {",", "\"", "two\nlines", "=1+1", "@SUM(A1)", "-12.50"};
    CountExportTable table;
    table.header = {"Category", "Count"};
    for (const std::string& name : names)
        table.rows.push_back({{name, false, false}, {"1", true, false}});
    table.displayRows = table.rows.size();
    const std::string csv = folder_.File("names.csv");
    { std::ofstream(csv, std::ios::binary) << BuildCountCsv(table, false); }
    const nlohmann::json rows = ReadBack("csv", csv);
    ASSERT_EQ(rows.size(), names.size()) << rows.dump();
    const std::vector<std::string> readable = {",", "\"", "two\nlines", "'=1+1", "'@SUM(A1)", "-12.50"};
    for (size_t r = 0; r < names.size(); ++r) {
        EXPECT_EQ(rows[r][0], readable[r]);
        EXPECT_EQ(rows[r][1], "1");
    }

    const std::string book = folder_.File("names.xlsx");
    ASSERT_EQ(WriteCountXlsx(table, nullptr, book), "");
    const nlohmann::json office = ReadBack("office", book);
    ASSERT_EQ(office.size(), names.size() + 1) << office.dump();
    for (size_t r = 0; r < names.size(); ++r) {
        EXPECT_EQ(office[r + 1][0][0], "s") << r;
        EXPECT_EQ(office[r + 1][0][1], names[r]);
        EXPECT_EQ(office[r + 1][1][0], "n");
    }
    EXPECT_EQ(ReadDrawing(book).size(), 0u);
}

TEST_F(CountExportFilesTest, DeepImagesGiveTwentyFourBitPictures) {
    CountExportTable table;
    table.header = {"Category"};
    table.rows = {{{"a", false, false}}, {{"b", false, false}}, {{"c", false, false}}};
    table.displayRows = 3;
    for (const int bits : {48, 30}) {
        DibBuffer dib = AllocateDib(90, 60, uint16_t(bits));
        ASSERT_NE(dib, nullptr);
        std::memset(DibPixels(dib.get()), 0x7F, DibStride(*DibHeader(dib.get())) * 60);
        const std::string book = folder_.File("deep" + std::to_string(bits) + ".xlsx");
        ASSERT_EQ(WriteCountXlsx(table, dib.get(), book), "") << bits;
        const nlohmann::json pictures = ReadDrawing(book);
        ASSERT_EQ(pictures.size(), 1u) << bits;
        EXPECT_EQ(pictures[0]["png"], nlohmann::json::parse(R"(["PNG", 90, 60, 8, 2])")) << bits;
        EXPECT_EQ(pictures[0]["row"], 5);
        EXPECT_EQ(pictures[0]["cx"], 60 * kEmuPerPoint);
    }
}
