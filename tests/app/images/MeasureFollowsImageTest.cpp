// MeasureFollowsImageTest.cpp - measurements in the real main frame as a user meets them: the line tool at
// another zoom, the sheet and its CSV export, and objects that follow the image operations and their undo.
#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/mdi.h>
#include <wx/uiaction.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "GtkProbe.h"
#include "WxTestApp.h"
#include "app/MainFrame.h"
#include "app/ProductConfig.h"
#include "app/chrome/UndoPane.h"
#include "commands/CommandNames.h"
#include "imaging/ops/RotateScaleDlgs.h"
#include "measure/layers/CurrentTool.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/MeasurementPanes.h"
#include "measure/layers/sheet/MeasurementSheetPane.h"
#include "measure/layers/sheet/SheetList.h"
#include "measure/objects/shapes/Rect.h"
#include "platform/framehub/Framehub.h"
#include "platform/lingo/Lingo.h"
#include "tests/support/DesktopStandIn.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/MainFrameFixture.h"
#include "tests/support/ScreenGrab.h"
#include "view/ScopeViewList.h"
#include "view/ViewEnvironment.h"

namespace {

cv::Mat MfPicture(int width, int height) {
    cv::Mat image(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.at<cv::Vec3b>(y, x) = cv::Vec3b(uint8_t(30 + x % 90), uint8_t(80 + y % 60), 140);
    return image;
}

CMeasureList* MfSheet() {
    if (!g_measurementSheetPane) return nullptr;
    if (auto* list = dynamic_cast<CMeasureList*>(g_measurementSheetPane)) return list;
    for (wxWindow* child : g_measurementSheetPane->GetChildren())
        if (auto* list = dynamic_cast<CMeasureList*>(child)) return list;
    return nullptr;
}

// The cell of a sheet row under the column captioned `caption`; empty when there is none.
std::string MfCell(CMeasureList* sheet, long row, const std::string& caption) {
    for (int column = 0; column < sheet->GetColumnCount(); ++column) {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        sheet->GetColumn(column, item);
        if (item.GetText().utf8_string() == caption) return sheet->GetItemText(row, column).utf8_string();
    }
    return {};
}

// One column of a CSV file as Python's own CSV reader sees it: the values under `caption`, joined by ";".
std::string CsvColumnRead(const std::string& path, const std::string& caption) {
    const std::string script =
        "import csv, sys\n"
        "rows = list(csv.reader(open(sys.argv[1], encoding='utf-8-sig')))\n"
        "i = rows[0].index(sys.argv[2])\n"
        "print(';'.join(row[i] for row in rows[1:]), end='')\n";
    FILE* pipe = ::popen(("python3 -c \"" + script + "\" '" + path + "' '" + caption + "'").c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

void MfScreenshot(wxWindow* window, const std::string& name) {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    EXPECT_TRUE(ScreenImageOf(window).SaveFile(std::string(TEST_BINARY_DIR) + "/" + name, wxBITMAP_TYPE_PNG));
}

// Pumps events until `done` holds or a generous time has passed; whether it holds.
bool MfWaitFor(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < end) {
        GuiSettle();
        wxMilliSleep(10);
    }
    return done();
}

// Counts the left-button releases a window has been handed, so that a test waits for its mouse input
// to arrive rather than for a time.
class ReleaseCount {
  public:
    explicit ReleaseCount(wxWindow* window) : window_(window) {
        window_->Bind(wxEVT_LEFT_UP, &ReleaseCount::Seen, this);
    }
    ~ReleaseCount() { window_->Unbind(wxEVT_LEFT_UP, &ReleaseCount::Seen, this); }
    // Waits until `n` releases more than the last wait saw have arrived: the toolkit may hand a release
    // over before the wait begins.
    bool WaitFor(int n) {
        waited_ += n;
        return MfWaitFor([&] { return count_ >= waited_; });
    }

  private:
    void Seen(wxMouseEvent& event) {
        ++count_;
        event.Skip();
    }
    wxWindow* window_;
    int count_ = 0;
    int waited_ = 0;
};

// A click on a real button, repeated until it arrives (other windows may cover it for a moment).
void MfClickButton(wxWindow* button) {
    button->GetParent()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    ASSERT_TRUE(button->IsEnabled());
    EXPECT_TRUE(ClickButtonUntilPressed(button));
}

// The person at the screen for the Image Size dialog: the new width is typed (the height follows the
// proportions) and OK pressed; message boxes are confirmed. The fixture's answers step aside meanwhile.
class ScaleTo : public DialogAnswers {
  public:
    ScaleTo(FrameDialogAnswers& answers, int width)
        : DialogAnswers(answers, [this](wxDialog* dialog) { return Scale(dialog); }), width_(width) {}

  private:
    int Scale(wxDialog* dialog) {
        if (!dynamic_cast<CScaleDlg*>(dialog)) return wxID_CANCEL;
        return RunOnceShown(dialog, [this](wxDialog* shown) {
            auto* scale = static_cast<CScaleDlg*>(shown);
            scale->WidthEdit()->SetValue(wxString::Format("%d", width_));
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            scale->OnOK(ok);
        });
    }

    int width_;
};

}  // namespace

class MeasureFollowsImageTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }

