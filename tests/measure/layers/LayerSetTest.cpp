// LayerSetTest.cpp - layers, selection, deletion, offsets, drawing order and Combine of a layer set.
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "LayerTestSupport.h"

namespace {

// Checks a layer set through what callers can observe: return values, object order, and the
// events, messages and change callbacks the base fixture records. Every test starts from one layer
// holding three boxes that don't overlap, a, b and c in drawing order, with the event and change
// records emptied after the boxes are added. Tests then act on the set, its selection or the layer
// and compare the records, often clearing the events again so that only the last step counts.
// Expected event lists are exact, so an extra or reordered event fails the test.
class LayerSetTest : public LayerFixture {
  protected:
    void SetUp() override {
        LayerFixture::SetUp();
        base = set.AddLayer(nullptr);
        a = AddBox(*base, {0, 0, 10, 10});
        b = AddBox(*base, {20, 20, 30, 30});
        c = AddBox(*base, {40, 40, 50, 50});
        events.clear();
        changes = 0;
    }
    std::vector<Mobj*> Order() const {
        std::vector<Mobj*> order;
        for (const auto& o : base->objects)
            order.push_back(o.get());
        return order;
    }
    CLayer* base = nullptr;
    TestBox *a = nullptr, *b = nullptr, *c = nullptr;
};

}  // namespace

TEST_F(LayerSetTest, RemovingLayers) {
    LayerSet empty;
    empty.Init(frame, nullptr);
    // With no layers, both calls fail, yet only one message is recorded for the two.
    EXPECT_FALSE(empty.RemoveLayer(3, true));
    EXPECT_FALSE(empty.RemoveLayer(0, false));
    EXPECT_EQ(messages, std::vector<std::string>{"ids_only1layer"});
    empty.Destroy();

    set.AddLayer(nullptr);
    set.AddLayer(nullptr);
    // AddLayer makes the new layer current, so with base at 0 the current index is now 2.
    ASSERT_EQ(set.CurrentIndex(), 2);
    messages.clear();
    // Three outcomes are checked in turn: the current layer is refused with a message, layer 1
    // stays because the question is answered no, and layer 0 goes after a yes.
    EXPECT_FALSE(set.RemoveLayer(2, true));
    answer = false;
    EXPECT_FALSE(set.RemoveLayer(1, true));
    answer = true;
    events.clear();
    EXPECT_TRUE(set.RemoveLayer(0, true));
    EXPECT_EQ(messages,
              (std::vector<std::string>{"ids_removecurrent", "ids_removelayer", "ids_removelayer"}));
    // Removing a layer below the current one shifts the index from 2 to 1, while the current layer
    // itself stays the same.
    EXPECT_EQ(set.CurrentIndex(), 1);
    EXPECT_EQ(set.CurrentLayer(), set.Layers()[1].get());
    EXPECT_EQ(events, std::vector<int>{kEventLayerRemoved});
    EXPECT_FALSE(set.RemoveLayer(5, true));
}

TEST_F(LayerSetTest, LeavingTheCurrentLayerClearsTheSelection) {
    set.Selection()->Select(a, true, false, false);
    events.clear();
    set.SetCurrentLayer(-1);
    // The selection is emptied before the layer changes, and listeners are told in that order.
    EXPECT_EQ(events, (std::vector<int>{kEventSelectionChanged, kEventCurrentLayerChanged}));
    EXPECT_EQ(set.CurrentLayer(), nullptr);
    EXPECT_TRUE(set.Selection()->selected.empty());
    // The count covers both the Select above and the switch of layer, which together make one
    // callback.
    EXPECT_EQ(changes, 1);
}

TEST_F(LayerSetTest, TheCurrentLayerCannotBeHidden) {
    SetActiveLayerSet(frame);
    set.AddLayer(nullptr);
    events.clear();
    // Layer 1 became current when it was added, so toggling it does nothing; neither does index 7,
    // which has no layer.
    ToggleLayerVisibility(1);
    ToggleLayerVisibility(7);
    EXPECT_TRUE(events.empty());
    ToggleLayerVisibility(0);
    EXPECT_EQ(base->visible, 0u);
    EXPECT_EQ(events, std::vector<int>{kEventLayerVisibility});
    // Making a hidden layer current shows it again, which keeps the current layer visible.
    set.SetCurrentLayer(0);
    EXPECT_EQ(base->visible, 1u);
}

TEST_F(LayerSetTest, DetachedSetsDispatchNothing) {
    LayerSet detached;
    detached.Init(nullptr, nullptr);
    detached.AddLayer(nullptr);
    detached.SetResolution(5);
    detached.Destroy();
    EXPECT_TRUE(events.empty());
    // The detached set must not disturb the lookup: the frame still finds the fixture's set, and a
    // null window finds none.
    EXPECT_EQ(FindLayerSetForView(frame), &set);
    EXPECT_EQ(FindLayerSetForView(nullptr), nullptr);
}

