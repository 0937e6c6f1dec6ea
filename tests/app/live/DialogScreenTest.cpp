// DialogScreenTest.cpp - every dialog the main menus open, in both products, on the small screens users
// have: on X servers of their own with 1280 x 800 and 1366 x 768 screens, each dialog opened with the
// pointer lies inside the screen's usable part with room for its title bar, and its controls inside it.
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/listbook.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LiveFrameFixture.h"
#include "app/chrome/ScreenFitRect.h"
#include "app/images/ImageFrames.h"
#include "camera/NoseConfig.h"
#include "records/ReportTemplates.h"
#include "tests/support/OwnScreen.h"
#include "view/ScopeViewList.h"

namespace dialog_screen_test {

// The screen size a measuring case runs on, as "<width>x<height>"; set by the case that starts its server.
constexpr char kScreenVariable[] = "VIREON_TEST_DIALOG_SCREEN";
const wxSize kScreens[] = {{1280, 800}, {1366, 768}};
constexpr int kPictureWidth = 160;
constexpr int kPictureHeight = 120;
// A measuring case opens up to some seventy dialogs, each through its menus with the pointer.
constexpr auto kCaseSeconds = std::chrono::seconds(280);

// What must be open for a menu item to open its dialog: two colour images of one size (the image commands
// and those that combine images), a line measured on the active one, a grey image beside them, active, or
// the live camera as well, active.
enum class Stage { kImages, kMeasured, kGrey, kLive };

struct MenuDialog {
    Stage stage;
    std::vector<const char*> path;
    // A file chooser on the way is given this file (in the test's folder), else it is the dialog measured.
    const char* choose = nullptr;
    // The dialog is confirmed with its OK button once measured, for the items after it.
    bool confirm = false;
};

std::string Joined(const std::vector<const char*>& path) {
    std::string text;
    for (const char* label : path)
        text += (text.empty() ? "" : " > ") + std::string(label);
    return text;
}

std::string Describe(const wxRect& rect) {
    std::ostringstream text;
    text << rect.x << "," << rect.y << " " << rect.width << " x " << rect.height;
    return text.str();
}

// The name a report gives a window: its class and label.
std::string NameOf(wxWindow& window) {
    return wxString(window.GetClassInfo()->GetClassName()).utf8_string() + " \"" +
           window.GetLabel().utf8_string() + "\"";
}

// Every shown control under `window` that does not lie whole inside `visible`, the part of the screen its
// parents show; a scrolled area is checked itself, its contents being reached by scrolling.
void FindCutControls(wxWindow& window, const wxRect& visible, std::vector<std::string>& cut) {
    for (wxWindow* child : window.GetChildren()) {
        if (!child->IsShown() || child->IsTopLevel()) continue;
        // A static box's own screen position is that of its inside, below its label: it is placed from its
        // parent's.
        const wxRect rect = dynamic_cast<wxStaticBox*>(child)
                                ? wxRect(window.GetScreenPosition() + child->GetPosition(), child->GetSize())
                                : child->GetScreenRect();
        if (rect.IsEmpty()) continue;
        const bool scrolled = dynamic_cast<wxScrollHelperBase*>(child) != nullptr;
        if ((scrolled || dynamic_cast<wxControl*>(child)) && !visible.Contains(rect))
            cut.push_back(NameOf(*child) + " at " + Describe(rect) + " outside " + Describe(visible));
        if (!scrolled) FindCutControls(*child, visible.Intersect(rect), cut);
    }
}

// The first page control shown under `window`, or null.
wxBookCtrlBase* ShownBook(wxWindow& window) {
    for (wxWindow* child : window.GetChildren()) {
        if (!child->IsShown() || child->IsTopLevel()) continue;
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(child)) return book;
        if (wxBookCtrlBase* book = ShownBook(*child)) return book;
    }
    return nullptr;
}

// Shows each further page of the dialog's page control with a click on its tab or its entry in the list,
// as a user looks through them, and runs `look` on it with the page's name.
void ShowEachPage(wxDialog& dialog, const std::function<void(const std::string&)>& look) {
    wxBookCtrlBase* book = ShownBook(dialog);
    if (!book) return;
    for (size_t page = 1; page < book->GetPageCount(); ++page) {
        const std::string name = "page \"" + book->GetPageText(page).utf8_string() + "\": ";
        bool shown = false;
        if (auto* tabs = dynamic_cast<wxNotebook*>(book)) {
            shown = ClickNotebookTab(tabs, int(page));
        } else if (auto* list = dynamic_cast<wxListbook*>(book)) {
            wxRect entry;
            if (list->GetListView()->GetItemRect(long(page), entry)) {
                const wxPoint at =
                    list->GetListView()->ClientToScreen(entry.GetPosition() + entry.GetSize() / 2);
                for (int attempt = 0; attempt < kGuiClickAttempts && !shown; ++attempt) {
                    dialog.Raise();
                    ClickAt(at);
                    shown = GuiWaitFor([&] { return list->GetSelection() == int(page); });
                }
            }
        }
        if (!shown) {
            look(name + "did not show; ");
            continue;
        }
        GuiSettle();
        look(name);
    }
}

