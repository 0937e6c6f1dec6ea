// CUsbCommandsTest.cpp - tests of the family's common commands: ROI, gamma, matrix, UART, ROI grids.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "UsbTestDevice.h"
#include "driver/device/RoiGrid.h"
#include "sim/SimDevice.h"

namespace {

// A device of the family with only the family's own register and command operations.
class CommandDevice : public CUsb {
  public:
    // The base receives the address of resolution before that member is constructed, so the base
    // constructor may keep the pointer but must not read through it.
    CommandDevice(const ModelInfo* model, const std::u16string& path)
        : CUsb(&resolution, 1, model, nullptr, path.c_str()) {}
    uint32_t bReadDefect(std::vector<uint8_t>&) override { return 0; }
    int32_t bRdEEPROM(uint32_t, uint8_t*, uint32_t) override { return E_NOTIMPL; }
    int32_t bWrEEPROM(uint32_t, const uint8_t*, uint32_t) override { return E_NOTIMPL; }
    int32_t EepromSize() override { return E_NOTIMPL; }

    std::atomic<uint8_t> resolution{0};
};

class CUsbCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The model is a copy of the table row, so tests can change flags and resolutions without
        // affecting other tests. The device keeps pointing at this copy, and a change made after
        // construction takes effect, as the ROI test shows.
        model_ = *sim_.model;
        device_ = std::make_unique<CommandDevice>(&model_, sim_.path);
        ASSERT_EQ(device_->bOpenUSB(true), S_OK);
        // Opening the device sends requests of its own; they are dropped here so that the counts
        // in the tests cover just the command under test.
        sim_.device->clearJournal();
    }

    // Picks one request code out of the journal, in sending order, so that other traffic does not
    // disturb the counts.
    std::vector<sim::SimRequest> Requests(uint8_t request) const {
        std::vector<sim::SimRequest> found;
        for (const sim::SimRequest& r : sim_.device->requests())
            if (r.request == request) found.push_back(r);
        return found;
    }

    // The order of the members matters: they are destroyed in reverse, so the device goes before
    // the model it points at and before the simulated USB it talks to.
    SimulatedUsb sim_{0x14C8};
    ModelInfo model_{};
    std::unique_ptr<CommandDevice> device_;
};

}  // namespace

TEST_F(CUsbCommandsTest, IdentityMatrixReachesTheDiagonalRegisters) {
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    ASSERT_EQ(device_->bIspSetMatrix(identity), S_OK);
    // The nine coefficients sit 0x200 apart, row by row. i % 4 == 0 picks the diagonal entries 0,
    // 4 and 8, that is 0x6000, 0x6800 and 0x7000, where 1.0 is written as 1023.
    for (int i = 0; i < 9; ++i) {
        const uint16_t reg = static_cast<uint16_t>(0x6000 + 0x200 * i);
        EXPECT_EQ(sim_.device->reg(reg), i % 4 == 0 ? 1023 : 0) << std::hex << reg;
    }
    const double negative[9] = {-0.5, 0, 0, 0, 1, 0, 0, 0, 1};
    ASSERT_EQ(device_->bIspSetMatrix(negative), S_OK);
    // Negative coefficients are stored in two's complement: -0.5 x 1023 = -511.5 is cut to -511,
    // which the register holds as 0xFE01.
    EXPECT_EQ(static_cast<int16_t>(sim_.device->reg(0x6000)), -511);
}

TEST_F(CUsbCommandsTest, GammaTableGoesOutInChunksOf1024Entries) {
    const struct {
        uint32_t depth;
        size_t chunks;
        // At 12 bits, 4096 entries make 4 chunks and the index grows by 0x200 per chunk: 0x2200 +
        // 3 x 0x200 = 0x2800. At 16 bits, 64 chunks advance it by 1: 0x2200 + 63 = 0x223F. At 8
        // bits, the single chunk holds 256 entries, so it is 512 bytes long and not 2048.
        uint16_t lastIndex;
    } cases[] = {{12, 4, 0x2800}, {16, 64, 0x223F}, {8, 1, 0x2200}};
    for (const auto& c : cases) {
        sim_.device->clearJournal();
        std::vector<uint16_t> table(size_t{1} << c.depth, 7);
        ASSERT_EQ(device_->bIspSetGamma(table.data(), c.depth), S_OK);
        const std::vector<sim::SimRequest> sent = Requests(0xD9);
        ASSERT_EQ(sent.size(), c.chunks) << c.depth;
        EXPECT_EQ(sent.front().index, 0x2200);
        EXPECT_EQ(sent.back().index, c.lastIndex);
        EXPECT_EQ(sent.back().length, std::min<size_t>(2048, table.size() * 2));
    }
}

// The left and top edges are rounded down and the right and bottom edges up, so the aligned
// rectangle still contains the one asked for.
TEST_F(CUsbCommandsTest, RoiAlignsOutwardToEvenOnlyWithHardwareRoi) {
    CamRect out;
    model_.flag |= ModelFlag::kRoiHardware;
    device_->AlignRoi(out, CamRect{3, 5, 101, 99});
    EXPECT_EQ(out.left, 2);
    EXPECT_EQ(out.top, 4);
    EXPECT_EQ(out.right, 102);
    EXPECT_EQ(out.bottom, 100);
    // Without hardware ROI the output is cleared, not left alone: out.right was 102 from the call
    // above and must become 0.
    model_.flag &= ~ModelFlag::kRoiHardware;
    device_->AlignRoi(out, CamRect{3, 5, 101, 99});
    EXPECT_EQ(out.right, 0);
}