TEST_F(LayerSetTest, SelectionChangesAreToldOnlyWhenTheSetOfObjectsChanges) {
    MobjSelection& selection = *set.Selection();
    selection.Select(c, true, false, false);
    selection.Select(a, true, true, false);
    selection.Select(b, true, true, false);
    // Each of the three calls changes the selection and so sends its own pair of events, 14 then
    // 15.
    EXPECT_EQ(events, (std::vector<int>{14, 15, 14, 15, 14, 15}));
    events.clear();
    base->SelectAll();
    EXPECT_TRUE(events.empty());
    // Selecting the same three objects again sends nothing, but it does replace the picking order
    // c, a, b with the drawing order.
    EXPECT_EQ(selection.selected, Order());

    ObjectGroup group;
    group.members = {b, c};
    base->AddGroup(group);
    selection.Select(c, false, false, false);
    selection.Select(b, true, true, true);
    EXPECT_EQ(selection.selected, (std::vector<Mobj*>{c, b}));
    selection.SelectGroup(base->groups[0]);
    // SelectGroup finds both members already selected and keeps them as c, b, although the group
    // lists b, c.
    EXPECT_EQ(selection.selected, (std::vector<Mobj*>{c, b}));

    events.clear();
    // The point is far from box a, so no edit starts. The selection is dropped, and an emptied
    // selection sends 14 without the 15 that follows when objects are selected.
    EXPECT_EQ(selection.SelectForEdit(a, {900, 700}), -1);
    EXPECT_TRUE(selection.selected.empty());
    EXPECT_EQ(events, std::vector<int>{14});
}

TEST_F(LayerSetTest, RubberBandAddsObjectsWhollyInside) {
    MobjSelection& selection = *set.Selection();
    selection.zoomNumerator = 2;
    selection.originX = 10;
    selection.Select(c, true, false, false);
    events.clear();
    // The rectangle is in view coordinates, where x is 10 + 2 * image x. It covers 0 to 35 of the
    // image: b ends at 30, which maps to 70 and lies inside the right edge of 80, while c starts
    // at 40, which maps to 90. c stays selected from before, and a and b join it with a single
    // pair of events.
    base->SelectInRect({10, 0, 10 + 2 * 35, 2 * 35}, false);
    EXPECT_EQ(selection.selected, (std::vector<Mobj*>{c, a, b}));
    EXPECT_EQ(events, (std::vector<int>{14, 15}));
}

TEST_F(LayerSetTest, DeletingTheSelection) {
    ObjectGroup group;
    group.members = {a, c};
    base->AddGroup(group);
    MobjSelection& selection = *set.Selection();
    selection.Select(c, false, false, false);
    MeasureEventInfo info;
    GetMeasureEventHooks().sheet = [&](LayerSet*, int code, const void* payload) {
        // The payload is copied so that its fields can be checked after the delete call has
        // returned.
        if (code == kEventObjectsDeleted && payload) info = *static_cast<const MeasureEventInfo*>(payload);
    };
    answer = false;
    base->DeleteSelection(false, true);
    EXPECT_EQ(base->objects.size(), 3u);
    // With Shift down the deletion runs without a question, which is why only the first, refused
    // attempt leaves a message.
    shift = true;
    base->DeleteSelection(false, true);
    EXPECT_EQ(messages, std::vector<std::string>{"ids_removeitem"});
    EXPECT_EQ(Order(), (std::vector<Mobj*>{a, b}));
    EXPECT_TRUE(base->groups.empty());  // the other member stays as a plain object
    // The position reported is the one c had before it was removed.
    EXPECT_EQ(info.positions, std::vector<int32_t>{2});
    EXPECT_EQ(info.layerIndex, 0);
    EXPECT_EQ(changes, 1);

    shift = false;
    answer = true;
    EXPECT_FALSE(base->DeleteObjectsAt({5, -1}));
    // Index 1 is given twice but removes one object; with 0 that empties the layer of its
    // remaining two. The call before it had no valid index and returned false.
    EXPECT_TRUE(base->DeleteObjectsAt({1, 1, 0}));
    EXPECT_TRUE(base->objects.empty());
}

TEST_F(LayerSetTest, ClearingLayerContents) {
    SetActiveLayerSet(frame);
    set.Selection()->Select(a, false, false, false);
    answer = false;
    ClearLayerContents(true);
    EXPECT_EQ(base->objects.size(), 3u);
    answer = true;
    events.clear();
    // True empties the layers but keeps them, while false further down removes the layers too.
    // Each clearing sends one event, and the lost selection adds none of its own.
    ClearLayerContents(true);
    EXPECT_TRUE(base->objects.empty());
    EXPECT_EQ(set.Layers().size(), 1u);
    EXPECT_TRUE(set.Selection()->selected.empty());
    ClearLayerContents(false);
    EXPECT_TRUE(set.Layers().empty());
    EXPECT_EQ(set.CurrentLayer(), nullptr);
    EXPECT_EQ(events, (std::vector<int>{kEventLayersCleared, kEventLayersCleared}));
    EXPECT_EQ(messages,
              (std::vector<std::string>{"ids_layerclearobj", "ids_layerclearobj", "ids_layerclear"}));
}

