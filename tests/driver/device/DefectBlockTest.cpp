// The factory defect block: the simulator's block read through the device at open, and malformed blocks.
#include "driver/device/DefectBlock.h"

#include <gtest/gtest.h>

#include <vector>

#include "SimulatedCamera.h"
#include "driver/core/ModelTable.h"
#include "driver/core/Options.h"
#include "driver/pipeline/FramePaths.h"
#include "driver/pipeline/Pipeline.h"
#include "sim/SimDefectBlock.h"
#include "sim/SimScene.h"

namespace {

// The lookup result is dereferenced without a check, so 0x14C8 has to stay in the model table for
// these tests to run.
const ModelInfo& Zg410Model() {
    return ModelTable::Instance().Find(kVendorFamily, 0x14C8)->info;
}

}  // namespace

// The same scene defects are expected in the table of every resolution slot, so the counts agree
// while the coordinates differ from slot to slot.
TEST(DefectBlockTest, SimulatorBlockLoadsAtOpenWithItsDefectsPerSlot) {
    SimulatedCamera<CZG410> cam(0x14C8);
    ASSERT_EQ(cam.camera().CheckDevice(), S_OK);
    cam.camera().PlbFirstOpen1();
    EXPECT_EQ(cam.camera().defectLoaded, 1);
    const ModelInfo& model = Zg410Model();
    for (uint32_t slot = 0; slot < model.resSlots; ++slot)
        EXPECT_EQ(cam.camera().defects[slot].count, static_cast<int32_t>(sim::SceneDefectCount())) << slot;
    uint32_t x = 0, y = 0;
    bool hot = false;
    sim::SceneDefectAt(0, 3840, 2160, x, y, hot);
    // Multiplying before dividing keeps the integer scaling exact enough: x = 1000 with a width of
    // 1920 gives 500, while 1920 / 3840 taken first would give 0.
    EXPECT_EQ(cam.camera().defects[0].entries[0].x, static_cast<int16_t>(x * model.res[0].width / 3840));
}

// The block read at open repairs the scene's own defective pixels: on a frame of the second resolution each
// hot (full scale) and dead (0) pixel becomes the mean of its four same-colour neighbours.
TEST(DefectBlockTest, LoadedBlockRepairsTheScenesHotAndDeadPixels) {
    SimulatedCamera<CZG410> cam(0x14C8);
    ASSERT_EQ(cam.camera().CheckDevice(), S_OK);
    cam.camera().PlbFirstOpen1();
    const ModelInfo& model = Zg410Model();
    const uint32_t sensorW = model.res[0].width, sensorH = model.res[0].height;
    const int w = static_cast<int>(model.res[1].width), h = static_cast<int>(model.res[1].height);
    // Sensor pixels per frame pixel, in whole numbers: a 3840 wide sensor and a 1920 wide frame
    // give 2.
    const uint32_t step = sensorW / static_cast<uint32_t>(w);
    sim::SceneShot shot;
    shot.fullWidth = sensorW;
    shot.fullHeight = sensorH;
    shot.step = step;
    shot.bayerCode = model.bayerPattern;
    shot.exposureMicros = sim::kSceneFullWellMicros / 2;
    std::vector<uint8_t> frame(static_cast<size_t>(w) * h);
    sim::RenderScene(frame.data(), static_cast<uint32_t>(w), static_cast<uint32_t>(h), shot);
    // PL_FixDefects works in place on frame, so the untouched pixels have to be copied first.
    const std::vector<uint8_t> before = frame;

    PipelineParams params;
    params.model = &model;
    params.width = w;
    params.height = h;
    params.bayerCode = model.bayerPattern;
    auto pipeline = PL_New<uint8_t>(params);
    pipeline->settings.flags |= PipelineFlag::kDefectCorrection;
    // This switch is global to the test process, so its old value is put back after the call. An
    // ASSERT added between the two assignments could return early and leave the switch on for
    // later tests.
    const uint8_t enabled = optEnableDefect;
    optEnableDefect = 1;
    // Slot 1 belongs to res[1], the size the frame was rendered at; the coordinates of another
    // slot would point at other pixels.
    const DefectTable& table = cam.camera().defects[1];
    PL_FixDefects(*pipeline, DefectSource{table.slot, false, table.count, table.entries.data()}, w, h,
                  frame.data(), nullptr);
    optEnableDefect = enabled;

    const auto at = [w](int x, int y) { return static_cast<size_t>(y) * w + x; };
    for (size_t i = 0; i < sim::SceneDefectCount(); ++i) {
        uint32_t sx = 0, sy = 0;
        bool hot = false;
        sim::SceneDefectAt(i, sensorW, sensorH, sx, sy, hot);
        // Sensor coordinates become frame coordinates by whole division: with step 2, sx = 101
        // lands in column 50.
        const int x = static_cast<int>(sx / step), y = static_cast<int>(sy / step);
        EXPECT_EQ(before[at(x, y)], hot ? 255 : 0) << i;
        // The Bayer pattern repeats every two pixels, so the nearest neighbours of the same colour
        // are two away. The sum is an int and cannot overflow a byte; the shift rounds down, so
        // 403 gives 100. This needs every scene defect to lie at least two pixels inside the
        // frame.
        const int mean =
            (before[at(x - 2, y)] + before[at(x + 2, y)] + before[at(x, y - 2)] + before[at(x, y + 2)]) >> 2;
        EXPECT_EQ(frame[at(x, y)], mean) << i;
        // Putting the defect back lets the comparison after the loop cover the whole frame: any
        // difference left is a pixel that the repair should not have touched.
        frame[at(x, y)] = before[at(x, y)];
    }
    EXPECT_EQ(frame, before) << "only the defects change";
}

