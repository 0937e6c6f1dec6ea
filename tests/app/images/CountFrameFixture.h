// CountFrameFixture.h - the real main frame with a picture of eight rectangles counted from the count
// result pane, a scratch temporary folder, a recording folder opener and the readers of exported files.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ChromeFrameFixture.h"
#include "commands/CommandNames.h"
#include "count/CountAutoDlg.h"
#include "count/CountManualAddDlg.h"
#include "count/CountManualDlg.h"
#include "count/CountOtsuDlg.h"
#include "count/CountResultPane.h"
#include "imaging/ops/PddllKey.h"
#include "measure/layers/sheet/SheetExport.h"
#include "platform/registry/RegKey.h"
#include "tests/support/DesktopStandIn.h"

namespace countframe {

namespace fs = std::filesystem;

// Eight separate rectangles, grey 200 on 40, in a 600 x 300 picture.
inline cv::Mat EightRectangles() {
    cv::Mat picture(300, 600, CV_8UC3, cv::Scalar::all(40));
    const cv::Rect rects[] = {{10, 10, 10, 10},   {50, 10, 20, 15},   {100, 10, 40, 25},
                              {200, 20, 50, 40},  {300, 100, 60, 50}, {400, 150, 80, 60},
                              {500, 200, 60, 60}, {100, 200, 100, 80}};
    for (const cv::Rect& r : rects)
        picture(r).setTo(cv::Scalar::all(200));
    return picture;
}

inline std::string RunPython(const std::string& command) {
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
inline nlohmann::json ReadBack(const char* kind, const std::string& path) {
    const std::string script = std::string(SourcePath("tests/measure/layers")) + "/read_sheet_export.py";
    return nlohmann::json::parse(RunPython("python3 '" + script + "' " + kind + " '" + path + "'"), nullptr,
                                 false);
}

// The first sheet as openpyxl reads it: rows of [value, data type, number format] per cell.
inline nlohmann::json ReadWithOpenpyxl(const std::string& path) {
    return nlohmann::json::parse(
        RunPython("/usr/bin/python3 '" + std::string(SourcePath("tests/records/reports")) +
                  "/read_with_office_libraries.py' xlsx '" + path + "'"),
        nullptr, false);
}

inline nlohmann::json ReadDrawing(const std::string& path) {
    return nlohmann::json::parse(RunPython("python3 '" + std::string(SourcePath("tests/app/images")) +
                                           "/read_count_drawing.py' '" + path + "'"),
                                 nullptr, false);
}

// The pixel sizes of the images in the office suite's printout of a workbook.
inline nlohmann::json OfficeImages(const std::string& path) {
    return nlohmann::json::parse(RunPython("python3 '" + std::string(SourcePath("tests/app/images")) +
                                           "/read_count_drawing.py' office '" + path + "'"),
                                 nullptr, false);
}

inline std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The texts of an office conversion's row.
inline std::vector<std::string> OfficeTexts(const nlohmann::json& row) {
    std::vector<std::string> texts;
    for (const auto& field : row)
        texts.push_back(field[1].get<std::string>());
    return texts;
}

// A workbook's picture, two-thirds of its pixel size in points, in EMU (12700 per point).
constexpr int64_t kEmuPerPoint = 12700;

}  // namespace countframe

class CountFrameTest : public ChromeFrameTest {
  protected:
    using Path = std::filesystem::path;

    void SetUp() override {
        registry::SetUserConfigRoot(folder_.File("config"));
        ASSERT_TRUE(OpenPddllKey("TestCo", "TestApp"));
        std::filesystem::create_directories(folder_.File("tmp"));
        ::setenv("TMPDIR", folder_.File("tmp").c_str(), 1);
        std::ofstream(opener_) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened_ << "'\n";
        std::filesystem::permissions(opener_, std::filesystem::perms::owner_all);
        ::setenv("VIREON_FOLDER_OPENER", opener_.c_str(), 1);
        StartMainFrame();
    }

    void TearDown() override {
        ChromeFrameTest::TearDown();
        GetSheetExportOptions() = {};
        GetViewEnvironment().counting = {};
        ::setenv("VIREON_FOLDER_OPENER", kStandInOpener, 1);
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

    // A toggle of the pane clicked until `done` holds (it sends no button event to wait for).
    bool PressPaneToggle(int command, const std::function<bool()>& done) {
        wxWindow* button = PaneButton(command);
        if (!button || !GuiWaitFor([&] {
                g_countResultPane->UpdateWindowUI(wxUPDATE_UI_RECURSE);
                return button->IsShownOnScreen() && button->IsEnabled();
            }))
            return false;
        for (int attempt = 0; attempt < 3 && !done(); ++attempt) {
            main_->Raise();
            GuiSettle();
            ClickAt(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
            GuiWaitFor(done);
        }
        return done();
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

    // The picture at 100% with the manual counting dialog opened from the menu, moved off the picture.
    CCountManualDlg* OpenManual(CScopeView* view) {
        if (!ClickFrameMenuLabelled(main_, "Manual...")) return nullptr;
        CCountManualDlg* dialog = view->CountManualDialog();
        if (!dialog || !GuiWaitFor([&] { return dialog->IsShownOnScreen(); })) return nullptr;
        dialog->Move(view->GetScreenRect().GetRight() - dialog->GetSize().x,
                     view->GetScreenRect().GetBottom() - dialog->GetSize().y);
        GuiSettle();
        return dialog;
    }

    // Add... answered with `name`; the new category becomes the current one.
    bool AddCategory(CCountManualDlg* dialog, const char* name) {
        const size_t before = dialog->Categories().size();
        DialogAnswers answer(answers_, [name](wxDialog* shown) {
            auto* add = dynamic_cast<CCountManualAddDlg*>(shown);
            if (!add) return int(wxID_CANCEL);
            FindControl<wxTextCtrl>(add, CCountManualAddDlg::kNameId)->SetValue(name);
            return int(wxID_OK);
        });
        return ClickButtonUntilPressed(dialog->FindWindow(CCountManualDlg::kAddId)) &&
               GuiWaitFor([&] { return dialog->Categories().size() == before + 1; });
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
