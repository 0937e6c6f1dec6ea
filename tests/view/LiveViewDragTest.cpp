// The live-view drag payload: read back in this process, refused when forged or cut.
#include <gtest/gtest.h>

#include "view/LiveViewDrag.h"

// Round-trips a view id and a still flag through the payload maker and reader, then requires a
// refusal for a payload with one bit changed, one cut short, one a byte too long and an empty one.
TEST(LiveViewDragPayload, OnlyThisProcesssPayloadsNameAView) {
    std::vector<uint8_t> payload = MakeLiveViewDragPayload(42, true);
    uint64_t id = 0;
    bool still = false;
    ASSERT_TRUE(ReadLiveViewDragPayload(payload.data(), payload.size(), &id, &still));
    EXPECT_EQ(id, 42u);
    EXPECT_TRUE(still);
    // The second payload changes both values, so results left in id and still by the first read
    // cannot pass.
    payload = MakeLiveViewDragPayload(7, false);
    ASSERT_TRUE(ReadLiveViewDragPayload(payload.data(), payload.size(), &id, &still));
    EXPECT_EQ(id, 7u);
    EXPECT_FALSE(still);

    std::vector<uint8_t> forged = payload;
    forged[3] ^= 0x40;  // another process's token
    std::vector<uint8_t> longer = payload;
    longer.push_back(0);
    for (const std::vector<uint8_t>& bad :
         {forged, std::vector<uint8_t>(payload.begin(), payload.begin() + 12), longer,
          std::vector<uint8_t>()})
        EXPECT_FALSE(ReadLiveViewDragPayload(bad.data(), bad.size(), &id, &still)) << bad.size();
}