TEST(DefectBlockTest, TruncatedOrCorruptBlocksLoadNothing) {
    const ModelInfo& model = Zg410Model();
    const std::vector<uint8_t> block = sim::SimDefectBlock(0x14C8, 3840, 2160);
    ASSERT_GT(block.size(), 48u);
    DefectTable tables[kDefectTableSlots];
    // The whole block has to parse first. It also fills the tables, so a count of 0 after a later
    // refusal shows that the parser cleared them.
    ASSERT_TRUE(ParseDefectBlock(model, block.data(), static_cast<uint32_t>(block.size()), tables));
    // Shorter than the block says: refused whole.
    const uint32_t length = block[0] | block[1] << 8;
    // The length stands in the first two bytes, low byte first: 0x34, 0x12 mean 0x1234. The cuts
    // run from no data at all to a single missing byte.
    for (uint32_t cut : {0u, 4u, 9u, length / 2, length - 1}) {
        EXPECT_FALSE(ParseDefectBlock(model, block.data(), cut, tables)) << cut;
        EXPECT_EQ(tables[0].count, 0);
    }
    // Every byte of the head and compressed data flipped in turn: a clear no or a whole parse, never a crash.
    for (uint32_t i = 0; i < length; ++i) {
        // A fresh copy each round keeps the damage to one byte, and XOR with a nonzero value is
        // sure to change it. Some flips may still parse, so only the state after a refusal is
        // checked.
        std::vector<uint8_t> bad = block;
        bad[i] ^= 0x5A;
        if (!ParseDefectBlock(model, bad.data(), static_cast<uint32_t>(bad.size()), tables)) {
            EXPECT_EQ(tables[0].count, 0) << i;
        }
    }
}

TEST(DefectBlockTest, TableSectionsDecodeCoordinatesAndKinds) {
    // Version 4: one version-2 entry at x-high 1, x-low 0 (x = 255), no version-3 record, one version-4
    // record of kind byte 1 (stored as 7).
    const std::vector<uint8_t> table = {1, 0, 0, 0, 1, 0, 1, 0,  7, 0,  0, 0, 0,
                                        0, 1, 0, 0, 0, 3, 0, 20, 0, 30, 0, 1};
    DefectTable t;
    // On success the parser returns the bytes it used, here all 25. Entries of the different
    // sections go into one list in table order, so the version-4 record follows as entry 1.
    ASSERT_EQ(ParseDefectTable(t, table.data(), static_cast<uint32_t>(table.size()), '4'),
              static_cast<int32_t>(table.size()));
    ASSERT_EQ(t.count, 2);
    EXPECT_EQ(t.entries[0].x, 255);
    EXPECT_EQ(t.entries[0].y, 7);
    EXPECT_EQ(t.entries[1].kind, 7);
    EXPECT_EQ(t.entries[1].x, 20);
    // Cut to 10 of its 25 bytes, the table gives -1 and not a partial length.
    EXPECT_EQ(ParseDefectTable(t, table.data(), 10, '4'), -1);
}