    void SetUp() override {
        ASSERT_TRUE(LoadTestTexts());
        ApplyProductDefaults(state_.config);
        main_ = ShowTestMainFrame(state_, profile_, {});
        ASSERT_NE(main_, nullptr);
        GuiSettle();
    }

    void TearDown() override {
        answers_.yesNoAnswer = wxID_NO;
        EndTestMainFrame(main_);
        SetCurrentToolType(0);
        GetToolState() = {};
        GetViewEnvironment().defaultTool = ToolPan;
    }

    CScopeView* Open(int width, int height, const char* name) {
        const std::string path = folder_.File(name);
        EXPECT_TRUE(cv::imwrite(path, MfPicture(width, height)));
        main_->imageFrames().OpenPath(path);
        GuiSettle();
        return ScopeViewList().empty() ? nullptr : ScopeViewList().back();
    }

    // The screen point of an image point at the view's current zoom and scroll.
    wxPoint ScreenAt(CScopeView* view, int x, int y) {
        const ViewRect display = view->GetImageDisplayRect();
        const ZoomRatio zoom = view->Zoom();
        const ViewPoint scroll = view->ScrollPosition();
        return view->ClientToScreen(wxPoint(display.left - scroll.x + x * zoom.num / zoom.den,
                                            display.top - scroll.y + y * zoom.num / zoom.den));
    }

    // A user's click: the pointer travels there in a few steps, then presses and releases.
    void ClickAt(wxPoint screen) {
        wxUIActionSimulator mouse;
        const wxPoint from = wxGetMousePosition();
        for (int step = 1; step <= 3; ++step) {
            mouse.MouseMove(from + (screen - from) * step / 3);
            GuiSettle();
        }
        mouse.MouseClick();
        GuiSettle();
    }

    std::vector<Mobj*> Objects(CScopeView* view) {
        std::vector<Mobj*> all;
        if (CLayer* layer = view->Layers().CurrentLayer())
            for (const Mobj* o : layer->Objects())
                all.push_back(const_cast<Mobj*>(o));
        return all;
    }

    CMeasurementPane* SheetPane() {
        auto* pane = dynamic_cast<CMeasurementPane*>(g_measurementSheetPane);
        return pane ? pane : dynamic_cast<CMeasurementPane*>(MfSheet()->GetParent());
    }

    // Exports the sheet through its CSV button, the file dialog answered with `name` in the scratch folder.
    void ExportCsv(const std::string& name) {
        CMeasurementPane* pane = SheetPane();
        ASSERT_NE(pane, nullptr);
        answers_.savePath = folder_.File(name);
        MfClickButton(pane->FindWindow(kCmdSheetExportCsv));
        answers_.savePath.clear();
    }

    // An image at 100% with one line measured on it: two clicks.
    void OpenWithALine() {
        CScopeView* view = Open(400, 300, "measured.png");
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Zoom", "100%"}));
        ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Line", "Arbitrary"}));
        main_->Raise();
        GuiSettle();
        ClickAt(ScreenAt(view, 50, 100));
        ClickAt(ScreenAt(view, 250, 100));
        ASSERT_EQ(Objects(view).size(), 1u);
    }

    AppState state_;
    MemoryProfile profile_;
    CMainFrame* main_ = nullptr;
    FrameDialogAnswers answers_;
    FrameScratchFolder folder_;
};

