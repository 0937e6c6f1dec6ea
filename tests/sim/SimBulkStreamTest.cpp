// SimBulkStreamTest.cpp - tests of how a simulated frame splits into bulk packets.
#include "sim/SimBulkStream.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

std::vector<uint32_t> readAll(SimBulkStream& s, uint32_t block) {
    std::vector<uint8_t> buf(block);
    std::vector<uint32_t> sizes;
    while (s.busy())
        sizes.push_back(s.read(buf.data(), block));
    return sizes;
}

TEST(SimBulkStream, FramesSplitIntoBlocksAndEndInAShortOrEmptyRead) {
    struct Case {
        uint32_t frame, block;
        std::vector<uint32_t> reads;
    };
    const Case cases[] = {
        {4096, 2048, {2048, 2048, 0}},      // whole blocks: an empty read closes the frame
        {4096 + 1, 2048, {2048, 2048, 1}},  // remainder in the closing read
        {2048 + 1024, 2048, {2048, 1024}},  // remainder of whole packets ends with a zero packet
        {4096, 1500, {1500}},               // a block off the packet size ends the frame in its part packet
        {1, 2048, {1}},
        {0, 2048, {0}},
    };
    for (const auto& c : cases) {
        SimBulkStream s(1024);
        s.load(std::vector<uint8_t>(c.frame, 7), c.frame);
        EXPECT_EQ(readAll(s, c.block), c.reads) << c.frame;
    }
}

TEST(SimBulkStream, CutFrameEndsInAShortPacketAndDeliversItsBytes) {
    SimBulkStream s(1024);
    std::vector<uint8_t> frame(8192);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<uint8_t>(i);
    s.load(frame, 3000);
    std::vector<uint8_t> buf(2048);
    EXPECT_EQ(s.read(buf.data(), 2048), 2048u);
    EXPECT_EQ(s.read(buf.data(), 2048), 952u);
    EXPECT_EQ(buf[0], static_cast<uint8_t>(2048));
    EXPECT_FALSE(s.busy());
}

}  // namespace
}  // namespace sim
