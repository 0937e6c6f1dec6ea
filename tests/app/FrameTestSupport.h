// FrameTestSupport.h - helpers of the tests that drive image frames.
#pragma once
// Helpers of the tests that drive image frames: the person answering dialogs and a scratch folder.

#include <stdlib.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/tokenzr.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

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

// The person at the screen: message boxes are read and confirmed, the save dialog is given a
// path and the file type of its extension.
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
        if (!files || savePath.empty()) return wxID_CANCEL;
        const std::string ext = "*" + savePath.substr(savePath.rfind('.'));
        wxArrayString parts = wxStringTokenize(files->GetWildcard(), "|", wxTOKEN_RET_EMPTY_ALL);
        for (size_t i = 1; i < parts.size(); i += 2) {
            if (parts[i].Contains(wxString::FromUTF8(ext))) {
                files->SetFilterIndex(int(i / 2));
                break;
            }
        }
        files->SetPath(wxString::FromUTF8(savePath));
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

    std::vector<std::string> messages;
    std::string savePath;
    int yesNoAnswer = wxID_YES;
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

// A drag with Shift or Ctrl held, as a hand does it: press at `from`, move past the drag distance and on
// to `to`, release. Once the drag has begun the toolkit runs its own loop until the drop, so the rest of
// the moves and the release come from a timer inside that loop. Returns once `done` holds or after 10 s.
inline bool DragWithKeyHeld(int key, wxPoint from, wxPoint to, const std::function<bool()>& done) {
    auto settle = [] {
        for (int i = 0; i < 10; ++i) {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->Yield(true);
        }
    };
    wxUIActionSimulator hand;
    hand.MouseMove(from);
    settle();
    hand.KeyDown(key);
    hand.MouseDown();
    settle();
    int step = 0;
    wxTimer steps;
    steps.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // Re-armed first: the toolkit's drag loop may begin inside this handler's own moves, and a
        // source being dispatched never fires again until its handler returns.
        steps.StartOnce(80);
        wxUIActionSimulator inner;
        ++step;
        if (step <= 2) {
            inner.MouseMove(from + (to - from) * step / 2);
        } else if (step == 3) {
            inner.MouseUp();
        } else if (step % 5 == 0 && !done()) {
            // On a loaded machine the drag may begin only after the release: click again to drop.
            inner.MouseMove(to);
            inner.MouseDown();
            inner.MouseUp();
        }
    });
    steps.StartOnce(80);
    hand.MouseMove(from + wxPoint(12, 12));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end && (step <= 2 || !done())) {
        settle();
        wxMilliSleep(10);
    }
    steps.Stop();
    hand.KeyUp(key);
    settle();
    return done();
}
