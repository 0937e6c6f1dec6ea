// ObjectGroupTest.cpp - group display names and the label items stored groups keep.
#include <gtest/gtest.h>

#include "LayerTestSupport.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/settings/MeasureTypes.h"
#include "measure/settings/SettingsLists.h"

namespace {

// Checks the names groups display and what is left of a group after it is saved to a blob and
// loaded again. The fixture fills two global lists, one user type and one script definition tied
// to it, and puts four boxes on a layer for the groups to take as members. Names and stored label
// items are both resolved against these lists, so they have to be filled before a test adds its
// groups.
class ObjectGroupTest : public LayerFixture {
  protected:
    void SetUp() override {
        LayerFixture::SetUp();
        UserMeasureTypeList = std::make_unique<std::list<UserMeasureType>>();
        UserMeasureType cell;
        cell.guid = "0b6f2a2e-0000-4000-8000-000000000001";
        cell.name = u"Cell";
        UserMeasureTypeList->push_back(cell);
        LuaMeasureDefList = std::make_unique<std::list<LuaMeasureDef>>();
        LuaMeasureDef def;
        def.guid = "lua-area";
        def.draw = kMeasureCompound;
        // This link to the type is what lets a group of type Cell keep "lua-area" among its label
        // items.
        def.compoundType = cell.guid;
        LuaMeasureDefList->push_back(def);
        layer = set.AddLayer(nullptr);
        for (int i = 0; i < 4; ++i)
            boxes.push_back(AddBox(*layer, {i, i, i + 5, i + 5}));
    }
    void TearDown() override {
        // The lists and autoName are global and would otherwise carry over into later tests.
        UserMeasureTypeList.reset();
        LuaMeasureDefList.reset();
        GetMeasureSettings().autoName = false;
        LayerFixture::TearDown();
    }
    ObjectGroup Group(std::string type, std::vector<Mobj*> members) {
        ObjectGroup g;
        g.compoundType = std::move(type);
        g.members = std::move(members);
        g.complete = 1;
        return g;
    }
    const std::string kCell = "0b6f2a2e-0000-4000-8000-000000000001";
    CLayer* layer = nullptr;
    std::vector<Mobj*> boxes;
};

}  // namespace

TEST_F(ObjectGroupTest, DisplayNamesNumberGroupsOfTheSameType) {
    layer->AddGroup(Group(kCell, {boxes[0]}));
    layer->AddGroup(Group("", {boxes[1]}));
    layer->AddGroup(Group(kCell, {boxes[2], boxes[3]}));
    std::u16string name;
    // With autoName off and no label of its own, a group has no name even though its type is
    // known.
    EXPECT_FALSE(layer->groups[2].GetDisplayName(name, layer->groups));
    GetMeasureSettings().autoName = true;
    ASSERT_TRUE(layer->groups[2].GetDisplayName(name, layer->groups));
    // Only groups of the same type are counted: the untyped group in between is skipped, so index
    // 2 becomes Cell2 and not Cell3.
    EXPECT_EQ(name, u"Cell2");
    ASSERT_TRUE(layer->groups[0].GetDisplayName(name, layer->groups));
    EXPECT_EQ(name, u"Cell1");
    // Without a type there is nothing to number, so automatic naming gives no name; a label of its
    // own, set below, does.
    EXPECT_FALSE(layer->groups[1].GetDisplayName(name, layer->groups));
    layer->groups[1].label = u"mine";
    ASSERT_TRUE(layer->groups[1].GetDisplayName(name, layer->groups));
    EXPECT_EQ(name, u"mine");
}

TEST_F(ObjectGroupTest, StoredGroupsKeepOnlyLabelItemsTheirTypeKnows) {
    ObjectGroup known = Group(kCell, {boxes[0], boxes[1]});
    known.labelItems = {"name", "lua-area", "other"};
    ObjectGroup gone = Group("no-longer-defined", {boxes[2]});
    gone.labelItems = {"name", "lua-area"};
    gone.label = u"kept";
    layer->AddGroup(known);
    layer->AddGroup(gone);
    // The size has to be asked for with the same flag as the save, as the buffer is filled without
    // a length being passed.
    std::vector<uint8_t> blob(set.GetBlobSize(true));
    ASSERT_TRUE(set.SaveToBlob(blob.data(), true));
    ASSERT_TRUE(set.LoadFromBlob(blob.data(), blob.size()));
    const CLayer& loaded = *set.Layers()[0];
    ASSERT_EQ(loaded.groups.size(), 2u);
    EXPECT_EQ(loaded.groups[0].compoundType, kCell);
    // "other" matches no definition and is dropped, while "name" needs none.
    EXPECT_EQ(loaded.groups[0].labelItems, (std::vector<std::string>{"name", "lua-area"}));
    // A type that is not in the list is emptied on loading, and the script item goes with it, but
    // the group, its label and its members stay.
    EXPECT_TRUE(loaded.groups[1].compoundType.empty());
    EXPECT_EQ(loaded.groups[1].labelItems, std::vector<std::string>{"name"});
    EXPECT_EQ(loaded.groups[1].label, u"kept");
    // Members have to point at the newly loaded objects, here the third one, and not at the old
    // boxes.
    EXPECT_EQ(loaded.groups[1].members, std::vector<Mobj*>{loaded.objects[2].get()});
}
