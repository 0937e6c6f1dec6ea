// SheetScriptsTest.cpp - script cells of objects, groups and sheet rows, hostile scripts and caching.
#include "measure/layers/sheet/SheetScripts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <list>
#include <memory>
#include <string>

#include "measure/layers/Layer.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/sheet/SheetColumns.h"
#include "measure/layers/sheet/SheetRowTable.h"
#include "measure/layers/sheet/SheetRows.h"
#include "measure/layers/sheet/SheetStatistics.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/objects/shapes/Point.h"
#include "measure/objects/shapes/Rect.h"
#include "measure/settings/MeasureRecords.h"
#include "measure/settings/SettingsLists.h"
#include "platform/lingo/Utf.h"

namespace {

constexpr char kCompound[] = "0b7d3c1e-5a2f-4c8e-9d61-3f0a2b4c6d8e";
constexpr char kUserColumn[] = "6e1f0a2b-3c4d-4e5f-8a9b-0c1d2e3f4a5b";
constexpr char kUserRow[] = "9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d";
constexpr int32_t kLineType = 5;

const ColumnKey kArea = ColumnKey::Quantity(kQuantityArea);
const ColumnKey kLengthColumn = ColumnKey::Quantity(kQuantityLength);
const ColumnKey kWidth = ColumnKey::Quantity(kQuantityWidth);
const ColumnKey kUser = ColumnKey::User(kUserColumn);

// Real line and point objects on a detached layer set (no view), with Lua definitions bound to
// them, to compound groups and to a user sheet row.
class SheetScriptsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        set.AddLayer(nullptr);
        set.SetCurrentLayer(0);
        layer = set.CurrentLayer();
        GetSheetSettings() = {};
        GetMeasureSettings().decimals = 2;
        GetColumnTable() = DefaultColumnTable(96);
        LuaMeasureDefList = std::make_unique<std::list<LuaMeasureDef>>();
        SheetRowList = std::make_unique<std::list<SheetRowDef>>();
        SheetRowList->push_back({kUserRow, u"Sum"});
    }
    void TearDown() override {
        LuaMeasureDefList.reset();
        SheetRowList.reset();
        statisticSwitches = {};
        GetSheetSettings() = {};
    }

    Rect* AddLine(IRect r) {
        auto line = std::make_unique<Rect>(kRectLine, IPoint{r.left, r.top});
        line->bounds = r;
        line->finished = true;
        Rect* raw = line.get();
        layer->AddObject(std::move(line));
        return raw;
    }

    LuaMeasureDef& Define(std::string code, int32_t column = kQuantityArea) {
        LuaMeasureDef def;
        def.guid = "def-" + std::to_string(LuaMeasureDefList->size());
        def.code = std::move(code);
        def.mtype = column;
        return LuaMeasureDefList->emplace_back(std::move(def));
    }
    LuaMeasureDef& DefineForGroups(std::string code, int32_t column = kQuantityArea) {
        LuaMeasureDef& def = Define(std::move(code), column);
        def.draw = kMeasureCompound;
        def.compoundType = kCompound;
        return def;
    }
    LuaMeasureDef& DefineForLines(std::string code, int32_t column) {
        LuaMeasureDef& def = Define(std::move(code), column);
        def.draw = kLineType;
        return def;
    }

    // Three lines 10, 20 and 30 pixels long in one complete compound group, and one more line.
    void AddGroupOfThree() {
        ObjectGroup group;
        group.compoundType = kCompound;
        group.complete = 1;
        group.members = {AddLine({0, 0, 10, 0}), AddLine({0, 10, 20, 10}), AddLine({0, 20, 30, 20})};
        layer->groups.push_back(group);
    }

    std::string Cell(int32_t row, const ColumnKey& key, CellPurpose purpose = CellPurpose::Screen) {
        return SheetCellText(*layer, row, key, purpose);
    }

    LayerSet set;
    CLayer* layer = nullptr;
};

TEST_F(SheetScriptsTest, GroupCellRunsTheScriptOverItsMembers) {
    AddGroupOfThree();
    DefineForGroups("function main(objs) return #objs end");
    LuaMeasureDef& user = DefineForGroups("function main(objs) return nil end", 0);
    user.column = kUserColumn;
    DefineForGroups(
        "function main(o) return o[2].type .. ' ' .. o[2].group .. ' ' .. o[3].length .. ' ' .. o[3].pt[2].x "
        "end",
        kQuantityRadius);

    ASSERT_EQ(GetSheetRowCount(*layer), 1);
    EXPECT_EQ(Cell(0, kArea), "3.00");
    EXPECT_EQ(Cell(0, kUser), "ids_typemis");
    EXPECT_EQ(Cell(0, ColumnKey::Quantity(kQuantityRadius)), "line 0 30 30");
    // The group's number counts in the statistics of its column.
    EXPECT_EQ(StatisticCellText(*layer, StatisticRows()[1].guid, kArea, true), "3.00");

    SheetRowTable table;
    BuildSheetRows(*layer, table);
    ASSERT_FALSE(table.rows.empty());
    int areaPosition = 0;
    while (GetColumnTable().key[areaPosition] != kArea)
        ++areaPosition;
    EXPECT_EQ(table.rows[0].cells[areaPosition], u"3.00");

    // An incomplete group cannot be evaluated.
    layer->groups[0].complete = 0;
    layer->groups[0].valueCache.clear();
    std::string cell;
    EXPECT_TRUE(FormatLuaColumn(layer->groups[0], kArea, cell, false));
    EXPECT_EQ(cell, "ids_na");
}

