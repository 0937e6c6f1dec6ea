// SheetModelTest.cpp - sheet rows and statistic rows of a layer, checked against Python's statistics.
#include <gtest/gtest.h>

#include <cstdio>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "LayerTestSupport.h"
#include "measure/layers/sheet/SheetColumns.h"
#include "measure/layers/sheet/SheetRows.h"
#include "measure/layers/sheet/SheetStatistics.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/settings/MeasureRecords.h"
#include "measure/settings/SettingsLists.h"
#include "platform/lingo/Utf.h"

namespace {

// An object of any kind with fixed measured values; kinds 7, 15 and 18 are text, scale bar and arrow.
class TestShape : public Mobj {
  public:
    TestShape(uint32_t kind, double length, double angle = 0) : Mobj(kind), length_(length), angle_(angle) {}
    int32_t GetMeasureType() const override { return 5; }
    void DrawD2D(wxGraphicsContext&, wxColour&, uint32_t) override {}
    void DrawGdi(wxDC&, uint32_t) override {}
    bool GetLength(double& v) const override {
        v = length_;
        return length_ >= 0;
    }
    bool GetAngle(double& v) const override {
        v = angle_;
        return true;
    }

  private:
    double length_;
    double angle_;
};

constexpr uint32_t kLine = 1;
constexpr uint32_t kText = 7;
constexpr uint32_t kScaleBar = 15;
constexpr uint32_t kArrow = 18;
constexpr uint32_t kParallelFourPoint = 14;

const ColumnKey kLength = ColumnKey::Quantity(kQuantityLength);

// A detached layer set (no view): the sheet model needs no display.
class SheetModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        layer = set.AddLayer(nullptr);
        set.SetCurrentLayer(0);
        layer = set.CurrentLayer();
        GetSheetSettings() = {};
        GetMeasureSettings().decimals = 2;
        statisticSwitches = {true, true, true, true, true, true};
        RebuildStatisticRows();
    }
    void TearDown() override {
        statisticSwitches = {};
        RebuildStatisticRows();
        GetMeasureSettings().decimals = 2;
        GetSheetSettings() = {};
    }

    Mobj* Add(uint32_t kind, double length = 1, double angle = 0) {
        auto shape = std::make_unique<TestShape>(kind, length, angle);
        Mobj* raw = shape.get();
        layer->AddObject(std::move(shape));
        return raw;
    }

    std::string Statistic(int kind, const ColumnKey& key) {
        return StatisticCellText(*layer, StatisticRows()[kind].guid, key, true);
    }

    LayerSet set;
    CLayer* layer = nullptr;
};

TEST_F(SheetModelTest, TextArrowsAndScaleBarsGiveNoRowsAndNoStatisticRows) {
    Add(kText);
    Add(kArrow);
    Add(kScaleBar);
    EXPECT_EQ(GetSheetRowCount(*layer), 0);
    EXPECT_TRUE(ListSheetRowItems(*layer).empty());
    EXPECT_EQ(GetListRowCount(*layer), 0);
    // A four-point parallel line has a row of its own; then the six statistic rows follow it.
    Mobj* parallel = Add(kParallelFourPoint, 5);
    EXPECT_EQ(GetSheetRowCount(*layer), 1);
    EXPECT_EQ(GetListRowCount(*layer), 7);
    EXPECT_EQ(GetObjectRow(*layer, parallel), 0);
    // ... but it contributes nothing to the length statistics.
    EXPECT_EQ(Statistic(0, kLength), "");
}