TEST_F(LayerSetTest, OffsetAfterCropMovesEveryObject) {
    set.OffsetObjects(5, 7);
    // The offset is subtracted, as for an image whose new origin lies at (5, 7): left goes from 0
    // to -5 and bottom from 10 to 3. One event covers all objects.
    EXPECT_EQ(a->bounds, (IRect{-5, -7, 5, 3}));
    EXPECT_EQ(events, std::vector<int>{kEventObjectsMoved});
}

TEST_F(LayerSetTest, ZOrderMovesWholeGroups) {
    // The group {a, b} at the start, followed by c: moving it up puts c first.
    ObjectGroup group;
    group.members = {a, b};
    base->AddGroup(group);
    set.Selection()->Select(a, false, false, false);
    EXPECT_TRUE(set.CanReorderSelection());
    base->MoveSelectionUp();
    EXPECT_EQ(Order(), (std::vector<Mobj*>{c, a, b}));
    // Select was called with false as its second argument and sent no events, so the list holds
    // just the reordering.
    EXPECT_EQ(events, std::vector<int>{kEventDrawingOrder});
    base->MoveSelectionUp();
    EXPECT_EQ(Order(), (std::vector<Mobj*>{c, a, b}));
    set.Selection()->Select(c, false, false, false);
    base->MoveSelectionUp();
    // One step up carries c past the whole group, giving a, b, c and never a, c, b.
    EXPECT_EQ(Order(), (std::vector<Mobj*>{a, b, c}));
    base->SendSelectionToBottom();
    EXPECT_EQ(Order(), (std::vector<Mobj*>{c, a, b}));
    base->MoveSelectionDown();  // already first: nothing moves, but the event and callback still come
    EXPECT_EQ(Order(), (std::vector<Mobj*>{c, a, b}));
    // Five moves make five events, including the two that left the order as it was.
    EXPECT_EQ(events.size(), 5u);
    EXPECT_GE(changes, 5);
    set.Selection()->Select(a, false, false, false);
    base->BringSelectionToTop();
    EXPECT_EQ(Order(), (std::vector<Mobj*>{c, a, b}));

    // Three objects that are not one compound group: nothing moves.
    base->groups.clear();
    base->SelectAll();
    events.clear();
    EXPECT_FALSE(set.CanReorderSelection());
    base->SendSelectionToBottom();
    EXPECT_TRUE(events.empty());
}

TEST_F(LayerSetTest, CombineKeepsSelectionOrderAndMarksTheImageModified) {
    MobjSelection& selection = *set.Selection();
    selection.Select(c, false, false, false);
    selection.Select(a, false, true, false);
    selection.Select(b, false, true, false);
    events.clear();
    base->CombineSelection(true);
    ASSERT_EQ(base->groups.size(), 1u);
    // The group lists its members in the order they were selected, while the layer's drawing order
    // stays a, b, c.
    EXPECT_EQ(base->groups[0].members, (std::vector<Mobj*>{c, a, b}));
    EXPECT_EQ(Order(), (std::vector<Mobj*>{a, b, c}));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(base->CanUncombineSelection());
    selection.Remove(b);
    // Every member must be selected before the group can be taken apart, so b is added back below.
    EXPECT_FALSE(base->CanUncombineSelection());
    selection.Select(b, false, true, false);
    base->CombineSelection(false);
    EXPECT_TRUE(base->groups.empty());
    // Combining and uncombining each make one callback; removing b and selecting it again make
    // none.
    EXPECT_EQ(changes, 2);
}

TEST_F(LayerSetTest, OutputDrawsHiddenLayersWithoutHandles) {
    CLayer* top = set.AddLayer(nullptr);
    TestBox* d = AddBox(*top, {1, 1, 2, 2});
    base->visible = 0;
    set.Selection()->Select(d, false, false, false);
    // The bitmap is declared before the device context, so it is destroyed after the context that
    // draws into it.
    wxBitmap bitmap(64, 64);
    wxMemoryDC dc(bitmap);
    set.DrawForOutput(&dc, false, 10, 0);
    EXPECT_TRUE(a->drawn.empty());
    EXPECT_EQ(d->handlesDrawn, 1);
    set.DrawForOutput(&dc, true, 10, 1);
    // The second call also draws the hidden base layer, and the handle count of the selected d
    // stays at 1.
    EXPECT_EQ(a->drawn.size(), 1u);
    EXPECT_EQ(d->handlesDrawn, 1);
}
