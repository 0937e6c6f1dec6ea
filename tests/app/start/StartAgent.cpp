// StartAgent - a user at the screen of the real program: preloaded into `vireon`, it drives the window.
//
// The program starts as a user starts it; once its main window is up, this library (loaded with
// LD_PRELOAD) double-clicks the first camera of the camera list, waits for live video on the screen, finds
// the image given on the command line in its window, opens View > Database > Setup > New... (the database
// wizard, cancelled) and File > Report (its templates listed), saves a screenshot and chooses File > Exit,
// every menu opened with the pointer. With START_AGENT_SCENARIO "database" it instead answers the start's
// password box with START_AGENT_DB_PASSWORD, waits for the database to connect, checks that no window opened,
// and chooses View > Database > Connect..., which must open the database window; with "startup" it says when
// the main window is first usable and ends the program; with "framerate" it picks the demosaic named by
// START_AGENT_DEMOSAIC (as the camera pane lists it; "Edge Aware" when unset) once the video runs and says
// the frame rate the status bar shows; with "live" it leaves the video running and says the frame count the
// status bar shows every few seconds, ending the program should the count stop; with "astronomy" (the
// astronomy product) it first says, while the image is the only window, the titles of the menu bar, the
// target list of the toolbar, the file types File > Save As... offers and the choices of the page that
// Setup > Preferences... opens at, then opens the camera as the plain start does. Each step has a deadline: a
// step that does not happen ends the program with kAgentFailed and says which. With "stalled-update" it
// chooses File > Exit as soon as the main window shows and the file START_AGENT_WAIT_FILE exists (the test's
// server makes it once the update check holds a connection to it). The moments File > Exit is clicked and
// the program's exit has run are said in seconds of the system clock, for a test that times the exit. It sees
// the program only as a user does: windows, their texts and the screen.

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/listbook.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/mdi.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/propdlg.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "tests/app/GtkProbe.h"
#include "tests/app/start/ThreadTimes.h"
#include "tests/support/ScreenGrab.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kAgentFailed = 3;
constexpr int kTickMs = 100;
// A step's deadline; generous, as the sanitizer build starts slowly on a loaded machine.
constexpr auto kStepDeadline = std::chrono::seconds(120);
// Frames the status bar must count on before the video counts as running.
constexpr long kLiveFrames = 3;
// Ticks between clicks that may not have reached their window yet.
constexpr int kTicksBetweenClicks = 20;
const std::string kFrameLabel = "; Frame: ";
const std::string kFrameRateLabel = "Frame Rate: ";
// The demosaic the frame rate is read with when START_AGENT_DEMOSAIC names none, as the camera pane lists it.
const wxString kDefaultMeasuredDemosaic = "Edge Aware";
// After the demosaic is picked: time for it to take over, then the time the frames are counted over.
constexpr auto kFrameRateSettle = std::chrono::seconds(3);
constexpr auto kFrameRateSpan = std::chrono::seconds(5);
// How often the "live" scenario says the frame count.
constexpr auto kFrameReportSpan = std::chrono::seconds(10);

void Say(const std::string& text) {
    std::fprintf(stderr, "start agent: %s\n", text.c_str());
    std::fflush(stderr);
}

// Says what happened with the time, in seconds of the system clock.
void SayWhen(const char* what) {
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    char line[128];
    std::snprintf(line, sizeof line, "%s at %.3f", what, now);
    Say(line);
}

// Whether the agent runs in this process: the programs the sanitizer starts at exit inherit it unstarted.
bool agentStarted = false;

// Runs once the program's exit is through its own handlers (registered after this one, they run before it),
// ahead of the sanitizer's leak check at exit.
void SayProgramExited() {
    if (agentStarted) SayWhen("the program's exit ran");
}