TEST_F(SheetModelTest, OneLineHasEqualMeanExtremesZeroDeviationAndNoSampleDeviation) {
    Add(kText);
    Add(kLine, 12.5);
    ASSERT_EQ(GetListRowCount(*layer), 7);
    EXPECT_EQ(Statistic(0, kLength), "1");
    EXPECT_EQ(Statistic(1, kLength), "12.50");
    EXPECT_EQ(Statistic(2, kLength), "12.50");
    EXPECT_EQ(Statistic(3, kLength), "12.50");
    EXPECT_EQ(Statistic(4, kLength), "0.00");
    EXPECT_EQ(Statistic(5, kLength), "");
    // The same through the sheet's cell rules: row 1 is the count row, row 6 the sample deviation.
    EXPECT_EQ(SheetCellText(*layer, 0, kLength, CellPurpose::Screen), "12.50");
    EXPECT_EQ(SheetCellText(*layer, 1, ColumnKey::Quantity(kQuantityName), CellPurpose::Screen),
              Utf16ToUtf8(LocalisedText("ids_count")));
    EXPECT_EQ(SheetCellText(*layer, 1, kLength, CellPurpose::Screen), "1");
    EXPECT_EQ(SheetCellText(*layer, 5, kLength, CellPurpose::Screen), "0.00");
    EXPECT_EQ(SheetCellText(*layer, 6, kLength, CellPurpose::Screen), "");
    // A column without numbers has empty statistics, the count row included.
    EXPECT_EQ(SheetCellText(*layer, 1, ColumnKey::Quantity(kQuantityArea), CellPurpose::Screen), "");
    EXPECT_EQ(SheetCellText(*layer, 4, ColumnKey::Quantity(kQuantityArea), CellPurpose::Screen), "");
}

// Runs Python's statistics module on the values and returns "<pstdev> <stdev>" with 6 decimals.
std::string PythonDeviations(const std::vector<double>& values) {
    std::string list;
    for (double v : values)
        list += std::to_string(v) + ",";
    const std::string command = "python3 -c \"import statistics as s; v=[" + list +
                                "]; print('%.6f %.6f' % (s.pstdev(v), s.stdev(v)))\"";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    char line[128] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    std::string text = read ? line : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

TEST_F(SheetModelTest, DeviationsMatchPythonStatistics) {
    GetMeasureSettings().decimals = 6;
    const std::vector<double> lengths = {3.25, 7.5, 1.125, 12.0, 9.875, 4.0625, 0.5};
    for (double length : lengths)
        Add(kLine, length);
    // Objects without a length are not values: no count, no influence on the deviations.
    Add(kLine, -1);
    Add(kText, 100);
    const std::string reference = PythonDeviations(lengths);
    ASSERT_FALSE(reference.empty());
    EXPECT_EQ(Statistic(4, kLength) + " " + Statistic(5, kLength), reference);
    EXPECT_EQ(Statistic(0, kLength), "7");
    EXPECT_EQ(Statistic(2, kLength), "12.000000");
    EXPECT_EQ(Statistic(3, kLength), "0.500000");
}

TEST_F(SheetModelTest, AngleStatisticsUseTheAngleUnit) {
    GetMeasureSettings().angleUnit = 1;
    Add(kLine, 1, 0.5);
    Add(kLine, 1, 1.0);
    EXPECT_EQ(Statistic(1, ColumnKey::Quantity(kQuantityAngle)), "42.97");
}

TEST_F(SheetModelTest, CompoundGroupsFollowShowSubobjects) {
    Mobj* a = Add(kLine, 1);
    Mobj* b = Add(kLine, 2);
    Mobj* c = Add(kLine, 3);
    ObjectGroup group;
    group.compoundType = "1a5c3b4e-0000-4000-8000-000000000001";
    group.members = {a, b};
    layer->groups.push_back(group);
    // Not complete: none of its parts shows.
    EXPECT_EQ(GetSheetRowCount(*layer), 1);
    ASSERT_EQ(ListSheetRowItems(*layer).size(), 1u);
    EXPECT_EQ(ListSheetRowItems(*layer)[0].object, c);
    EXPECT_TRUE(IsCompoundMember(*layer, a));

    layer->groups[0].complete = 1;
    std::vector<SheetRowItem> rows = ListSheetRowItems(*layer);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].group, &layer->groups[0]);
    EXPECT_EQ(rows[1].object, c);
    EXPECT_EQ(GetSheetRowCount(*layer), 2);
    EXPECT_EQ(GetGroupRowOfObject(*layer, 0), 0);
    EXPECT_EQ(GetGroupRowOfObject(*layer, 2), -1);
    ObjectGroup copy;
    EXPECT_EQ(GetRowObject(*layer, 0, copy), nullptr);
    EXPECT_EQ(copy.members.size(), 2u);
    // Members of a compound group do not count; the group has no script number for the length.
    EXPECT_EQ(Statistic(0, kLength), "1");

    GetSheetSettings().showSubobjects = true;
    rows = ListSheetRowItems(*layer);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].object, a);
    EXPECT_EQ(rows[1].object, b);
    EXPECT_EQ(rows[2].group, &layer->groups[0]);
    EXPECT_EQ(rows[3].object, c);
    EXPECT_EQ(GetSheetRowCount(*layer), 4);
    EXPECT_EQ(GetGroupRowOfObject(*layer, 0), 2);
    EXPECT_EQ(GetGroupRowOfObject(*layer, 1), 2);
    EXPECT_EQ(Statistic(0, kLength), "3");
}

