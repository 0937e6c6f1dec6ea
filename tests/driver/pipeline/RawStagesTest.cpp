// RawStagesTest.cpp - tests of the raw stages: black levels, channel tables, raw hook, demosaic.
#include "driver/pipeline/RawStages.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "PipelineFixture.h"
#include "driver/core/CpuFeatures.h"
#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/LevelRange.h"
#include "driver/pipeline/demosaic/DemosaicMethods.h"
#include "driver/pipeline/kernels/TableRows8.h"

// Checks the steps a raw frame passes through on its way to colour: black-level subtraction,
// per-channel tables, the table over raw samples, the external hooks, demosaicing and monochrome
// expansion. The Bayer code tells each stage which colour a position holds, and most expected
// values follow from code 1, red green over green blue. Where a stage has a vector path, its
// output must equal the plain loop's byte for byte. Pipelines are created only for the stages that
// read their settings, such as row direction or callbacks.
TEST(RawStagesTest, BlackLevelFloorsAtZeroPerBayerColour) {
    // Code 1: R G / G B.
    std::vector<uint16_t> frame = {100, 50, 49, 7};
    // Levels come in red, green, blue order: 100 - 100 = 0, 50 - 49 = 1, 49 - 49 = 0, and 7 - 8
    // stops at 0 instead of wrapping to 65535.
    const uint16_t levels[3] = {100, 49, 8};
    RawBlackSubtract<uint16_t>(1, levels, 2, 2, frame.data());
    EXPECT_EQ(frame, (std::vector<uint16_t>{0, 1, 0, 0}));
}

TEST(RawStagesTest, RgbBlackLevelFollowsTheByteOrder) {
    const uint8_t levels[3] = {10, 20, 30};  // R, G, B
    for (bool bgr : {false, true}) {
        std::vector<uint8_t> px = {25, 25, 25, 99};  // one pixel, 4 samples, row of 4 bytes
        RgbBlackSubtract<uint8_t>(levels, 1, 1, px.data(), 4, bgr);
        // The levels stay in red, green, blue order while the samples swap. In BGR the first
        // sample is blue, so 25 - 30 stops at 0 and red, now third, gives 15. The 99 is row
        // padding and must stay.
        const std::vector<uint8_t> expected =
            bgr ? std::vector<uint8_t>{0, 5, 15, 99} : std::vector<uint8_t>{15, 5, 0, 99};
        EXPECT_EQ(px, expected) << bgr;
    }
}

TEST(RawStagesTest, ChannelTablesByBayerPosition) {
    // Constant tables make the output name the table used at each position, whatever the sample
    // was.
    std::vector<uint8_t> red(256, 1), green(256, 2), blue(256, 3);
    std::vector<uint8_t> frame = {9, 9, 9, 9};
    RawChannelTables<uint8_t>(1, red.data(), green.data(), blue.data(), 2, 2, frame.data(), false);
    EXPECT_EQ(frame, (std::vector<uint8_t>{1, 2, 2, 3}));
}