std::string EnvText(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

void Descendants(wxWindow* window, std::vector<wxWindow*>& out) {
    for (wxWindow* child : window->GetChildren()) {
        out.push_back(child);
        Descendants(child, out);
    }
}

template <class T>
std::vector<T*> Find(wxWindow* top) {
    std::vector<wxWindow*> all;
    Descendants(top, all);
    std::vector<T*> found;
    for (wxWindow* w : all)
        if (auto* t = dynamic_cast<T*>(w)) found.push_back(t);
    return found;
}

bool Uniform(const wxImage& image) {
    const unsigned char* p = image.GetData();
    const size_t n = size_t(image.GetWidth()) * image.GetHeight() * 3;
    for (size_t i = 3; i < n; ++i)
        if (p[i] != p[i % 3]) return false;
    return true;
}

// Message boxes are read out and answered as a user who wants to go on would; other dialogs are cancelled,
// or shown when the agent works them.
class Answers : public wxModalDialogHook {
  public:
    bool dialogsShow = false;
    // Sheets show, for the agent to work them.
    bool sheetsShow = false;
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            Say("message: " + box->GetMessage().utf8_string());
            return box->GetMessageDialogStyle() & wxYES_NO ? wxID_YES : wxID_OK;
        }
        // The database's password box and the window that waits for the server.
        if (dialogsShow) return wxID_NONE;
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
            Say("file types: " + files->GetWildcard().utf8_string());
        if (auto* sheet = dynamic_cast<wxPropertySheetDialog*>(dialog)) {
            SayFirstPage(sheet->GetBookCtrl());
            if (sheetsShow) return wxID_NONE;
        }
        Say("dialog cancelled: " + dialog->GetTitle().utf8_string());
        ++cancelled;
        return wxID_CANCEL;
    }
    int cancelled = 0;
    void Exit(wxDialog*) override {}

  private:
    // The page a sheet opens at, with the choices it offers.
    static void SayFirstPage(wxBookCtrlBase* book) {
        if (!book || book->GetSelection() == wxNOT_FOUND) return;
        std::string choices;
        for (wxCheckBox* box : Find<wxCheckBox>(book->GetCurrentPage()))
            choices += "|" + box->GetLabelText().utf8_string();
        Say("sheet page: " + book->GetPageText(size_t(book->GetSelection())).utf8_string() + choices);
    }
};

// A menu item found by its labels in the main window's menu bar, as it shows now.
wxMenuItem* MenuItem(wxFrame* top, std::initializer_list<const char*> path) {
    wxMenuBar* bar = top->GetMenuBar();
    if (!bar) return nullptr;
    bar->UpdateMenus();
    const int at = bar->FindMenu(*path.begin());
    if (at == wxNOT_FOUND) return nullptr;
    wxMenu* menu = bar->GetMenu(size_t(at));
    wxMenuItem* found = nullptr;
    for (auto label = path.begin() + 1; label != path.end() && menu; ++label) {
        found = nullptr;
        for (wxMenuItem* item : menu->GetMenuItems())
            if (item->GetItemLabelText() == *label) found = item;
        menu = found ? found->GetSubMenu() : nullptr;
    }
    return found;
}

// A left click at a point of the screen, the pointer moved there first.
void ClickAt(const wxPoint& screen) {
    wxUIActionSimulator mouse;
    mouse.MouseMove(screen);
    mouse.MouseClick();
}

// A left click on the middle of a window.
void ClickOn(wxWindow* window) {
    ClickAt(window->GetScreenRect().GetPosition() + window->GetSize() / 2);
}

// A walk through the main window's menus with the pointer, a step a tick, as a user makes it: a click on
// the bar's title, then the pointer onto each item of the path and a click there, each menu shown before
// the next step. It ends once the last item is clicked, or, when that is a sub-menu, once it shows.
class MenuWalk {
  public:
    enum class State { kGoing, kDone, kFailed };

    explicit MenuWalk(std::vector<wxString> labels) : labels_(std::move(labels)) {}

