// OutputPageTest.cpp - the Output page of the trigger options sheet: output target, folder, naming, counter.
#include <wx/radiobut.h>

#include <string>
#include <vector>

#include "NamingPageFixture.h"
#include "app/images/ImageFrames.h"
#include "app/prefs/NamingForm.h"
#include "app/prefs/OutputPage.h"
#include "tests/support/GuiHarness.h"

namespace {

class OutputPageTest : public NamingPageFixture {
  protected:
    void SetUp() override {
        NamingPageFixture::SetUp();
        profile_.WriteString("Auto", "Path", scratch_.File("auto"));
        profile_.WriteInt("Settings", "TriggerSeqNew", 1);
    }

    COutputPage* ShowPage(int captureFormat, bool astronomy = false) {
        page_ = new COutputPage(frame_, captureFormat, store_, astronomy, "NA");
        page_->SetSize(frame_->GetClientSize());
        frame_->Show();
        frame_->Raise();
        GuiSettle(kGuiShortSettleRounds);
        return page_;
    }
    template <class T>
    T* Item(int id) const {
        return FindControl<T>(page_, id);
    }
    void Click(int id) { NamingPageFixture::Click(page_, id); }
    void ChooseStyle(int style) { Choose(page_, NamingForm::kNameStyleList, style); }
    std::string Stored(const char* section, const char* name) const {
        return profile_.GetString(section, name, "<none>");
    }

    ProfileSettingsStore store_{profile_};
    COutputPage* page_ = nullptr;
};

// Shown in the video window: naming is greyed and Apply stores only the target and the counter. Saving
// to disk enables the naming, the counter only with the numbered style, and Apply stores them all.
TEST_F(OutputPageTest, SaveToDiskEnablesTheNamingAndApplyStoresItOnlyThen) {
    profile_.WriteInt("Auto", "seqmode", 0);
    ShowPage(0);
    EXPECT_TRUE(Item<wxRadioButton>(OutputNamingGroup::kShowInVideo)->GetValue());
    EXPECT_FALSE(Item<wxWindow>(NamingForm::kFolderEdit)->IsEnabled());
    EXPECT_FALSE(Item<wxWindow>(OutputNamingGroup::kSequenceCheck)->IsEnabled());
    Item<wxTextCtrl>(NamingForm::kPrefixEdit)->ChangeValue("Cell");
    ASSERT_TRUE(page_->Apply());
    EXPECT_EQ(profile_.GetInt("Auto", "seqmode", -1), 0);
    EXPECT_EQ(Stored("titleext", "title"), "<none>");

    Click(OutputNamingGroup::kSaveToDisk);
    ASSERT_EQ(page_->Group().SeqMode(), 2) << "the click did not reach the radio button";
    EXPECT_TRUE(Item<wxWindow>(NamingForm::kFolderEdit)->IsEnabled());
    EXPECT_FALSE(Item<wxWindow>(OutputNamingGroup::kSequenceStart)->IsEnabled());
    ChooseStyle(NamingForm::kCounterStyle);
    EXPECT_TRUE(Item<wxWindow>(OutputNamingGroup::kSequenceStart)->IsEnabled());
    Item<wxCheckBox>(OutputNamingGroup::kSequenceCheck)->SetValue(true);
    Item<wxTextCtrl>(OutputNamingGroup::kSequenceStart)->ChangeValue("41");
    const std::string folder = scratch_.File("triggered");
    Item<wxTextCtrl>(NamingForm::kFolderEdit)->ChangeValue(folder);
    ASSERT_TRUE(page_->Apply());
    EXPECT_EQ(profile_.GetInt("Auto", "seqmode", -1), 2);
    EXPECT_EQ(Stored("Auto", "Path"), folder);
    EXPECT_EQ(Stored("titleext", "title"), "Cell");
    EXPECT_EQ(profile_.GetInt("Auto", "filenameFormat", -1), NamingForm::kCounterStyle);
    EXPECT_EQ(profile_.GetInt("Sequence", "SeqStart", -1), 41);
    EXPECT_EQ(profile_.GetInt("Sequence", "SeqEnable", -1), 1);
}

// RAW captures are always saved: the target shows "Save to disk" and cannot be changed, and Apply stores
// folder and naming whatever target was stored.
TEST_F(OutputPageTest, RawCapturesAlwaysSaveAndStoreTheirNaming) {
    profile_.WriteInt("Auto", "seqmode", 1);
    ShowPage(1);
    auto* save = Item<wxRadioButton>(OutputNamingGroup::kSaveToDisk);
    EXPECT_TRUE(save->GetValue());
    for (int id :
         {OutputNamingGroup::kShowInVideo, OutputNamingGroup::kShowInWindow, OutputNamingGroup::kSaveToDisk})
        EXPECT_FALSE(Item<wxWindow>(id)->IsEnabled()) << id;
    EXPECT_EQ(Item<wxChoice>(NamingForm::kTypeList)->GetString(0), "dng (DNG)");
    Item<wxTextCtrl>(NamingForm::kPrefixEdit)->ChangeValue("Raw");
    ASSERT_TRUE(page_->Apply());
    EXPECT_EQ(Stored("titleext", "title"), "Raw");
    EXPECT_EQ(Stored("titleext", "raw"), "dng");
    EXPECT_EQ(profile_.GetInt("Auto", "seqmode", -1), 1);
}

// Without the new trigger sequence there is no "new window" choice and a stored 1 shows as 0; a forbidden
// prefix keeps the page open and stores nothing.
TEST_F(OutputPageTest, TwoChoicesWithoutTheNewSequenceAndABadPrefixStoresNothing) {
    profile_.WriteInt("Settings", "TriggerSeqNew", 0);
    profile_.WriteInt("Auto", "seqmode", 1);
    ShowPage(0);
    EXPECT_FALSE(Item<wxWindow>(OutputNamingGroup::kShowInWindow)->IsShown());
    EXPECT_TRUE(Item<wxRadioButton>(OutputNamingGroup::kShowInVideo)->GetValue());
    Click(OutputNamingGroup::kSaveToDisk);
    Item<wxTextCtrl>(NamingForm::kPrefixEdit)->ChangeValue("a/b");
    NamingPageMessages person;
    EXPECT_FALSE(page_->Apply());
    EXPECT_EQ(person.messages, std::vector<std::string>{lingo_string_utf8("ids_filenr")});
    EXPECT_EQ(profile_.GetInt("Auto", "seqmode", -1), 1);
    EXPECT_EQ(Stored("titleext", "title"), "<none>");
}

}  // namespace
