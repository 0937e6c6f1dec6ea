// Loading and saving the measurement defaults of the "layerdll" key, column layouts and name prefixes.
#include "measure/layers/MeasureDefaultsStore.h"

#include <gtest/gtest.h>

#include <cstring>

#include "LayerTestSupport.h"
#include "measure/layers/LengthUnits.h"
#include "measure/layers/sheet/SheetRows.h"
#include "measure/objects/LabelFont.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/objects/MobjStyleDefaults.h"
#include "measure/objects/shapes/Scalebar.h"
#include "measure/objects/shapes/Text.h"
#include "measure/settings/SettingsLists.h"
#include "platform/registry/RegKey.h"
#include "tests/TestFiles.h"

namespace {

// Stores raw values under the "layerdll" key, loads them, and compares the resulting settings with
// the rule for each value; other tests save, reset to the built-in defaults and load again. The
// settings are shared by the whole program, so the fixture copies them first and puts them back at
// the end. The key lives under a temporary folder, which must be set as the configuration root
// before the key is opened. Each test begins with the built-in defaults.
class MeasureDefaultsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureWxApp();
        // The copies are taken before SetBuiltinMeasureDefaults below overwrites the shared
        // settings.
        savedSettings_ = GetMeasureSettings();
        savedSheet_ = GetSheetSettings();
        savedUnits_ = GetUnitDisplaySettings();
        savedTable_ = GetColumnTable();
        savedStatistics_ = statisticSwitches;
        registry::SetUserConfigRoot(folder_.path().string());
        ASSERT_TRUE(OpenLayerdllKey("StoreTestCo", "StoreTestApp"));
        SetBuiltinMeasureDefaults();
    }
    void TearDown() override {
        // Close the key while its root is still the temporary folder; the root is reset only after
        // that.
        CloseLayerdllKey();
        registry::SetUserConfigRoot({});
        UserColumnList.reset();
        // Style, scalebar and text defaults have no saved copy, so they return to their built-in
        // values instead.
        SetBuiltinStyleDefaults();
        GetScalebarDefaults() = ScalebarDefaults{};
        GetTextDefaults() = TextDefaults{};
        GetMeasureSettings() = savedSettings_;
        GetSheetSettings() = savedSheet_;
        GetUnitDisplaySettings() = savedUnits_;
        GetColumnTable() = savedTable_;
        statisticSwitches = savedStatistics_;
        SetLabelFontPoints(0);
    }
    // The pointer is dereferenced unchecked: usable only after SetUp has opened the key and before
    // TearDown closes it.
    registry::RegKey& Key() { return *LayerdllKey(); }
    // A layout block is stored as the raw bytes of its 32-bit entries. The vector may be shorter
    // than a full block, which is how the older 13-entry form is made.
    void SetBlock(const char* name, const std::vector<int32_t>& entries) {
        Key().SetBinary(name, entries.data(), entries.size() * sizeof(int32_t));
    }

    TestFolder folder_{"layerdll"};
    MeasureSettings savedSettings_;
    SheetSettings savedSheet_;
    UnitDisplaySettings savedUnits_;
    ColumnTable savedTable_;
    StatisticSwitches savedStatistics_;
};

std::vector<int32_t> Iota(int count, int first = 0) {
    std::vector<int32_t> v(static_cast<size_t>(count), 0);
    for (int i = 0; i < count; ++i)
        v[size_t(i)] = first + i;
    return v;
}

}  // namespace