    State Step(wxFrame* top) {
        // The menus close as the item is clicked; what the click does is the caller's to watch.
        if (clicked_) return State::kDone;
        wxMenuBar* bar = top->GetMenuBar();
        const int at = bar ? bar->FindMenu(labels_.front()) : wxNOT_FOUND;
        if (at == wxNOT_FOUND) return Fail("no menu " + labels_.front());
        wxMenu* menu = bar->GetMenu(size_t(at));
        if (level_ == 0) {
            if (MenuShownOnScreen(*menu)) {
                level_ = 1;
                return State::kGoing;
            }
            if (ticks_++ % kTicksBetweenClicks == 0) {
                top->Raise();
                const wxRect title = MenuTitleScreenRect(*menu);
                ClickAt(title.GetPosition() + title.GetSize() / 2);
            }
            return State::kGoing;
        }
        for (size_t i = 1; i < level_ && menu; ++i)
            menu = Child(menu, labels_[i]);
        wxMenuItem* item = menu && MenuShownOnScreen(*menu) ? Item(menu, labels_[level_]) : nullptr;
        if (!item) return Fail("no shown item " + labels_[level_]);
        if (!MenuItemShownEnabled(*item)) return Fail(labels_[level_] + " is greyed");
        const bool last = level_ + 1 == labels_.size();
        if (item->GetSubMenu() && MenuShownOnScreen(*item->GetSubMenu())) {
            if (last) return State::kDone;
            ++level_;
            ticks_ = 0;
            return State::kGoing;
        }
        if (!MenuItemSelected(*item)) {
            const wxRect rect = MenuItemScreenRect(*item);
            wxUIActionSimulator().MouseMove(rect.GetPosition() + rect.GetSize() / 2);
            return State::kGoing;
        }
        if (ticks_++ % kTicksBetweenClicks == 0) {
            wxUIActionSimulator().MouseClick();
            clicked_ = last;
        }
        return State::kGoing;
    }

    // The menu the walk ended in, open.
    wxMenu* Shown(wxFrame* top) const {
        wxMenuBar* bar = top->GetMenuBar();
        wxMenu* menu = bar->GetMenu(size_t(bar->FindMenu(labels_.front())));
        for (size_t i = 1; i < labels_.size() && menu; ++i)
            menu = Child(menu, labels_[i]);
        return menu;
    }

    const std::string& Why() const { return why_; }
    // Whether the last item of the path was clicked.
    bool Clicked() const { return clicked_; }

  private:
    static wxMenuItem* Item(wxMenu* menu, const wxString& label) {
        for (wxMenuItem* item : menu->GetMenuItems())
            if (!item->IsSeparator() && item->GetItemLabelText() == label) return item;
        return nullptr;
    }
    static wxMenu* Child(wxMenu* menu, const wxString& label) {
        wxMenuItem* item = Item(menu, label);
        return item ? item->GetSubMenu() : nullptr;
    }
    State Fail(const wxString& why) {
        why_ = why.utf8_string();
        return State::kFailed;
    }

    const std::vector<wxString> labels_;
    size_t level_ = 0;
    int ticks_ = 0;
    bool clicked_ = false;
    std::string why_;
};

// Counts the paints of one window, from the moment it is made until it goes.
class PaintCounter : public wxEventFilter {
  public:
    explicit PaintCounter(wxWindow* window) : window_(window) { wxEvtHandler::AddFilter(this); }
    ~PaintCounter() override { wxEvtHandler::RemoveFilter(this); }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_PAINT && event.GetEventObject() == window_) ++paints_;
        return Event_Skip;
    }
    long Paints() const { return paints_; }

  private:
    wxWindow* window_;
    long paints_ = 0;
};

class Agent : public wxTimer {
  public:
    Agent()
        : database_(EnvText("START_AGENT_SCENARIO") == "database"),
          frameRate_(EnvText("START_AGENT_SCENARIO") == "framerate"),
          liveOnly_(EnvText("START_AGENT_SCENARIO") == "live"),
          astronomy_(EnvText("START_AGENT_SCENARIO") == "astronomy"),
          stalledUpdate_(EnvText("START_AGENT_SCENARIO") == "stalled-update"),
          waitFile_(wxString::FromUTF8(EnvText("START_AGENT_WAIT_FILE"))),
          password_(EnvText("START_AGENT_DB_PASSWORD")),
          demosaic_(EnvText("START_AGENT_DEMOSAIC").empty()
                        ? kDefaultMeasuredDemosaic
                        : wxString::FromUTF8(EnvText("START_AGENT_DEMOSAIC"))),
          image_(wxFileName(wxString::FromUTF8(EnvText("START_AGENT_IMAGE"))).GetFullName()) {}