// A dialog as it showed: where, and what of it does not fit, a line each (empty when it fits).
struct Measured {
    wxRect rect;
    std::string problems;
};

// What does not fit in the dialog as it shows on the screen `area`: the dialog with room for its title bar,
// its laid-out contents at their smallest size, and each control on each page inside the dialog.
Measured MeasureDialog(wxDialog& dialog, const wxRect& area) {
    Measured measured;
    std::vector<std::string> problems;
    if (auto* chooser = dynamic_cast<wxFileDialog*>(&dialog)) {
        GuiWaitFor([chooser] {
            const wxRect frame = FileChooserScreenRect(*chooser);
            return !frame.IsEmpty() && frame.Contains(FileChooserButtonRect(*chooser, true));
        });
        GuiSettle();
        measured.rect = FileChooserScreenRect(*chooser);
        if (!area.Contains(measured.rect)) problems.push_back("chooser at " + Describe(measured.rect));
        for (const bool accept : {true, false})
            if (const wxRect button = FileChooserButtonRect(*chooser, accept);
                !measured.rect.Contains(button))
                problems.push_back("chooser button at " + Describe(button));
    } else {
        measured.rect = dialog.GetScreenRect();
        if (!area.Contains(measured.rect) || measured.rect.height + kWindowFrameAllowance > area.height)
            problems.push_back("dialog at " + Describe(measured.rect) + " on " + Describe(area));
        const auto look = [&](const std::string& page) {
            const wxSize client = dialog.GetClientSize();
            if (wxSizer* sizer = dialog.GetSizer()) {
                const wxSize least = sizer->GetMinSize();
                if (client.x < least.x || client.y < least.y)
                    problems.push_back(page + "contents need " + std::to_string(least.x) + " x " +
                                       std::to_string(least.y) + ", shown in " + std::to_string(client.x) +
                                       " x " + std::to_string(client.y));
            }
            std::vector<std::string> cut;
            FindCutControls(dialog, wxRect(dialog.ClientToScreen(wxPoint(0, 0)), client).Intersect(area),
                            cut);
            for (const std::string& control : cut)
                problems.push_back(page + control);
        };
        look("");
        ShowEachPage(dialog, look);
    }
    for (const std::string& problem : problems)
        measured.problems += "\n    " + problem;
    return measured;
}

class DialogScreenTest : public LiveFrameFixture {
  protected:
    // The main window fills the screen, as a user there has it, with two pictures of one size open.
    void StartOnScreen(int resource) {
        // As start-up leaves it: the default report templates installed, the nosepieces configured.
        setenv("XDG_DATA_HOME", folder_.Path().c_str(), 1);
        OpenMainFrame({.resource = resource, .configure = [this] {
                           SetReportTemplateOwner(state_.config.company, state_.config.app);
                           const std::string programFolder =
                               std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
                           InstallDefaultReportTemplates(programFolder, "*.docx");
                           InstallDefaultReportTemplates(programFolder, "*.xlsx");
                           LoadNoseConfig(std::nullopt);
                       }});
        screen_ = wxDisplay(0u).GetGeometry();
        area_ = wxDisplay(0u).GetClientArea();
        ASSERT_EQ(std::to_string(screen_.width) + "x" + std::to_string(screen_.height),
                  ::getenv(kScreenVariable));
        frame_->SetSize(area_);
        for (const char* name : {"first.png", "second.png"})
            ASSERT_NO_FATAL_FAILURE(OpenPicture(name, false));
        // The image stacking dialog reads a short video.
        const std::string video =
            "ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:rate=5 -frames:v 5 "
            "-c:v rawvideo -pix_fmt bgr24 '" +
            folder_.File("stack.avi") + "'";
        ASSERT_EQ(std::system(video.c_str()), 0);
        GuiSettle();
    }

