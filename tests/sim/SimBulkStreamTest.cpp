// SimBulkStreamTest.cpp - tests of how a simulated frame splits into bulk packets.
#include "sim/SimBulkStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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
        // The same frame in a buffer the host lent splits the same way.
        std::vector<uint8_t> lent(c.frame + 1, 7);
        s.lend(lent.data(), c.frame, c.frame);
        EXPECT_EQ(readAll(s, c.block), c.reads) << c.frame << " lent";
    }
}

// A lent frame goes on only with reads of its transfer at its position; after the pipe's abort its rest
// comes from the stream's own copy, whatever the host's buffer holds by then.
TEST(SimBulkStream, LentFrameGoesOnWithItsTransferAndKeepsItsRestAtAnAbort) {
    SimBulkStream s(1024);
    std::vector<uint8_t> host(6000);
    for (size_t i = 0; i < host.size(); ++i)
        host[i] = static_cast<uint8_t>(i * 7);
    const std::vector<uint8_t> frame = host;
    s.lend(host.data(), 6000, 6000);
    EXPECT_EQ(s.read(host.data(), 2048), 2048u);  // into its own place
    EXPECT_EQ(host, frame);
    std::vector<uint8_t> other(host.size());
    EXPECT_TRUE(s.continues(host.data(), 2048));
    EXPECT_FALSE(s.continues(host.data(), 1024));
    EXPECT_FALSE(s.continues(other.data(), 2048));
    std::vector<uint8_t> block(2048);
    EXPECT_EQ(s.read(block.data(), 2048), 2048u);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), frame.begin() + 2048));

    s.keepRest();
    std::fill(host.begin(), host.end(), 0);
    EXPECT_TRUE(s.continues(nullptr, 0));
    EXPECT_EQ(s.read(block.data(), 2048), 1904u);
    EXPECT_TRUE(std::equal(block.begin(), block.begin() + 1904, frame.begin() + 4096));
    EXPECT_FALSE(s.busy());

    // Aborted with only the closing empty packet left, the frame still ends in it.
    s.lend(host.data(), 2048, 2048);
    EXPECT_EQ(s.read(host.data(), 2048), 2048u);
    s.keepRest();
    EXPECT_EQ(s.read(block.data(), 2048), 0u);
    EXPECT_FALSE(s.busy());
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