    void Begin() {
        answers_.dialogsShow = database_;
        answers_.sheetsShow = astronomy_;
        answers_.Register();
        NextStep(database_        ? "the start asks for the database password"
                 : stalledUpdate_ ? "the update check reaches the test's server"
                                  : "the main window lists cameras");
        Start(kTickMs);
    }

    void Notify() override {
        auto* top = dynamic_cast<wxMDIParentFrame*>(wxTheApp->GetTopWindow());
        if (std::chrono::steady_clock::now() > deadline_) {
            Say(step_ + " did not happen");
            if (top) SaveShot(top);
            std::_Exit(kAgentFailed);
        }
        if (!top || !top->IsShown()) return;
        if (exitAsked_) return Finish(top);
        if (stalledUpdate_) {
            if (wxFileName::FileExists(waitFile_)) Finish(top);
            return;
        }
        if (database_) return ConnectDatabase(top);
        if (!list_) return ListCameras(top);
        if (astronomy_ && !astronomySeen_) return SeeAstronomyProduct(top);
        if (!live_) return OpenFirstCamera(top);
        if (!liveRuns_) return WatchVideo(top);
        if (frameRate_) return MeasureFrameRate(top);
        if (liveOnly_) return ReportFrames(top);
        if (!ImageShown(top)) return;
        if (astronomy_) return Finish(top);
        if (!wizardSeen_) return OpenDatabaseWizard(top);
        if (!reportsListed_) return ListReports(top);
        Finish(top);
    }

  private:
    void NextStep(const std::string& step) {
        step_ = step;
        deadline_ = std::chrono::steady_clock::now() + kStepDeadline;
    }
    // NextStep, unless that step is the current one already; whether it began.
    bool NextStepOnce(const std::string& step) {
        if (step_ == step) return false;
        NextStep(step);
        return true;
    }

    // The start connects to the database once its password is typed, opening no window; Connect... then
    // opens the database window.
    void ConnectDatabase(wxMDIParentFrame* top) {
        if (wxPasswordEntryDialog* box = PasswordBox()) return TypePassword(box);
        if (!passwordTyped_) return;
        if (!connected_) {
            wxMenuItem* disconnect = MenuItem(top, {"View", "Database", "Disconnect"});
            if (!disconnect || !disconnect->IsEnabled()) return;
            const size_t windows = Find<wxMDIChildFrame>(top).size();
            Say("connected at start; windows open: " + std::to_string(windows));
            if (windows != 0) std::_Exit(kAgentFailed);
            connected_ = true;
            wxMenuItem* connect = MenuItem(top, {"View", "Database", "Connect..."});
            if (!connect || !connect->IsEnabled()) {
                Say("View > Database > Connect... is missing or greyed");
                std::_Exit(kAgentFailed);
            }
            NextStep("Connect... opens the database window");
            Say("choosing View > Database > Connect...");
            walk_.emplace(std::vector<wxString>{"View", "Database", "Connect..."});
        }
        if (walk_ && !Walked(top)) return;
        const auto windows = Find<wxMDIChildFrame>(top);
        if (windows.empty()) return;
        Say("database window: " + windows.front()->GetTitle().utf8_string());
        Finish(top);
    }

    // Runs the current menu walk a step; whether it is done. A walk that fails ends the program, saying why.
    bool Walked(wxMDIParentFrame* top) {
        const MenuWalk::State state = walk_->Step(top);
        if (state == MenuWalk::State::kFailed) {
            Say(step_ + ": " + walk_->Why());
            SaveShot(top);
            std::_Exit(kAgentFailed);
        }
        return state == MenuWalk::State::kDone;
    }

    // View > Database > Setup > New... opens the database wizard, which the agent cancels.
    void OpenDatabaseWizard(wxMDIParentFrame* top) {
        if (!wizardAsked_) {
            wizardAsked_ = true;
            cancelledBefore_ = answers_.cancelled;
            NextStep("View > Database > Setup > New... opens the database wizard");
            Say("choosing View > Database > Setup > New...");
            walk_.emplace(std::vector<wxString>{"View", "Database", "Setup", "New..."});
        }
        if (!Walked(top) || answers_.cancelled == cancelledBefore_) return;
        Say("database wizard opened");
        wizardSeen_ = true;
    }