TEST_F(SheetScriptsTest, ScriptsThatReachOutsideFailWithTheirErrorAndLeaveNoTrace) {
    AddLine({0, 0, 10, 0});
    const std::string path =
        (std::filesystem::temp_directory_path() / ("sheet-script-" + std::to_string(getpid()))).string();
    // The first line keeps the chunk's name short, so the error text fits in a cell.
    struct Case {
        std::string code;
        const char* message;
    };
    const Case cases[] = {
        {"-- sandbox\nfunction main(o) os.execute('touch " + path + "') return 1 end", "'os'"},
        {"-- sandbox\nfunction main(o) local f = io.open('" + path +
             "', 'w') f:write('x') f:close() return 1 end",
         "'io'"},
        {"-- sandbox\nfunction main(o) while true do end end", "limit reached"},
        {"-- sandbox\nfunction main(o) return require('os') end", "'require'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        LuaMeasureDefList->clear();
        DefineForLines(c.code, kQuantityWidth);
        const std::string cell = Cell(0, kWidth, CellPurpose::Export);
        EXPECT_NE(cell.find(c.message), std::string::npos) << cell;
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

TEST_F(SheetScriptsTest, HostileScriptsShowTheirErrorInTheCellAndTheNextCellRuns) {
    AddLine({0, 0, 30, 40});
    struct Case {
        const char* code;
        const char* message;
    };
    const Case cases[] = {
        {"-- sandbox\nfunction main(o) while true do pcall(function() while true do end end) end end",
         "limit reached"},
        {"-- sandbox\nfunction main(o) return (('a'):rep(20000):find('.-.-.-.-.-.-b')) end", "too complex"},
        {"-- sandbox\nlocal function f(s) return (s:gsub('.', f)) end function main(o) return f('abc') end",
         "nested too deeply"},
        {"-- sandbox\nsetmetatable(_G, {__index = function(t, k) error('no ' .. k, 0) end})\n"
         "function main(o) return missing end",
         "no missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        LuaMeasureDefList->clear();
        DefineForLines(c.code, kQuantityWidth);
        EXPECT_NE(Cell(0, kWidth, CellPurpose::Export).find(c.message), std::string::npos);
        LuaMeasureDefList->clear();
        DefineForLines("function main(o) return o[1].length end", kQuantityWidth);
        EXPECT_EQ(Cell(0, kWidth, CellPurpose::Export), "50.00");
    }
}

TEST_F(SheetScriptsTest, ObjectCellsTakeScriptsOnlyWhereTheObjectHasNoValue) {
    Rect* line = AddLine({0, 0, 30, 40});
    DefineForLines("function main(o) return o[1].length * 2 end", kQuantityWidth);
    DefineForLines("function main(o) return -1 end", kQuantityLength);
    LuaMeasureDef& user = DefineForLines("function main(o) return o[1].name == '' end", 0);
    user.column = kUserColumn;

    EXPECT_EQ(Cell(0, kWidth), "100.00");
    EXPECT_EQ(Cell(0, kLengthColumn), "50.00");  // the line's own length
    EXPECT_EQ(Cell(0, kUser), "ids_true");
    EXPECT_EQ(Cell(0, ColumnKey::Quantity(kQuantityTypeName)), "ids_line");
    // The script number stands in for the missing width in the statistics.
    EXPECT_EQ(StatisticCellText(*layer, StatisticRows()[2].guid, kWidth, true), "100.00");

    line->finished = false;
    line->luaValues.clear();
    EXPECT_EQ(Cell(0, kWidth), "ids_na");
    EXPECT_EQ(Cell(0, kArea), "");  // no definition for the column
}

TEST_F(SheetScriptsTest, ScreenReadsTheCacheUntilTheGeometryChanges) {
    Rect* line = AddLine({0, 0, 10, 0});
    LuaMeasureDef& def = DefineForLines("function main(o) return 1 end", kQuantityWidth);
    EXPECT_EQ(Cell(0, kWidth), "1.00");
    def.code = "function main(o) return 2 end";
    EXPECT_EQ(Cell(0, kWidth), "1.00");
    EXPECT_EQ(Cell(0, kWidth, CellPurpose::Export), "2.00");
    def.code = "function main(o) return 3 end";
    line->OnEdited(false, false);
    EXPECT_EQ(Cell(0, kWidth), "3.00");
}

TEST_F(SheetScriptsTest, ScriptRowsRunOverTheLayersMeasuredObjects) {
    AddLine({0, 0, 10, 0});
    AddLine({0, 10, 20, 10});
    auto point = std::make_unique<Point>(IPoint{5, 5});
    layer->AddObject(std::move(point));
    auto arrow = std::make_unique<Rect>(kRectArrow, IPoint{0, 0});
    layer->AddObject(std::move(arrow));

    LuaMeasureDef& first =
        Define("function main(o) local s = 0 for i = 1, #o do s = s + (o[i].length or 0) end return s end",
               kQuantityLength);
    first.row = kUserRow;
    LuaMeasureDef& second = Define("function main(o) return #o end", kQuantityLength);
    second.row = kUserRow;

    const int32_t rows = GetSheetRowCount(*layer);
    ASSERT_EQ(rows, 3);
    ASSERT_EQ(GetListRowCount(*layer), 4);
    EXPECT_EQ(Cell(rows, ColumnKey::Quantity(kQuantityName)), "Sum");
    // The first bound script on screen, the last in an export; the arrow is not passed.
    EXPECT_EQ(Cell(rows, kLengthColumn), "30.00");
    EXPECT_EQ(Cell(rows, kLengthColumn, CellPurpose::Export), "3.00");
    EXPECT_EQ(Cell(rows, kArea), "");
}

}  // namespace
