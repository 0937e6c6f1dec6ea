// SheetListTest.cpp - the real measurement sheet list: rows, selection, keys, widths, copies, presets.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>

#include "LayerTestSupport.h"
#include "measure/layers/MeasurementPanes.h"
#include "measure/layers/sheet/MeasurementSheetPane.h"
#include "measure/layers/sheet/SheetList.h"
#include "measure/layers/sheet/SheetRows.h"
#include "measure/objects/shapes/Rect.h"
#include "measure/settings/MeasureTypes.h"
#include "measure/settings/SettingsLists.h"
#include "platform/lingo/Utf.h"

namespace {

// A shape whose kind the test chooses, since the kind decides whether the sheet shows it: kinds 7
// and 18 get no row, kind 1 does. The measure type stays 5 whatever the kind.
class NamedShape : public Mobj {
  public:
    NamedShape(uint32_t kind, const char16_t* text) : Mobj(kind) { name = text; }
    int32_t GetMeasureType() const override { return 5; }
    void DrawD2D(wxGraphicsContext&, wxColour&, uint32_t) override {}
    void DrawGdi(wxDC&, uint32_t) override {}
};

class SheetListTest : public LayerFixture {
  protected:
    void SetUp() override {
        LayerFixture::SetUp();
        SetShownLayerSet(&set);
        set.AddLayer(nullptr);
        set.SetCurrentLayer(0);
        // 541 is also the id of the real sheet pane. The columns are built before the rows are
        // counted.
        list = new CMeasureList(frame, 541);
        ASSERT_TRUE(list->BuildColumns());
        list->ResetRows();
    }
    void TearDown() override {
        LuaMeasureDefList.reset();
        SheetRowList.reset();
        // Destroyed through wxWidgets and before the base class tears down. A test that replaces
        // the list must leave a live one in this member.
        list->Destroy();
        SetShownLayerSet(nullptr);
        LayerFixture::TearDown();
    }

    Mobj* Add(uint32_t kind, const char16_t* name) {
        auto shape = std::make_unique<NamedShape>(kind, name);
        // The address is taken before the move, since the set owns the shape afterwards. It stays
        // valid until the object is deleted.
        Mobj* raw = shape.get();
        set.AddObject(std::move(shape));
        return raw;
    }

    void ClickRow(long row) {
        // A plain click leaves one row selected, so the others are cleared first. The event is
        // then processed directly, and the handler has finished when this method returns.
        for (long item = 0; item < list->GetItemCount(); ++item)
            list->SetItemState(item, 0, wxLIST_STATE_SELECTED);
        list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        wxListEvent event(wxEVT_LIST_ITEM_SELECTED, list->GetId());
        event.SetEventObject(list);
        event.m_itemIndex = row;
        list->GetEventHandler()->ProcessEvent(event);
    }

    CMeasureList* list = nullptr;
};

TEST_F(SheetListTest, ShowsOneRowPerObjectOfTheCurrentLayer) {
    ASSERT_EQ(list->ColumnKeys().size(), 13u);
    EXPECT_EQ(list->GetItemCount(), 0);
    Add(7, u"caption");
    Add(1, u"first");
    Add(1, u"second");
    Add(18, u"pointer");
    Add(1, u"third");
    // Each addition is an event 10 that grows the list; text and arrow have no row.
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItemText(0, 0), "1");
    EXPECT_EQ(list->GetItemText(0, 1), "first");
    EXPECT_EQ(list->GetItemText(2, 1), "third");

    // Another current layer without objects shows an empty sheet.
    set.AddLayer(nullptr);
    // Changing the current layer must be enough to refresh the list; the test does not call
    // ResetRows.
    set.SetCurrentLayer(1);
    EXPECT_EQ(list->GetItemCount(), 0);
    set.SetCurrentLayer(0);
    EXPECT_EQ(list->GetItemCount(), 3);
}

TEST_F(SheetListTest, SelectingARowSelectsItsObjectInTheView) {
    Add(7, u"caption");
    Mobj* first = Add(1, u"first");
    Mobj* second = Add(1, u"second");
    // Rows and object indexes differ here: the caption is object 0 but has no row, so row 1 stands
    // for object 2.
    ClickRow(1);
    ASSERT_EQ(set.Selection()->selected.size(), 1u);
    EXPECT_EQ(set.Selection()->selected[0], second);
    ClickRow(0);
    ASSERT_EQ(set.Selection()->selected.size(), 1u);
    EXPECT_EQ(set.Selection()->selected[0], first);
}

