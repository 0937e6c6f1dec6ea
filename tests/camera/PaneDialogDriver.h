// PaneDialogDriver.h - drives the modal dialogs of the camera pane the way a user does.
#pragma once

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>

// The generic box needs the message dialog declarations first.
#include <wx/generic/msgdlgg.h>

#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/GuiHarness.h"

// Steps run from a timer while a modal dialog (and any message box it opens) runs its event loop. A step
// returns false to be tried again at the next tick.
class PaneDialogDriver : public wxTimer {
  public:
    using Step = std::function<bool()>;

    void Run(std::vector<Step> steps) {
        steps_ = std::move(steps);
        next_ = 0;
        Start(30);
    }
    bool Finished() const { return next_ >= steps_.size(); }
    void Notify() override {
        if (busy_ || Finished()) return;
        busy_ = true;
        const size_t step = next_;
        // A step may open a nested modal loop, which ticks again: only the step after it may run then.
        ++next_;
        if (!steps_[step]()) next_ = step;
        busy_ = false;
        if (Finished()) Stop();
    }

    // The texts of the message boxes closed by CloseMessage.
    std::vector<std::string> messages;

    static void ClickButton(wxWindow* button) {
        wxUIActionSimulator mouse;
        mouse.MouseMove(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
        GuiSettle(kGuiStepSettleRounds);
        mouse.MouseClick();
    }

    // Replaces the text of a field by typing, as a user selecting all and typing does.
    static Step Type(wxWindow* dialog, int id, const std::string& text) {
        return [dialog, id, text] {
            auto* field = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
            if (!field) return false;
            field->SetFocus();
            field->SelectAll();
            GuiSettle(kGuiStepSettleRounds);
            wxUIActionSimulator keys;
            keys.Char(WXK_DELETE);
            if (!text.empty()) keys.Text(text.c_str());
            GuiSettle(kGuiStepSettleRounds);
            return field->GetValue().utf8_string() == text;
        };
    }

    // Clicks a button of a dialog (OK, Cancel ...) unless a message box is already open over it.
    Step Click(wxWindow* dialog, int id) {
        return [dialog, id] {
            if (OpenMessage()) return false;
            wxWindow* button = dialog->FindWindow(id);
            if (!button) return false;
            wxWindow* shown = button;
            ClickButton(shown);
            return true;
        };
    }

    // Waits for a message box, keeps its text and closes it with its OK button.
    Step CloseMessage() {
        return [this] {
            wxGenericMessageDialog* box = OpenMessage();
            if (!box) return false;
            messages.push_back(box->GetMessage().utf8_string());
            wxWindow* ok = box->FindWindow(wxID_OK);
            if (ok)
                ClickButton(ok);
            else
                box->EndModal(wxID_OK);
            return true;
        };
    }

    // The shown top-level window of type T (a dialog run by the code under test), or null.
    template <class T>
    static T* OpenDialog() {
        return ShownTopLevel<T>();
    }

    static wxGenericMessageDialog* OpenMessage() { return ShownTopLevel<wxGenericMessageDialog>(); }

  private:
    std::vector<Step> steps_;
    size_t next_ = 0;
    bool busy_ = false;
};