    // The astronomy product as its user first meets it, with the image of the command line in front: the
    // menu bar, the toolbar's target list, then File > Save As... and Setup > Preferences..., each chosen
    // with the pointer and read out by the dialog answers as it opens.
    void SeeAstronomyProduct(wxMDIParentFrame* top) {
        if (!astronomyAsked_) {
            if (!ImageShown(top)) return;
            astronomyAsked_ = true;
            std::string titles;
            wxMenuBar* bar = top->GetMenuBar();
            for (size_t i = 0; bar && i < bar->GetMenuCount(); ++i)
                titles += (i ? "|" : "") + bar->GetMenuLabelText(i).utf8_string();
            Say("menu bar: " + titles);
            SayTargets(top);
            NextStep("File > Save As... opens the save dialog");
            cancelledBefore_ = answers_.cancelled;
            walk_.emplace(std::vector<wxString>{"File", "Save As..."});
        }
        if (preferencesAsked_) {
            if (wxPropertySheetDialog* sheet = ShownSheet()) {
                if (NextStepOnce("the preferences' File page lists the save formats")) ticksSinceClick_ = 0;
                return ReadSaveFormats(sheet);
            }
            if (!Walked(top) || !formatsRead_) return;
        } else if (!Walked(top) || answers_.cancelled == cancelledBefore_) {
            return;
        }
        if (!preferencesAsked_) {
            preferencesAsked_ = true;
            NextStep("Setup > Preferences... opens the preferences at the recording page");
            cancelledBefore_ = answers_.cancelled;
            walk_.emplace(std::vector<wxString>{"Setup", "Preferences..."});
            return;
        }
        astronomySeen_ = true;
        NextStep("a double click on the first camera opens its live window");
    }

    // The preferences, open: a click on the "File" page in the navigation list, its rows of save formats
    // read out once it shows them, then a click on Cancel.
    void ReadSaveFormats(wxPropertySheetDialog* sheet) {
        auto* book = dynamic_cast<wxListbook*>(sheet->GetBookCtrl());
        if (!book) return;
        const int page = FindPage(book, "File");
        if (page == wxNOT_FOUND) return;
        if (book->GetSelection() != page) {
            if (ticksSinceClick_++ % kTicksBetweenClicks != 0) return;
            wxRect row;
            if (!book->GetListView()->GetItemRect(page, row)) return;
            ClickAt(book->GetListView()->ClientToScreen(row.GetPosition() + row.GetSize() / 2));
            return;
        }
        for (wxListCtrl* list : Find<wxListCtrl>(book->GetPage(size_t(page)))) {
            if (list->GetItemCount() == 0) continue;
            std::string rows;
            for (long row = 0; row < list->GetItemCount(); ++row)
                rows += (row ? "|" : "") + list->GetItemText(row).utf8_string();
            Say("save formats: " + rows);
            formatsRead_ = true;
        }
        if (formatsRead_)
            if (wxWindow* cancel = sheet->FindWindow(wxID_CANCEL)) ClickOn(cancel);
    }

    static int FindPage(wxBookCtrlBase* book, const wxString& text) {
        for (size_t i = 0; i < book->GetPageCount(); ++i)
            if (book->GetPageText(i) == text) return int(i);
        return wxNOT_FOUND;
    }

