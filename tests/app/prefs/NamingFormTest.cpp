// NamingFormTest.cpp - the counter of numbered names, alike in the Batch Save dialog, the time-lapse
// wizard and the Output page, what Batch Save keeps of it, and the refusal of a forbidden prefix.
#include <wx/spinbutt.h>

#include <functional>
#include <string>
#include <vector>

#include "NamingPageFixture.h"
#include "app/images/BatchSaveDlg.h"
#include "app/images/ImageFrames.h"
#include "app/live/TimeLapseWizard.h"
#include "app/prefs/NamingForm.h"
#include "app/prefs/OutputPage.h"
#include "tests/support/GuiHarness.h"

namespace {

class NamingFormTest : public NamingPageFixture {
  protected:
    void SetUp() override {
        NamingPageFixture::SetUp();
        profile_.WriteString("Auto", "Path", scratch_.File("auto"));
        profile_.WriteString("titleext", "ext", "tif");
        profile_.WriteInt("Auto", "Subdir", 0);
    }
    static std::string SampleOf(wxWindow* form) {
        return static_cast<wxTextCtrl*>(form->FindWindow(NamingForm::kSample))->GetValue().utf8_string();
    }
    // The up-down beside the counter stepped to `position`, as its arrows do.
    static void Step(wxWindow* form, int spinId, int position) {
        auto* spin = dynamic_cast<wxSpinButton*>(form->FindWindow(spinId));
        ASSERT_NE(spin, nullptr) << spinId;
        spin->SetValue(position);
        wxSpinEvent event(wxEVT_SPIN, spinId);
        event.SetEventObject(spin);
        event.SetPosition(position);
        spin->ProcessWindowEvent(event);
    }

