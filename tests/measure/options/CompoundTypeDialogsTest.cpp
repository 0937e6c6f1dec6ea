// The compound type dialogs: member count and name checks, committing the list, and the tool and
// groups that follow a changed list.
#include "measure/options/CompoundTypeDialogs.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <functional>

#include "measure/layers/CurrentTool.h"
#include "measure/layers/MouseTool.h"
#include "measure/options/MeasureListPage.h"
#include "measure/settings/MeasureTypeNames.h"
#include "measure/settings/SettingsLists.h"
#include "measure/settings/UserDataPath.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"
#include "tests/TestFiles.h"
#include "tests/TestPaths.h"

#include "OptionsTestSupport.h"
#include "measure/settings/MeasureTypes.h"
#include "tests/support/TestDataHome.h"

namespace {

// Drives the dialogs for compound measurement types without showing a window to the user.
// Subclasses replace the steps that would wait for input: this one returns a preset member type
// and collects the messages. The fixture installs a list of two types, which the dialogs edit and
// the compound tool points into. Replacing or shrinking that list therefore has to be followed by
// updating the tool, and the last test checks this through the options page.
class MemberPickingDlg : public CAddMeatypeDlg {
  public:
    using CAddMeatypeDlg::CAddMeatypeDlg;
    int32_t next = 5;
    std::vector<wxString> messages;

  protected:
    int32_t AskMemberType() override { return next; }
    void ShowInformation(const wxString& text) override { messages.push_back(text); }
};

// Stands in for the modal type editor: replace changes the global list as a user would, and
// returning true reports the change to OnCustomObject.
class TypeReplacingPage : public CMeasureListPage {
  public:
    using CMeasureListPage::CMeasureListPage;
    std::function<void()> replace;

  protected:
    bool EditCompoundTypes() override {
        replace();
        return true;
    }
};

class CompoundTypeDialogsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StartOptionsWx();
        ASSERT_TRUE(lingo_init(std::string(SourcePath("resources/lingo")), "en"));
        // Redirects the user data folder into the test's temporary folder before anything is
        // saved, so a commit does not touch real settings.
        setenv("XDG_DATA_HOME", (folder_.path() / "data").c_str(), 1);
        SetUserDataNames("Zenvoy", "Vireon");
        frame_ = new wxFrame(nullptr, wxID_ANY, "compound");
        // Each type has an id, a name and its member types. Definitions refer to a type by its id,
        // not by its name.
        UserMeasureTypeList = std::make_unique<std::list<UserMeasureType>>(std::list<UserMeasureType>{
            {"type-a", u"Pair", {5, 6}, {}, true}, {"type-b", u"Other", {2, 3}, {}, true}});
    }
    // The tool holds a raw pointer to an entry of the list, so it is cleared before the list is
    // freed.
    void TearDown() override {
        frame_->Destroy();
        SetCurrentToolType(1);
        GetCompoundTool().compoundType = nullptr;
        GetCompoundTool().typeName.clear();
        UserMeasureTypeList.reset();
        LuaMeasureDefList.reset();
        RestoreStartDataHome();
    }

    TestFolder folder_{"compoundtypes"};
    wxFrame* frame_ = nullptr;
};

}  // namespace

TEST_F(CompoundTypeDialogsTest, ANewTypeNeedsANameTwoMembersAndAFreeName) {
    MemberPickingDlg dialog(frame_);
    wxWindow* ok = dialog.FindWindow(wxID_OK);
    ASSERT_NE(ok, nullptr);
    dialog.nameEdit->SetValue("  Triple  ");
    // The first member has type 5. One member is not enough, so OK stays disabled despite a valid
    // name.
    dialog.OnAdd();
    EXPECT_FALSE(ok->IsEnabled());
    dialog.next = 13;
    dialog.OnAdd();
    EXPECT_TRUE(ok->IsEnabled());
    // SetValue sends a text event, so the dialog checks the name again at once; blanks alone count
    // as no name.
    dialog.nameEdit->SetValue("   ");
    EXPECT_FALSE(ok->IsEnabled());

    // A committed compound type's name and a measurement type's name are refused.
    const std::u16string lineName = *MeasureTypeName(5);
    // Both kinds of taken name pass the button check and are refused in Accept, with one message
    // each.
    for (const wxString& taken : {wxString("Pair"), wxString::FromUTF8(Utf16ToUtf8(lineName))}) {
        dialog.nameEdit->SetValue(taken);
        EXPECT_FALSE(dialog.Accept()) << taken;
    }
    ASSERT_EQ(dialog.messages.size(), 2u);
    EXPECT_EQ(dialog.messages[0], wxString::FromUTF8(lingo_string_utf8("ids_errsamename")));
    dialog.nameEdit->SetValue("  Triple  ");
    ASSERT_TRUE(dialog.Accept());
    // The blanks around the name are removed, and the members keep the order in which they were
    // added.
    EXPECT_EQ(dialog.name, u"Triple");
    EXPECT_EQ(dialog.members, (std::vector<int32_t>{5, 13}));
}

TEST_F(CompoundTypeDialogsTest, CommittingARemovalDropsItsDefinitionsAndSavesTheList) {
    LuaMeasureDefList = std::make_unique<std::list<LuaMeasureDef>>();
    LuaMeasureDef forA, forB;
    forA.guid = "def-a";
    // Ties this definition to the type that is about to be deleted; the other one must survive.
    forA.compoundType = "type-a";
    forB.guid = "def-b";
    forB.compoundType = "type-b";
    LuaMeasureDefList->push_back(forA);
    LuaMeasureDefList->push_back(forB);
    CMeatypeDlg dialog(frame_, *UserMeasureTypeList);
    EXPECT_EQ(dialog.list->GetItemCount(), 2);
    // OnDelete works on the selected row, here the first, which is type-a.
    dialog.list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    dialog.OnDelete();
    // Commit is what updates the global list, drops the definitions of removed types and writes
    // the file checked at the end.
    dialog.Commit();

    ASSERT_EQ(UserMeasureTypeList->size(), 1u);
    EXPECT_EQ(UserMeasureTypeList->front().guid, "type-b");
    ASSERT_EQ(LuaMeasureDefList->size(), 1u);
    EXPECT_EQ(LuaMeasureDefList->front().guid, "def-b");
    EXPECT_TRUE(std::filesystem::exists(*GetUserDataPath(".joj")));
}

TEST_F(CompoundTypeDialogsTest, TheCompoundToolFollowsTheNewListOrLeavesAGoneType) {
    // Chooses the first type, so the tool now points at the front entry of the list.
    ASSERT_TRUE(ChooseCompoundType(0));
    auto* page = new TypeReplacingPage(frame_);
    // The list is replaced by copies: the tool takes the new record of its type.
    page->replace = [] {
        // The copy is complete before the old list is destroyed. After that, a pointer kept from
        // the old list would dangle even though the contents are equal.
        UserMeasureTypeList = std::make_unique<std::list<UserMeasureType>>(*UserMeasureTypeList);
    };
    page->OnCustomObject();
    ASSERT_NE(GetCompoundTool().compoundType, nullptr);
    EXPECT_EQ(GetCompoundTool().compoundType, &UserMeasureTypeList->front());
    EXPECT_EQ(GetToolState().currentType, kMeasureCompound);

    // Removes the type in use; the other one remains, but the tool must not switch to it.
    page->replace = [] { UserMeasureTypeList->pop_front(); };
    page->OnCustomObject();
    EXPECT_EQ(GetCompoundTool().compoundType, nullptr);
    // With its type gone the tool falls back to type 1 and holds no pointer.
    EXPECT_EQ(GetToolState().currentType, 1);
}