TEST_F(CUsbCommandsTest, LevelRangeWithoutRectangleCoversTheResolution) {
    // With a null rectangle, the size has to come from the model entry that resolution selects, so
    // both are set to known values.
    model_.res[0] = {1920, 1080};
    device_->resolution = 0;
    const uint16_t low[4] = {1, 2, 3, 4};
    const uint16_t high[4] = {200, 201, 202, 203};
    ASSERT_EQ(device_->bWriteLevelRange(1, nullptr, low, high), S_OK);
    const std::vector<sim::SimRequest> sent = Requests(0xDA);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].data.size(), 68u);
    // The payload is 17 groups of four bytes, 68 in all. The value is in the last two bytes of a
    // group, low byte first.
    auto value = [&](int pair) { return sent[0].data[4 * pair + 2] | sent[0].data[4 * pair + 3] << 8; };
    EXPECT_EQ(value(0), 1);
    EXPECT_EQ(value(1), 1);
    // The limits are interleaved, not sent as two blocks: low[0] is in group 1 and high[0] right
    // after it in group 2. Groups 9 to 12 carry the rectangle.
    EXPECT_EQ(value(2), 200);
    EXPECT_EQ(value(8), 203);
    EXPECT_EQ(value(9), 0);
    EXPECT_EQ(value(10), 0);
    EXPECT_EQ(value(11), 1920);
    EXPECT_EQ(value(12), 1080);
}

TEST_F(CUsbCommandsTest, RoiWriteReportsTheRoiEvent) {
    std::vector<uint32_t> events;
    device_->evtCallback = [&](uint32_t code, uint32_t, uint64_t) { events.push_back(code); };
    EXPECT_EQ(device_->bWriteRoi(CamRect{0, 0, 64, 64}), S_OK);
    // Comparing the whole list also proves that the event is reported once and that no other event
    // comes with it.
    EXPECT_EQ(events, std::vector<uint32_t>{0xB});
}

TEST_F(CUsbCommandsTest, SmallCommandsCarryTheirFields) {
    ASSERT_EQ(device_->ST4Guide(0, 1000), S_OK);
    const std::vector<sim::SimRequest> guide = Requests(0x82);
    ASSERT_EQ(guide.size(), 1u);
    EXPECT_EQ(guide[0].value, 33);
    EXPECT_EQ(guide[0].index, 10);

    ASSERT_EQ(device_->bSetLed(1, 2, 500), S_OK);
    const std::vector<sim::SimRequest> led = Requests(0xED);
    ASSERT_EQ(led.size(), 1u);
    EXPECT_EQ(led[0].value, 500);
    // The first two arguments share the index, the first in the high byte and the second in the
    // low byte; the 500 travels in the value field.
    EXPECT_EQ(led[0].index, 0x102);

    ASSERT_EQ(device_->SetHeartbeat(0x1234), S_OK);
    uint16_t beat = 0;
    ASSERT_EQ(device_->GetHeartbeat(&beat), S_OK);
    EXPECT_EQ(beat, 0x1234);

    ASSERT_EQ(device_->SetSequencerNumber(5), S_OK);
    // The register holds the number minus one, so 5 is written as 4.
    EXPECT_EQ(sim_.device->reg(0xEC51), 4);
    EXPECT_EQ(device_->ST4GuideState(), 0);
}

TEST_F(CUsbCommandsTest, UartBytesGoOutAndComeBack) {
    const uint8_t text[] = {'p', 'i', 'n', 'g'};
    EXPECT_EQ(device_->bWriteUart(text, 4), 4);
    uint8_t back[8] = {};
    // The result is the number of bytes received, 4, and not the 8 that were asked for; callers
    // must use it to know how much of the buffer is filled.
    EXPECT_EQ(device_->bReadUart(back, 8), 4);
    EXPECT_EQ(back[3], 'g');
}

TEST(RoiGridTest, GridSplitsIntoColumnsAndRowsAndMisfitsAreRefused) {
    // Three rows of two rectangles: columns (0, 100) and (200, 50), rows (0, 30), (40, 30), (80, 20).
    std::vector<uint32_t> rects = {0,   0,  100, 30, 200, 0,  50,  30, 0,   40, 100, 30,
                                   200, 40, 50,  30, 0,   80, 100, 20, 200, 80, 50,  20};
    std::vector<uint32_t> columns, rows;
    ASSERT_EQ(GenTLRoiN(rects.data(), 6, columns, rows), S_OK);
    // Both results are flat lists of start and size pairs. A column or row shared by several
    // rectangles appears once.
    EXPECT_EQ(columns, (std::vector<uint32_t>{0, 100, 200, 50}));
    EXPECT_EQ(rows, (std::vector<uint32_t>{0, 30, 40, 30, 80, 20}));
    // No rectangles at all is accepted, while five are refused because they cannot fill a grid of
    // two columns and three rows.
    EXPECT_EQ(GenTLRoiN(rects.data(), 0, columns, rows), S_OK);
    EXPECT_EQ(GenTLRoiN(rects.data(), 5, columns, rows), E_INVALIDARG);

    // Four numbers make a rectangle (x, y, width, height), so 4 * 3 + 2 is the width of rectangle
    // 3. At 60 it no longer agrees with the 50 of its column in the other rows.
    rects[4 * 3 + 2] = 60;  // second rectangle of the second row narrower
    EXPECT_EQ(GenTLRoiN(rects.data(), 6, columns, rows), E_INVALIDARG);
}
