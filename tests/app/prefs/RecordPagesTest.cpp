// RecordPagesTest.cpp - the Record, Quick Record, automatic-capture and Quick Save preference pages.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>

#include <string>
#include <vector>

#include "NamingPageFixture.h"
#include "app/AppState.h"
#include "app/images/ImageFrames.h"
#include "app/prefs/NamingForm.h"
#include "app/prefs/RecordPages.h"
#include "files/CaptureNaming.h"
#include "files/SaveRules.h"
#include "platform/framehub/FramehubRecorder.h"
#include "platform/picfile/PicFile.h"

namespace {

// Drives the recording and quick-save preference pages the way a user would: a test builds a page
// on the fixture's frame, fills its controls by id, calls OnApply, then compares the message
// boxes, the stored profile and the running state. Show prepares a page, and Sample reads back the
// file name it previews. Where a page's button opens an options dialog, an OptionsAnswers object
// has to be in place before the click, because it fills in that dialog and presses OK. Reading a
// profile value with a default of -1 proves that nothing was stored under that key.
class RecordPagesTest : public NamingPageFixture {
  protected:
    // Returns the page with its own type so callers can reach OnApply directly. It does not show
    // the frame, so a test that clicks with the simulated mouse must do that itself.
    template <class Page>
    Page* Show(Page* page) {
        page->SetSize(frame_->GetClientSize());
        page->Activate();
        return page;
    }
    // Type fills the prefix through ChangeValue, which sends no event, so the sample can lag
    // behind it; setting the same text again through SetValue sends the event without altering the
    // prefix.
    static std::string Sample(wxWindow* page) {
        wxTextCtrl* edit = static_cast<wxTextCtrl*>(page->FindWindow(NamingForm::kPrefixEdit));
        edit->SetValue(edit->GetValue());  // the text event redraws the sample
        return static_cast<wxTextCtrl*>(page->FindWindow(NamingForm::kSample))->GetValue().utf8_string();
    }

    // Handed to the pages, which put accepted values into it. The test framework builds a new
    // fixture for each test, so nothing carries over from one test to the next.
    AppState state_;
};

// The person at an options dialog of the engine: for each press of OK, the named controls are set first.
struct OptionsPress {
    // Pairs of control name and text. The text must suit the control: a whole number for a spin
    // control, "1" to tick a check box and anything else to clear it.
    std::vector<std::pair<std::string, std::string>> values;
};
class OptionsAnswers : public DialogAnswers {
  public:
    // The base is built before presses_ is filled, so the lambda may capture this here but must
    // not run until construction has finished.
    explicit OptionsAnswers(std::vector<OptionsPress> presses)
        : DialogAnswers([this](wxDialog* dialog) {
              return RunOnceShown(dialog, [this](wxDialog* shown) { Answer(shown); });
          }),
          presses_(std::move(presses)) {}