TEST_F(SheetListTest, ClickingTheCountRowEmptiesTheSelection) {
    statisticSwitches = {true, false, false, false, false, false};
    // The switches take effect when the statistic rows are rebuilt, which is why the reset at the
    // end needs the same call.
    RebuildStatisticRows();
    Mobj* first = Add(1, u"first");
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemText(1, 1), wxString::FromUTF8(Utf16ToUtf8(LocalisedText("ids_count"))));
    ClickRow(0);
    EXPECT_EQ(set.Selection()->selected, std::vector<Mobj*>{first});
    // The count row comes after the object rows and stands for no object, so clicking it has to
    // clear what row 0 selected.
    ClickRow(1);
    EXPECT_TRUE(set.Selection()->selected.empty());
    statisticSwitches = {};
    RebuildStatisticRows();
}

TEST_F(SheetListTest, WidthsAreClampedAndReadBack) {
    ColumnTable& table = GetColumnTable();
    // The table is a reference to shared settings, so a copy is kept to restore it.
    const ColumnTable saved = table;
    table.width[2] = 10;
    table.width[3] = 900;
    ASSERT_TRUE(list->BuildColumns());
    // A width of 10 is raised to 16, and 900 is cut to 512 scaled for the display. The lower bound
    // is expected without scaling.
    EXPECT_EQ(list->GetColumnWidth(2), 16);
    EXPECT_EQ(list->GetColumnWidth(3), list->FromDIP(512));
    list->SetColumnWidth(4, 77);
    list->SaveColumnWidths();
    EXPECT_EQ(table.width[4], 77);
    table = saved;
}

TEST_F(SheetListTest, SelectingAnObjectInTheViewTracksItsRow) {
    Add(7, u"caption");
    Add(1, u"first");
    Mobj* second = Add(1, u"second");
    set.Selection()->Select(second, true, false, true);
    EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED), 1);
}

TEST_F(SheetListTest, DeleteKeyDeletesTheObjectOfTheSelectedRowNotTheText) {
    shift = true;
    Add(7, u"caption");
    Mobj* first = Add(1, u"first");
    Add(1, u"second");
    // Row 1 is "second", object 2. Taking the row number for an object index would delete "first"
    // instead, which the checks below would catch.
    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    wxListEvent event(wxEVT_LIST_KEY_DOWN, list->GetId());
    event.SetEventObject(list);
    event.m_code = WXK_DELETE;
    list->GetEventHandler()->ProcessEvent(event);
    ASSERT_EQ(set.CurrentLayer()->objects.size(), 2u);
    EXPECT_EQ(set.CurrentLayer()->objects[0]->GetKind(), 7);
    EXPECT_EQ(set.CurrentLayer()->objects[1].get(), first);
    EXPECT_EQ(list->GetItemCount(), 1);
}

TEST_F(SheetListTest, TheSheetPaneIsTheMeasurementList) {
    list->Destroy();
    wxAuiManager manager(frame);
    manager.AddPane(new wxWindow(frame, wxID_ANY), wxAuiPaneInfo().Name("beside").Left());
    CreateMeasurementPanes(frame, manager, "beside", 200, {"Sheet", "Layers", "Properties"});
    auto* sheetPane = dynamic_cast<CMeasurementPane*>(g_measurementSheetPane);
    ASSERT_NE(sheetPane, nullptr);
    EXPECT_EQ(sheetPane->GetId(), 541);
    CMeasureList* pane = sheetPane->List();
    EXPECT_EQ(pane->GetColumnCount(), 13);
    Add(1, u"first");
    EXPECT_EQ(pane->GetItemCount(), 1);
    manager.UnInit();
    // The fixture's own list was destroyed at the start, so the pane's list takes its place for
    // TearDown to destroy.
    list = pane;
}

TEST_F(SheetListTest, CopiedRowsAreTheSelectedOnesOrAll) {
    Add(1, u"first");
    Add(1, u"second");
    wxString all = list->RowsAsText();
    EXPECT_TRUE(all.StartsWith("1\tfirst\t")) << all;
    EXPECT_EQ(all.Freq('\n'), 2u);
    // Thirteen columns need 12 tabs in a row, so two rows hold 24. Without a selection every row
    // is copied.
    EXPECT_EQ(all.Freq('\t'), 2u * 12);
    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    wxString selected = list->RowsAsText();
    EXPECT_TRUE(selected.StartsWith("2\tsecond\t")) << selected;
    EXPECT_TRUE(selected.EndsWith("\r\n"));
    EXPECT_EQ(selected.Freq('\n'), 1u);
}

