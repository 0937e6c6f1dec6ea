// MeasureEventsTest.cpp - the order of the displays' reactions to model events, and edit payloads.
#include <gtest/gtest.h>

#include "LayerTestSupport.h"

namespace {

using MeasureEventTest = LayerFixture;

}  // namespace

// Installs recording hooks where the displays listen, then changes the fixture's layer set and
// looks at which hooks ran, in what order and with what payload. The hooks are shared, so the
// calls made by one step are cleared before the next is checked.
TEST_F(MeasureEventTest, DisplaysReactInOrderAndLoadingMakesTheSetShown) {
    std::vector<std::string> calls;
    LayerSet* seenShown = nullptr;
    MeasureEventHooks& hooks = GetMeasureEventHooks();
    hooks.layerList = [&](LayerSet*, int) {
        calls.push_back("list");
        // Sampled inside the first hook: the loaded set must already be the shown one when the
        // first display hears of it.
        seenShown = ShownLayerSet();
    };
    hooks.sheet = [&](LayerSet*, int, const void*) { calls.push_back("sheet"); };
    hooks.propertyGrid = [&](LayerSet*, int, const void*) { calls.push_back("grid"); };
    hooks.application = [&](int, wxWindow* view, const void*) {
        calls.push_back("app");
        EXPECT_EQ(view, frame);
    };
    // No set is shown beforehand, so the one seen in the hook can only come from the load.
    SetShownLayerSet(nullptr);
    std::vector<uint8_t> blob(set.GetBlobSize(true));
    ASSERT_TRUE(set.SaveToBlob(blob.data(), true));
    ASSERT_TRUE(set.LoadFromBlob(blob.data(), blob.size()));
    EXPECT_EQ(calls, (std::vector<std::string>{"list", "sheet", "grid", "app"}));
    EXPECT_EQ(seenShown, &set);

    calls.clear();
    SetMeasureAstronomyMode(true);
    // While astronomy mode is on, adding a layer reaches none of the hooks.
    set.AddLayer(nullptr);
    SetMeasureAstronomyMode(false);
    EXPECT_TRUE(calls.empty());
}

TEST_F(MeasureEventTest, ObjectEditsCarryTheirDrawingPositions) {
    CLayer* layer = set.AddLayer(nullptr);
    AddBox(*layer, {0, 0, 4, 4});
    // The first box takes position 0, so the edited one is expected at position 1.
    TestBox* second = AddBox(*layer, {5, 5, 9, 9});
    MeasureEventInfo info;
    GetMeasureEventHooks().sheet = [&](LayerSet*, int code, const void* payload) {
        // The payload is copied during the call, and codes other than the edit are passed over
        // because their payload may be of another type.
        if (code == kEventObjectEdited) info = *static_cast<const MeasureEventInfo*>(payload);
    };
    second->OnEdited(true, true);
    EXPECT_EQ(info.argument, 1);
    EXPECT_EQ(info.layerIndex, 0);
    EXPECT_EQ(info.positions, std::vector<int32_t>{1});
}