TEST_F(MeasureFollowsImageTest, LineAtHalfZoomEndsAtTheSecondClickAndTheSheetAndCsvAgree) {
    CScopeView* view = Open(1200, 900, "half.png");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Best Fit"}));
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Zoom", "50%"}));
    ASSERT_EQ(view->Zoom().num * 2, view->Zoom().den);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Line", "Arbitrary"}));
    main_->Raise();
    GuiSettle();

    const wxPoint start = ScreenAt(view, 100, 300);
    ClickAt(start);
    ClickAt(start + wxPoint(400, 0));
    std::vector<Mobj*> objects = Objects(view);
    ASSERT_EQ(objects.size(), 1u);
    double length = 0;
    ASSERT_TRUE(objects[0]->GetLength(length));
    EXPECT_DOUBLE_EQ(length, 800);
    EXPECT_FALSE(objects[0]->IsBeingEdited());

    CMeasureList* sheet = MfSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetItemCount(), 1);
    EXPECT_EQ(MfCell(sheet, 0, "Length"), "800.00");
    ExportCsv("half.csv");
    EXPECT_EQ(CsvColumnRead(folder_.File("half.csv"), "Length"), "800.00");
    MfScreenshot(main_, "line-at-half-zoom.png");

    // Pressed, dragged and released: a second line that reaches where the button came up and waits
    // there for the click that ends it.
    wxUIActionSimulator mouse;
    ReleaseCount releases(view);
    const wxPoint from = ScreenAt(view, 100, 500);
    mouse.MouseMove(from);
    GuiSettle();
    mouse.MouseDown();
    GuiSettle();
    for (int step = 1; step <= 4; ++step) {
        mouse.MouseMove(from + wxPoint(0, 50 * step));
        GuiSettle();
    }
    mouse.MouseUp();
    ASSERT_TRUE(releases.WaitFor(1));
    objects = Objects(view);
    ASSERT_EQ(objects.size(), 2u);
    ASSERT_TRUE(objects[1]->GetLength(length));
    EXPECT_DOUBLE_EQ(length, 400);
    EXPECT_EQ(sheet->GetItemCount(), 2);
    mouse.MouseClick();
    ASSERT_TRUE(releases.WaitFor(1));
    EXPECT_FALSE(objects[1]->IsBeingEdited());
    ASSERT_TRUE(objects[1]->GetLength(length));
    EXPECT_DOUBLE_EQ(length, 400);
    EXPECT_EQ(Objects(view).size(), 2u);
}

// A CSV name typed with its folder is written into that folder, not the one the dialog showed.
TEST_F(MeasureFollowsImageTest, CsvGoesToTheFolderTypedWithItsName) {
    OpenWithALine();
    std::filesystem::create_directories(folder_.File("typed"));
    answers_.typeLabel = "CSV";
    answers_.typedName = folder_.File("typed/meas.csv");
    MfClickButton(SheetPane()->FindWindow(kCmdSheetExportCsv));
    answers_.typedName.clear();
    EXPECT_TRUE(std::filesystem::exists(folder_.File("typed/meas.csv")));
    EXPECT_EQ(CsvColumnRead(folder_.File("typed/meas.csv"), "Length"), "200.00");
}

// Excel and HTML exports are handed to the desktop's opener; without one a message says so and names the
// missing program, and says where the HTML file went; a workbook no program could show is not kept.
TEST_F(MeasureFollowsImageTest, ExcelAndHtmlExportsAreShownOrTheMessageSaysWhereTheyWent) {
    OpenWithALine();
    std::filesystem::create_directories(folder_.File("tmp"));
    ::setenv("TMPDIR", folder_.File("tmp").c_str(), 1);
    const std::string opener = folder_.File("opener"), opened = folder_.File("opened.txt");
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const auto openedLines = [&] {
        std::vector<std::string> lines;
        std::ifstream in(opened);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    };
    const std::string missing = folder_.File("missing-opener");
    const struct {
        int command;
        const char* extension;
        const char* noProgram;
    } cases[] = {{kCmdSheetExportExcel, ".xlsx", "ids_noexcel"},
                 {kCmdSheetExportHtml, ".html", "ids_nohtml"}};
    for (const auto& c : cases) {
        ::setenv("VIREON_FOLDER_OPENER", opener.c_str(), 1);
        const size_t before = openedLines().size();
        MfClickButton(SheetPane()->FindWindow(c.command));
        ASSERT_TRUE(GuiWaitFor([&] { return openedLines().size() == before + 1; })) << c.extension;
        const std::string shown = openedLines().back();
        EXPECT_TRUE(shown.ends_with(c.extension)) << shown;
        EXPECT_TRUE(std::filesystem::exists(shown)) << shown;
        EXPECT_TRUE(answers_.messages.empty());

        ::setenv("VIREON_FOLDER_OPENER", missing.c_str(), 1);
        answers_.messages.clear();
        MfClickButton(SheetPane()->FindWindow(c.command));
        // The file is kept and the message says where.
        ASSERT_TRUE(GuiWaitFor([&] { return !answers_.messages.empty(); })) << c.extension;
        ASSERT_EQ(answers_.messages.size(), 1u) << c.extension;
        const std::string& message = answers_.messages[0];
        const std::string head = lingo_string_utf8(c.noProgram) + "\n" + missing + ": " +
                                 std::strerror(ENOENT) + "\n" + lingo_string_utf8("ids_writtento") + "\n";
        ASSERT_TRUE(message.starts_with(head)) << message;
        const std::string written = message.substr(head.size());
        EXPECT_TRUE(written.ends_with(c.extension)) << written;
        EXPECT_NE(written, shown);
        EXPECT_TRUE(std::filesystem::exists(written)) << written;
        answers_.messages.clear();
    }
    ::setenv("VIREON_FOLDER_OPENER", kStandInOpener, 1);
    ::unsetenv("TMPDIR");
}

