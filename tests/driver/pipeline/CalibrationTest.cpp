// Flat-field, dark-field and fixed-pattern captures, their tables and corrections, the status word and the
// calibration files.
#include "driver/pipeline/calibration/Calibration.h"
#include "driver/pipeline/calibration/CalibrationFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "PipelineFixture.h"
#include "driver/pipeline/FrameJob.h"
#include "driver/pipeline/FrameStages.h"

namespace {

// The driver's error codes as signed numbers, the form in which the calibration calls return them.
constexpr int32_t kUnexpected = static_cast<int32_t>(0x8000FFFF);
constexpr int32_t kInvalidArg = static_cast<int32_t>(0x80070057);

// The job points into raw without owning it, so the vector must outlive the job and must not be
// resized meanwhile.
template <typename T>
FrameJob<T> MonoJob(Pipeline<T>& p, std::vector<T>& raw, int w, int h) {
    return FrameJob<T>{p, FrameShape::Mono, raw.data(), nullptr, nullptr, nullptr, nullptr, 1, false, 0, w, h,
                       0};
}

}  // namespace

TEST(CalibrationTest, DarkCaptureCountsItsFramesAndAveragesThem) {
    const ModelInfo mono = TestModel(ModelFlag::kMono);
    auto p = PL_New<uint8_t>(TestParams(mono, 8, 8, 0, kGray8));
    int hookCalls = 0;
    p->hooks.dfcDone = [&hookCalls] {
        ++hookCalls;
        return 0;
    };
    // A top byte of 0xFF means "set the number of frames to average", with the number in the low
    // byte, here 4. It must come before PL_CalibrationOnce, which starts the series.
    EXPECT_EQ(PL_SetCalibrationStatus(*p, 1, static_cast<int32_t>(0xFF000004)), 0);
    EXPECT_EQ(PL_CalibrationOnce(*p, 1), 0);
    // While a capture runs, the status holds the wanted number of frames from bit 16 and the
    // collected number from bit 8: after two frames of four it reads 0x040200. After the last
    // frame it becomes 2, a table that is ready but not yet applied.
    EXPECT_EQ(PL_CalibrationStatus(*p, 1), 0x040000);
    for (uint8_t v = 10; v < 14; ++v) {
        std::vector<uint8_t> raw(64, v);
        FrameJob<uint8_t> job = MonoJob(*p, raw, 8, 8);
        DarkFieldCapture(job);
        const int32_t collected = v - 9;
        EXPECT_EQ(PL_CalibrationStatus(*p, 1), collected < 4 ? 0x040000 | collected << 8 : 2) << int{v};
    }
    // The hook runs after each captured frame, not just at the end of the series.
    EXPECT_EQ(hookCalls, 4);
    // The frames hold 10, 11, 12 and 13, and the mean of 11.5 is cut down, not rounded.
    EXPECT_EQ(p->dfcTable[0], 11);  // 46 / 4
    EXPECT_EQ(PL_SetCalibrationStatus(*p, 1, 1), 0);
    EXPECT_EQ(PL_CalibrationStatus(*p, 1), 1);
    // With a dark level of 11, a sample of 15 becomes 4, and one of 5 must stop at 0 and not wrap
    // round to 250.
    std::vector<uint8_t> frame(64, 15);
    frame[0] = 5;
    FrameJob<uint8_t> job = MonoJob(*p, frame, 8, 8);
    DarkFieldCorrect(job);
    EXPECT_EQ(frame[1], 4);
    EXPECT_EQ(frame[0], 0);
}

TEST(CalibrationTest, StatusRefusalsAndDiscardDuringCapture) {
    const ModelInfo model = TestModel();
    auto p = PL_New<uint16_t>(TestParams(model, 8, 8, 2));
    int hookCalls = 0;
    p->hooks.ffcDone = [&hookCalls] {
        ++hookCalls;
        return 0;
    };
    // Correction cannot be switched on before a table exists.
    EXPECT_EQ(PL_SetCalibrationStatus(*p, 0, 1), kUnexpected);
    // Refused as frame counts: 0, and 256, which does not fit the low byte. A plain 2 is refused
    // as well, since it is a state to be read and not one to be set.
    EXPECT_EQ(PL_SetCalibrationStatus(*p, 0, static_cast<int32_t>(0xFF000000)), kInvalidArg);
    EXPECT_EQ(PL_SetCalibrationStatus(*p, 0, static_cast<int32_t>(0xFF000100)), kInvalidArg);
    EXPECT_EQ(PL_SetCalibrationStatus(*p, 0, 2), kInvalidArg);
    // Discarding returns 1 when there was nothing to discard, and 0 further down, where a table
    // exists.
    EXPECT_EQ(PL_SetCalibrationStatus(*p, 0, -1), 1);
    // A table, then a discard while the next capture runs: the capture ends, nothing divides by zero.
    PL_CalibrationOnce(*p, 0);
    std::vector<uint16_t> raw(64, 1000);
    FrameJob<uint16_t> job{
        *p, FrameShape::Bayer, raw.data(), nullptr, nullptr, nullptr, nullptr, 1, false, 0, 8,
        8,  p->bayerCode};
    // No frame count was set for this pipeline, so a single frame completes the series.
    FlatFieldCapture(job);
    EXPECT_EQ(PL_CalibrationStatus(*p, 0), 2);
    PL_SetCalibrationStatus(*p, 0, static_cast<int32_t>(0xFF000003));
    PL_CalibrationOnce(*p, 0);
    // The first frame of three, so the discard that follows hits a series still under way, with
    // the earlier table in place.
    FlatFieldCapture(job);
    EXPECT_EQ(PL_SetCalibrationStatus(*p, 0, -1), 0);
    EXPECT_FALSE(p->ffcCapture);
    // A frame that arrives after the discard must be ignored: the status stays 0 and no table
    // appears.
    FlatFieldCapture(job);
    EXPECT_EQ(PL_CalibrationStatus(*p, 0), 0);
    EXPECT_EQ(hookCalls, 3);
}