// Behind the tables: the serial number, then a record that moves the EEPROM into the device's memory.
TEST(DefectBlockTest, SerialNumberAndReservedEepromAreaComeFromTheBlockTail) {
    constexpr uint32_t kAreaLength = 4096;
    constexpr uint32_t kAreaAddress = 0x20000;
    constexpr size_t kRecordBytes = 16;
    SimulatedCamera<CZG410> cam(0x14C8);
    const sim::SimIdentity& identity = cam.device().identity();
    std::vector<uint8_t> block = sim::SimDefectBlock(0x14C8, identity.width, identity.height);
    // After the six letters come two numbers, low byte first: bytes 6 to 9 give 0x1000 = 4096, the
    // area's length, and bytes 10 to 13 give 0x20000, its address.
    const uint8_t record[kRecordBytes] = {'E', 'E', 'P', 'R', 'O', 'M', 0, 0x10, 0, 0, 0, 0, 2, 0, 0, 0};
    std::copy(std::begin(record), std::end(record), block.end() - kRecordBytes);
    // The device memory has to be filled before InitDefect, which reads the block from there.
    cam.device().writeMemory(0, block);
    const std::vector<uint8_t> stored = {1, 2, 3, 4};
    cam.device().writeMemory(kAreaAddress + 8, stored);

    CZG410& c = cam.camera();
    ASSERT_EQ(c.CheckDevice(), S_OK);
    ASSERT_TRUE(c.InitDefect());
    EXPECT_STREQ(c.sn, "ZS26121314C8");
    EXPECT_EQ(c.snLen, 12);
    EXPECT_EQ(c.eepromWindowLen, kAreaLength);
    EXPECT_EQ(c.eepromWindowAddr, kAreaAddress);
    uint8_t back[4] = {};
    // Offset 8 counts from the start of the window, so the read reaches 0x20008, where the four
    // bytes were stored.
    ASSERT_EQ(c.bRdEEPROM(8, back, sizeof back), 4) << "the EEPROM is read through the window now";
    EXPECT_TRUE(std::equal(stored.begin(), stored.end(), back));
}

TEST(DefectBlockTest, InvalidSerialNumberIsNotTaken) {
    SimulatedCamera<CZG410> cam(0x14C8);
    const sim::SimIdentity& identity = cam.device().identity();
    std::vector<uint8_t> block = sim::SimDefectBlock(0x14C8, identity.width, identity.height);
    // The serial number's 32 byte field lies just ahead of the 16 byte record that ends the block.
    const size_t serialAt = block.size() - 16 - 32;
    block[serialAt + 3] = ' ';  // a space anywhere spoils it
    cam.device().writeMemory(0, block);
    CZG410& c = cam.camera();
    ASSERT_EQ(c.CheckDevice(), S_OK);
    EXPECT_TRUE(c.InitDefect()) << "the tables load all the same";
    EXPECT_EQ(c.snLen, 0);
    EXPECT_EQ(c.eepromWindowLen, 0u);
}

// Each field of the tail counts only when all its bytes were readable; nothing past them is read.
TEST(DefectBlockTest, TruncatedTailsGiveOnlyTheFieldsThatWereRead) {
    // The lambda's return type is deduced as a value, so the identity is copied out and outlives
    // the temporary camera.
    const sim::SimIdentity identity = [] {
        SimulatedCamera<CZG410> cam(0x14C8);
        return cam.device().identity();
    }();
    std::vector<uint8_t> block = sim::SimDefectBlock(0x14C8, identity.width, identity.height);
    const uint8_t record[16] = {'E', 'E', 'P', 'R', 'O', 'M', 0, 0x10, 0, 0, 0, 0, 2, 0, 0, 0};
    std::copy(std::begin(record), std::end(record), block.end() - 16);
    const size_t serialEnd = block.size() - 16;
    for (size_t n = 0; n <= block.size(); ++n) {
        // The copy holds exactly n bytes, so a parser reading further would leave the buffer.
        const std::vector<uint8_t> read(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n));
        const DefectBlockTail tail = ParseDefectBlockTail(read.data(), static_cast<uint32_t>(n));
        // Both checks work in either direction. For a block of 1000 bytes, 983 give no serial
        // number, 984 give it, and only 1000 give the reserved area too.
        EXPECT_EQ(tail.snLen > 0, n >= serialEnd) << n;
        EXPECT_EQ(tail.reserved, n == block.size()) << n;
    }
    block[4] = '3';  // not a block of this kind
    EXPECT_EQ(ParseDefectBlockTail(block.data(), static_cast<uint32_t>(block.size())).snLen, 0);
}