    static wxPropertySheetDialog* ShownSheet() {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* sheet = dynamic_cast<wxPropertySheetDialog*>(window); sheet && sheet->IsShown())
                return sheet;
        return nullptr;
    }

    // The toolbar's list that holds the Moon: the astronomy targets.
    static void SayTargets(wxWindow* top) {
        auto say = [](const wxArrayString& items) {
            if (items.Index("Moon") == wxNOT_FOUND) return;
            std::string names;
            for (const wxString& item : items)
                names += (names.empty() ? "" : "|") + item.utf8_string();
            Say("target list: " + names);
        };
        for (wxChoice* list : Find<wxChoice>(top))
            say(list->GetStrings());
        for (wxComboBox* list : Find<wxComboBox>(top))
            say(list->GetStrings());
    }

    // File > Report shows the installed report templates; the agent reads them and backs out with Escape.
    void ListReports(wxMDIParentFrame* top) {
        if (!reportsAsked_) {
            reportsAsked_ = true;
            NextStep("File > Report lists the report templates");
            walk_.emplace(std::vector<wxString>{"File", "Report"});
        }
        if (!Walked(top)) return;
        for (wxMenuItem* item : walk_->Shown(top)->GetMenuItems())
            if (!item->IsSeparator()) Say("report template: " + item->GetItemLabelText().utf8_string());
        wxUIActionSimulator keys;
        keys.Char(WXK_ESCAPE);
        keys.Char(WXK_ESCAPE);
        reportsListed_ = true;
    }

    static wxPasswordEntryDialog* PasswordBox() {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* box = dynamic_cast<wxPasswordEntryDialog*>(window); box && box->IsShown()) return box;
        return nullptr;
    }

    // The password box: a click into its field and the password typed; once the field holds it, a click on
    // OK, again after a while should the box stay.
    void TypePassword(wxPasswordEntryDialog* box) {
        wxTextCtrl* field = nullptr;
        wxWindow* ok = nullptr;
        std::vector<wxWindow*> all;
        Descendants(box, all);
        for (wxWindow* w : all) {
            if (!field) field = dynamic_cast<wxTextCtrl*>(w);
            if (w->GetId() == wxID_OK) ok = w;
        }
        if (!field || !ok) return;
        if (!keysSent_) {
            Say("password box: " + box->GetTitle().utf8_string());
            ClickOn(field);
            wxUIActionSimulator keys;
            keys.Text(password_.c_str());
            keysSent_ = true;
            ticksSinceKeys_ = 0;
            return;
        }
        // The keys arrive through the display server a while after they are sent; a field that still
        // does not hold the password after that is cleared and typed into again.
        if (field->GetValue().utf8_string() != password_) {
            if (++ticksSinceKeys_ < kTicksBetweenClicks) return;
            field->Clear();
            keysSent_ = false;
            return;
        }
        if (ticksSinceClick_++ % kTicksBetweenClicks != 0) return;
        ClickOn(ok);
        if (!passwordTyped_) NextStep("the database connects at start");
        passwordTyped_ = true;
    }

    void ListCameras(wxMDIParentFrame* top) {
        for (wxListBox* list : Find<wxListBox>(top))
            if (list->IsShownOnScreen() && list->GetCount() > 0) list_ = list;
        if (!list_) return;
        for (unsigned i = 0; i < list_->GetCount(); ++i)
            Say("camera: " + list_->GetString(i).utf8_string());
        NextStep("a double click on the first camera opens its live window");
    }

    // The first row is double-clicked once it is in sight under the pointer, again after a while if no
    // live window came, as a user would.
    void OpenFirstCamera(wxMDIParentFrame* top) {
        for (wxMDIChildFrame* child : Find<wxMDIChildFrame>(top))
            if (child->GetTitle().Contains(list_->GetString(0))) {
                live_ = child;
                Say("live window: " + child->GetTitle().utf8_string());
                NextStep("live video arrives on the screen");
                return;
            }
        if (ticksSinceClick_++ % kTicksBetweenClicks != 0) return;
        list_->SetFirstItem(0);
        int y = -1;
        for (int at = 0; at < list_->GetClientSize().y && y < 0; ++at)
            if (list_->HitTest(wxPoint(12, at)) == 0 && list_->HitTest(wxPoint(12, at + 4)) == 0) y = at + 4;
        if (y < 0) return;
        top->Raise();
        wxUIActionSimulator mouse;
        mouse.MouseMove(list_->ClientToScreen(wxPoint(12, y)));
        if (list_->HitTest(list_->ScreenToClient(wxGetMousePosition())) != 0) return;
        mouse.MouseDblClick();
    }

    // The picture shows and the status bar counts the frames that arrive ("Frame Rate: 20.4; Frame: 1436").
    void WatchVideo(wxMDIParentFrame* top) {
        if (!pictureShown_) {
            const wxImage shot = ScreenImageOf(live_);
            pictureShown_ = shot.IsOk() && !Uniform(shot);
            return;
        }
        const long frames = FramesCounted(top);
        if (frames < 0) return;
        if (firstFrames_ < 0) firstFrames_ = frames;
        if (frames - firstFrames_ < kLiveFrames) return;
        Say("live video runs: frame " + std::to_string(frames));
        liveRuns_ = true;
        NextStep("the image from the command line shows in its window");
    }

    // The demosaic picked in the camera pane's list, then the frames the status bar counts
    // over a few seconds, and the rate it shows; the program ends there.
    void MeasureFrameRate(wxMDIParentFrame* top) {
        const auto now = std::chrono::steady_clock::now();
        if (!demosaicPicked_) {
            std::vector<wxWindow*> all;
            Descendants(top, all);
            for (wxWindow* w : all)
                if (auto* list = dynamic_cast<wxChoice*>(w); list && list->IsEnabled()) {
                    const int at = list->FindString(demosaic_);
                    if (at == wxNOT_FOUND) continue;
                    list->SetSelection(at);
                    wxCommandEvent picked(wxEVT_CHOICE, list->GetId());
                    picked.SetEventObject(list);
                    picked.SetInt(at);
                    list->GetEventHandler()->ProcessEvent(picked);
                    Say("demosaic: " + demosaic_.utf8_string());
                    demosaicPicked_ = true;
                    countFrom_ = now + kFrameRateSettle;
                    NextStep("the frame rate is read");
                    return;
                }
            return;
        }
        if (now < countFrom_) return;
        const long frames = FramesCounted(top);
        if (frames < 0) return;
        if (countedFrames_ < 0) {
            countedFrames_ = frames;
            countFrom_ = now;
            paints_.emplace(LiveView());
            timesBefore_ = ReadThreadTimes();
            return;
        }
        const double seconds = std::chrono::duration<double>(now - countFrom_).count();
        if (seconds < std::chrono::duration<double>(kFrameRateSpan).count()) return;
        std::string shown = "?";
        wxStatusBar* bar = top->GetStatusBar();
        for (int i = 0; bar && i < bar->GetFieldsCount(); ++i) {
            const std::string text = bar->GetStatusText(i).utf8_string();
            if (!text.empty()) Say("status: " + text);
            if (const size_t at = text.find(kFrameRateLabel); at != std::string::npos)
                shown = text.substr(at + kFrameRateLabel.size(),
                                    text.find(';', at) - at - kFrameRateLabel.size());
        }
        const ThreadTimes timesAfter = ReadThreadTimes();
        // Where the time went: the frames the video delivered beside the paints of its view (fewer paints
        // than frames: frames shown by none; more: frames painted twice), then each thread's share.
        const long delivered = frames - countedFrames_;
        Say("time: " + std::to_string(delivered) + " frames delivered, " + std::to_string(paints_->Paints()) +
            " paints of the live view; " + ThreadTimeText(timesBefore_, timesAfter, seconds, delivered));
        char line[128];
        std::snprintf(line, sizeof line, "frame rate %.1f counted, %s shown", double(delivered) / seconds,
                      shown.c_str());
        Say(line);
        std::_Exit(0);
    }

    // The frame count the status bar shows, said every few seconds; a count that stays the same for a
    // step's deadline ends the program.
    void ReportFrames(wxMDIParentFrame* top) {
        const auto now = std::chrono::steady_clock::now();
        if (now < nextReport_) return;
        nextReport_ = now + kFrameReportSpan;
        const long frames = FramesCounted(top);
        Say("frames " + std::to_string(frames));
        if (frames == reportedFrames_) return;
        reportedFrames_ = frames;
        NextStep("the status bar counts further frames");
    }

    // The live frame's view: its largest window.
    wxWindow* LiveView() const {
        std::vector<wxWindow*> all;
        Descendants(live_, all);
        wxWindow* view = live_;
        long area = 0;
        for (wxWindow* w : all) {
            const wxSize size = w->GetClientSize();
            if (long(size.x) * size.y > area) {
                area = long(size.x) * size.y;
                view = w;
            }
        }
        return view;
    }

    static long FramesCounted(wxFrame* top) {
        wxStatusBar* bar = top->GetStatusBar();
        for (int i = 0; bar && i < bar->GetFieldsCount(); ++i) {
            const std::string text = bar->GetStatusText(i).utf8_string();
            const size_t at = text.find(kFrameLabel);
            if (at != std::string::npos)
                return std::strtol(text.c_str() + at + kFrameLabel.size(), nullptr, 10);
        }
        return -1;
    }

    bool ImageShown(wxMDIParentFrame* top) {
        if (image_.empty()) return true;
        for (wxMDIChildFrame* child : Find<wxMDIChildFrame>(top))
            if (child->GetTitle().Contains(image_)) {
                Say("image window: " + child->GetTitle().utf8_string());
                return true;
            }
        return false;
    }

    // File > Exit, chosen with the pointer.
    void Finish(wxMDIParentFrame* top) {
        if (!exitAsked_) {
            exitAsked_ = true;
            SaveShot(top);
            NextStep("File > Exit is chosen");
            Say("choosing File > Exit");
            walk_.emplace(std::vector<wxString>{"File", "Exit"});
        }
        const bool walked = Walked(top);
        if (walk_->Clicked() && !exitClickSaid_) {
            exitClickSaid_ = true;
            SayWhen("File > Exit clicked");
        }
        if (walked) Stop();
    }

    // The main window as the screen shows it, for the person reading the test's result.
    static void SaveShot(wxWindow* top) {
        const std::string path = EnvText("START_AGENT_SHOT");
        if (path.empty()) return;
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
        ScreenImageOf(top).SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
    }

    Answers answers_;
    const bool database_;
    const bool frameRate_;
    const bool liveOnly_;
    const bool astronomy_;
    const bool stalledUpdate_;
    const wxString waitFile_;
    const std::string password_;
    const wxString demosaic_;
    bool keysSent_ = false;
    int ticksSinceKeys_ = 0;
    bool passwordTyped_ = false;
    bool connected_ = false;
    std::string step_;
    std::chrono::steady_clock::time_point deadline_;
    wxString image_;
    wxListBox* list_ = nullptr;
    wxMDIChildFrame* live_ = nullptr;
    int ticksSinceClick_ = 0;
    bool pictureShown_ = false;
    long firstFrames_ = -1;
    bool liveRuns_ = false;
    std::optional<MenuWalk> walk_;
    bool wizardAsked_ = false;
    int cancelledBefore_ = 0;
    bool wizardSeen_ = false;
    bool reportsAsked_ = false;
    bool reportsListed_ = false;
    bool astronomyAsked_ = false;
    bool preferencesAsked_ = false;
    bool astronomySeen_ = false;
    bool formatsRead_ = false;
    bool exitAsked_ = false;
    bool exitClickSaid_ = false;
    bool demosaicPicked_ = false;
    std::chrono::steady_clock::time_point countFrom_;
    long countedFrames_ = -1;
    std::optional<PaintCounter> paints_;
    ThreadTimes timesBefore_;
    std::chrono::steady_clock::time_point nextReport_;
    long reportedFrames_ = -1;
};