TEST(CalibrationTest, FlatFieldEvensOutAFallOff) {
    const ModelInfo mono = TestModel(ModelFlag::kMono);
    const int w = 64, h = 48;
    auto p = PL_New<uint16_t>(TestParams(mono, w, h, 2, kGray16));
    std::vector<uint16_t> lit(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distance from the centre, scaled so that the corner at (0, 0) has r = 1. The centre
            // gets 3000 and that corner 3000 × cos(0.8)^4, about 706, so the ratio before
            // correction is near 0.24.
            const double r = std::hypot(x - w / 2.0, y - h / 2.0) / std::hypot(w / 2.0, h / 2.0);
            lit[static_cast<size_t>(y) * w + x] =
                static_cast<uint16_t>(3000 * std::pow(std::cos(r * 0.8), 4));
        }
    const double before = static_cast<double>(lit[0]) / lit[(h / 2) * w + w / 2];
    EXPECT_LT(before, 0.65);
    PL_SetCalibrationStatus(*p, 0, static_cast<int32_t>(0xFF000008));
    PL_CalibrationOnce(*p, 0);
    for (int i = 0; i < 8; ++i) {
        // Each frame is a fresh copy, so lit keeps its original values for the correction below.
        std::vector<uint16_t> frame = lit;
        FrameJob<uint16_t> job = MonoJob(*p, frame, w, h);
        FlatFieldCapture(job);
    }
    ASSERT_EQ(PL_SetCalibrationStatus(*p, 0, 1), 0);
    std::vector<uint16_t> frame = lit;
    FrameJob<uint16_t> job = MonoJob(*p, frame, w, h);
    FlatFieldCorrect(job);
    // The corner must now match the centre to within 2 percent; the test looks at their ratio, not
    // at the absolute level.
    EXPECT_NEAR(static_cast<double>(frame[0]) / frame[(h / 2) * w + w / 2], 1.0, 0.02);
}

// A raw colour flat field: the two green sites of a cell share one mean, a site that saw nothing gets the
// largest gain, and a series in which one colour stayed black builds nothing.
TEST(CalibrationTest, FlatGainsPerColourClassOfTheMosaic) {
    const ModelInfo model = TestModel();
    // 4 × 2 samples are two mosaic cells: four greens and two sites of each other colour.
    auto p = PL_New<uint8_t>(TestParams(model, 4, 2));
    auto capture = [&p](std::vector<uint8_t> raw) {
        PL_CalibrationOnce(*p, 0);
        FrameJob<uint8_t> job{
            *p, FrameShape::Bayer, raw.data(), nullptr, nullptr, nullptr, nullptr, 1, false, 0, 4,
            2,  p->bayerCode};
        FlatFieldCapture(job);
    };
    const auto classOf = [&p](int x, int y) {
        // The Bayer code picks a group of four entries; within it the column parity counts 2 and
        // the row parity 1, so x = 3, y = 0 reads entry 2. Class 1 is green.
        return p->channelPos[4 * (p->bayerCode & 3) + 2 * (x & 1) + (y & 1)];
    };
    // Every sample 100 but the first green at 50 and the other at 150: greens have mean 100.
    std::vector<uint8_t> raw(8, 100);
    int greens = 0;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            if (classOf(x, y) == 1) raw[static_cast<size_t>(y) * 4 + x] = greens++ % 2 ? 150 : 50;
    capture(raw);
    ASSERT_EQ(PL_CalibrationStatus(*p, 0), 2);
    // The gain is the class mean × 4096 / sample, with 4096 as unity: 100 gives 4096, 50 gives
    // 8192, and 150 gives 409600 / 150 = 2730 with the fraction dropped.
    for (size_t i = 0; i < raw.size(); ++i)
        EXPECT_EQ(p->ffcGain[i], raw[i] == 100 ? 4096u : (raw[i] == 50 ? 8192u : 2730u)) << i;

    // A dead site (the frame has two of each colour but green): 0 counts as 1, so it gets its class sum of
    // 200 over 2 sites times 4096.
    int deadAt = 0;
    // Finds the first site that is not green, whatever the mosaic order of the test model.
    while (classOf(deadAt % 4, deadAt / 4) == 1)
        ++deadAt;
    raw.assign(8, 200);
    raw[static_cast<size_t>(deadAt)] = 0;
    capture(raw);
    EXPECT_EQ(p->ffcGain[static_cast<size_t>(deadAt)], 100u * 4096);

    // A series with a black colour keeps the previous table.
    const std::vector<uint32_t> kept = p->ffcGain;
    // Blackens both colours other than green, so each of these classes sums to 0 and has no mean
    // to build gains from.
    for (int i = 0; i < 8; ++i)
        if (classOf(i % 4, i / 4) != 1) raw[static_cast<size_t>(i)] = 0;
    capture(raw);
    EXPECT_EQ(p->ffcGain, kept);
}