TEST_F(MeasureFollowsImageTest, SheetFollowsTheImageLeftAndTheImageBroughtBackAfterTheBrowserAndADialog) {
    CScopeView* first = Open(400, 300, "first.png");
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Zoom", "100%"}));
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Line", "Arbitrary"}));
    main_->Raise();
    GuiSettle();
    for (int y : {50, 150}) {
        ClickAt(ScreenAt(first, 20, y));
        ClickAt(ScreenAt(first, 20 + y, y));
    }
    ASSERT_EQ(Objects(first).size(), 2u);
    CMeasureList* sheet = MfSheet();
    ASSERT_NE(sheet, nullptr);

    // A second image opened and closed again: the first is the one left, and the sheet is its.
    CScopeView* second = Open(300, 200, "second.png");
    ASSERT_NE(second, first);
    EXPECT_EQ(sheet->GetItemCount(), 0);
    answers_.yesNoAnswer = wxID_NO;
    ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Close"}));
    ASSERT_EQ(ScopeViewList().size(), 1u);
    ASSERT_EQ(sheet->GetItemCount(), 2);
    EXPECT_EQ(MfCell(sheet, 1, "Length"), "150.00");

    // Another image, a look at the folder browser and a dialog cancelled; then the first image's tab.
    ASSERT_NE(Open(300, 200, "third.png"), nullptr);
    EXPECT_EQ(sheet->GetItemCount(), 0);
    ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Browse"}));
    ASSERT_TRUE(ClickFrameMenu(main_, {"Options", "Magnification..."}));
    auto* frame = dynamic_cast<wxMDIChildFrame*>(first->GetParent());
    ASSERT_NE(frame, nullptr);
    const wxRect tab = TabTitleScreenRect(*frame);
    ASSERT_FALSE(tab.IsEmpty());
    for (int attempt = 0; attempt < 3 && main_->GetActiveChild() != frame; ++attempt)
        ClickAt(tab.GetPosition() + tab.GetSize() / 2);
    ASSERT_EQ(main_->GetActiveChild(), frame);

    ASSERT_EQ(sheet->GetItemCount(), 2);
    EXPECT_EQ(MfCell(sheet, 0, "Length"), "50.00");
    EXPECT_EQ(MfCell(sheet, 1, "Length"), "150.00");
    ExportCsv("first.csv");
    EXPECT_EQ(CsvColumnRead(folder_.File("first.csv"), "Length"), "50.00;150.00");
}

TEST_F(MeasureFollowsImageTest, LineAfterBestFitStartsAndEndsUnderTheClicks) {
    CScopeView* view = Open(1200, 900, "fit.png");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Line", "Arbitrary"}));
    // From a zoom with scroll bars to one without: the picture moves to the middle once they are gone.
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Zoom", "200%"}));
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Best Fit"}));
    main_->Raise();
    GuiSettle();
    const ZoomRatio zoom = view->Zoom();
    ASSERT_LT(zoom.num, zoom.den);
    const wxPoint start = ScreenAt(view, 100, 300);
    ClickAt(start);
    ClickAt(start + wxPoint(400, 0));
    const std::vector<Mobj*> objects = Objects(view);
    ASSERT_EQ(objects.size(), 1u);
    // One screen pixel is den / num image pixels; the ends land on whole pixels.
    const double pixel = double(zoom.den) / zoom.num;
    EXPECT_NEAR(objects[0]->bounds.left, 100, 2 * pixel);
    EXPECT_NEAR(objects[0]->bounds.top, 300, 2 * pixel);
    double length = 0;
    ASSERT_TRUE(objects[0]->GetLength(length));
    EXPECT_NEAR(length, 400 * pixel, 2 * pixel);
}