TEST_F(SheetListTest, HeaderCommandsHideColumnsAndApplyPresets) {
    const ColumnTable saved = GetColumnTable();
    Add(1, u"first");
    list->HideColumn(2);
    EXPECT_EQ(list->GetColumnCount(), 12);
    // Hiding position 2 moves the next column up into its place.
    EXPECT_EQ(list->ColumnKeys()[2], ColumnKey::Quantity(kQuantityDiameter));
    EXPECT_EQ(list->GetItemCount(), 1);

    ColumnPresetList = std::make_unique<std::vector<ColumnPreset>>();
    // This preset lacks column 1, which the good one has. It is refused with a message, and the 12
    // columns stay as they were.
    ColumnPresetList->push_back({u"bad", {{0, 50, 1, {}}, {5, 50, 1, {}}}});
    ColumnPresetList->push_back({u"good", {{0, 50, 1, {}}, {1, 80, 1, {}}, {5, 60, 1, {}}}});
    list->ApplyPreset(0);
    EXPECT_EQ(messages, std::vector<std::string>{"ids_inputv"});
    EXPECT_EQ(list->GetColumnCount(), 12);
    // Commands reach the list through its menu handler.
    wxCommandEvent command(wxEVT_MENU, 31601);
    // Command 31601 applies the preset at index 1, "good".
    list->GetEventHandler()->ProcessEvent(command);
    ASSERT_EQ(list->GetColumnCount(), 3);
    EXPECT_EQ(list->ColumnKeys()[2], ColumnKey::Quantity(kQuantityLength));
    EXPECT_EQ(list->GetItemText(0, 1), "first");
    ColumnPresetList.reset();
    GetColumnTable() = saved;
}

}  // namespace

TEST_F(SheetListTest, ScriptCellsOfACompoundGroupAndAScriptRow) {
    constexpr char kCompound[] = "5d2c0f1e-8a3b-4c7d-9e6f-0a1b2c3d4e5f";
    constexpr char kRow[] = "7e6d5c4b-3a29-4180-9f7e-6d5c4b3a2918";
    LuaMeasureDefList = std::make_unique<std::list<LuaMeasureDef>>();
    SheetRowList = std::make_unique<std::list<SheetRowDef>>();
    SheetRowList->push_back({kRow, u"Total"});
    // References into a std::list stay valid when more elements are added, so count can still be
    // changed at the end of the test.
    LuaMeasureDef& count = LuaMeasureDefList->emplace_back();
    count.guid = "count";
    count.code = "function main(objs) return #objs end";
    count.mtype = kQuantityArea;
    count.draw = kMeasureCompound;
    count.compoundType = kCompound;
    LuaMeasureDef& total = LuaMeasureDefList->emplace_back();
    total.guid = "total";
    total.code = "function main(o) local s = 0 for i = 1, #o do s = s + o[i].length end return s end";
    total.mtype = kQuantityLength;
    total.row = kRow;

    ObjectGroup group;
    group.compoundType = kCompound;
    group.complete = 1;
    for (int length : {10, 20, 30}) {
        auto line = std::make_unique<Rect>(kRectLine, IPoint{0, length});
        // Each line is horizontal, from x = 0 to x = length, so the scripts see lengths of 10, 20
        // and 30.
        line->bounds = {0, length, length, length};
        line->finished = true;
        // The group keeps plain pointers while the set owns the lines, so the pointer must be
        // stored before the move below.
        group.members.push_back(line.get());
        set.AddObject(std::move(line));
    }
    set.CurrentLayer()->groups.push_back(group);
    // The group was put into the layer directly, so the list has to be told to count its rows
    // again.
    list->ResetRows();

    const std::vector<ColumnKey>& keys = list->ColumnKeys();
    const long area =
        long(std::find(keys.begin(), keys.end(), ColumnKey::Quantity(kQuantityArea)) - keys.begin());
    const long length =
        long(std::find(keys.begin(), keys.end(), ColumnKey::Quantity(kQuantityLength)) - keys.begin());
    // The three lines fold into one row for their group, and the script row follows. The group's
    // script counts 3 members, and the row's script adds 10 + 20 + 30 to 60.
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemText(0, area), "3.00");
    EXPECT_EQ(list->GetItemText(1, 1), "Total");
    EXPECT_EQ(list->GetItemText(1, length), "60.00");

    count.code = "function main(objs) return nil end";
    // The group caches its script values, so the old result must be dropped before the changed
    // code can show. A nil result then puts the type error's text in the cell.
    set.CurrentLayer()->groups[0].valueCache.clear();
    EXPECT_EQ(list->GetItemText(0, area), "ids_typemis");
}