TEST(CalibrationTest, FixedPatternRemovesEachPixelsOffset) {
    const ModelInfo mono = TestModel(ModelFlag::kMono);
    auto p = PL_New<uint8_t>(TestParams(mono, 4, 4, 0, kGray8));
    // The 16 values add up to 160, a mean of 10. Each pixel's offset is its distance from that
    // mean, so 14 loses 4 and 6 gains 4, and the corrected frame is flat.
    std::vector<uint8_t> pattern = {10, 12, 8, 10, 10, 10, 10, 10, 14, 6, 10, 10, 10, 10, 10, 10};
    // The second argument picks the kind of calibration: 0 is flat field, 1 dark field and 2 fixed
    // pattern.
    PL_CalibrationOnce(*p, 2);
    FrameJob<uint8_t> capture = MonoJob(*p, pattern, 4, 4);
    FixedPatternCapture(capture);
    ASSERT_EQ(PL_SetCalibrationStatus(*p, 2, 1), 0);
    std::vector<uint8_t> frame = pattern;
    FrameJob<uint8_t> job = MonoJob(*p, frame, 4, 4);
    FixedPatternCorrect(job);
    for (uint8_t v : frame)
        EXPECT_EQ(v, 10);
}

TEST(CalibrationFilesTest, ExportImportRoundTripAndRefusals) {
    const ModelInfo model = TestModel();
    const std::filesystem::path dir = std::filesystem::path(TEST_BINARY_DIR) / "calibration_files";
    std::filesystem::create_directories(dir);
    const std::filesystem::path flat = dir / "flat.ffc";
    auto source = PL_New<uint8_t>(TestParams(model, 1920, 1080));
    EXPECT_EQ(PL_CalibrationExport(*source, 0, flat, 1920, 1080), kUnexpected);
    // The table is filled in by hand instead of being captured. The odd value at index 7 is a
    // marker that shows later whether this table was really read, or kept.
    source->ffcGain.assign(1920 * 1080, 4096);
    source->ffcGain[7] = 5000;
    source->ffcLoaded = true;
    ASSERT_EQ(PL_CalibrationExport(*source, 0, flat, 1920, 1080), 0);
    // 1920 × 1080 gains of 4 bytes take 8294400 bytes; the file has 25 more besides the table.
    EXPECT_EQ(std::filesystem::file_size(flat), 8294425u);
    // No partial file may be left beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(dir / "flat.ffc.part"));

    auto fresh = PL_New<uint8_t>(TestParams(model, 1920, 1080));
    EXPECT_EQ(PL_CalibrationImport(*fresh, 0, flat, 1920, 1080), 0);
    // A repeated import succeeds as well, but returns 1 because a table is already loaded.
    EXPECT_EQ(PL_CalibrationImport(*fresh, 0, flat, 1920, 1080), 1);
    EXPECT_EQ(fresh->ffcGain[7], 5000u);
    // Another kind's file, another size, a missing file: refused, the table kept.
    EXPECT_EQ(PL_CalibrationImport(*fresh, 1, flat, 1920, 1080), kInvalidArg);
    EXPECT_EQ(PL_CalibrationImport(*fresh, 0, flat, 1280, 720), kInvalidArg);
    EXPECT_EQ(PL_CalibrationImport(*fresh, 0, dir / "none.ffc", 1920, 1080), kInvalidArg);
    // Truncated and overlong files: refused before any table changes.
    const std::filesystem::path cut = dir / "cut.ffc";
    // The sizes are a file too short even for the 25 extra bytes, one with room for these alone,
    // one a byte short and one a byte too long. The size must match exactly, and the marker and
    // the loaded flag are checked after each refusal.
    for (uintmax_t size : {uintmax_t{10}, uintmax_t{25}, uintmax_t{8294424}, uintmax_t{8294426}}) {
        // Every round starts again from the good file, so the copy left by the round before has to
        // be overwritten.
        std::filesystem::copy_file(flat, cut, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::resize_file(cut, size);
        EXPECT_EQ(PL_CalibrationImport(*fresh, 0, cut, 1920, 1080), kInvalidArg) << size;
        EXPECT_EQ(fresh->ffcGain[7], 5000u);
        EXPECT_TRUE(fresh->ffcLoaded);
    }
}