    // Opens each item's dialog with the pointer, measures it once it shows and closes it; every dialog that
    // does not fit, or item that opened none, is reported.
    void MeasureAll(const std::vector<MenuDialog>& items) {
        Stage stage = Stage::kImages;
        for (const MenuDialog& item : items) {
            const std::string name = Joined(item.path);
            SCOPED_TRACE(name);
            if (item.stage != stage && item.stage == Stage::kMeasured) {
                ASSERT_NO_FATAL_FAILURE(MeasureLine());
            }
            if (item.stage != stage && item.stage == Stage::kGrey) {
                ASSERT_NO_FATAL_FAILURE(OpenPicture("grey.png", true));
            }
            if (item.stage != stage && item.stage == Stage::kLive) {
                ASSERT_NE(OpenCamera(0, 1), nullptr);
            }
            stage = item.stage;
            Measure(item, name);
        }
        std::printf("%zu dialogs measured on %s\n", measured_, ::getenv(kScreenVariable));
    }

  private:
    // A picture of halves in two colours, or two greys, opened as File > Open opens it.
    void OpenPicture(const char* name, bool grey) {
        wxImage picture(kPictureWidth, kPictureHeight);
        picture.SetRGB(wxRect(0, 0, kPictureWidth / 2, kPictureHeight), 90, 140, 200);
        picture.SetRGB(wxRect(kPictureWidth / 2, 0, kPictureWidth / 2, kPictureHeight), 200, 120, 60);
        if (grey) picture = picture.ConvertToGreyscale();
        const std::string path = folder_.File(name);
        if (grey) picture.SetOption(wxIMAGE_OPTION_PNG_FORMAT, wxPNG_TYPE_GREY);
        ASSERT_TRUE(picture.SaveFile(path, wxBITMAP_TYPE_PNG));
        const size_t open = ScopeViewList().size();
        frame_->imageFrames().OpenPath(path);
        ASSERT_TRUE(
            GuiWaitFor([open] { return ScopeViewList().size() == open + 1; }, kGuiLongWaitMilliseconds));
    }

    // A line drawn across the active picture with the line tool, as a user draws it.
    void MeasureLine() {
        ASSERT_TRUE(ClickFrameMenu(frame_, {"Measurements", "Line", "Arbitrary"}));
        CScopeView* view = ScopeViewList().back();
        frame_->Raise();
        GuiSettle();
        ClickImage(view, kPictureWidth / 8, kPictureHeight / 2);
        ClickImage(view, kPictureWidth * 7 / 8, kPictureHeight / 2);
        GuiSettle();
    }

    void Measure(const MenuDialog& item, const std::string& name) {
        std::set<wxWindow*> before;
        for (wxWindow* window : wxTopLevelWindows)
            if (window->IsShown()) before.insert(window);
        Measured found;
        bool shown = false;
        DialogAnswers answers(answers_, [&](wxDialog* dialog) {
            auto* chooser = dynamic_cast<wxFileDialog*>(dialog);
            if (chooser && item.choose) {
                chooser->SetPath(wxString::FromUTF8(folder_.File(item.choose)));
                GuiWaitFor([chooser] { return !chooser->GetPath().empty(); }, kFileChooserReadMilliseconds);
                return int(wxID_OK);
            }
            if (shown) return int(wxID_CANCEL);
            return RunOnceShown(dialog, [&](wxDialog* d) {
                found = MeasureDialog(*d, area_);
                shown = true;
                if (item.confirm) {
                    if (wxWindow* ok = d->FindWindow(wxID_OK)) {
                        EXPECT_TRUE(ClickButtonUntilPressed(ok)) << name;
                    }
                }
            });
        });
        if (!ClickFrameMenu(frame_, std::vector<wxString>(item.path.begin(), item.path.end()))) {
            ADD_FAILURE() << name << " is missing or greyed";
            return;
        }
        // A dialog that is not modal shows beside the main window.
        wxDialog* modeless = nullptr;
        const bool opened = GuiWaitFor(
            [&] {
                for (wxWindow* window : wxTopLevelWindows)
                    if (auto* dialog = dynamic_cast<wxDialog*>(window);
                        dialog && !before.count(window) && dialog->IsShownOnScreen() && !dialog->IsModal())
                        modeless = dialog;
                return shown || modeless;
            },
            kGuiLongWaitMilliseconds);
        EXPECT_TRUE(opened) << name
                            << " opened no dialog; messages: " << ::testing::PrintToString(answers.messages);
        if (modeless && !shown) {
            GuiSettle();
            found = MeasureDialog(*modeless, area_);
            modeless->Close();
            GuiWaitFor([&] { return !wxTopLevelWindows.Find(modeless) || !modeless->IsShown(); });
        }
        GuiSettle();
        if (opened) ++measured_;
        EXPECT_EQ(found.problems, "") << name << " does not fit " << Describe(area_);
        std::printf("measured %s: %s%s\n", name.c_str(), Describe(found.rect).c_str(),
                    found.problems.empty() ? "" : " (does not fit)");
    }

