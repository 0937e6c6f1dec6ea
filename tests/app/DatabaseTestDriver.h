// DatabaseTestDriver.h - the person at the screen for the image database's dialogs: each modal dialog
// is worked by the next step meant for it, edits are typed into, choices chosen and buttons clicked.
#pragma once

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <chrono>
#include <deque>
#include <functional>
#include <string>

#include "records/database/DbSchema.h"
#include "records/dbframe/DbConnectWait.h"
#include "records/dbframe/DbEnvironment.h"
#include "records/dbframe/DbFrame.h"
#include "tests/support/GuiHarness.h"

// The person at the screen: each modal dialog that opens is worked by the next step meant for it;
// message boxes are read and answered Yes (or OK).
class DbDialogDriver : public DialogAnswers {
  public:
    using Step = std::function<void(wxDialog*)>;
    // Answers in place of the fixture's answers, which would cancel the dialogs first; file dialogs are
    // still answered by them.
    explicit DbDialogDriver(DialogAnswers& outer)
        : DialogAnswers(outer, [this](wxDialog* dialog) { return Drive(dialog); }), files_(outer) {}

    void Then(Step step) { steps_.push_back(std::move(step)); }

  private:
    int Drive(wxDialog* dialog) {
        if (dynamic_cast<wxFileDialog*>(dialog)) return files_.Enter(dialog);
        // With nothing else to do the person cancels the dialog (waits are answered before, in `wait`).
        if (steps_.empty()) return wxID_CANCEL;
        Step step = std::move(steps_.front());
        steps_.pop_front();
        dialog->CallAfter([dialog, step] {
            GuiWaitFor([dialog] { return dialog->IsShownOnScreen(); }, kGuiLongWaitMilliseconds);
            GuiSettle();
            step(dialog);
        });
        return wxID_NONE;
    }

    std::deque<Step> steps_;
    DialogAnswers& files_;
};

// The choice's entry chosen as its list reports the choice.
inline void Choose(wxWindow* root, int id, const wxString& entry) {
    auto* choice = FindControl<wxChoice>(root, id);
    ASSERT_TRUE(choice) << id;
    const int index = choice->FindString(entry);
    ASSERT_NE(index, wxNOT_FOUND) << entry;
    choice->SetSelection(index);
    wxCommandEvent chosen(wxEVT_CHOICE, id);
    chosen.SetEventObject(choice);
    chosen.SetInt(index);
    choice->ProcessWindowEvent(chosen);
    GuiSettle();
}

inline void ClickButton(wxWindow* root, int id) {
    wxWindow* button = root->FindWindow(id);
    ASSERT_TRUE(button && button->IsEnabled()) << id;
    ClickControl(button);
    GuiSettle();
}

// The find text typed into the database window's find box and Enter pressed.
inline void FindRecords(const std::string& text) {
    wxComboBox* box = g_pDbFrame->FindTextBox();
    ClickControl(box);
    box->SelectAll();
    wxUIActionSimulator keys;
    if (!text.empty()) keys.Text(text.c_str());
    if (text.empty()) keys.Char(WXK_DELETE);
    ASSERT_TRUE(GuiWaitFor([&] { return box->GetValue().utf8_string() == text; })) << box->GetValue();
    keys.Char(WXK_RETURN);
    GuiSettle();
}

// A user column whose caption is its id; the last input is its default.
inline DbColumn TestDbColumn(const char* id, DbColumnType type) {
    DbColumn column;
    column.id = id;
    column.type = type;
    column.caption = id;
    column.defaultText = "~";
    return column;
}