// The vector rows against the plain loop: tables that move every entry differently, every sample value,
// rows of every length around the register (the tail masked), odd widths and odd heights.
TEST(RawStagesTest, VectorChannelTablesGiveThePlainResult) {
    std::vector<uint8_t> tables[3];
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < 256; ++v)
            tables[c].push_back(static_cast<uint8_t>(v * (2 * c + 3) + 17 * c));
    std::vector<uint8_t> row(300);
    for (size_t i = 0; i < row.size(); ++i)
        row[i] = static_cast<uint8_t>(i * 89 + 7);
    // Starts at 0 to cover the empty row, and takes in lengths that are not a multiple of any
    // register width.
    for (size_t count = 0; count <= row.size(); ++count) {
        // The second vector is copied before either routine runs, so both start from the same
        // input.
        std::vector<uint8_t> plain(row.begin(), row.begin() + static_cast<ptrdiff_t>(count)), vector = plain;
        zv::TableRow8Plain(tables[0].data(), tables[1].data(), plain.data(), count);
        // The last argument asks for the vector path. The two tables belong to the two colours
        // that alternate along a Bayer row.
        zv::TableRow8(tables[0].data(), tables[1].data(), vector.data(), count, true);
        ASSERT_EQ(vector, plain) << count;
    }
    for (const auto& [width, height] : {std::pair{129, 3}, {7, 5}, {64, 2}}) {
        for (uint8_t code = 0; code < 4; ++code) {
            std::vector<uint8_t> plain(static_cast<size_t>(width) * height);
            for (size_t i = 0; i < plain.size(); ++i)
                plain[i] = static_cast<uint8_t>(i * 37 + code);
            std::vector<uint8_t> vector = plain;
            RawChannelTables<uint8_t>(code, tables[0].data(), tables[1].data(), tables[2].data(), width,
                                      height, plain.data(), false);
            RawChannelTables<uint8_t>(code, tables[0].data(), tables[1].data(), tables[2].data(), width,
                                      height, vector.data(), true);
            EXPECT_EQ(vector, plain) << width << " x " << height << ", code " << int(code);
        }
    }
}

TEST(RawStagesTest, RawTableKeepsOutOfRangeSamplesInsideTheTable) {
    std::vector<uint16_t> table(4096);
    // Entry i holds i + 1, so a result of 4096 means the last entry, 4095, was read. A 12-bit
    // table has no entry for 4096 or 65535, though a uint16_t sample can hold both.
    std::iota(table.begin(), table.end(), 1);
    std::vector<uint16_t> frame = {0, 4095, 4096, 65535};
    RawTable<uint16_t>(table.data(), 12, frame.size(), frame.data());
    EXPECT_EQ(frame, (std::vector<uint16_t>{1, 4096, 4096, 4096}));
}

namespace {

// Shared by both callbacks through their context pointers. The process hook appends a code per
// call, so a repeated call shows, while the demosaic hook overwrites fourcc.
struct RawHookLog {
    std::vector<uint32_t> codes;
    uint32_t fourcc = 0;
};

void RecordProcess(uint32_t code, uint32_t, uint32_t fourcc, int32_t, int32_t, void*, uint32_t,
                   void* context) {
    auto* log = static_cast<RawHookLog*>(context);
    log->codes.push_back(code);
    // The raw frame has one sample per pixel, so the hook is told the single-plane format and not
    // the Bayer letters.
    EXPECT_EQ(fourcc, kFourccYyyy);
}

void RecordDemosaic(uint32_t fourcc, int32_t, int32_t, const void*, void* out, uint32_t, void* context) {
    static_cast<RawHookLog*>(context)->fourcc = fourcc;
    // Marks a single byte and leaves the rest alone, so the test can tell whether a built-in
    // kernel also wrote to the output.
    static_cast<uint8_t*>(out)[0] = 77;
}

}  // namespace

TEST(RawStagesTest, ExternalDemosaicReceivesTheBayerLettersAndReplacesTheKernel) {
    const ModelInfo model = TestModel();
    auto p = PL_New<uint8_t>(TestParams(model, 4, 4));
    RawHookLog log;
    p->processCallback = RecordProcess;
    p->processContext = &log;
    p->demosaicCallback = RecordDemosaic;
    p->demosaicContext = &log;
    std::vector<uint8_t> raw(16, 200), out(48, 0);
    DemosaicDispatch(*p, false, 1, 0, 4, 4, raw.data(), out.data());
    // The letters are packed with the first in the lowest byte: 0x52 is R, then 0x47 twice for G,
    // and 0x42 for B on top.
    EXPECT_EQ(log.fourcc, 0x42474752u);  // "RGGB"
    EXPECT_EQ(log.codes, std::vector<uint32_t>{kHookBeforeDemosaic});
    EXPECT_EQ(out[0], 77);
    // The raw frame is 200 throughout, so a kernel running after the callback would have left
    // something other than 0 here.
    EXPECT_EQ(out[1], 0);
}