    wxRect screen_, area_;
    size_t measured_ = 0;
    FrameScratchFolder folder_;
    FrameDialogAnswers answers_;
};

using enum Stage;

const std::vector<MenuDialog> kMicroscopeDialogs = {
    {kImages, {"File", "Open..."}},
    {kImages, {"File", "Open Video..."}},
    {kImages, {"File", "Open Broadcast..."}},
    {kImages, {"File", "Save As..."}},
    {kImages, {"File", "Video Overlay..."}},
    {kImages, {"View", "Grids", "Divide..."}},
    {kImages, {"View", "Grids", "Preset", "Management..."}},
    {kImages, {"View", "Grids", "Settings..."}},
    {kImages, {"View", "Compare"}},
    {kImages, {"View", "Database", "Connect..."}},
    {kImages, {"View", "Database", "Setup", "New..."}},
    {kImages, {"View", "Database", "Setup", "Options..."}},
    {kImages, {"Image", "Auto Correction..."}},
    {kImages, {"Image", "Mosaic..."}},
    {kImages, {"Image", "Adjust", "Brightness/Contrast..."}},
    {kImages, {"Image", "Adjust", "Color..."}},
    {kImages, {"Image", "Adjust", "HMS..."}},
    {kImages, {"Image", "Adjust", "Gamma..."}},
    {kImages, {"Image", "Adjust", "Filter Color..."}},
    {kImages, {"Image", "Adjust", "Extract Color..."}},
    {kImages, {"Image", "Rotate", "Arbitary..."}},
    {kImages, {"Image", "Binary..."}},
    {kImages, {"Image", "Image Size..."}},
    {kImages, {"Image", "Resolution..."}},
    {kImages, {"Image", "DPI..."}},
    {kImages, {"Process", "Color Quantize..."}},
    {kImages, {"Process", "Curve..."}},
    {kImages, {"Process", "Filter..."}},
    {kImages, {"Process", "Surface Plot..."}},
    {kImages, {"Process", "Range..."}},
    {kImages, {"Process", "Histogram..."}},
    {kImages, {"Process", "Pseudo Color..."}},
    {kImages, {"Process", "Profile..."}},
    {kImages, {"Process", "Non Local Means..."}},
    {kImages, {"Process", "Bilateral Filter..."}},
    {kImages, {"Process", "Histogram Equalization..."}},
    {kImages, {"Process", "UnSharp Mask..."}},
    {kImages, {"Process", "Edge Preserving Smooth..."}},
    {kImages, {"Process", "Detail Enhance..."}},
    {kImages, {"Process", "Local Color Correction..."}},
    {kImages, {"Process", "EDF..."}},
    {kImages, {"Process", "Stitch..."}},
    {kImages, {"Process", "High Dynamic Range (HDR)..."}},
    {kImages, {"Process", "Image Stacking..."}, "stack.avi"},
    {kImages, {"Process", "Color Composite..."}},
    {kImages, {"Process", "Dyeing..."}},
    {kImages, {"Process", "Edit Dye List..."}},
    {kImages, {"Process", "Segmentation & Count", "Manual..."}},
    {kImages, {"Process", "Segmentation & Count", "Auto..."}},
    {kImages, {"Setup", "Preferences..."}},
    {kImages, {"Measurements", "Measurement..."}},
    {kImages, {"Measurements", "Scale Bar..."}},
    {kImages, {"Measurements", "Calibrate..."}},
    {kImages, {"Measurements", "Layer", "New..."}, nullptr, true},
    {kImages, {"Measurements", "Layer", "Current..."}},
    {kImages, {"Measurements", "Layer", "Show/Hide..."}},
    {kImages, {"Measurements", "Layer", "Rename..."}},
    {kImages, {"Measurements", "Layer", "Remove..."}},
    {kImages, {"Measurements", "Layer", "Import..."}},
    {kImages, {"Options", "Magnification..."}},
    {kImages, {"Options", "Nosepieces..."}},
    {kImages, {"Window", "Windows..."}},
    {kImages, {"About Vireon", "Diagnose"}},
    {kImages, {"About Vireon", "About Vireon..."}},
    {kMeasured, {"Image", "Merge to Image..."}},
    {kMeasured, {"Measurements", "Layer", "Export..."}},
    {kGrey, {"Process", "BM3D..."}},
    {kLive, {"File", "Start/Stop Record..."}},
    {kLive, {"File", "Start Broadcast..."}},
    {kLive, {"File", "Start Time-lapse (Auto Capture)..."}},
    {kLive, {"Process", "Profile..."}},
    {kLive, {"Process", "Color Composite..."}},
    {kLive, {"Process", "Segmentation & Count", "Manual..."}},
};

