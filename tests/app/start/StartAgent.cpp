// StartAgent - a user at the screen of the real program: preloaded into `vireon`, it drives the window.
//
// The program starts as a user starts it; once its main window is up, this library (loaded with
// LD_PRELOAD) double-clicks the first camera of the camera list, waits for live video on the screen, finds
// the image given on the command line in its window, saves a screenshot and chooses File > Exit. Each
// step has a deadline: a step that does not happen ends the program with kAgentFailed and says which.
// It sees the program only as a user does: windows, their texts and the screen.

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/mdi.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kAgentFailed = 3;
constexpr int kTickMs = 100;
// A step's deadline; generous, as the sanitizer build starts slowly on a loaded machine.
constexpr auto kStepDeadline = std::chrono::seconds(120);
// Frames the status bar must count on before the video counts as running.
constexpr long kLiveFrames = 3;
const std::string kFrameLabel = "; Frame: ";

void Say(const std::string& text) {
    std::fprintf(stderr, "start agent: %s\n", text.c_str());
    std::fflush(stderr);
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

// What the screen shows of the window.
wxImage Grab(wxWindow* window) {
    const wxRect rect = window->GetScreenRect();
    if (rect.IsEmpty()) return {};
    wxBitmap shot(rect.width, rect.height);
    wxMemoryDC memory(shot);
    wxScreenDC screen;
    memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    memory.SelectObject(wxNullBitmap);
    return shot.ConvertToImage();
}

bool Uniform(const wxImage& image) {
    const unsigned char* p = image.GetData();
    const size_t n = size_t(image.GetWidth()) * image.GetHeight() * 3;
    for (size_t i = 3; i < n; ++i)
        if (p[i] != p[i % 3]) return false;
    return true;
}

// Message boxes are read out and answered as a user who wants to go on would.
class Answers : public wxModalDialogHook {
  public:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            Say("message: " + box->GetMessage().utf8_string());
            return box->GetMessageDialogStyle() & wxYES_NO ? wxID_YES : wxID_OK;
        }
        Say("dialog cancelled: " + dialog->GetTitle().utf8_string());
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

class Agent : public wxTimer {
  public:
    Agent() : image_(wxFileName(wxString::FromUTF8(EnvText("START_AGENT_IMAGE"))).GetFullName()) {}

    void Begin() {
        answers_.Register();
        NextStep("the main window lists cameras");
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
        if (!list_) return ListCameras(top);
        if (!live_) return OpenFirstCamera(top);
        if (!liveRuns_) return WatchVideo(top);
        if (!ImageShown(top)) return;
        Finish(top);
    }

  private:
    void NextStep(const std::string& step) {
        step_ = step;
        deadline_ = std::chrono::steady_clock::now() + kStepDeadline;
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
        if (ticksSinceClick_++ % 20 != 0) return;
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
            const wxImage shot = Grab(live_);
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

    // File > Exit, found by its label in the main window's menu bar and chosen as the menu does.
    void Finish(wxMDIParentFrame* top) {
        Stop();
        SaveShot(top);
        wxMenuItem* exit = ExitItem(top);
        if (!exit || !exit->IsEnabled()) {
            Say("File > Exit is missing or greyed");
            std::_Exit(kAgentFailed);
        }
        Say("choosing File > Exit");
        exit->GetMenu()->SendEvent(exit->GetId());
    }

    // The main window as the screen shows it, for the person reading the test's result.
    static void SaveShot(wxWindow* top) {
        const std::string path = EnvText("START_AGENT_SHOT");
        if (path.empty()) return;
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
        Grab(top).SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
    }

    static wxMenuItem* ExitItem(wxMDIParentFrame* top) {
        wxMenuBar* bar = top->GetMenuBar();
        const int file = bar ? bar->FindMenu("File") : wxNOT_FOUND;
        if (file == wxNOT_FOUND) return nullptr;
        bar->UpdateMenus();
        for (wxMenuItem* item : bar->GetMenu(size_t(file))->GetMenuItems())
            if (item->GetItemLabelText() == "Exit") return item;
        return nullptr;
    }

    Answers answers_;
    std::string step_;
    std::chrono::steady_clock::time_point deadline_;
    wxString image_;
    wxListBox* list_ = nullptr;
    wxMDIChildFrame* live_ = nullptr;
    int ticksSinceClick_ = 0;
    bool pictureShown_ = false;
    long firstFrames_ = -1;
    bool liveRuns_ = false;
};

// The first event the program's event loop handles starts the agent on the interface thread.
class AgentStarter : public wxEventFilter {
  public:
    AgentStarter() { wxEvtHandler::AddFilter(this); }
    int FilterEvent(wxEvent&) override {
        if (!started_ && wxTheApp && wxTheApp->GetTopWindow()) {
            started_ = true;
            wxTheApp->CallAfter([this] {
                wxEvtHandler::RemoveFilter(this);
                agent_ = new Agent;
                agent_->Begin();
            });
        }
        return Event_Skip;
    }

  private:
    bool started_ = false;
    Agent* agent_ = nullptr;
};

// Lives until the process ends: the program's exit path may still run events through the filter list.
[[maybe_unused]] AgentStarter* const kStarter = new AgentStarter;

}  // namespace