TEST_F(MeasureFollowsImageTest, RectangleFollowsFlipResizeAndTurnAndUndoBringsItBack) {
    CScopeView* view = Open(400, 300, "turn.png");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Zoom", "100%"}));
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Rectangle", "2 Points"}));
    main_->Raise();
    GuiSettle();
    ClickAt(ScreenAt(view, 41, 61));
    ClickAt(ScreenAt(view, 141, 111));
    ASSERT_EQ(Objects(view).size(), 1u);
    Mobj* rect = Objects(view)[0];
    const IRect drawn = rect->bounds;
    ASSERT_EQ(drawn, (IRect{41, 61, 141, 111}));
    CMeasureList* sheet = MfSheet();
    ASSERT_NE(sheet, nullptr);
    auto placed = [&] { return rect->bounds.Normalised(); };
    auto sheetSays = [&](const char* caption) { return MfCell(sheet, 0, caption); };
    EXPECT_EQ(sheetSays("Width"), "100.00");
    EXPECT_EQ(sheetSays("Height"), "50.00");

    ASSERT_TRUE(ClickFrameMenu(main_, {"Image", "Rotate", "Flip Horizontal"}));
    EXPECT_EQ(placed(), (IRect{259, 61, 359, 111}));
    EXPECT_EQ(sheet->GetItemCount(), 1);

    // Half the size: the edges at odd pixels land on whole pixels.
    ScaleTo half(answers_, 200);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Image", "Image Size..."}));
    ASSERT_EQ(DibHeader(view->Image())->biWidth, 200);
    EXPECT_EQ(placed(), (IRect{130, 31, 180, 56}));
    EXPECT_EQ(sheetSays("Width"), "50.00");
    EXPECT_EQ(sheetSays("Height"), "25.00");
    EXPECT_EQ(sheet->GetItemCount(), 1);

    // A quarter turn clockwise: the picture is 150 wide now, and what was at the top is on the right.
    ASSERT_TRUE(ClickFrameMenu(main_, {"Image", "Rotate", "90(CW)"}));
    ASSERT_EQ(DibHeader(view->Image())->biWidth, 150);
    EXPECT_EQ(placed(), (IRect{94, 130, 119, 180}));
    EXPECT_EQ(sheetSays("Width"), "25.00");
    EXPECT_EQ(sheetSays("Height"), "50.00");
    EXPECT_EQ(sheet->GetItemCount(), 1);
    MfScreenshot(main_, "rectangle-after-turn.png");

    // Undone step by step, back to the very pixels it was drawn on, from the undo/redo pane, which waits
    // hidden at a first start until the user opens it.
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Undo/Redo"}));
    auto* pane = dynamic_cast<CUrImplPane*>(main_->FindPane(CUrImplPane::kPaneId));
    ASSERT_NE(pane, nullptr);
    const IRect expected[] = {{130, 31, 180, 56}, {259, 61, 359, 111}, {41, 61, 141, 111}};
    for (const IRect& before : expected) {
        MfClickButton(pane->Button(kCmdUndo));
        EXPECT_EQ(placed(), before);
    }
    EXPECT_EQ(DibHeader(view->Image())->biWidth, 400);
    EXPECT_EQ(rect->bounds, drawn);
    EXPECT_EQ(sheetSays("Width"), "100.00");
    EXPECT_EQ(sheetSays("Height"), "50.00");
    EXPECT_EQ(sheet->GetItemCount(), 1);

    // Redone, and an object moved meanwhile is taken along instead of being put back.
    MfClickButton(pane->Button(kCmdRedo));
    EXPECT_EQ(placed(), (IRect{259, 61, 359, 111}));
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Object Select"}));
    wxUIActionSimulator mouse;
    ReleaseCount releases(view);
    const wxPoint grip = ScreenAt(view, 300, 111);
    mouse.MouseMove(grip);
    GuiSettle();
    mouse.MouseDown();
    GuiSettle();
    for (int step = 1; step <= 2; ++step) {
        mouse.MouseMove(grip + wxPoint(5 * step, 0));
        GuiSettle();
    }
    mouse.MouseUp();
    ASSERT_TRUE(releases.WaitFor(1));
    ASSERT_EQ(placed(), (IRect{269, 61, 369, 111}));
    MfClickButton(pane->Button(kCmdUndo));
    EXPECT_EQ(placed(), (IRect{31, 61, 131, 111}));
}