  private:
    // Plays the presses in order against one dialog. A press that is refused leaves the dialog
    // modal and the next one corrects it; once an OK is accepted, the modal check ends the loop
    // and any remaining presses are dropped.
    void Answer(wxDialog* dialog) {
        for (const OptionsPress& press : presses_) {
            if (!dialog->IsModal()) return;
            for (const auto& [name, value] : press.values) {
                // A name that matches no control gives null, all three casts then fail, and the
                // value is skipped silently; a misspelt name shows up only in the test's later
                // expectations.
                wxWindow* control = wxWindow::FindWindowByName(name, dialog);
                if (auto* spin = dynamic_cast<wxSpinCtrl*>(control)) spin->SetValue(std::stoi(value));
                if (auto* box = dynamic_cast<wxCheckBox*>(control)) box->SetValue(value == "1");
                if (auto* text = dynamic_cast<wxTextCtrl*>(control))
                    text->ChangeValue(wxString::FromUTF8(value));
            }
            ClickControl(dialog->FindWindow(wxID_OK));
            // Lets the click take effect before the next round asks whether the dialog is still
            // modal.
            GuiSettle(kGuiStepSettleRounds);
        }
    }
    std::vector<OptionsPress> presses_;
};

// The Record page refuses a bad limit or title and stores nothing then; a good form stores the naming,
// the container and only the limits that are switched on.
TEST_F(RecordPagesTest, RecordPageChecksItsLimitsAndStoresNamingAndContainer) {
    state_.config.astronomy = true;
    auto* page = Show(new CRecordPage(frame_, profile_, state_));
    EXPECT_FALSE(page->FindWindow(CRecordPage::kOptions)->IsEnabled());
    EXPECT_FALSE(page->FindWindow(CRecordPage::kTimeLimit)->IsEnabled());
    Type(page, NamingForm::kFolderEdit, scratch_.File("records"));
    Choose(page, NamingForm::kSubfolderList, 0);
    Choose(page, NamingForm::kNameStyleList, NamingForm::kCounterStyle);
    Choose(page, NamingForm::kTypeList, 2);
    Type(page, NamingForm::kPrefixEdit, "T");
    Check(page, CRecordPage::kTimeLimitCheck, true);
    EXPECT_TRUE(page->FindWindow(CRecordPage::kTimeLimit)->IsEnabled());
    EXPECT_EQ(Sample(page), scratch_.File("records") + "/T-0001.mp4");

    struct Refusal {
        int edit;
        std::string text;
        const char* key;
    };
    // 12a fails as a number, while 36001 and 0 are numbers outside the permitted range, so the two
    // kinds of mistake must give different messages.
    for (const Refusal& c : {Refusal{CRecordPage::kTimeLimit, "12a", "ids_integerinvalid"},
                             Refusal{CRecordPage::kTimeLimit, "36001", "ids_outofrange"},
                             Refusal{CRecordPage::kTimeLimit, "0", "ids_outofrange"},
                             Refusal{NamingForm::kPrefixEdit, "T?", "ids_filenr"}}) {
        // Both fields are made valid again before one is spoilt, so the single expected message
        // can come only from the field under test.
        Type(page, CRecordPage::kTimeLimit, "120");
        Type(page, NamingForm::kPrefixEdit, "T");
        Type(page, c.edit, c.text);
        NamingPageMessages person;
        EXPECT_FALSE(page->OnApply()) << c.text;
        EXPECT_EQ(person.messages, std::vector<std::string>{lingo_string_utf8(c.key)}) << c.text;
        EXPECT_EQ(profile_.GetInt("Record", "Format", -1), -1) << c.text;
    }
    Type(page, CRecordPage::kTimeLimit, "120");
    // The blanks around the title must be trimmed before it is stored, as the expected "T" below
    // shows.
    Type(page, NamingForm::kPrefixEdit, " T ");
    Type(page, CRecordPage::kFrameLimit, "bad");  // not read while its switch is off
    NamingPageMessages person;
    ASSERT_TRUE(page->OnApply());
    EXPECT_TRUE(person.messages.empty());
    EXPECT_EQ(profile_.GetString("Record", "Path", ""), scratch_.File("records"));
    EXPECT_EQ(profile_.GetString("Record", "Title", ""), "T");
    EXPECT_EQ(profile_.GetInt("Record", "Format", -1), 6);
    EXPECT_EQ(profile_.GetInt("Record", "Ext", -1), 2);
    EXPECT_EQ(profile_.GetInt("Record", "LimitTime", -1), 120);
    EXPECT_EQ(profile_.GetInt("Record", "bLimitTime", -1), 1);
    // The switched-off limit leaves its old value alone, here none, while its switch is still
    // stored as 0.
    EXPECT_EQ(profile_.GetInt("Record", "LimitFrame", -1), -1);
    EXPECT_EQ(profile_.GetInt("Record", "bLimitFrame", -1), 0);
    // An accepted form also updates the running state, so the new choices apply without reading
    // the profile again.
    EXPECT_EQ(state_.capture.recordFormat, 6);
    EXPECT_EQ(state_.capture.recordContainer, 2);
    EXPECT_EQ(state_.capture.limitTime, 120);
}

// The interval of the automatic-capture page spans 1..86400 s; mode, interval and count are kept for the
// running program only, the folder and naming in the profile.
TEST_F(RecordPagesTest, AutomaticCapturePageKeepsModeAndCountForTheRunOnly) {
    state_.config.astronomy = true;
    auto* page = Show(new CAutoastroPage(frame_, profile_, state_, 0));
    Type(page, NamingForm::kFolderEdit, scratch_.File("auto"));
    Check(page, CAutoastroPage::kLimitCheck, true);
    Type(page, CAutoastroPage::kCount, "5");
    // One second above the upper bound; the bound itself is accepted next.
    Type(page, CAutoastroPage::kInterval, "86401");
    NamingPageMessages person;
    EXPECT_FALSE(page->OnApply());
    EXPECT_EQ(person.messages, std::vector<std::string>{lingo_string_utf8("ids_outofrange")});
    Type(page, CAutoastroPage::kInterval, "86400");
    ASSERT_TRUE(page->OnApply());
    EXPECT_EQ(state_.capture.autoAstroInterval, 86400);
    EXPECT_EQ(state_.capture.autoAstroCount, 5);
    EXPECT_TRUE(state_.capture.autoAstroUseCount);
    EXPECT_EQ(profile_.GetString("Autoastro", "Path", ""), scratch_.File("auto"));
    // None of the run-only values may reach the profile, even though OnApply has just succeeded
    // and stored the folder.
    for (const char* value : {"AutoastroInteval", "AutoastroTimes", "bAutoastroTimes", "AutoastroAll"})
        EXPECT_EQ(profile_.GetInt("Autoastro", value, -1), -1) << value;

    // Every frame greys the interval, which is then not read.
    auto* every = static_cast<wxRadioButton*>(page->FindWindow(CAutoastroPage::kEveryFrame));
    // SetValue sends no event for a radio button, so the event that makes the page grey the
    // interval is sent by hand.
    every->SetValue(true);
    wxCommandEvent click(wxEVT_RADIOBUTTON, CAutoastroPage::kEveryFrame);
    click.SetEventObject(every);
    every->ProcessWindowEvent(click);
    EXPECT_FALSE(page->FindWindow(CAutoastroPage::kInterval)->IsEnabled());
    // This text would be refused if it were read. Apply succeeds and the interval stays at the
    // 86400 accepted earlier.
    Type(page, CAutoastroPage::kInterval, "x");
    ASSERT_TRUE(page->OnApply());
    EXPECT_TRUE(state_.capture.autoAstroAll);
    EXPECT_EQ(state_.capture.autoAstroInterval, 86400);

    // A RAW capture format saves automatic captures as FITS only.
    auto* raw = Show(new CAutoastroPage(frame_, profile_, state_, 1));
    auto* types = static_cast<wxChoice*>(raw->FindWindow(NamingForm::kTypeList));
    ASSERT_EQ(types->GetCount(), 1u);
    EXPECT_EQ(types->GetString(0), "fit (FITS)");
}

// The batch page shows stored values brought into range and stores a count of 2..10000 videos and an
// interval of 0..36000 s; anything else is refused and nothing is stored.
TEST_F(RecordPagesTest, BatchRecordPageChecksCountAndInterval) {
    // Both stored values are out of range, one on each side: 0 is raised to 2 and 50000 is lowered
    // to 36000 when the page shows them.
    profile_.WriteInt("BatchRecord", "Number", 0);
    profile_.WriteInt("BatchRecord", "Inteval", 50000);
    auto* page = Show(new CBatchRecordPage(frame_, profile_));
    auto text = [page](int id) {
        return static_cast<wxTextCtrl*>(page->FindWindow(id))->GetValue().utf8_string();
    };
    EXPECT_EQ(text(CBatchRecordPage::kNumber), "2");
    EXPECT_EQ(text(CBatchRecordPage::kInterval), "36000");
    // Written after the page has opened and used by none of the cases below, so finding 7 again
    // proves that a refused form stored nothing.
    profile_.WriteInt("BatchRecord", "Number", 7);

    struct Case {
        std::string number, interval;
        const char* key;  // null: accepted
    };
    // Each case has one bad field. A minus sign or an empty field counts as no valid integer, so
    // "-2" gives that message and not the range one.
    for (const Case& c : {Case{"1", "5", "ids_outofrange"}, Case{"10001", "5", "ids_outofrange"},
                          Case{"x", "5", "ids_integerinvalid"}, Case{"-2", "5", "ids_integerinvalid"},
                          Case{"5", "36001", "ids_outofrange"}, Case{"5", "", "ids_integerinvalid"}}) {
        Type(page, CBatchRecordPage::kNumber, c.number);
        Type(page, CBatchRecordPage::kInterval, c.interval);
        NamingPageMessages person;
        EXPECT_FALSE(page->OnApply()) << c.number << " " << c.interval;
        EXPECT_EQ(person.messages, std::vector<std::string>{lingo_string_utf8(c.key)}) << c.number;
        EXPECT_EQ(profile_.GetInt("BatchRecord", "Number", -1), 7);
    }
    // The lowest and highest permitted pairs, to show that both ends of each range are included.
    for (const Case& c : {Case{"2", "0", nullptr}, Case{"10000", "36000", nullptr}}) {
        Type(page, CBatchRecordPage::kNumber, c.number);
        Type(page, CBatchRecordPage::kInterval, c.interval);
        NamingPageMessages person;
        ASSERT_TRUE(page->OnApply()) << c.number;
        EXPECT_TRUE(person.messages.empty());
        EXPECT_EQ(profile_.GetInt("BatchRecord", "Number", -1), std::stoi(c.number));
        EXPECT_EQ(profile_.GetInt("BatchRecord", "Inteval", -1), std::stoi(c.interval));
    }
}

// Option... opens the engine's MP4 options only while MP4 is chosen, and what is typed there becomes the
// engine's. The Quick Record page's buttons open the engine's naming and folder options, which refuse a
// prefix with a slash and a folder that is no full path, keeping the dialog open.
TEST_F(RecordPagesTest, OptionButtonsOpenTheEnginesRecordingOptions) {
    state_.config.astronomy = true;
    auto* page = Show(new CRecordPage(frame_, profile_, state_));
    // Click needs a control that is visible on screen and enabled, so the frame is shown, raised
    // and given time to settle first.
    frame_->Show();
    frame_->Raise();
    GuiSettle(kGuiShortSettleRounds);
    Choose(page, NamingForm::kTypeList, 1);
    EXPECT_FALSE(page->FindWindow(CRecordPage::kOptions)->IsEnabled());
    Choose(page, NamingForm::kTypeList, CRecordPage::kMp4Container);
    {
        // One press of OK that sets two fields. The wait watches the first, and the second is then
        // read from the same accepted options.
        OptionsAnswers person({{{{"mp4-keyframes", "25"}, {"mp4-quality", "70"}}}});
        Click(page, CRecordPage::kOptions);
        EXPECT_TRUE(GuiWaitFor([] { return FramehubGetRecordOptions().keyFrameInterval == 25; }));
        EXPECT_EQ(FramehubGetRecordOptions().mp4Quality, 70);
        EXPECT_TRUE(person.messages.empty());
    }
    // Both pages are sized to the whole client area, so the first must go before the mouse clicks
    // on the second.
    page->Destroy();

    auto* quick = Show(new CQuickRecordPage(frame_, profile_, state_));
    GuiSettle(kGuiShortSettleRounds);
    {
        // The first press is refused for its slash and gives the one message counted below; the
        // second is accepted and stored trimmed, " Q " becoming "Q".
        OptionsAnswers person({{{{"quick-prefix", "a/b"}}}, {{{"quick-prefix", " Q "}}}});
        Click(quick, CQuickRecordPage::kFileNameOptions);
        EXPECT_TRUE(GuiWaitFor([] { return FramehubGetRecordOptions().quickPrefix == "Q"; }));
        EXPECT_EQ(person.messages.size(), 1u);
    }
    {
        const std::string folder = scratch_.File("quick-videos");
        // A bare folder name is refused first, then the full path is accepted together with the
        // daily switch.
        OptionsAnswers person(
            {{{{"quick-folder", "quick-videos"}}}, {{{"quick-folder", folder}, {"quick-daily", "1"}}}});
        Click(quick, CQuickRecordPage::kDirectoryOptions);
        EXPECT_TRUE(GuiWaitFor([&] { return FramehubGetRecordOptions().quickFolder == folder; }));
        EXPECT_TRUE(FramehubGetRecordOptions().quickDaily);
        EXPECT_EQ(person.messages.size(), 1u);
    }
    // The engine's options live outside the fixture, so they are put back to defaults to keep
    // these values from reaching later tests.
    FramehubPutRecordOptions({});
}

// Quick Save: the numbered sample always shows 0001; Apply stores folder, sub-folder, naming, the RAW type
// and the rename switch. Quick Record greys its rename switch while quick recording is off.
TEST_F(RecordPagesTest, QuickSaveAndQuickRecordPagesStoreTheirChoices) {
    // A stored start number that the sample must ignore: it shows Q0001, not Q0042.
    profile_.WriteInt("Sequence", "SeqStart", 42);
    auto* save = Show(new CQuickSavePage(frame_, profile_, state_));
    Type(save, NamingForm::kFolderEdit, scratch_.File("quick"));
    Choose(save, NamingForm::kSubfolderList, 1);
    Choose(save, NamingForm::kNameStyleList, NamingForm::kCounterStyle);
    Type(save, NamingForm::kPrefixEdit, "Q");
    Choose(save, CQuickSavePage::kRawTypeList, 1);
    static_cast<wxCheckBox*>(save->FindWindow(CQuickSavePage::kShowRename))->SetValue(true);
    const std::string sample = Sample(save);
    // Takes the five characters after the last slash, which leaves out the folder, any sub-folder
    // and the extension.
    EXPECT_EQ(sample.substr(sample.rfind('/') + 1, 5), "Q0001");
    ASSERT_TRUE(save->OnApply());
    EXPECT_EQ(profile_.GetString("QuickSave", "Path", ""), scratch_.File("quick"));
    EXPECT_EQ(profile_.GetInt("Auto", "Subdir", -1), 1);
    EXPECT_EQ(profile_.GetInt("Auto", "filenameFormat", -1), 6);
    EXPECT_EQ(profile_.GetString("titleext", "title", ""), "Q");
    EXPECT_EQ(profile_.GetString("titleext", "raw", ""), "raw");
    EXPECT_EQ(profile_.GetInt("QuickSave", "ShowRenameDlg", -1), 1);
    // The type chosen in the list is the type the next quick save writes.
    auto* types = static_cast<wxChoice*>(save->FindWindow(NamingForm::kTypeList));
    // Looked up by its label, so the test does not depend on the order of the list.
    const int png = types->FindString("png (PNG)");
    ASSERT_NE(png, wxNOT_FOUND);
    Choose(save, NamingForm::kTypeList, png);
    ASSERT_TRUE(save->OnApply());
    // Follows the stored type through the functions that build a capture's path, so the check
    // covers the resulting file name and not just a profile value.
    ProfileSettingsStore store(profile_);
    NamingSettings naming;
    naming.folder = scratch_.File("quick");
    naming.extensions = ReadSaveExtensions(store, false);
    ImageFileInfo info;
    // This call also fills info, so it must come before the format check below.
    EXPECT_EQ(LowerExtension(MakeCaptureFilePath(naming, {}, &info)), "png");
    EXPECT_EQ(info.FormatId(), kPicFmtPng);

    auto* record = Show(new CQuickRecordPage(frame_, profile_, state_));
    EXPECT_FALSE(record->FindWindow(CQuickRecordPage::kShowRename)->IsEnabled());
    EXPECT_TRUE(record->FindWindow(CQuickRecordPage::kFileNameOptions)->IsEnabled());
    // Check sends the event as well as ticking the box, and it is the event that lets the page
    // enable its rename switch.
    Check(record, CQuickRecordPage::kEnable, true);
    EXPECT_TRUE(record->FindWindow(CQuickRecordPage::kShowRename)->IsEnabled());
    ASSERT_TRUE(record->OnApply());
    EXPECT_EQ(profile_.GetInt("Record", "QuickRecord", -1), 1);
    EXPECT_TRUE(state_.microscope.quickRecord);
}

}  // namespace
