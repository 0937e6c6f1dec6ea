// Reconciling the object label defaults and the compound types with the Lua definitions.
#include "measure/settings/LabelListSync.h"

#include <gtest/gtest.h>

#include "measure/settings/SettingsLists.h"

namespace {

// Sets just the five fields these tests vary; the rest of the definition keeps its default values.
// Leaving out column and compound gives a definition with neither a user column nor a compound
// type.
LuaMeasureDef LlsDefinition(const char* guid, int32_t draw, int32_t mtype, const char* column = "",
                            const char* compound = "") {
    LuaMeasureDef d;
    d.guid = guid;
    d.draw = draw;
    d.mtype = mtype;
    d.column = column;
    d.compoundType = compound;
    return d;
}

// Reduces the items to their ids, so one comparison checks both membership and order. The enable
// flags are lost here and need their own checks.
std::vector<std::string> Guids(const std::vector<LabelItem>& label) {
    std::vector<std::string> guids;
    for (const LabelItem& item : label)
        guids.push_back(item.guid);
    return guids;
}

class LabelListSyncTest : public ::testing::Test {
  protected:
    // The three lists are globals, so a test that left one set would hand it to the next test.
    void TearDown() override {
        LabelDefaultsList.reset();
        UserMeasureTypeList.reset();
        LuaMeasureDefList.reset();
    }
    // Returns a reference into the global list, which must exist and outlive the reference. An
    // unknown name records a failure and yields an empty static entry, so the caller's remaining
    // checks still run.
    const TypeLabelDefaults& Family(const char* name) {
        for (const TypeLabelDefaults& e : *LabelDefaultsList)
            if (e.type == name) return e;
        static const TypeLabelDefaults none;
        ADD_FAILURE() << name;
        return none;
    }
};

}  // namespace

TEST_F(LabelListSyncTest, FamiliesKeepOnlyTheirOwnDefinitionsAndGainNewOnes) {
    // A stored family with a stale item, one of another family and one still valid, disabled.
    LabelDefaultsList = std::make_unique<std::list<TypeLabelDefaults>>();
    // "gone" has no definition and "rect-def" has draw 6, so both leave. "hline-def" has draw 20,
    // one of the line codes 5, 20 and 19, so it stays and keeps its disabled flag.
    LabelDefaultsList->push_back({"line", {}, {{"gone", true}, {"rect-def", true}, {"hline-def", false}}});
    LuaMeasureDefList = std::make_unique<std::list<LuaMeasureDef>>();
    LuaMeasureDefList->push_back(LlsDefinition("rect-def", 6, 5));
    LuaMeasureDefList->push_back(LlsDefinition("hline-def", 20, 5));
    LuaMeasureDefList->push_back(LlsDefinition("line-def", 5, 6));
    LuaMeasureDefList->push_back(LlsDefinition("row-def", 0, 0));

    EnsureTypeLabelDefaults();
    // The second call must add nothing: the count below is still 27, and the stored "line" entry
    // is completed, not duplicated.
    EnsureTypeLabelDefaults();
    SyncTypeLabelItems();

    EXPECT_EQ(LabelDefaultsList->size(), 27u);
    const TypeLabelDefaults& line = Family("line");
    EXPECT_EQ(line.codes, (std::vector<int32_t>{5, 20, 19}));
    EXPECT_EQ(Guids(line.label), (std::vector<std::string>{"hline-def", "line-def"}));
    EXPECT_FALSE(line.label[0].enable);
    EXPECT_TRUE(line.label[1].enable);
    EXPECT_EQ(Guids(Family("rect").label), (std::vector<std::string>{"rect-def"}));
    EXPECT_TRUE(Family("point").label.empty());

    // Without definitions every family's items go.
    LuaMeasureDefList.reset();
    SyncTypeLabelItems();
    EXPECT_TRUE(Family("line").label.empty());
}

TEST_F(LabelListSyncTest, CompoundTypesKeepTheirNameAndColumnDefinitions) {
    UserMeasureTypeList = std::make_unique<std::list<UserMeasureType>>();
    // "no-column" has mtype 0 and no column, so it goes; "col-def" also has mtype 0 but names a
    // column, so it stays disabled. "name" is added without any definition behind it.
    UserMeasureTypeList->push_back({"type-a", u"A", {5, 6}, {{"no-column", true}, {"col-def", false}}, true});
    LuaMeasureDefList = std::make_unique<std::list<LuaMeasureDef>>();
    LuaMeasureDefList->push_back(LlsDefinition("no-column", 44, 0, "", "type-a"));
    LuaMeasureDefList->push_back(LlsDefinition("col-def", 44, 0, "user-col", "type-a"));
    LuaMeasureDefList->push_back(LlsDefinition("builtin-def", 44, 4, "", "type-a"));
    LuaMeasureDefList->push_back(LlsDefinition("other-type", 44, 4, "", "type-b"));

    SyncCompoundLabelItems();

    const UserMeasureType& type = UserMeasureTypeList->front();
    EXPECT_EQ(Guids(type.label), (std::vector<std::string>{"col-def", "name", "builtin-def"}));
    EXPECT_FALSE(type.label[0].enable);
    EXPECT_TRUE(type.label[1].enable);

    // A list left without compound types is dropped.
    UserMeasureTypeList->clear();
    SyncCompoundLabelItems();
    EXPECT_EQ(UserMeasureTypeList, nullptr);
}