// The first event the program's event loop handles starts the agent on the interface thread. With
// START_AGENT_SCENARIO "startup" it only says when the main window is first usable (shown, with its first
// idle time behind it) and ends the program there, for a benchmark of the start.
class AgentStarter : public wxEventFilter {
  public:
    AgentStarter() {
        wxEvtHandler::AddFilter(this);
        std::atexit(SayProgramExited);
    }
    int FilterEvent(wxEvent& event) override {
        if (startupOnly_) {
            auto* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
            if (event.GetEventType() == wxEVT_IDLE && top && top->IsShown()) {
                Say("usable main window");
                std::_Exit(0);
            }
            return Event_Skip;
        }
        if (!started_ && wxTheApp && wxTheApp->GetTopWindow()) {
            started_ = true;
            agentStarted = true;
            wxTheApp->CallAfter([this] {
                wxEvtHandler::RemoveFilter(this);
                agent_ = new Agent;
                agent_->Begin();
            });
        }
        return Event_Skip;
    }

  private:
    const bool startupOnly_ = EnvText("START_AGENT_SCENARIO") == "startup";
    bool started_ = false;
    Agent* agent_ = nullptr;
};

// Lives until the process ends: the program's exit path may still run events through the filter list.
[[maybe_unused]] AgentStarter* const kStarter = new AgentStarter;

}  // namespace
