// NamingPageFixture.h - a frame, a profile and the user's hands for tests of the capture naming pages.
#pragma once

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "WxTestApp.h"
#include "app/Profile.h"
#include "platform/lingo/Lingo.h"
#include "tests/support/GuiHarness.h"

// Reads and confirms every message box while it is registered; other dialogs run as usual.
class NamingPageMessages : public DialogAnswers {
  public:
    NamingPageMessages() : DialogAnswers(LetDialogShow) {}
};

class NamingPageFixture : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }

    void SetUp() override {
        ASSERT_TRUE(lingo_init(std::string(RESOURCE_FOLDER) + "/lingo", "en"));
        frame_ = new wxFrame(nullptr, wxID_ANY, "naming page", wxPoint(30, 30), wxSize(760, 640));
    }
    void TearDown() override { frame_->Destroy(); }

    static void Type(wxWindow* page, int id, const std::string& text) {
        static_cast<wxTextCtrl*>(page->FindWindow(id))->ChangeValue(wxString::FromUTF8(text));
    }
    // Selects an entry with the change notice a user's choice sends.
    static void Choose(wxWindow* page, int id, int index) {
        auto* list = static_cast<wxChoice*>(page->FindWindow(id));
        list->SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, id);
        event.SetEventObject(list);
        event.SetInt(index);
        list->ProcessWindowEvent(event);
    }
    static void Check(wxWindow* page, int id, bool on) {
        auto* box = static_cast<wxCheckBox*>(page->FindWindow(id));
        box->SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, id);
        event.SetEventObject(box);
        event.SetInt(on);
        box->ProcessWindowEvent(event);
    }
    // A click with the simulated mouse near the left end of the control.
    static void Click(wxWindow* page, int id) {
        wxWindow* item = page->FindWindow(id);
        ASSERT_TRUE(item && item->IsShownOnScreen() && item->IsEnabled()) << id;
        ClickAt(item->GetScreenRect().GetPosition() + wxPoint(8, item->GetSize().y / 2));
    }

    MemoryProfile profile_;
    FrameScratchFolder scratch_;
    wxFrame* frame_ = nullptr;
};