    ProfileSettingsStore store_{profile_};
    TimeLapseJob job_;
};

// Each form offers its counter (an edit and its own up-down) only with the numbered style; the up-down
// steps the edit and the sample counts from it while the box is ticked, else from 1.
TEST_F(NamingFormTest, EveryFormCountsWithAnEditAndItsUpDown) {
    profile_.WriteInt("Auto", "seqmode", 2);
    struct Form {
        const char* name;
        std::function<wxWindow*()> open;
        int spinId;
    };
    std::vector<wxWindow*> opened;
    const Form forms[] = {
        {"batch save",
         [&] {
             auto* dialog = new CBatchSaveDlg(frame_, store_, false, "NA");
             opened.push_back(dialog);
             return dialog;
         },
         CBatchSaveDlg::kCounterSpin},
        {"time-lapse images",
         [&] {
             auto* sheet = new CAutoSheet(frame_, false, job_, store_);
             opened.push_back(sheet);
             return sheet->Step2();
         },
         CAutoStep2Page::kCounterSpin},
        {"output page", [&] { return new COutputPage(frame_, 0, store_, false, "NA"); },
         OutputNamingGroup::kSequenceSpin},
    };
    for (const Form& f : forms) {
        wxWindow* form = f.open();
        Type(form, NamingForm::kPrefixEdit, "S");
        Choose(form, NamingForm::kNameStyleList, 0);
        for (int id : {NamingForm::kCounterCheck, NamingForm::kCounterEdit, f.spinId})
            EXPECT_FALSE(form->FindWindow(id)->IsEnabled()) << f.name << " " << id;

        Choose(form, NamingForm::kNameStyleList, NamingForm::kCounterStyle);
        for (int id : {NamingForm::kCounterCheck, NamingForm::kCounterEdit, f.spinId})
            EXPECT_TRUE(form->FindWindow(id)->IsEnabled()) << f.name << " " << id;
        Check(form, NamingForm::kCounterCheck, true);
        Step(form, f.spinId, 12);
        EXPECT_EQ(static_cast<wxTextCtrl*>(form->FindWindow(NamingForm::kCounterEdit))->GetValue(), "12")
            << f.name;
        EXPECT_EQ(SampleOf(form), scratch_.File("auto") + "/S0012.tif") << f.name;
        Check(form, NamingForm::kCounterCheck, false);
        EXPECT_EQ(SampleOf(form), scratch_.File("auto") + "/S0001.tif") << f.name;
    }
    for (wxWindow* window : opened)
        window->Destroy();
}

// Batch Save hands back and stores a counter only for the numbered style with its box ticked; the
// numbered style stores the box's state, a time style neither value.
TEST_F(NamingFormTest, BatchSaveKeepsTheCounterOnlyForTheNumberedStyle) {
    struct Case {
        int style;
        bool ticked;
        bool enabled;
        uint32_t start;
        int storedEnable;
        int storedStart;
    };
    for (const Case& c :
         {Case{4, true, false, 1, -1, -1}, Case{6, false, false, 1, 0, -1}, Case{6, true, true, 9, 1, 9}}) {
        MemoryProfile profile;
        ProfileSettingsStore store(profile);
        CBatchSaveDlg dialog(frame_, store, false, "NA");
        dialog.CallAfter([&] {
            for (int i = 0; i < 50 && !dialog.IsShownOnScreen(); ++i)
                GuiSettle(kGuiShortSettleRounds);
            Type(&dialog, NamingForm::kFolderEdit, scratch_.File("batch"));
            // The counter is set while the numbered style offers it; then the style is chosen.
            Choose(&dialog, NamingForm::kNameStyleList, NamingForm::kCounterStyle);
            Check(&dialog, NamingForm::kCounterCheck, c.ticked);
            Type(&dialog, NamingForm::kCounterEdit, "9");
            Choose(&dialog, NamingForm::kNameStyleList, c.style);
            Click(&dialog, wxID_OK);
            if (dialog.IsModal()) dialog.EndModal(wxID_CANCEL);
        });
        ASSERT_EQ(dialog.ShowModal(), wxID_OK) << c.style << c.ticked;
        EXPECT_EQ(dialog.CounterEnabled(), c.enabled) << c.style << c.ticked;
        EXPECT_EQ(dialog.CounterStart(), c.start) << c.style << c.ticked;
        EXPECT_EQ(profile.GetInt("Auto", "SeqEnable", -1), c.storedEnable) << c.style << c.ticked;
        EXPECT_EQ(profile.GetInt("Auto", "SeqStart", -1), c.storedStart) << c.style << c.ticked;
        EXPECT_EQ(profile.GetInt("Auto", "filenameFormat", -1), c.style);
    }
}

// Each keystroke that leaves a forbidden character in the prefix clears the sample and says so once; a
// valid stored prefix says nothing when the dialog opens, and removing the character brings the sample
// back.
TEST_F(NamingFormTest, ForbiddenPrefixIsRefusedOnEveryKeystrokeWhileItStays) {
    profile_.WriteString("titleext", "title", "cell");
    profile_.WriteInt("Auto", "filenameFormat", NamingForm::kCounterStyle);
    NamingPageMessages person;
    auto* dialog = new CBatchSaveDlg(frame_, store_, false, "NA");
    EXPECT_TRUE(person.messages.empty());
    EXPECT_EQ(SampleOf(dialog), scratch_.File("auto") + "/cell0001.tif");

    auto* prefix = static_cast<wxTextCtrl*>(dialog->FindWindow(NamingForm::kPrefixEdit));
    Type(dialog, NamingForm::kPrefixEdit, "");
    const std::string filenr = lingo_string_utf8("ids_filenr");
    struct Keystroke {
        std::function<void()> press;
        std::vector<std::string> messages;
        std::string sample;
    };
    const Keystroke keys[] = {
        {[&] { prefix->AppendText("a"); }, {}, scratch_.File("auto") + "/a0001.tif"},
        {[&] { prefix->AppendText("?"); }, {filenr}, ""},
        {[&] { prefix->AppendText("b"); }, {filenr}, ""},
        {[&] { prefix->Remove(1, 2); }, {}, scratch_.File("auto") + "/ab0001.tif"},
    };
    for (const Keystroke& key : keys) {
        person.messages.clear();
        key.press();
        EXPECT_EQ(person.messages, key.messages) << prefix->GetValue();
        EXPECT_EQ(SampleOf(dialog), key.sample) << prefix->GetValue();
    }
    dialog->Destroy();
}

}  // namespace