TEST_F(MeasureDefaultsStoreTest, StoredValuesFollowTheirLoadRules) {
    // The same stored bit loads differently by prefix: 0x2 turns into 0x4000 for CURVE2 but is
    // dropped for RECTANGLE, and 0x4 turns into 0x200000 for VERTICALANY. A stored 0 is a value of
    // its own and stays 0.
    Key().SetQword("CURVE2_labelMix", 0x2);
    Key().SetQword("VERTICALANY_labelMix", 0x4);
    Key().SetQword("RECTANGLE_labelMix", 0x2);
    Key().SetQword("LINE_labelMix", 0);
    // The replacement for an unknown pen style depends on the pen: 7 gives 0 for ANGLE and 2 for
    // the auxiliary pen of PARALLEL.
    Key().SetDword("ANGLE_logpen.lopnStyle", 7);
    Key().SetDword("PARALLEL_logpenx.lopnStyle", 7);
    // A width of 9 is not cut to the nearest allowed one but falls to 0, while 5 is kept.
    Key().SetDword("ANGLE_logpen.lopnWidth.x", 9);
    Key().SetDword("CIRCLE_logpen.lopnWidth.x", 5);
    // The registry holds the root of the freehand spacing. 1 is raised to 3 and gives 9; further
    // down, 12 is lowered to 10 and gives 100.
    Key().SetDword("POLY_Random_Connection", 1);
    Key().SetDword("ANGLE4P_arrow", 0x103);
    // Out-of-range arrows go to the nearest end: -4 becomes 0 and 9 becomes 5.
    Key().SetDword("LINE_arrow1", uint32_t(-4));
    Key().SetDword("LINE_arrow2", 9);
    // Sizes stop at 144, so 200 loads as 144; in the same way 9 decimals load as 6.
    Key().SetDword("Label_FontSize", 200);
    Key().SetDword("Decimal", 9);
    Key().SetDword("Cursor", 2);
    Key().SetDword("Auto_Name", 0);
    Key().SetDword("StaMean", 7);
    // A value of the wrong size or type keeps its default.
    Key().SetQword("ARC_logpen.lopnColor", 0x123456);
    // The label mix is a 64-bit value elsewhere in this test, so a 32-bit one is ignored and
    // ELLIPSE keeps 0x20. The ARC colour is the reverse case, 64 bits where 32 are expected.
    Key().SetDword("ELLIPSE_labelMix", 0x2);
    LoadMeasureDefaults();

    EXPECT_EQ(GetStyleDefaults(StylePrefix::Curve2).labelMix, 0x4000u);
    EXPECT_EQ(GetStyleDefaults(StylePrefix::VerticalAny).labelMix, 0x200000u);
    EXPECT_EQ(GetStyleDefaults(StylePrefix::Rectangle).labelMix, 0u);
    EXPECT_EQ(GetStyleDefaults(StylePrefix::Line).labelMix, 0u);
    EXPECT_EQ(GetStyleDefaults(StylePrefix::Ellipse).labelMix, 0x20u);
    EXPECT_EQ(GetStyleDefaults(StylePrefix::Angle).logpen.style, 0u);
    EXPECT_EQ(GetStyleDefaults(StylePrefix::Parallel).auxiliaryPen.style, 2u);
    EXPECT_EQ(GetStyleDefaults(StylePrefix::Angle).logpen.widthX, 0);
    EXPECT_EQ(GetStyleDefaults(StylePrefix::Circle).logpen.widthX, 5);
    EXPECT_EQ(GetStyleDefaults(StylePrefix::Arc).logpen.colour, 0xffd2u);
    EXPECT_EQ(GetStyleDefaults(StylePrefix::Poly).freehandSpacing, 9);
    EXPECT_EQ(GetStyleDefaults(StylePrefix::Angle4P).arrow1, 2);
    EXPECT_EQ(GetStyleDefaults(StylePrefix::Line).arrow1, 0);
    EXPECT_EQ(GetStyleDefaults(StylePrefix::Line).arrow2, 5);
    EXPECT_EQ(LabelFontSize(), 144);
    EXPECT_EQ(GetMeasureSettings().decimals, 6);
    EXPECT_EQ(GetUnitDisplaySettings().cursorStyle, 2);
    EXPECT_FALSE(GetMeasureSettings().autoName);
    EXPECT_TRUE(statisticSwitches.mean);

    // Stored as 0xFFFFFFFF but read as a signed number, so it ends at the lower limit 0 and not at
    // 6.
    Key().SetDword("Decimal", uint32_t(-1));
    Key().SetDword("POLY_Random_Connection", 12);
    LoadMeasureDefaults();
    EXPECT_EQ(GetMeasureSettings().decimals, 0);
    EXPECT_EQ(GetStyleDefaults(StylePrefix::Poly).freehandSpacing, 100);
    // The spacing goes back as its root, 10.
    SaveMeasureDefaults();
    EXPECT_EQ(Key().QueryDword("POLY_Random_Connection"), 10u);
    // Saving replaces the old 0x2 with the converted 0x4000.
    EXPECT_EQ(Key().QueryQword("CURVE2_labelMix"), 0x4000u);
}