// Each method value reaches its kernel: the camera pane's "Edge Aware" (4) is the edge-directed kernel of
// method 2, never the bilinear one; values above 4 are bilinear.
TEST(RawStagesTest, EachMethodValueRunsItsKernel) {
    constexpr int kWidth = 16, kHeight = 12;
    constexpr uint8_t kCode = 1;
    const ModelInfo model = TestModel();
    auto p = PL_New<uint8_t>(TestParams(model, kWidth, kHeight));
    std::vector<uint8_t> raw(size_t{kWidth} * kHeight);
    // An uneven pattern makes the kernels disagree; on a flat frame they could all give the same
    // picture and the comparison would prove nothing.
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = uint8_t((i * 37 + i / kWidth * 11) % 251);
    const size_t size = zv::RowPitch<uint8_t>(kWidth, p->comp) * kHeight;
    const auto dispatched = [&](uint8_t method) {
        // Each run gets a fresh copy of the raw frame, since the dispatcher takes a writable
        // pointer and hooks may change the samples.
        std::vector<uint8_t> in = raw, out(size, 0);
        DemosaicDispatch(*p, false, kCode, method, kWidth, kHeight, in.data(), out.data());
        return out;
    };
    // Reference pictures come from calling the kernels directly with the pipeline's own channel
    // positions, depth and row direction, so only the choice of kernel can differ.
    std::vector<uint8_t> vng(size, 0), edge(size, 0), ahd(size, 0);
    zv::DemosaicVng(kCode, p->channelPos, kWidth, kHeight, raw.data(), vng.data(), p->bitDepth, p->comp,
                    p->upsideDown);
    zv::DemosaicEdge(kCode, p->channelPos, kWidth, kHeight, raw.data(), edge.data(), p->bitDepth, p->comp,
                     p->upsideDown);
    zv::AhdWork<uint8_t> work;
    zv::DemosaicAhd(work, kCode, p->channelPos, p->bgr ? 2 : 0, kWidth, kHeight, raw.data(), ahd.data(),
                    p->bitDepth, p->comp, p->upsideDown);
    const std::vector<uint8_t> bilinear = dispatched(0);
    // Without this difference the check for method 4 would pass even if it ran the bilinear
    // kernel.
    ASSERT_NE(bilinear, edge);
    const struct {
        uint8_t method;
        const std::vector<uint8_t>& expected;
    } cases[] = {{1, vng}, {2, edge}, {3, ahd}, {4, edge}, {5, bilinear}};
    for (const auto& c : cases)
        EXPECT_EQ(dispatched(c.method), c.expected) << int(c.method);
}

TEST(RawStagesTest, FirstRawRowBecomesTheBottomRowUnlessUpsideDown) {
    const ModelInfo model = TestModel();
    for (bool upsideDown : {false, true}) {
        PipelineParams params = TestParams(model, 4, 4);
        params.upsideDown = upsideDown;
        auto p = PL_New<uint8_t>(params);
        std::vector<uint8_t> raw(16, 0);
        std::fill(raw.begin(), raw.begin() + 4, 200);  // first raw row bright
        std::vector<uint8_t> grey(48, 0), colour(48, 0);
        MonoExpand(*p, false, 4, 4, raw.data(), grey.data());
        DemosaicDispatch(*p, false, 1, 0, 4, 4, raw.data(), colour.data());
        // Rows are written bottom-up by default, so raw row 0 lands in output row 3 of 4, and in
        // row 0 when upsideDown is set. A row is 4 * 3 = 12 bytes.
        const size_t brightRow = upsideDown ? 0 : 3;
        EXPECT_EQ(grey[brightRow * 12], 200) << upsideDown;
        EXPECT_EQ(grey[(3 - brightRow) * 12], 0) << upsideDown;
        // The green sample of the bright row's first pixel comes from that row in the kernel too.
        EXPECT_GT(int(colour[brightRow * 12 + 2]) + colour[brightRow * 12 + 1] + colour[brightRow * 12],
                  int(colour[(3 - brightRow) * 12 + 2]) + colour[(3 - brightRow) * 12 + 1] +
                      colour[(3 - brightRow) * 12])
            << upsideDown;
    }
}