const std::vector<MenuDialog> kAstronomyDialogs = {
    {kImages, {"File", "Open..."}},
    {kImages, {"File", "Open Video..."}},
    {kImages, {"File", "Open Broadcast..."}},
    {kImages, {"File", "Save As..."}},
    {kImages, {"Image", "Auto Correction..."}},
    {kImages, {"Image", "Adjust", "Brightness/Contrast..."}},
    {kImages, {"Image", "Adjust", "Color..."}},
    {kImages, {"Image", "Adjust", "HMS..."}},
    {kImages, {"Image", "Adjust", "Gamma..."}},
    {kImages, {"Image", "Adjust", "Filter Color..."}},
    {kImages, {"Image", "Adjust", "Extract Color..."}},
    {kImages, {"Image", "Rotate", "Arbitary..."}},
    {kImages, {"Image", "Binary..."}},
    {kImages, {"Image", "Image Size..."}},
    {kImages, {"Image", "Resolution..."}},
    {kImages, {"Image", "DPI..."}},
    {kImages, {"Process", "Color Quantize..."}},
    {kImages, {"Process", "Curve..."}},
    {kImages, {"Process", "Filter..."}},
    {kImages, {"Process", "Surface Plot..."}},
    {kImages, {"Process", "Range..."}},
    {kImages, {"Process", "Histogram..."}},
    {kImages, {"Process", "Pseudo Color..."}},
    {kImages, {"Process", "Non Local Means..."}},
    {kImages, {"Process", "Bilateral Filter..."}},
    {kImages, {"Process", "Histogram Equalization..."}},
    {kImages, {"Process", "UnSharp Mask..."}},
    {kImages, {"Process", "Edge Preserving Smooth..."}},
    {kImages, {"Process", "Detail Enhance..."}},
    {kImages, {"Process", "Local Color Correction..."}},
    {kImages, {"Process", "Stitch..."}},
    {kImages, {"Setup", "Preferences..."}},
    {kImages, {"Capture", "Video Overlay..."}},
    {kImages, {"Options", "Nosepieces..."}},
    {kImages, {"Window", "Windows..."}},
    {kImages, {"About Astryn", "Diagnose"}},
    {kImages, {"About Astryn", "About Astryn..."}},
    {kLive, {"Capture", "Start/Stop Record..."}},
    {kLive, {"Capture", "Start Broadcast..."}},
    {kLive, {"Capture", "Video Watermark..."}},
};

// Runs the measuring case of each product on each screen of its own.
TEST(DialogsOnSmallScreens, MicroscopeDialogsFitEachScreen) {
    for (const wxSize size : kScreens)
        EXPECT_EQ(RunCaseOnOwnScreen(
                      "DialogScreenTest.MicroscopeDialogsLieWithinTheScreen", size.x, size.y, kScreenVariable,
                      std::string(TEST_BINARY_DIR) + "/dialog-screen-microscope", kCaseSeconds),
                  "");
}

TEST(DialogsOnSmallScreens, AstronomyDialogsFitEachScreen) {
    for (const wxSize size : kScreens)
        EXPECT_EQ(RunCaseOnOwnScreen("DialogScreenTest.AstronomyDialogsLieWithinTheScreen", size.x, size.y,
                                     kScreenVariable,
                                     std::string(TEST_BINARY_DIR) + "/dialog-screen-astronomy", kCaseSeconds),
                  "");
}

TEST_F(DialogScreenTest, MicroscopeDialogsLieWithinTheScreen) {
    if (!::getenv(kScreenVariable))
        GTEST_SKIP() << "runs on a screen of its own, started by DialogsOnSmallScreens";
    ASSERT_NO_FATAL_FAILURE(StartOnScreen(kMicroscopeMainFrame));
    MeasureAll(kMicroscopeDialogs);
}

TEST_F(DialogScreenTest, AstronomyDialogsLieWithinTheScreen) {
    if (!::getenv(kScreenVariable))
        GTEST_SKIP() << "runs on a screen of its own, started by DialogsOnSmallScreens";
    ASSERT_NO_FATAL_FAILURE(StartOnScreen(kAstronomyMainFrame));
    MeasureAll(kAstronomyDialogs);
}

}  // namespace dialog_screen_test