TEST_F(MeasureDefaultsStoreTest, ScalebarAndTextValuesFollowTheirLoadRules) {
    // Stored values come first and are unsigned because SetDword takes them so; negative inputs
    // are written as casts. The want fields hold what the load makes of them.
    struct Case {
        uint32_t widthPercent, fontPercent, textHeight, textWeight, textFormat;
        int32_t wantWidth, wantFont, wantHeight, wantWeight;
        uint32_t wantFormat;
    };
    // Not every limit is the nearest one: a width of 20 percent gives 100, although 25 is
    // accepted. A font percentage of 20 rises to 25 and 1000 drops to 400; -5 also gives 400, as
    // it counts as a huge unsigned number. Height 2 becomes -4 and -300 becomes -144, weight 500
    // becomes 400, and format 3 becomes 1.
    const Case cases[] = {
        {20, 20, 2, 500, 3, 100, 25, -4, 400, 1},
        {400, 1000, uint32_t(-300), 700, 2, 400, 400, -144, 700, 2},
        {25, uint32_t(-5), 20, 400, 0, 25, 400, 20, 400, 0},
    };
    for (const Case& c : cases) {
        Key().SetDword("SCALEBAR_logpen.lopnWidth.x.Percent", c.widthPercent);
        Key().SetDword("SCALEBAR_fontsizePercent", c.fontPercent);
        Key().SetDword("TEXT_logfont.lfHeight", c.textHeight);
        Key().SetDword("TEXT_logfont.lfWeight", c.textWeight);
        Key().SetDword("TEXT_format", c.textFormat);
        LoadMeasureDefaults();
        EXPECT_EQ(GetScalebarDefaults().widthPercent, c.wantWidth) << c.widthPercent;
        EXPECT_EQ(GetScalebarDefaults().fontPercent, c.wantFont) << c.fontPercent;
        EXPECT_EQ(GetTextDefaults().font.height, c.wantHeight) << int32_t(c.textHeight);
        EXPECT_EQ(GetTextDefaults().font.weight, c.wantWeight) << c.textWeight;
        EXPECT_EQ(GetTextDefaults().align, c.wantFormat) << c.textFormat;
    }

    // The older end-style value counts only while the current one is absent.
    Key().SetDword("SCALEBAR_nohstyle", 0);
    // The older value works the other way round: 0 gives end style 1, and 5 gives end style 0.
    LoadMeasureDefaults();
    EXPECT_EQ(GetScalebarDefaults().endStyle, 1u);
    Key().SetDword("SCALEBAR_nohstyle", 5);
    LoadMeasureDefaults();
    EXPECT_EQ(GetScalebarDefaults().endStyle, 0u);
    // From here both values are stored, and the 2 of the current one wins over the 5 still present
    // in the older one.
    Key().SetDword("SCALEBAR_hstyle", 2);
    LoadMeasureDefaults();
    EXPECT_EQ(GetScalebarDefaults().endStyle, 2u);

    // Face names: 31 characters are read whole; an empty or longer one gives the interface face.
    const std::u16string face31(31, u'F');
    Key().SetString("TEXT_logfont.lfFaceName", face31);
    LoadMeasureDefaults();
    EXPECT_EQ(GetTextDefaults().font.Face(), face31);
    // A face of 32 characters would leave no room for the terminating zero in a 32-unit field,
    // which is why 31 is the longest one accepted.
    for (const std::u16string& refused : {std::u16string(), std::u16string(32, u'G')}) {
        Key().SetString("TEXT_logfont.lfFaceName", refused);
        LoadMeasureDefaults();
        EXPECT_EQ(GetTextDefaults().font.Face(), BuiltinTextFont().Face());
    }

    // New objects start from the loaded values.
    Key().SetDword("SCALEBAR_logpen.lopnColor", 0x00ff00);
    // Values outside their range again: rotation 9 loads as 3, a pen flag of 3 as 1, and a text
    // pen width of 9 as 0.
    Key().SetDword("SCALEBAR_rotate", 9);
    Key().SetDword("SCALEBAR_fnWeight", 1);
    Key().SetDword("SCALEBAR_bkmode", 0);
    Key().SetDword("TEXT_bPen", 3);
    Key().SetDword("TEXT_logpen.lopnWidth.x", 9);
    Key().SetDword("TEXT_color", 0x123456);
    LoadMeasureDefaults();
    // The constructor copies the defaults, so the object has to be made after the load.
    Scalebar bar(IPoint{10, 10});
    EXPECT_EQ(bar.logpen.colour, 0x00ff00u);
    EXPECT_EQ(bar.rotation, 3);
    EXPECT_EQ(bar.barFlags, kScalebarBold | kScalebarTicksAbove);
    Text text(IPoint{10, 10});
    EXPECT_EQ(text.bPen, 1u);
    EXPECT_EQ(text.logpen.widthX, 0);
    EXPECT_EQ(text.textColour, 0x123456u);
    // The key still holds the refused 32-character name, so a new text also starts with the
    // built-in face.
    EXPECT_EQ(text.font.Face(), BuiltinTextFont().Face());

    // Saved and read back after a restart; the end style goes under its lower-case name.
    GetTextDefaults().font.SetFace(u"Serif");
    // Negative heights down to -144 are allowed, so -30 has to come back unchanged.
    GetTextDefaults().font.height = -30;
    GetScalebarDefaults().magnification = true;
    SaveMeasureDefaults();
    // Stands for the restart. Without it the checks below would pass on values that had simply
    // stayed in memory.
    SetBuiltinMeasureDefaults();
    LoadMeasureDefaults();
    EXPECT_EQ(GetTextDefaults().font.Face(), u"Serif");
    EXPECT_EQ(GetTextDefaults().font.height, -30);
    EXPECT_TRUE(GetScalebarDefaults().magnification);
    // The key held 9 before; after the reset, 3 can return only through the stored value and its
    // limit.
    EXPECT_EQ(GetScalebarDefaults().rotation, 3);
    EXPECT_EQ(Key().QueryDword("SCALEBAR_hstyle"), 2u);
}