TEST(RawStagesTest, MonoExpansionFillsThreeSamplesAndZeroesTheFourth) {
    const ModelInfo model = TestModel(ModelFlag::kMono);
    PipelineParams params = TestParams(model, 2, 1, 0, kRgb32);
    params.upsideDown = true;
    auto p = PL_New<uint8_t>(params);
    // The output starts as 9, so the zeros in the fourth samples must have been written by the
    // expansion.
    std::vector<uint8_t> raw = {5, 6}, out(8, 9);
    MonoExpand(*p, false, 2, 1, raw.data(), out.data());
    EXPECT_EQ(out, (std::vector<uint8_t>{5, 5, 5, 0, 6, 6, 6, 0}));
}

// White-balance tables of 8-bit samples are rounded-down products, found as exact lines, which the vector
// rows compute: against the plain lookups for gains near one, strong gains that saturate most levels and a
// gain barely above the smallest, at every Bayer position, on rows around the vector's length and odd sizes.
TEST(RawStagesTest, WhiteBalanceLinesGiveTheTablesResult) {
    DetectCpuFeatures();
    // The second set has 7 and 3 times the smallest gain: at seven times, level 36 gives 252 but
    // 37 would give 259 and is held at 255, so the line must reproduce the flat part too.
    const int32_t kGains[][3] = {
        {4096 + 160, 4096, 4096 - 120}, {4096 * 7, 4096 * 3, 4096}, {4097, 4096, 4096}};
    for (const auto& gains : kGains) {
        std::vector<uint8_t> tables[3];
        for (auto& t : tables)
            t.resize(256);
        zv::BuildWbTables<uint8_t>(gains[0], gains[1], gains[2], tables[0].data(), tables[1].data(),
                                   tables[2].data(), 8);
        zv::ToneLine lines[3];
        for (int c = 0; c < 3; ++c) {
            lines[c] = zv::FitToneLine(tables[c].data(), 255);
            // The lines may replace the tables only if they reproduce each entry. Checking this
            // first also ensures that the comparison below covers the line path.
            EXPECT_TRUE(lines[c].exact) << c << ", gain " << gains[c];
        }
        // Widths fall on and beside multiples of 32 and 64, and 7 is shorter than a 16-byte
        // register, so the leftover samples at a row's end are covered.
        for (const auto& [width, height] : {std::pair{3840, 2}, {95, 3}, {64, 2}, {33, 1}, {7, 5}}) {
            for (uint8_t code = 0; code < 4; ++code) {
                std::vector<uint8_t> plain(static_cast<size_t>(width) * height);
                for (size_t i = 0; i < plain.size(); ++i)
                    plain[i] = static_cast<uint8_t>(i * 37 + code);
                std::vector<uint8_t> vector = plain;
                // This call passes no lines and asks for no vector path, which makes it the
                // reference by table lookup.
                RawChannelTables<uint8_t>(code, tables[0].data(), tables[1].data(), tables[2].data(), width,
                                          height, plain.data(), false);
                RawChannelTables<uint8_t>(code, tables[0].data(), tables[1].data(), tables[2].data(), width,
                                          height, vector.data(), true, lines);
                EXPECT_EQ(vector, plain) << width << " x " << height << ", code " << int(code) << ", gains "
                                         << gains[0] << " " << gains[1] << " " << gains[2];
            }
        }
    }
}
