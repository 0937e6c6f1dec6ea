// FrameTestSupport.h - helpers of the tests that drive image frames.
#pragma once
// Helpers of the tests that drive image frames: the person answering dialogs and a scratch folder.

#include <stdlib.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/tokenzr.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "tests/app/GtkProbe.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// The item at a label path of the frame's own menu bar ("View", "Zoom", "100%"), the states of its
// items refreshed; null when a label is missing.
inline wxMenuItem* FrameMenuItem(wxFrame* frame, std::initializer_list<const char*> path) {
    wxMenuBar* bar = frame->GetMenuBar();
    auto label = path.begin();
    const int top = bar ? bar->FindMenu(*label) : wxNOT_FOUND;
    if (top == wxNOT_FOUND) return nullptr;
    bar->UpdateMenus();
    wxMenu* menu = bar->GetMenu(size_t(top));
    wxMenuItem* found = nullptr;
    for (++label; label != path.end() && menu; ++label) {
        found = nullptr;
        for (wxMenuItem* item : menu->GetMenuItems())
            if (item->GetItemLabelText() == *label) found = item;
        if (!found) return nullptr;
        menu = found->GetSubMenu();
    }
    return found;
}

// The person at the screen: message boxes are read and confirmed; a file dialog is given a path and
// the file type of its extension, or the type whose text begins with `typeLabel` and `typedName` typed
// into its name field.
class FrameDialogAnswers : public wxModalDialogHook {
  public:
    FrameDialogAnswers() { Register(); }
    ~FrameDialogAnswers() override { Unregister(); }

    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(box->GetMessage().utf8_string());
            return box->GetMessageDialogStyle() & wxYES_NO ? yesNoAnswer : wxID_OK;
        }
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (!files || (savePath.empty() && typedName.empty())) return wxID_CANCEL;
        wxArrayString parts = wxStringTokenize(files->GetWildcard(), "|", wxTOKEN_RET_EMPTY_ALL);
        const std::string ext = savePath.empty() ? std::string() : "*" + savePath.substr(savePath.rfind('.'));
        for (size_t i = 0; i + 1 < parts.size(); i += 2) {
            const bool wanted = savePath.empty() ? !typeLabel.empty() && parts[i].StartsWith(typeLabel)
                                                 : parts[i + 1].Contains(wxString::FromUTF8(ext));
            if (wanted) {
                files->SetFilterIndex(int(i / 2));
                break;
            }
        }
        shownFolder = files->GetDirectory().utf8_string();
        if (savePath.empty())
            TypeFileChooserName(*files, typedName);
        else
            files->SetPath(wxString::FromUTF8(savePath));
        // The toolkit's chooser reports the path once it has read the folder.
        for (int i = 0; i < 500 && ChosenPaths(*files).empty(); ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

    std::vector<std::string> messages;
    std::string savePath;
    std::string typeLabel;
    std::string typedName;
    // The folder the last file dialog showed when it opened.
    std::string shownFolder;
    int yesNoAnswer = wxID_YES;

  private:
    static wxArrayString ChosenPaths(const wxFileDialog& files) {
        wxArrayString paths;
        if (files.HasFlag(wxFD_MULTIPLE))
            files.GetPaths(paths);
        else if (!files.GetPath().empty())
            paths.push_back(files.GetPath());
        return paths;
    }
};

class FrameScratchFolder {
  public:
    FrameScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "frames-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~FrameScratchFolder() { std::filesystem::remove_all(path_); }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// How a drag is made: the key held through it (0 for none), the small moves after the press that make
// the source begin its drag, and the steps from there to the target.
struct DragGesture {
    int key = 0;
    int startMoves = 1;
    wxPoint nudge{12, 12};
    int steps = 2;
};

// Drags with the mouse from `from` to `to` until done() holds. After the press every move comes from a
// timer: once the toolkit's drag loop runs, only timers reach the test. A gesture the toolkit did not
// take as a drag (its motion events merged on a loaded machine) is made again, as a user would.
inline bool DragUntil(wxPoint from, wxPoint to, const std::function<bool()>& done, DragGesture gesture = {}) {
    auto settle = [] {
        for (int i = 0; i < 10; ++i) {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->Yield(true);
        }
    };
    wxUIActionSimulator hand;
    for (int attempt = 0; attempt < 3 && !done(); ++attempt) {
        hand.MouseMove(from);
        settle();
        if (gesture.key) hand.KeyDown(gesture.key);
        hand.MouseDown();
        settle();
        const int release = gesture.startMoves + gesture.steps + 1;
        int step = 0;
        wxTimer steps;
        steps.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            // Re-armed first: the drag loop may begin inside this handler's own moves, and a source
            // being dispatched never fires again until its handler returns.
            steps.StartOnce(80);
            wxUIActionSimulator inner;
            ++step;
            if (step <= gesture.startMoves) {
                inner.MouseMove(from + gesture.nudge * step / gesture.startMoves);
            } else if (step < release) {
                inner.MouseMove(from + (to - from) * (step - gesture.startMoves) / gesture.steps);
            } else if (step == release) {
                inner.MouseUp();
            } else if ((step - release) % 5 == 0 && !done()) {
                // The drag may begin only after the release: a click on the target drops it.
                inner.MouseMove(to);
                inner.MouseDown();
                inner.MouseUp();
            }
        });
        steps.StartOnce(80);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(6);
        while (std::chrono::steady_clock::now() < end && (step <= release || !done())) {
            settle();
            wxMilliSleep(10);
        }
        steps.Stop();
        if (gesture.key) hand.KeyUp(gesture.key);
        settle();
    }
    return done();
}

// A drag with Shift or Ctrl held.
inline bool DragWithKeyHeld(int key, wxPoint from, wxPoint to, const std::function<bool()>& done) {
    return DragUntil(from, to, done, {.key = key});
}