TEST_F(MeasureDefaultsStoreTest, SavedDefaultsReadBackAfterARestart) {
    GetStyleDefaults(StylePrefix::Line).logpen.colour = 0x00ff00;
    GetStyleDefaults(StylePrefix::Line).labelMix = 0x804;
    // Fields of several kinds are changed, a colour, a mix, flags and a number, so that each way
    // of storing a value is used at least once.
    GetStyleDefaults(StylePrefix::Rectangle).bBrush = true;
    GetMeasureSettings().decimals = 4;
    GetMeasureSettings().labelColour = 0x123456;
    GetUnitDisplaySettings().space = true;
    RebuildLabelFont(20);
    ColumnTable& table = GetColumnTable();
    // Only the keys are swapped. Visibility and width belong to the position and are changed at
    // other positions, which lets the three blocks be checked apart.
    std::swap(table.key[5], table.key[6]);
    table.visible[20] = 1;
    table.width[3] = 200;
    SaveMeasureDefaults();

    // Back to the built-in values first, so the load has to supply what is compared.
    SetBuiltinMeasureDefaults();
    LoadMeasureDefaults();
    // LoadColumnLayout is called separately and works on the table passed to it, here a copy of
    // the program's own.
    ColumnTable loaded = GetColumnTable();
    ASSERT_TRUE(LoadColumnLayout(loaded));
    EXPECT_EQ(GetStyleDefaults(StylePrefix::Line).logpen.colour, 0x00ff00u);
    EXPECT_EQ(GetStyleDefaults(StylePrefix::Line).labelMix, 0x804u);
    EXPECT_TRUE(GetStyleDefaults(StylePrefix::Rectangle).bBrush);
    EXPECT_EQ(GetMeasureSettings().decimals, 4);
    EXPECT_EQ(GetMeasureSettings().labelColour, 0x123456u);
    EXPECT_TRUE(GetUnitDisplaySettings().space);
    EXPECT_EQ(LabelFontSize(), 20);
    EXPECT_EQ(loaded.key[5].quantity, 6);
    EXPECT_EQ(loaded.key[6].quantity, 5);
    EXPECT_EQ(loaded.visible[20], 1);
    EXPECT_EQ(loaded.width[3], 200);
}

