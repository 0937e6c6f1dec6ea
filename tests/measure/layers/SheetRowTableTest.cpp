// SheetRowTableTest.cpp - exported sheet rows, definition rows and their segment texts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "LayerTestSupport.h"
#include "measure/layers/sheet/SheetRowTable.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/settings/SettingsLists.h"

namespace {

// A polygon-like object (kind 6) with the given segment lengths; its length is their sum.
class SegmentShape : public Mobj {
  public:
    SegmentShape(uint32_t kind, std::vector<double> segments) : Mobj(kind), segments_(std::move(segments)) {}
    int32_t GetMeasureType() const override { return 9; }
    void DrawD2D(wxGraphicsContext&, wxColour&, uint32_t) override {}
    void DrawGdi(wxDC&, uint32_t) override {}
    uint32_t GetSegmentLengthCount() const override { return uint32_t(segments_.size()); }
    bool GetSegmentLength(int index, double& v) const override {
        v = segments_[index];
        return true;
    }
    bool GetLength(double& v) const override {
        v = 0;
        for (double s : segments_)
            v += s;
        return true;
    }

  private:
    std::vector<double> segments_;
};

class SheetRowTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        set.AddLayer(nullptr);
        set.SetCurrentLayer(0);
        layer = set.CurrentLayer();
        GetMeasureSettings().decimals = 2;
        statisticSwitches = {true, true, false, false, false, false};
        RebuildStatisticRows();
        saved = GetColumnTable();
    }
    void TearDown() override {
        GetColumnTable() = saved;
        statisticSwitches = {};
        RebuildStatisticRows();
    }
    Mobj* Add(uint32_t kind, std::vector<double> segments) {
        auto shape = std::make_unique<SegmentShape>(kind, std::move(segments));
        Mobj* raw = shape.get();
        layer->AddObject(std::move(shape));
        return raw;
    }

    LayerSet set;
    CLayer* layer = nullptr;
    ColumnTable saved;
};

TEST_F(SheetRowTableTest, LayerRowsAreFollowedByDefinitionRows) {
    Add(7, {});
    Add(6, {1, 2});
    Add(5, {4});
    SheetRowTable table;
    BuildAllSheetRows(set, table);
    ASSERT_EQ(table.rows.size(), 4u);
    EXPECT_EQ(table.rows[0].cells[0], u"1");
    EXPECT_EQ(table.rows[0].cells[kQuantityLength], u"3.00");
    EXPECT_EQ(table.rows[0].segments, u"1.00;2.00");
    // Kind 5 keeps no segment text.
    EXPECT_EQ(table.rows[1].segments, u"");
    EXPECT_EQ(table.rows[2].cells[0], u"3");
    EXPECT_EQ(table.rows[2].cells[1], LocalisedText("ids_count"));
    EXPECT_EQ(table.rows[2].cells[kQuantityLength], u"2");
    EXPECT_EQ(table.rows[3].cells[kQuantityLength], u"3.50");
    EXPECT_EQ(table.calibrated, 0);

    // Only the number, name and length columns hold text; the rest are hidden in the copy.
    const ColumnTable hidden = HideEmptyColumns(table.rows);
    EXPECT_TRUE(hidden.IsShown(0));
    EXPECT_TRUE(hidden.IsShown(1));
    EXPECT_TRUE(hidden.IsShown(kQuantityLength));
    EXPECT_FALSE(hidden.IsShown(kQuantityArea));
    EXPECT_TRUE(GetColumnTable().IsShown(kQuantityArea));
}

TEST_F(SheetRowTableTest, SegmentTextSkipsValuesThatNoLongerFitButTakesLaterShortOnes) {
    GetMeasureSettings().decimals = 6;
    // 60 values of 17 characters ("1000000000.000000") and one short value at the end.
    std::vector<double> segments(60, 1e9);
    segments.push_back(1);
    Add(6, segments);
    SheetRowTable table;
    BuildSheetRows(*layer, table);
    ASSERT_FALSE(table.rows.empty());
    const std::u16string& text = table.rows[0].segments;
    EXPECT_LT(text.size(), 1024u);
    EXPECT_EQ(text.substr(text.size() - 9), u";1.000000");
    // 56 long values fit with their separators (1007 characters); the short one still fits after them.
    EXPECT_EQ(text.size(), 56u * 18 - 1 + 9);
}

TEST_F(SheetRowTableTest, LayerWithoutRowsExportsNothing) {
    Add(15, {});
    Add(18, {});
    SheetRowTable table;
    BuildSheetRows(*layer, table);
    EXPECT_TRUE(table.rows.empty());
}

}  // namespace