TEST(SheetColumnsTest, DefaultTableShowsIndexToEccentricity) {
    const ColumnTable table = DefaultColumnTable(192);
    for (int position = 0; position < kSheetColumnCount; ++position) {
        EXPECT_EQ(table.IsShown(position), position <= kQuantityEccentricity) << position;
    }
    EXPECT_EQ(table.key[1], ColumnKey::Quantity(kQuantityName));
    EXPECT_EQ(table.width[0], 192);
    // Key 0 away from position 0 is a free position, never shown.
    ColumnTable moved = table;
    moved.visible[40] = 1;
    EXPECT_FALSE(moved.IsShown(40));
}

TEST(SheetColumnsTest, PresetsAreCheckedBeforeTheyReplaceTheTable) {
    UserColumnList = std::make_unique<std::list<UserColumnDef>>();
    UserColumnList->push_back({"0b1f2e3d-0000-4000-8000-00000000000a", u"Ratio", false});
    UserColumnList->push_back({"0b1f2e3d-0000-4000-8000-00000000000b", u"Score", false});
    ColumnTable table = DefaultColumnTable(96);
    const ColumnTable before = table;

    ColumnPreset swapped{u"swapped", {{1, 80, 1, {}}, {0, 80, 1, {}}}};
    EXPECT_FALSE(ApplyColumnPreset(swapped, table, 96));
    ColumnPreset repeated{u"repeated", {{0, 80, 1, {}}, {1, 80, 1, {}}, {5, 80, 1, {}}, {5, 60, 1, {}}}};
    EXPECT_FALSE(ApplyColumnPreset(repeated, table, 96));
    EXPECT_EQ(table.key, before.key);

    // Out-of-range quantities and unknown user columns are dropped, not used.
    ColumnPreset preset{u"short",
                        {{0, 50, 1, {}},
                         {1, 120, 1, {}},
                         {40, 70, 1, {}},
                         {128, 90, 1, "0b1f2e3d-0000-4000-8000-00000000000b"},
                         {128, 90, 1, "ffffffff-0000-4000-8000-000000000000"},
                         {5, 70, 1, {}}}};
    ASSERT_TRUE(ApplyColumnPreset(preset, table, 96));
    EXPECT_EQ(table.key[2], ColumnKey::User("0b1f2e3d-0000-4000-8000-00000000000b"));
    EXPECT_EQ(table.caption[2], u"Score");
    EXPECT_EQ(table.key[3], ColumnKey::Quantity(kQuantityLength));
    EXPECT_EQ(table.key[4], ColumnKey::User("0b1f2e3d-0000-4000-8000-00000000000a"));
    EXPECT_FALSE(table.IsShown(4));
    EXPECT_TRUE(table.key[5].IsZero());

    ASSERT_TRUE(HideShownColumn(table, 3));
    EXPECT_FALSE(table.IsShown(3));
    EXPECT_FALSE(HideShownColumn(table, 3));
    EXPECT_FALSE(HideShownColumn(table, -1));
    UserColumnList.reset();
}

}  // namespace