TEST_F(MeasureDefaultsStoreTest, ColumnLayoutsOldAndInvalid) {
    // An older block of 13 entries: positions 13..26 take their own numbers.
    SetBlock("MeasureListOrder", Iota(13));
    ColumnTable table = DefaultColumnTable(96);
    ASSERT_TRUE(LoadColumnLayout(table));
    // The block covered positions 0 to 12 in their usual order, so with the filled-in rest all 27
    // positions hold their own number.
    for (int k = 0; k < 27; ++k)
        EXPECT_EQ(table.key[size_t(k)].quantity, k);
    // No visibility block was stored. Position 12 is shown and position 7 is hidden in the result.
    EXPECT_EQ(table.visible[12], 1);
    EXPECT_EQ(table.visible[7], 0);

    // Entry 1 must be the name column.
    std::vector<int32_t> bad = Iota(13);
    // Swapping 1 and 2 still names each column once, so the refusal can only come from the rule
    // about entry 1.
    bad[1] = 2;
    bad[2] = 1;
    SetBlock("MeasureListOrder", bad);
    table = DefaultColumnTable(96);
    EXPECT_FALSE(LoadColumnLayout(table));

    // The blocks start as zeros: in the order block a zero beyond the 27 built-in positions means
    // a free position.
    ColumnLayoutBlock order{}, width{}, visible{};
    for (int k = 0; k < 27; ++k)
        order[size_t(k)] = k;
    // Widths are held to 16..512: 5 becomes 16 and 100000 becomes 512. A width of 0 counts as not
    // given, so position 4 keeps the 96 of the default table.
    width[2] = 5;
    width[3] = 100000;
    table = DefaultColumnTable(96);
    ASSERT_TRUE(ApplyColumnLayout(table, order, width, visible));
    EXPECT_EQ(table.width[2], 16);
    EXPECT_EQ(table.width[3], 512);
    EXPECT_EQ(table.width[4], 96);
    order[9] = 5;  // twice
    EXPECT_FALSE(ApplyColumnLayout(table, order, width, visible));
    // Each fault is undone before the next is made, so that every refusal has one cause.
    order[9] = 9;
    // Positions 27 to 29 are still free, and used positions may not follow a gap.
    order[30] = 4;  // after a free position
    EXPECT_FALSE(ApplyColumnLayout(table, order, width, visible));
    order[30] = 0;
    // The high bit marks a user column and the remaining bits are its index in UserColumnList,
    // here 0; no such list exists yet.
    order[27] = int32_t(0x80000000u);  // a user column that does not exist
    EXPECT_FALSE(ApplyColumnLayout(table, order, width, visible));

    // With a list holding one column, the very order refused just above is accepted.
    UserColumnList = std::make_unique<std::list<UserColumnDef>>();
    UserColumnList->push_back({"{u1}", u"Custom", false});
    table = DefaultColumnTable(96);
    ASSERT_TRUE(ApplyColumnLayout(table, order, width, visible));
    // The table keeps the column's id, not its index; ColumnOrderEntry turns it back into the high
    // bit plus index 0.
    EXPECT_EQ(table.key[27], ColumnKey::User("{u1}"));
    EXPECT_EQ(ColumnOrderEntry(table, 27), 0x80000000u);
    // A user column no position names refuses the layout.
    order[27] = 0;
    table = DefaultColumnTable(96);
    EXPECT_FALSE(ApplyColumnLayout(table, order, width, visible));
}

TEST_F(MeasureDefaultsStoreTest, NamePrefixesAreStoredOnlyWhenTheyDiffer) {
    EXPECT_EQ(GetAutoNamePrefix(3), u"L");
    EXPECT_EQ(GetAutoNamePrefix(0), u"");
    // Several numbers share one slot: 19 belongs to slot 3. Slot 0, as for 44, has no prefix.
    EXPECT_EQ(AutoNameSlot(19), 3);
    EXPECT_EQ(AutoNameSlot(44), 0);
    // Returns false because "L" is already the prefix in force, so there is nothing to store.
    EXPECT_FALSE(SaveAutoNamePrefix(3, u"L"));
    EXPECT_TRUE(SaveAutoNamePrefix(3, u"Len"));
    EXPECT_EQ(Key().QueryString("NamePrefix3"), u"Len");
    // 20 picks up the new prefix of slot 3, while 27 still gives "L".
    EXPECT_EQ(GetMeasureSettings().AutoNamePrefix(20), "Len");
    EXPECT_EQ(GetMeasureSettings().AutoNamePrefix(27), "L");
    // Going back to the built-in "L" is a change, hence true, but it is carried out by deleting
    // the stored value instead of writing "L".
    EXPECT_TRUE(SaveAutoNamePrefix(3, u"L"));
    EXPECT_FALSE(Key().Query("NamePrefix3").has_value());
    EXPECT_EQ(GetMeasureSettings().AutoNamePrefix(5), "L");
}
