// Camera properties through the exported C functions on the simulated ZG410 and ZC620: exposure and
// gain reach the pulled frames, the region of interest, the cooler, and the refusals of bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "driver/include/zenvoycam.h"

namespace {

// Runs while the program's static objects are initialised, before main and therefore before a test
// lists devices. The list holds the two product ids, in hex, that OpenModel is asked for here; the
// last argument 1 replaces a value already in the environment. The stored result is setenv's, 0 on
// success, which the fixture and some tests assert first.
const int kPropertiesPlugged = setenv("ZENVOYCAM_SIM_DEVICES", "14C8,1625", 1);

// The literals do not fit a signed 32-bit integer, so they are cast to the negative numbers that
// the functions return: 0x80070057 becomes -2147024809. Without the cast the comparisons would mix
// signed and unsigned values.
constexpr int32_t kInvalidArg = static_cast<int32_t>(0x80070057);
constexpr int32_t kNotImpl = static_cast<int32_t>(0x80004001);
constexpr int32_t kPointer = static_cast<int32_t>(0x80004003);

// The first listed camera of a product id, opened with the settings text `args` (";key=value...").
HZenvoycam OpenModel(uint16_t productId, const std::u16string& args = u"") {
    // The enumeration gets a bare pointer and no capacity, so the list is made as long as the
    // library's maximum.
    std::vector<ZenvoycamDeviceV2> list(ZENVOYCAM_MAX);
    const uint32_t n = Zenvoycam_EnumV2(list.data());
    for (uint32_t i = 0; i < n; ++i) {
        uint16_t vid = 0, pid = 0;
        // An entry whose id cannot be parsed is skipped. The vendor id is filled in but takes no
        // part in the match. The settings text is appended directly to the device id, which is why
        // the callers' texts begin with a semicolon.
        if (DllParseToPidVid(list[i].id, &vid, &pid) >= 0 && pid == productId)
            return Zenvoycam_Open((list[i].id + args).c_str());
    }
    // A null result stands for "no such product listed" as well as for a failed open, so callers
    // assert on the handle before using it.
    return nullptr;
}

// One pulled RGB24 frame: rows padded to 4 bytes.
struct PulledFrame {
    // Width and height come from the frame information, not from the size of `pixels`, which is
    // usually a larger buffer whose tail holds no picture. Code reading the pixels has to go by
    // these two and Stride().
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;

    // Adds 3 and clears the two lowest bits, which rounds up to a multiple of 4. A width of 640
    // gives 1920 bytes with no padding; a width of 6 gives 18 + 3 = 21, cut to 20.
    size_t Stride() const { return (static_cast<size_t>(width) * 3 + 3) & ~size_t{3}; }
    // Mean of channel c (0..2 as stored) over the rectangle.
    double Mean(int c, int left, int top, int right, int bottom) const {
        // Right and bottom are exclusive, and the rectangle must lie inside the frame and not be
        // empty: nothing checks the index, and the area is the divisor below.
        double sum = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                sum += pixels[Stride() * y + 3 * x + c];
        return sum / ((right - left) * (bottom - top));
    }
    // The plain average of the three channels, without luminance weights, so the result does not
    // depend on whether blue or red is stored first.
    double Grey(int left, int top, int right, int bottom) const {
        return (Mean(0, left, top, right, bottom) + Mean(1, left, top, right, bottom) +
                Mean(2, left, top, right, bottom)) /
               3;
    }
    // The middle fifth in both directions. For a 640 x 480 frame that is columns 256 to 383 and
    // rows 192 to 287.
    double CentreGrey() const { return Grey(width * 2 / 5, height * 2 / 5, width * 3 / 5, height * 3 / 5); }
};

// The ZG410 at 1920 x 1080 in pull mode, automatic exposure off, delivering the 640 x 480 region around
// the frame's centre (which holds the AE rectangle and the scene's grey patch).
constexpr uint32_t kRegionX = 640, kRegionY = 300;
class SimulatedZg410 : public ::testing::Test {
  protected:
    void SetUp() override {
        // Without the environment variable the simulated cameras are not requested, so the fixture
        // stops here instead of failing later on a missing device.
        ASSERT_EQ(kPropertiesPlugged, 0);
        h = OpenModel(0x14C8);
        ASSERT_NE(h, nullptr);
        // The resolution is chosen before the region because the region's coordinates are counted
        // in the chosen frame: 640 + 640 / 2 = 960 and 300 + 480 / 2 = 540 are the centre of 1920
        // x 1080.
        ASSERT_EQ(Zenvoycam_put_eSize(h, 1), 0);
        // Accepts 1 as well as 0, since setters here answer 1 when the value was already the
        // stored one.
        ASSERT_GE(Zenvoycam_put_AutoExpoEnable(h, 0), 0);
        ASSERT_EQ(Zenvoycam_put_Roi(h, kRegionX, kRegionY, 640, 480), 0);
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after a fatal failure in SetUp, so the handle may still
        // be null. Tests that leave the stream running rely on this close to end it.
        if (h != nullptr) Zenvoycam_Close(h);
    }

    // A failed ASSERT leaves just this helper, not the test that called it; the failure is
    // recorded and the test body goes on.
    void Start() { ASSERT_EQ(Zenvoycam_StartPullModeWithCallback(h, nullptr, nullptr), 0); }

    // Drops the frames already queued, lets `skip` more pass, then returns the next one.
    PulledFrame Pull(int skip = 0) {
        // Frames queued before a setting was changed would still show the old setting, so they are
        // thrown away before counting begins.
        Zenvoycam_Flush(h);
        PulledFrame f;
        // Large enough for a full 1920 x 1080 frame at 3 bytes a pixel, 6,220,800 bytes, plus some
        // room. Tests can therefore remove the region and still use this helper.
        f.pixels.resize(size_t{1920} * 1080 * 3 + 4096);
        // Makes skip + 1 waits into the same buffer, each overwriting the one before: Pull(4)
        // returns the fifth frame and Pull() the first. A failed wait is recorded, but the loop
        // continues.
        for (int i = 0; i <= skip; ++i) {
            ZenvoycamFrameInfoV4 info{};
            EXPECT_EQ(Zenvoycam_WaitImageV4(h, 5000, f.pixels.data(), 0, 24, 0, &info), 0);
            // Taken from every frame, because a region or binning changed on the running camera
            // alters the size from one frame to the next.
            f.width = static_cast<int32_t>(info.width);
            f.height = static_cast<int32_t>(info.height);
        }
        return f;
    }

    HZenvoycam h = nullptr;
};

TEST_F(SimulatedZg410, PulledBrightnessFollowsExposureTimeAndGain) {
    // Gain 100 with 10000 is the reference point. Both are set before the start, so the first
    // measurement does not have to wait for a change.
    ASSERT_EQ(Zenvoycam_put_ExpoAGain(h, 100), 0);
    ASSERT_EQ(Zenvoycam_put_ExpoTime(h, 10000), 0);
    Start();
    const double at10ms = Pull(4).CentreGrey();
    // The time is changed while the stream runs. Pull(4) then lets four frames pass, so that
    // frames exposed with the old time are not measured.
    ASSERT_EQ(Zenvoycam_put_ExpoTime(h, 20000), 0);
    const double at20ms = Pull(4).CentreGrey();
    // A nearly black patch would make the ratio below meaningless, so the reference has to be
    // clearly above zero first.
    ASSERT_GT(at10ms, 10.0);
    // Double the time has to give double the brightness, between 1.9 and 2.1 times. This holds
    // only while the patch is not clipped and the output is proportional to the light.
    EXPECT_NEAR(at20ms / at10ms, 2.0, 0.1);

    // The time goes back to its reference value before the gain is doubled, so the comparison with
    // at10ms shows the effect of the gain alone.
    ASSERT_EQ(Zenvoycam_put_ExpoTime(h, 10000), 0);
    ASSERT_EQ(Zenvoycam_put_ExpoAGain(h, 200), 0);
    const double gain200 = Pull(4).CentreGrey();
    EXPECT_NEAR(gain200 / at10ms, 2.0, 0.1);

    uint32_t time = 0;
    uint16_t gain = 0;
    EXPECT_EQ(Zenvoycam_get_ExpoTime(h, &time), 0);
    EXPECT_EQ(Zenvoycam_get_ExpoAGain(h, &gain), 0);
    EXPECT_EQ(time, 10000u);
    EXPECT_EQ(gain, 200);
}

// Brightness of the AE rectangle in a pulled frame, the mean of its three channels.
double AeRectBrightness(HZenvoycam h, const PulledFrame& f) {
    // The rectangle is given in coordinates of the whole frame, while the pulled picture starts at
    // the region's corner. Subtracting 640 and 300 moves it into the picture: a left edge of 860
    // would be column 220. It must lie within the region, or Mean would index outside the picture.
    ZenvoycamRect r{};
    EXPECT_EQ(Zenvoycam_get_AEAuxRect(h, &r), 0);
    const int x = static_cast<int>(kRegionX), y = static_cast<int>(kRegionY);
    return f.Grey(r.left - x, r.top - y, r.right - x, r.bottom - y);
}

// Pulls up to `frames` frames until the AE rectangle is within 5 of 120; the last brightness seen.
double PullUntilAtTarget(HZenvoycam h, int frames, int* used) {
    // Unlike Pull, this does not flush between frames, so `*used` counts consecutive deliveries
    // and is a measure of how fast the controller converges.
    std::vector<uint8_t> pixels(size_t{1920} * 1080 * 3 + 4096);
    double brightness = -1;
    // `*used` is the number of the frame that hit the target, starting from 1, or frames + 1 if
    // none did. A failed wait ends the loop too, and the result is then the last brightness, or -1
    // if no frame arrived.
    for (*used = 1; *used <= frames; ++*used) {
        ZenvoycamFrameInfoV4 info{};
        if (Zenvoycam_WaitImageV4(h, 5000, pixels.data(), 0, 24, 0, &info) != 0) break;
        // Copies the whole buffer into the frame, since PulledFrame owns its pixels; `pixels`
        // itself stays at full size for the next wait.
        PulledFrame f{static_cast<int32_t>(info.width), static_cast<int32_t>(info.height), pixels};
        brightness = AeRectBrightness(h, f);
        if (std::abs(brightness - 120) < 5) break;
    }
    return brightness;
}

TEST_F(SimulatedZg410, AutomaticExposureReachesItsTargetFromEitherSide) {
    // The first start value is far too dark and the second far too bright, so the controller has
    // to move up in one pass and down in the other.
    for (const uint32_t start : {1000u, 300000u}) {
        SCOPED_TRACE(start);
        // Needed again in the second pass, which begins with the automatic still on from the
        // first. It has to be off for the start exposure to be set by hand.
        ASSERT_GE(Zenvoycam_put_AutoExpoEnable(h, 0), 0);
        ASSERT_EQ(Zenvoycam_put_ExpoAGain(h, 100), 0);
        ASSERT_EQ(Zenvoycam_put_ExpoTime(h, start), 0);
        ASSERT_GE(Zenvoycam_put_AutoExpoTarget(h, 120), 0);
        Start();
        // Pulls three frames at the manual exposure first, so the automatic starts from a picture
        // that really is too dark or too bright.
        Pull(2);
        ASSERT_GE(Zenvoycam_put_AutoExpoEnable(h, 1), 0);
        int used = 0;
        // Allows 30 frames. The same counter carries on into the loop below, so reaching the
        // target and reporting stable share one limit.
        const double reached = PullUntilAtTarget(h, 30, &used);
        EXPECT_LT(std::abs(reached - 120), 5) << "after " << used << " frames";
        // The controller judges the raw frame before the picture is pulled: it says stable within a few more.
        int32_t stable = 0;
        // Continues from the frame that hit the target: if that was frame 12, at most 19 more are
        // pulled. If the target was missed, `used` is 31, the loop does not run and `stable` stays
        // 0.
        for (; used <= 30 && stable == 0; ++used) {
            Pull();
            EXPECT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_AUTOEXP_STABLE, &stable), 0);
        }
        EXPECT_EQ(stable, 1);
        // The second pass starts the stream again, so this one has to be stopped first.
        ASSERT_EQ(Zenvoycam_Stop(h), 0);
    }
}

TEST_F(SimulatedZg410, AutomaticExposureOnceSwitchesItselfOffWhenStable) {
    // The callback is passed as a plain function pointer, so its lambda cannot capture and counts
    // in a static. The reset below matters when the test runs more than once in one process; the
    // atomic allows the callback to run on another thread.
    static std::atomic<int> stableEvents{0};
    stableEvents = 0;
    ASSERT_EQ(Zenvoycam_put_ExpoTime(h, 300000), 0);
    // Adds 1 for event code 13 and 0 for the others, so unrelated events do not disturb the count.
    ASSERT_EQ(Zenvoycam_StartPullModeWithCallback(
                  h, [](uint32_t event, void*) { stableEvents += event == 13 ? 1 : 0; }, nullptr),
              0);
    // Mode 2 is the single run: it reads back as 2 while the exposure is still being adjusted and
    // as 0 once the camera has switched it off.
    ASSERT_GE(Zenvoycam_put_AutoExpoEnable(h, 2), 0);
    int32_t mode = 2;
    // Each pass pulls a frame, giving the controller a new picture to judge, for at most 40
    // frames. `mode` starts at 2 so that the loop is entered.
    for (int i = 0; i < 40 && mode != 0; ++i) {
        Pull();
        ASSERT_EQ(Zenvoycam_get_AutoExpoEnable(h, &mode), 0);
    }
    EXPECT_EQ(mode, 0);
    // Exactly one report: the event neither repeats with later frames nor is lost when the mode
    // switches itself off.
    EXPECT_EQ(stableEvents.load(), 1);
    // Looks again a few frames after the switch-off, to show that the exposure found is kept
    // rather than set back to the 300000 of the beginning.
    EXPECT_LT(std::abs(AeRectBrightness(h, Pull(3)) - 120), 5);
}

TEST_F(SimulatedZg410, HistogramOfTheNextFrameCountsEveryPixelOnce) {
    // A stopped camera has no next frame to count, so the request is refused with E_UNEXPECTED
    // instead of being kept until a start.
    EXPECT_EQ(Zenvoycam_GetHistogram(
                  h, [](const float**, void*) {}, nullptr),
              static_cast<int32_t>(0x8000FFFF));
    Start();
    // Both are static because the lambda cannot capture. The total is written before `calls` is
    // raised, so a test that sees the count also sees the finished total.
    static std::atomic<int> calls{0};
    static double luminanceTotal = 0;
    calls = 0;
    ASSERT_EQ(Zenvoycam_GetHistogram(
                  h,
                  [](const float* histogram[4], void*) {
                      double total = 0;
                      // Sums the 256 bins of table 0. If a pixel were missed or counted twice, the
                      // total would differ from the frame's area.
                      for (int i = 0; i < 256; ++i)
                          total += histogram[0][i];
                      luminanceTotal = total;
                      ++calls;
                  },
                  nullptr),
              0);
    // No padding is needed in this buffer: 640 pixels make rows of 1920 bytes, already a multiple
    // of 4.
    std::vector<uint8_t> pixels(size_t{640} * 480 * 3);
    // Three frames are pulled but one call is expected, which shows that a request serves a single
    // frame and then ends.
    for (int i = 0; i < 3; ++i) {
        ZenvoycamFrameInfoV4 info{};
        ASSERT_EQ(Zenvoycam_WaitImageV4(h, 5000, pixels.data(), 0, 24, 0, &info), 0);
    }
    EXPECT_EQ(calls.load(), 1);
    // 640 x 480 = 307200 is far below 2^24, up to which a float holds whole numbers exactly, so
    // the comparison can be exact.
    EXPECT_EQ(luminanceTotal, 640.0 * 480);
}

// The automatic level range stretches the last counted histogram: one common pair in every channel, each
// cutting off about 0.6 % of the samples at either end. Fixed limits read back, a crossed pair is the full
// range, and bad modes and regions are refused.
TEST_F(SimulatedZg410, LevelRangeFromTheHistogramAndFixedLimits) {
    // On a stopped camera there is no histogram to stretch, and the request is refused with
    // E_UNEXPECTED.
    EXPECT_EQ(Zenvoycam_LevelRangeAuto(h), static_cast<int32_t>(0x8000FFFF));
    Start();
    // Filled by the histogram callback and read after `counted` is 1. The callback raises the
    // counter last, so the shares are complete by then.
    static float shares[4][256];
    static std::atomic<int> counted{0};
    counted = 0;
    ASSERT_EQ(Zenvoycam_GetHistogram(
                  h,
                  [](const float* histogram[4], void*) {
                      // Divides each bin by its channel's total, so the shares of a channel add up
                      // to 1 and can be compared with a cut-off fraction whatever the frame size.
                      for (int c = 0; c < 4; ++c) {
                          double total = 0;
                          for (int i = 0; i < 256; ++i)
                              total += histogram[c][i];
                          for (int i = 0; i < 256; ++i)
                              shares[c][i] = static_cast<float>(histogram[c][i] / total);
                      }
                      ++counted;
                  },
                  nullptr),
              0);
    std::vector<uint8_t> pixels(size_t{640} * 480 * 3);
    for (int i = 0; i < 3; ++i) {
        ZenvoycamFrameInfoV4 info{};
        ASSERT_EQ(Zenvoycam_WaitImageV4(h, 5000, pixels.data(), 0, 24, 0, &info), 0);
    }
    ASSERT_EQ(counted.load(), 1);
    // Has to come after the histogram was delivered, since the range is worked out from the last
    // counted one, the same one that `shares` holds.
    ASSERT_EQ(Zenvoycam_LevelRangeAuto(h), 0);
    // The mode starts at 9, a value the camera does not report, so finding 9 afterwards proves
    // that the call succeeded without writing it.
    uint16_t low[4] = {}, high[4] = {}, mode = 9;
    ASSERT_EQ(Zenvoycam_get_LevelRangeV2(h, &mode, nullptr, low, high), 0);
    EXPECT_EQ(mode, 9) << "no mode on a model without the device level range";
    ASSERT_LT(low[0], high[0]);
    EXPECT_TRUE(low[0] > 0 || high[0] < 255) << "the scene does not fill the whole range";
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(low[c], low[0]);
        EXPECT_EQ(high[c], high[0]);
        // Adds up what lies strictly outside the two limits; the bins at `low` and `high`
        // themselves belong to the kept range.
        double below = 0, above = 0;
        for (int i = 0; i < low[0]; ++i)
            below += shares[c][i];
        for (int i = high[0] + 1; i < 256; ++i)
            above += shares[c][i];
        // The bound of 1.2 % is twice the nominal 0.6 %. A limit can fall only on a whole bin, so
        // the share cut off does not match the nominal figure exactly.
        EXPECT_LT(below, 0.012) << "channel " << c;
        EXPECT_LT(above, 0.012) << "channel " << c;
    }

    // Channel 2 is crossed on purpose, 200 above 100, and must read back as 0 and 255. Channel 3
    // already holds the full range, and channels 0 and 1 are ordinary limits that come back
    // unchanged.
    const uint16_t fixedLow[4] = {16, 16, 200, 0}, fixedHigh[4] = {235, 235, 100, 255};
    EXPECT_EQ(Zenvoycam_put_LevelRangeV2(h, 0, nullptr, fixedLow, fixedHigh), 0);
    // Written through the V2 setter and read through the older getter, which shows that both work
    // on the same stored limits.
    ASSERT_EQ(Zenvoycam_get_LevelRange(h, low, high), 0);
    EXPECT_EQ(std::vector<uint16_t>(low, low + 4), (std::vector<uint16_t>{16, 16, 0, 0}));
    EXPECT_EQ(std::vector<uint16_t>(high, high + 4), (std::vector<uint16_t>{235, 235, 255, 255}));

    const ZenvoycamRect unaligned{2, 0, 66, 64};
    EXPECT_EQ(Zenvoycam_put_LevelRangeV2(h, 0, &unaligned, fixedLow, fixedHigh), kInvalidArg);
    EXPECT_EQ(Zenvoycam_put_LevelRangeV2(h, 2, nullptr, fixedLow, fixedHigh), kInvalidArg);
    // A missing array is answered with the pointer error, unlike the bad region and the bad mode
    // above, which are invalid arguments.
    EXPECT_EQ(Zenvoycam_put_LevelRangeV2(h, 0, nullptr, nullptr, fixedHigh), kPointer);
    // One more frame has to arrive, so neither the new limits nor the refused calls have stopped
    // the stream.
    Pull(0);
}

TEST_F(SimulatedZg410, RegionOfInterestOnAStartedCameraShrinksThePulledFrames) {
    // Four zeros remove the region the fixture has set, so the camera starts with the full 1920 x
    // 1080 frame and the shrinking below can be seen.
    ASSERT_EQ(Zenvoycam_put_Roi(h, 0, 0, 0, 0), 0);
    Start();
    Pull();
    // Set while frames are flowing. Pull(1) then flushes and lets one frame pass, so a frame still
    // in the old size is not the one examined.
    ASSERT_EQ(Zenvoycam_put_Roi(h, 64, 32, 320, 240), 0);
    const PulledFrame f = Pull(1);
    EXPECT_EQ(f.width, 320);
    EXPECT_EQ(f.height, 240);
    uint32_t x = 0, y = 0, w = 0, hgt = 0;
    EXPECT_EQ(Zenvoycam_get_Roi(h, &x, &y, &w, &hgt), 0);
    EXPECT_EQ(x, 64u);
    EXPECT_EQ(y, 32u);
    EXPECT_EQ(w, 320u);
    EXPECT_EQ(hgt, 240u);
    // The same region once more changes nothing and answers 1 instead of 0.
    EXPECT_EQ(Zenvoycam_put_Roi(h, 64, 32, 320, 240), 1);

    int32_t fw = 0, fh = 0;
    EXPECT_EQ(Zenvoycam_get_FinalSize(h, &fw, &fh), 0);
    EXPECT_EQ(fw, 320);
    EXPECT_EQ(fh, 240);

    // Binning comes on top of the region: the 320 x 240 picture is delivered as 160 x 120, while
    // the region itself is not set again.
    ASSERT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_BINNING, 0x82), 0);
    int32_t binning = 0;
    EXPECT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_BINNING, &binning), 0);
    EXPECT_EQ(binning, 0x82);
    const PulledFrame binned = Pull(1);
    EXPECT_EQ(binned.width, 160);
    EXPECT_EQ(binned.height, 120);
    // Both values are refused and leave the camera with the binning it had.
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_BINNING, 0x92), kInvalidArg);
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_BINNING, 9), kInvalidArg);
    // Binning and region are undone separately. A width of 1920 at the end needs both, since
    // either one left in place would give a smaller frame.
    ASSERT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_BINNING, 1), 0);
    ASSERT_EQ(Zenvoycam_put_Roi(h, 0, 0, 0, 0), 0);
    EXPECT_EQ(Pull(1).width, 1920);
}

TEST_F(SimulatedZg410, RegionsAreCheckedBeforeAnythingChanges) {
    struct Case {
        uint32_t x, y, w, h;
    };
    // An odd left edge, a zero width with a height, a width of 6, a start at the right edge, a
    // region ending at column 2000 of 1920, and one ending at row 1084 of 1080. A zero size means
    // the full frame only when both dimensions are zero, hence the refusal of the second case.
    for (const Case& c : {Case{1, 0, 8, 8}, Case{0, 0, 0, 8}, Case{2, 0, 6, 8}, Case{1920, 0, 8, 8},
                          Case{1800, 0, 200, 8}, Case{0, 1076, 8, 8}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.w << ", " << c.h);
        EXPECT_EQ(Zenvoycam_put_Roi(h, c.x, c.y, c.w, c.h), kInvalidArg);
    }
    uint32_t w = 0, hgt = 0;
    // Outputs the caller does not want may be null. The size is still the fixture's 640 x 480, so
    // none of the refused calls changed the region in part.
    EXPECT_EQ(Zenvoycam_get_Roi(h, nullptr, nullptr, &w, &hgt), 0);
    EXPECT_EQ(w, 640u);
    EXPECT_EQ(hgt, 480u);
}

// A list of regions on a model without region lists: one region is the region of interest, none the full
// frame, more are not available, missing arrays are refused.
TEST_F(SimulatedZg410, RegionListsOfAtMostOneRegion) {
    // Parallel arrays: entry 0 of each describes the first region, 320 x 240 at 64, 32, and entry
    // 1 a small second one that is counted just in the call with two.
    const uint32_t x[2] = {64, 0}, y[2] = {32, 0}, w[2] = {320, 8}, hg[2] = {240, 8};
    EXPECT_EQ(Zenvoycam_put_RoiN(h, x, y, nullptr, hg, 1), kPointer);
    // The arrays are complete and both regions fit the frame, so the answer is about the number of
    // regions and not about their values.
    EXPECT_EQ(Zenvoycam_put_RoiN(h, x, y, w, hg, 2), kNotImpl);
    ASSERT_EQ(Zenvoycam_put_RoiN(h, x, y, w, hg, 1), 0);
    uint32_t rx = 0, ry = 0, rw = 0, rh = 0;
    ASSERT_EQ(Zenvoycam_get_Roi(h, &rx, &ry, &rw, &rh), 0);
    EXPECT_EQ(std::vector<uint32_t>({rx, ry, rw, rh}), (std::vector<uint32_t>{64, 32, 320, 240}));
    // With a count of 0 there is nothing to read, so null arrays are accepted here although a null
    // array was refused with a count of 1.
    ASSERT_EQ(Zenvoycam_put_RoiN(h, nullptr, nullptr, nullptr, nullptr, 0), 0);
    ASSERT_EQ(Zenvoycam_get_Roi(h, nullptr, nullptr, &rw, &rh), 0);
    EXPECT_EQ(rw, 1920u);
    EXPECT_EQ(Zenvoycam_get_Field(h), 1) << "whole frames, not interlaced fields";
    int32_t skip = 0;
    EXPECT_EQ(Zenvoycam_put_Mode(h, 1), kNotImpl) << "no bin and skip resolutions";
    EXPECT_EQ(Zenvoycam_get_Mode(h, &skip), kNotImpl);
}

// The ZG410 offers RAW8 and RAW12: the bit depth picks between them on a running camera, whose frames keep
// coming at the same size; formats it does not offer and codes out of range are refused.
TEST_F(SimulatedZg410, BitDepthSwitchesThePixelFormatOfARunningCamera) {
    Start();
    // The reference brightness in the 8-bit format, against which the deeper format is compared
    // below.
    const double eightBit = Pull(2).CentreGrey();
    // Uses the object's own method, while the next line asks for the same depth through the
    // option. Its answer of 1 shows that both reach one stored state.
    ASSERT_EQ(h->put_BitDepth(1), 0);
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_BITDEPTH, 1), 1);
    int32_t format = -1, deep = -1;
    ASSERT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_PIXEL_FORMAT, &format), 0);
    ASSERT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_BITDEPTH, &deep), 0);
    // One switch shows in two options: the pixel format code becomes 2 and the bit depth flag 1.
    EXPECT_EQ(format, 2);
    EXPECT_EQ(deep, 1);
    const PulledFrame twelveBit = Pull(2);
    EXPECT_EQ(twelveBit.width, 640);
    // The pulled picture stays at 24 bits, so the deeper samples have to be scaled down to the
    // same brightness. The tolerance is a tenth plus 2 levels: a reference of 100 allows 88 to
    // 112.
    EXPECT_NEAR(twelveBit.CentreGrey(), eightBit, eightBit * 0.1 + 2);

    // Code 4 is a valid format that this model does not offer, so it is "not implemented"; code 20
    // is outside the range of codes and so an invalid argument.
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_PIXEL_FORMAT, 4), kNotImpl);
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_PIXEL_FORMAT, 20), kInvalidArg);
    // The link works the other way too: choosing format 0 sets the bit depth option back to 0.
    ASSERT_EQ(h->put_PixelFormat(0), 0);
    ASSERT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_BITDEPTH, &deep), 0);
    EXPECT_EQ(deep, 0);
    int32_t offered = 0, first = -1, second = -1;
    // Index -1 asks for the number of formats, and 0 upward for their codes in order: two formats,
    // codes 0 and 2. Index 2 is one past the end and is refused.
    ASSERT_EQ(Zenvoycam_get_PixelFormatSupport(h, -1, &offered), 0);
    ASSERT_EQ(Zenvoycam_get_PixelFormatSupport(h, 0, &first), 0);
    ASSERT_EQ(Zenvoycam_get_PixelFormatSupport(h, 1, &second), 0);
    EXPECT_EQ(std::vector<int32_t>({offered, first, second}), (std::vector<int32_t>{2, 0, 2}));
    EXPECT_EQ(Zenvoycam_get_PixelFormatSupport(h, 2, &first), kInvalidArg);
    EXPECT_EQ(Pull(1).width, 640);
}

TEST_F(SimulatedZg410, ColourSettersRefuseValuesOutsideTheirRangesAndKeepTheOldOnes) {
    // 180 is the last hue accepted and 181 the first refused. The value read back afterwards must
    // be the accepted one.
    ASSERT_EQ(Zenvoycam_put_Hue(h, 180), 0);
    EXPECT_EQ(Zenvoycam_put_Hue(h, 181), kInvalidArg);
    int32_t hue = 0;
    EXPECT_EQ(Zenvoycam_get_Hue(h, &hue), 0);
    EXPECT_EQ(hue, 180);
    EXPECT_EQ(Zenvoycam_put_Saturation(h, 256), kInvalidArg);
    EXPECT_EQ(Zenvoycam_put_Brightness(h, -255), 0);
    EXPECT_EQ(Zenvoycam_put_Contrast(h, 256), kInvalidArg);
    EXPECT_EQ(Zenvoycam_put_Gamma(h, 19), kInvalidArg);
    // 120 is taken with 0, and the same value again answers 1, so callers can tell a change from a
    // repetition.
    EXPECT_EQ(Zenvoycam_put_Gamma(h, 120), 0);
    EXPECT_EQ(Zenvoycam_put_Gamma(h, 120), 1);
    EXPECT_EQ(Zenvoycam_put_ExpoAGain(h, 99), kInvalidArg);
    // 272 is 256 + 16, so the value stored is 16, as the getter confirms, whereas 221 fits in a
    // byte and is refused for its size.
    EXPECT_EQ(Zenvoycam_put_AutoExpoTarget(h, 272), 0);  // only the low byte counts: 16
    uint16_t target = 0;
    EXPECT_EQ(Zenvoycam_get_AutoExpoTarget(h, &target), 0);
    EXPECT_EQ(target, 16);
    EXPECT_EQ(Zenvoycam_put_AutoExpoTarget(h, 221), kInvalidArg);
    EXPECT_EQ(Zenvoycam_put_HZ(h, 3), kInvalidArg);
    EXPECT_EQ(Zenvoycam_get_Hue(h, nullptr), kPointer);

    // The refused 64 comes before the accepted 10, and the getter then has to show 10.
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_FRAMERATE, 64), kInvalidArg);
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_FRAMERATE, 10), 0);
    int32_t limit = 0;
    EXPECT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_FRAMERATE, &limit), 0);
    EXPECT_EQ(limit, 10);
    EXPECT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_BITDEPTH, nullptr), kPointer);

    int32_t flip = -1;
    EXPECT_EQ(Zenvoycam_put_VFlip(h, 1), 0);
    EXPECT_EQ(Zenvoycam_put_VFlip(h, 1), 1);
    EXPECT_EQ(Zenvoycam_get_VFlip(h, &flip), 0);
    EXPECT_EQ(flip, 1);
    // The vertical flip was just switched on; the horizontal one must still read 0, so the two are
    // kept apart.
    EXPECT_EQ(Zenvoycam_get_HFlip(h, &flip), 0);
    EXPECT_EQ(flip, 0);
}

TEST_F(SimulatedZg410, WhiteBalanceIsTemperatureAndTintByDefault) {
    const int32_t gains[3] = {10, 0, 0};
    // By default the camera balances by temperature and tint, and the gain setter does not exist
    // in that mode. SimulatedZg410Rgb opens the camera the other way round and gets the opposite
    // answers.
    EXPECT_EQ(Zenvoycam_put_WhiteBalanceGain(h, gains), kNotImpl);
    EXPECT_EQ(Zenvoycam_put_TempTint(h, 1999, 1000), kInvalidArg);
    ASSERT_EQ(Zenvoycam_put_TempTint(h, 3200, 900), 0);
    EXPECT_EQ(Zenvoycam_put_TempTint(h, 3200, 900), 1);
    int32_t temperature = 0, tint = 0;
    ASSERT_EQ(Zenvoycam_get_TempTint(h, &temperature, &tint), 0);
    EXPECT_EQ(temperature, 3200);
    EXPECT_EQ(tint, 900);
}

// The open argument "hflip" is the flip a camera without a stored one starts with.
TEST(SimulatedZg410Flipped, TheOpenArgumentFlipsTheFreshCamera) {
    HZenvoycam h = OpenModel(0x14C8, u";ini;hflip=1");
    ASSERT_NE(h, nullptr);
    int32_t flip = -1;
    EXPECT_EQ(Zenvoycam_get_HFlip(h, &flip), 0);
    EXPECT_EQ(flip, 1);
    EXPECT_EQ(Zenvoycam_get_VFlip(h, &flip), 0);
    EXPECT_EQ(flip, 0);
    // An answer of 0 rather than 1 means that something changed, which confirms that the flip from
    // the open argument was really in force.
    EXPECT_EQ(Zenvoycam_put_HFlip(h, 0), 0);
    Zenvoycam_Close(h);
}

TEST(SimulatedZg410Rgb, WhiteBalanceGainsAreClampedAndReadBack) {
    HZenvoycam h = OpenModel(0x14C8, u";wb=rgb");
    ASSERT_NE(h, nullptr);
    // The first gain is above the limit and must come back as 127 instead of being refused; 0 and
    // -20 are in range and must come back as given.
    const int32_t gains[3] = {200, 0, -20};
    ASSERT_EQ(Zenvoycam_put_WhiteBalanceGain(h, gains), 0);
    int32_t back[3] = {};
    ASSERT_EQ(Zenvoycam_get_WhiteBalanceGain(h, back), 0);
    EXPECT_EQ(back[0], 127);
    EXPECT_EQ(back[1], 0);
    EXPECT_EQ(back[2], -20);
    // With gains chosen at open time, temperature and tint are the mode that is not available.
    EXPECT_EQ(Zenvoycam_put_TempTint(h, 3200, 1000), kNotImpl);
    Zenvoycam_Close(h);
}

// The ZG410 under 3200 K light, its region as in SimulatedZg410, exposed so the grey patch stays unclipped.
HZenvoycam StartUnderWarmLight(const std::u16string& args) {
    // Set before the open and kept until after the start, so the light is in place during both.
    setenv("ZENVOYCAM_SIM_LIGHT_KELVIN", "3200", 1);
    HZenvoycam h = OpenModel(0x14C8, args);
    if (h == nullptr) return nullptr;
    Zenvoycam_put_eSize(h, 1);
    Zenvoycam_put_AutoExpoEnable(h, 0);
    Zenvoycam_put_ExpoAGain(h, 100);
    Zenvoycam_put_ExpoTime(h, 60000);
    Zenvoycam_put_Roi(h, kRegionX, kRegionY, 640, 480);
    const int32_t started = Zenvoycam_StartPullModeWithCallback(h, nullptr, nullptr);
    // Reached whether or not the start succeeded, so a camera opened later does not find this
    // light in the environment.
    unsetenv("ZENVOYCAM_SIM_LIGHT_KELVIN");
    if (started == 0) return h;
    // A camera that did not start is closed here, so the caller has a single null check and no
    // handle to clean up.
    Zenvoycam_Close(h);
    return nullptr;
}

PulledFrame PullFrom(HZenvoycam h, int skip) {
    // Does the work of the fixture's Pull for tests that open their own camera. The buffer holds
    // 640 x 480 pixels, not the full frame, so the region must be set before this is called.
    Zenvoycam_Flush(h);
    PulledFrame f;
    f.pixels.resize(size_t{640} * 480 * 3 + 4096);
    for (int i = 0; i <= skip; ++i) {
        ZenvoycamFrameInfoV4 info{};
        EXPECT_EQ(Zenvoycam_WaitImageV4(h, 5000, f.pixels.data(), 0, 24, 0, &info), 0);
        f.width = static_cast<int32_t>(info.width);
        f.height = static_cast<int32_t>(info.height);
    }
    return f;
}

TEST(SimulatedZg410Balance, AwbInitEqualisesTheGreyPatchUnderWarmLight) {
    HZenvoycam h = StartUnderWarmLight(u";wb=rgb");
    ASSERT_NE(h, nullptr);
    const PulledFrame before = PullFrom(h, 2);
    // A square of 80 x 80 pixels around the middle of the region: 640 + 320 = 960 and 300 + 240 =
    // 540, the centre of the full frame.
    const auto patch = [](const PulledFrame& f, int c) { return f.Mean(c, 280, 200, 360, 280); };
    // Without a clear difference between blue and red at the beginning, the equal channels checked
    // later would prove nothing.
    EXPECT_GT(std::abs(patch(before, 0) - patch(before, 2)), 20);  // the light is visibly warm

    static std::atomic<int> reports{0};
    static int32_t reported[3];
    reports = 0;
    // Asks for one measurement. Five frames follow in PullFrom(h, 4), yet the count must be 1, so
    // the request does not repeat. The callback copies the gains before it raises the count.
    ASSERT_EQ(Zenvoycam_AwbInit(
                  h,
                  [](const int32_t gains[3], void*) {
                      std::copy(gains, gains + 3, reported);
                      ++reports;
                  },
                  nullptr),
              0);
    const PulledFrame after = PullFrom(h, 4);
    EXPECT_EQ(reports.load(), 1);
    // Green is the reference: blue and red must each come within 2 % of it.
    const double g = patch(after, 1);
    EXPECT_NEAR(patch(after, 0) / g, 1.0, 0.02);
    EXPECT_NEAR(patch(after, 2) / g, 1.0, 0.02);
    int32_t gains[3] = {};
    // The gains handed to the callback must also be the ones the camera now keeps, not just a
    // suggestion to the caller.
    ASSERT_EQ(Zenvoycam_get_WhiteBalanceGain(h, gains), 0);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(gains[c], reported[c]);
    // With the largest at 0, the others are zero or negative: the balance weakens the stronger
    // channels and does not amplify the weakest.
    EXPECT_EQ(std::max({gains[0], gains[1], gains[2]}), 0);  // the largest gain is unity
    Zenvoycam_Close(h);
}

TEST(SimulatedZg410Balance, AwbOnceReportsTheLightsTemperature) {
    // With no settings text the camera works in temperature and tint, the mode that AwbOnce needs
    // here and in which AwbInit is refused below.
    HZenvoycam h = StartUnderWarmLight(u"");
    ASSERT_NE(h, nullptr);
    PullFrom(h, 1);
    static std::atomic<int32_t> temperature{0};
    temperature = 0;
    ASSERT_EQ(Zenvoycam_AwbOnce(
                  h, [](int32_t t, int32_t, void*) { temperature = t; }, nullptr),
              0);
    PullFrom(h, 3);
    // The result is an estimate made from the picture, so 300 K to either side of the light's 3200
    // K is accepted.
    EXPECT_NEAR(temperature.load(), 3200, 300);
    EXPECT_EQ(Zenvoycam_AwbInit(h, nullptr, nullptr), kNotImpl);
    Zenvoycam_Close(h);
}

TEST(SimulatedZg410Balance, ContinuousWhiteBalanceFollowsTheLight) {
    HZenvoycam h = StartUnderWarmLight(u";wb=rgb");
    ASSERT_NE(h, nullptr);
    // No callback and no further request: once this option is set, the frames themselves have to
    // become neutral. The second identical call answers 1, and the value reads back with its sign.
    ASSERT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_AWB_CONTINUOUS, -2), 0);
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_AWB_CONTINUOUS, -2), 1);
    int32_t every = 0;
    ASSERT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_AWB_CONTINUOUS, &every), 0);
    EXPECT_EQ(every, -2);
    const PulledFrame after = PullFrom(h, 4);
    const auto patch = [&after](int c) { return after.Mean(c, 280, 200, 360, 280); };
    EXPECT_NEAR(patch(0) / patch(1), 1.0, 0.02);
    EXPECT_NEAR(patch(2) / patch(1), 1.0, 0.02);
    Zenvoycam_Close(h);
}

// The automatic-exposure tuning options: a value in range is taken and read back, the same value again
// changes nothing, a value out of range is refused and the stored one kept.
TEST_F(SimulatedZg410, AutoExposureTuningOptionsCheckTheirRanges) {
    // `again` is the answer expected when the good value is put a second time. It defaults to 1,
    // unchanged, and the percentile's row overrides it with 0. The threshold appears twice to test
    // both ends, 16 being too large and 1 too small.
    struct Case {
        uint32_t option;
        int32_t good, bad;
        int32_t again = 1;
    };
    // The percentile is handed on whether or not it changed.
    for (const Case& c :
         {Case{ZENVOYCAM_OPTION_AUTOEXP_POLICY, 2, 4}, Case{ZENVOYCAM_OPTION_AUTOEXP_THRESHOLD, 9, 16},
          Case{ZENVOYCAM_OPTION_AUTOEXP_THRESHOLD, 2, 1},
          Case{ZENVOYCAM_OPTION_AUTOEXPOSURE_PERCENT, 90, 101, 0},
          Case{ZENVOYCAM_OPTION_AUTOEXP_EXPOTIME_DAMP, 1000, 1001},
          Case{ZENVOYCAM_OPTION_AUTOEXP_GAIN_DAMP, 300, -1},
          Case{ZENVOYCAM_OPTION_OVEREXP_POLICY, 1, 1001}}) {
        SCOPED_TRACE(testing::Message() << "option " << c.option);
        // The order matters: the good value is put twice, then the bad one, and the value read
        // last must still be the good one.
        EXPECT_EQ(Zenvoycam_put_Option(h, c.option, c.good), 0);
        EXPECT_EQ(Zenvoycam_put_Option(h, c.option, c.good), c.again);
        EXPECT_EQ(Zenvoycam_put_Option(h, c.option, c.bad), kInvalidArg);
        int32_t value = -7;
        EXPECT_EQ(Zenvoycam_get_Option(h, c.option, &value), 0);
        EXPECT_EQ(value, c.good);
        EXPECT_EQ(Zenvoycam_get_Option(h, c.option, nullptr), kPointer);
    }
}

// The caller's demosaic replaces the built-in one on every Bayer frame until it is removed.
TEST_F(SimulatedZg410, CallersDemosaicReplacesTheBuiltInOne) {
    // The demosaic callback cannot capture, so what it sees goes into statics, and they are atomic
    // because it may run on another thread. It writes no output, so the pulled pixels carry no
    // meaning and are not looked at.
    static std::atomic<int> calls{0};
    static std::atomic<uint32_t> seenFourcc{0}, seenDepth{0};
    static std::atomic<int32_t> seenWidth{0};
    calls = 0;
    ASSERT_EQ(Zenvoycam_put_Demosaic(
                  h,
                  [](uint32_t fourcc, int32_t width, int32_t, const void*, void*, uint32_t depth, void*) {
                      seenFourcc = fourcc;
                      seenWidth = width;
                      seenDepth = depth;
                      ++calls;
                  },
                  nullptr),
              0);
    Start();
    Pull(2);
    // Pull(2) waits for three frames, and each delivered frame needs one demosaic call. More calls
    // are possible, since frames dropped by the flush may have been converted as well.
    EXPECT_GE(calls.load(), 3);
    EXPECT_EQ(seenWidth.load(), 640);
    EXPECT_EQ(seenDepth.load(), 8u);
    const uint32_t fourcc = seenFourcc.load();
    // The four bytes of the code are the letters in memory order, so the number is read as text
    // rather than compared as a value.
    const std::string letters(reinterpret_cast<const char*>(&fourcc), 4);
    EXPECT_TRUE(letters == "GBRG" || letters == "RGGB" || letters == "BGGR" || letters == "GRBG") << letters;

    ASSERT_EQ(Zenvoycam_put_Demosaic(h, nullptr, nullptr), 0);
    // A frame already being converted when the callback is removed may still call it, so two
    // frames pass before the count is taken. After that it must not move.
    Pull(1);
    const int afterRemoval = calls.load();
    Pull(2);
    EXPECT_EQ(calls.load(), afterRemoval);
}

// Frame-rate figures: every received frame is counted, the pulled ones passed, over a positive time.
TEST_F(SimulatedZg410, FrameStatisticsCountTheReceivedFrames) {
    EXPECT_EQ(Zenvoycam_get_FrameRate(h, nullptr, nullptr, nullptr), kPointer);
    Start();
    // Pulls six frames, which is where the lower bounds of 6 below come from. They are not exact,
    // because the camera also receives frames that are flushed or not yet pulled.
    Pull(5);
    uint32_t frames = 0, time = 0, total = 0, passed = 0, totalPassed = 0;
    ASSERT_EQ(h->get_FrameStats(&frames, &time, &total, &passed, &totalPassed), 0);
    EXPECT_GE(total, 6u);
    EXPECT_GE(totalPassed, 6u);
    EXPECT_LE(totalPassed, total);
    EXPECT_GT(frames, 0u);
    // `frames` and `passed` describe the same stretch of time, so the delivered count cannot
    // exceed the received one.
    EXPECT_LE(passed, frames);
    EXPECT_GT(time, 0u);
    uint32_t rateTotal = 0;
    // The first two outputs may be null as long as the total is given. The camera is still
    // running, so this later total may have grown but cannot be smaller.
    ASSERT_EQ(Zenvoycam_get_FrameRate(h, nullptr, nullptr, &rateTotal), 0);
    EXPECT_GE(rateTotal, total);
}

TEST(SimulatedZc620, CoolerTargetDefaultAndTemperatureFollowsTheCooler) {
    ASSERT_EQ(kPropertiesPlugged, 0);
    HZenvoycam h = OpenModel(0x1625);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(Zenvoycam_put_Temperature(h, -2730), 0);
    int32_t target = 0;
    ASSERT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_TECTARGET, &target), 0);
    const int32_t byDefault = target;
    // Moves the target away from the default, so that finding the default again after the next
    // temperature call is a real change and not a value left over.
    ASSERT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_TECTARGET, -150), 0);
    ASSERT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_TECTARGET, &target), 0);
    EXPECT_EQ(target, -150);
    ASSERT_EQ(Zenvoycam_put_Temperature(h, -2731), 0);
    ASSERT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_TECTARGET, &target), 0);
    EXPECT_EQ(target, byDefault);
    ASSERT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_TECTARGET, -150), 0);
    // The variable holds the default from the last read, but the target just set is -150, and the
    // distances below are measured from it.
    target = -150;
    ASSERT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_TEC, 1), 0);
    // The first reading is the starting point and the last of twenty more the end point. No pause
    // is needed between them for the simulated temperature to fall.
    int16_t first = 0, later = 0;
    ASSERT_GE(Zenvoycam_get_Temperature(h, &first), 0);
    for (int i = 0; i < 20; ++i)
        ASSERT_GE(Zenvoycam_get_Temperature(h, &later), 0);
    EXPECT_LT(later, first);
    // Falling is not enough on its own: the last reading must also be no farther from the target
    // than the first.
    EXPECT_LE(std::abs(later - target), std::abs(first - target));
    ASSERT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_TEC, 0), 0);
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_TECTARGET, 2000), kInvalidArg);
    EXPECT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_BITDEPTH, nullptr), kPointer);
    Zenvoycam_Close(h);
}

// Means of the grey patch's stored channels (blue, green, red).
std::vector<double> PatchMeans(const PulledFrame& f) {
    // The same middle fifth as CentreGrey, but with the channels kept apart, since the tests using
    // it look at the tint and not just the brightness.
    const int l = f.width * 2 / 5, t = f.height * 2 / 5, r = f.width * 3 / 5, b = f.height * 3 / 5;
    return {f.Mean(0, l, t, r, b), f.Mean(1, l, t, r, b), f.Mean(2, l, t, r, b)};
}

// The caller's tables reach the pulled frames: a linear table rewrites every raw sample until it is taken
// back; initial white-balance gains scale red; a colour matrix that exchanges red and blue moves that
// tint to blue, and no matrix restores the identity.
TEST_F(SimulatedZg410, CallersTablesReachThePulledFrames) {
    Start();
    const std::vector<double> plain = PatchMeans(Pull(2));
    ASSERT_GT(plain[1], 20.0);

    // One entry for every possible 8-bit and 16-bit sample. With zeros throughout, any raw value
    // maps to 0 and the picture must turn black.
    std::vector<uint8_t> dark8(256, 0);
    std::vector<uint16_t> dark16(65536, 0);
    EXPECT_EQ(Zenvoycam_put_Linear(h, dark8.data(), nullptr), kPointer) << "a 12-bit model takes both tables";
    ASSERT_EQ(Zenvoycam_put_Linear(h, dark8.data(), dark16.data()), 0);
    EXPECT_LT(PatchMeans(Pull(2))[1], 1.0);
    ASSERT_EQ(Zenvoycam_put_Linear(h, nullptr, nullptr), 0);
    EXPECT_NEAR(PatchMeans(Pull(2))[1], plain[1], 3.0);

    // 256 stands for a gain of 1, so 384 is 384 / 256 = 1.5. Red comes first here but is stored
    // last in the pulled frame, so it is index 2 that rises while blue at index 0 stays.
    const uint16_t warm[3] = {384, 256, 256};
    ASSERT_EQ(Zenvoycam_put_InitWBGain(h, warm), 0);
    const std::vector<double> tinted = PatchMeans(Pull(2));
    EXPECT_NEAR(tinted[2] / plain[2], 1.5, 0.1);
    EXPECT_NEAR(tinted[0], plain[0], 3.0);

    // Three rows of three. The first and last each take half of red and half of blue, and the
    // middle one passes green through. With blue at 100 and red at 150, both come out as 125.
    const double mixRedBlue[9] = {0.5, 0, 0.5, 0, 1, 0, 0.5, 0, 0.5};
    ASSERT_EQ(Zenvoycam_put_ColorMatrix(h, mixRedBlue), 0);
    const std::vector<double> mixed = PatchMeans(Pull(2));
    EXPECT_NEAR(mixed[0], (tinted[0] + tinted[2]) / 2, 3.0);
    EXPECT_NEAR(mixed[2], (tinted[0] + tinted[2]) / 2, 3.0);
    ASSERT_EQ(Zenvoycam_put_ColorMatrix(h, nullptr), 0);
    // Compared with `tinted` and not with `plain`, because the initial white-balance gains are
    // still in force after the matrix is gone.
    EXPECT_NEAR(PatchMeans(Pull(2))[2], tinted[2], 3.0);

    EXPECT_EQ(Zenvoycam_put_Curve(h, dark8.data(), dark16.data()), kNotImpl) << "no curve support";
}

// The raw data format follows the pixel format; real-time delivery is a checked mode; a model without still
// resolutions, hardware binning, self trigger or focus motor says so.
TEST_F(SimulatedZg410, RawFormatRealTimeAndFeaturesTheModelLacks) {
    uint32_t fourcc = 0, bits = 0;
    ASSERT_EQ(Zenvoycam_get_RawFormat(h, &fourcc, &bits), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&fourcc), 4), "GRBG");
    EXPECT_EQ(bits, 8u);
    ASSERT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_BITDEPTH, 1), 0);
    // The two outputs are independent, and either may be null. The depth follows the switch to 12
    // bits made just before.
    ASSERT_EQ(Zenvoycam_get_RawFormat(h, &fourcc, nullptr), 0);
    ASSERT_EQ(Zenvoycam_get_RawFormat(h, nullptr, &bits), 0);
    EXPECT_EQ(bits, 12u);

    int32_t mode = 9;
    EXPECT_EQ(Zenvoycam_put_RealTime(h, 3), kInvalidArg);
    EXPECT_EQ(Zenvoycam_put_RealTime(h, -3), kInvalidArg);
    EXPECT_EQ(Zenvoycam_put_RealTime(h, 1), 0);
    EXPECT_EQ(Zenvoycam_put_RealTime(h, 1), 1);
    EXPECT_EQ(Zenvoycam_get_RealTime(h, &mode), 0);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(Zenvoycam_get_RealTime(h, nullptr), kPointer);

    int32_t w = 0, hg = 0;
    EXPECT_EQ(Zenvoycam_get_StillResolutionNumber(h), 0);
    // With no still resolutions even index 0 is past the end, so it is an invalid argument and not
    // a missing feature.
    EXPECT_EQ(Zenvoycam_get_StillResolution(h, 0, &w, &hg), kInvalidArg);

    EXPECT_EQ(Zenvoycam_get_BinningNumber(h), 0);
    EXPECT_EQ(Zenvoycam_put_Binning(h, "2x2", nullptr), kNotImpl);
    uint8_t record[36] = {};
    EXPECT_EQ(Zenvoycam_put_SelfTrigger(h, record), kNotImpl);
    EXPECT_EQ(Zenvoycam_get_FocusMotor(h, record), kNotImpl);
}

// Options kept by the camera, its parameter layer and its device: each row's range and its unchanged
// answer, the heater within the model's levels, the cooler's ranges, and codes without meaning.
TEST(SimulatedZc620, StateOptionsCheckTheirRangesAndReadBack) {
    ASSERT_EQ(kPropertiesPlugged, 0);
    HZenvoycam h = OpenModel(0x1625);
    ASSERT_NE(h, nullptr);
    struct Put {
        uint32_t option;
        int32_t value;
        int32_t result;
    };
    // The rows run in this order on one camera, and later answers depend on earlier rows: 500
    // gives 0 the first time and 1 the second. A row answered with 1 at its first use shows the
    // default, such as thread priority 1 and upside down 1. The refused heater values 5 and -1 lie
    // on either side of the model's levels.
    const Put puts[] = {
        {ZENVOYCAM_OPTION_NOFRAME_TIMEOUT, 300, kInvalidArg},
        {ZENVOYCAM_OPTION_NOFRAME_TIMEOUT, -1, kInvalidArg},
        {ZENVOYCAM_OPTION_NOFRAME_TIMEOUT, 500, 0},
        {ZENVOYCAM_OPTION_NOFRAME_TIMEOUT, 500, 1},
        {ZENVOYCAM_OPTION_NOFRAME_TIMEOUT, 0, 0},
        {ZENVOYCAM_OPTION_THREAD_PRIORITY, 4, kInvalidArg},
        {ZENVOYCAM_OPTION_THREAD_PRIORITY, 1, 1},
        {ZENVOYCAM_OPTION_THREAD_PRIORITY, 0, 0},
        {ZENVOYCAM_OPTION_HEAT, 5, kInvalidArg},
        {ZENVOYCAM_OPTION_HEAT, -1, kInvalidArg},
        {ZENVOYCAM_OPTION_HEAT, 4, 0},
        {ZENVOYCAM_OPTION_UPSIDE_DOWN, 1, 1},
        {ZENVOYCAM_OPTION_UPSIDE_DOWN, 0, 0},
        {ZENVOYCAM_OPTION_FRONTEND_DEQUE_LENGTH, 1, kInvalidArg},
        {ZENVOYCAM_OPTION_FRONTEND_DEQUE_LENGTH, 8, 0},
        {ZENVOYCAM_OPTION_NOPACKET_TIMEOUT, 499, kInvalidArg},
        {ZENVOYCAM_OPTION_NOPACKET_TIMEOUT, 600, 0},
        {ZENVOYCAM_OPTION_COLORMATRIX, 0, 0},
        {ZENVOYCAM_OPTION_COLORMATRIX, 0, 1},
        {ZENVOYCAM_OPTION_WBGAIN, 1, 1},
        {3, 0, kInvalidArg},
        {ZENVOYCAM_OPTION_HEAT_MAX, 1, kInvalidArg},
        {90, 0, kNotImpl},
        {ZENVOYCAM_OPTION_LOW_POWER_EXPOTIME, 1, kNotImpl},
    };
    for (const Put& p : puts) {
        SCOPED_TRACE(testing::Message() << "put_Option(" << p.option << ", " << p.value << ")");
        EXPECT_EQ(Zenvoycam_put_Option(h, p.option, p.value), p.result);
    }
    struct Get {
        uint32_t option;
        int32_t value;
    };
    // Expects the last accepted value from the list above, so a refused value that had been stored
    // would show up here. The cooler range packs its maximum into the high half and its minimum
    // into the low half: 400 and -500 give 0x0190FE0C. The mask keeps the sign bits of -500 out of
    // the upper half.
    const Get gets[] = {{ZENVOYCAM_OPTION_NOFRAME_TIMEOUT, 0},
                        {ZENVOYCAM_OPTION_THREAD_PRIORITY, 0},
                        {ZENVOYCAM_OPTION_HEAT, 4},
                        {ZENVOYCAM_OPTION_HEAT_MAX, 4},
                        {ZENVOYCAM_OPTION_UPSIDE_DOWN, 0},
                        {ZENVOYCAM_OPTION_FRONTEND_DEQUE_LENGTH, 8},
                        {ZENVOYCAM_OPTION_NOPACKET_TIMEOUT, 600},
                        {ZENVOYCAM_OPTION_COLORMATRIX, 0},
                        {ZENVOYCAM_OPTION_WBGAIN, 1},
                        {ZENVOYCAM_OPTION_TECTARGET_RANGE,
                         static_cast<int32_t>(400u << 16 | (static_cast<uint32_t>(-500) & 0xFFFF))}};
    for (const Get& g : gets) {
        SCOPED_TRACE(testing::Message() << "get_Option(" << g.option << ")");
        // A value that no row expects, so an option that answers 0 without writing its output is
        // noticed.
        int32_t value = -12345;
        EXPECT_EQ(Zenvoycam_get_Option(h, g.option, &value), 0);
        EXPECT_EQ(value, g.value);
    }
    int32_t value = 0;
    // A null output tells whether an option exists: kPointer if it does, kNotImpl if not. Options
    // 3 and 57 show the limit of this: both answer kPointer to null, yet give an error once there
    // is somewhere to write.
    EXPECT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_HEAT, nullptr), kPointer) << "the ZC620 has a heater";
    EXPECT_EQ(Zenvoycam_get_Option(h, 3, nullptr), kPointer);
    EXPECT_EQ(Zenvoycam_get_Option(h, 3, &value), kInvalidArg);
    EXPECT_EQ(Zenvoycam_get_Option(h, 90, nullptr), kNotImpl);
    EXPECT_EQ(Zenvoycam_get_Option(h, 57, nullptr), kPointer);
    EXPECT_EQ(Zenvoycam_get_Option(h, 57, &value), kNotImpl);

    // Conversion gain: two steps on the ZC620, stored while stopped and sent to the sensor while started;
    // no denoise, anti shutter or curve on this model.
    int32_t cg = -1;
    ASSERT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_CG, &cg), 0);
    EXPECT_EQ(cg, 1) << "the model's default";
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_CG, 2), kInvalidArg);
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_CG, 1), 1);
    // On a stopped camera a new value answers 1 just as an unchanged one does, so the getter is
    // needed to see that 0 was stored.
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_CG, 0), 1) << "stored, sent at the start";
    ASSERT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_CG, &cg), 0);
    EXPECT_EQ(cg, 0);
    // Cooler voltage: the ZC620's range is 61 alone; the reading comes from the sensor board.
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_TEC_VOLTAGE_MAX, 61), 1);
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_TEC_VOLTAGE_MAX, 62), kInvalidArg);
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_TEC_VOLTAGE, 0), kNotImpl);
    int32_t volts = -1;
    ASSERT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_TEC_VOLTAGE_MAX, &volts), 0);
    EXPECT_EQ(volts, 61);
    EXPECT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_TEC_VOLTAGE_RANGE, &volts), 0);
    // Minimum and maximum share one word, a half each. Both are 61, which is 0x3D.
    EXPECT_EQ(volts, 0x003D003D);
    EXPECT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_TEC_VOLTAGE, nullptr), kPointer);
    EXPECT_GE(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_TEC_VOLTAGE, &volts), 0);
    for (const uint32_t option :
         {ZENVOYCAM_OPTION_CURVE, ZENVOYCAM_OPTION_DENOISE, ZENVOYCAM_OPTION_ANTI_SHUTTER})
        EXPECT_EQ(Zenvoycam_get_Option(h, option, nullptr), kNotImpl) << option;
    // The range is checked before the support here: 101 is an invalid argument even though this
    // model has no denoise, as the loop above has shown.
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_DENOISE, 101), kInvalidArg);

    ASSERT_EQ(Zenvoycam_put_eSize(h, 2), 0) << "the smallest frames start fastest";
    ASSERT_EQ(Zenvoycam_StartPullModeWithCallback(h, nullptr, nullptr), 0);
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_UPSIDE_DOWN, 1), static_cast<int32_t>(0x8000FFFF))
        << "refused while started";
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_HEAT, 4), 1);
    // The same kind of change that answered 1 on the stopped camera answers 0 now, because the
    // value goes to the sensor at once.
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_CG, 1), 0);
    ASSERT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_CG, &cg), 0);
    EXPECT_EQ(cg, 1);
    Zenvoycam_Close(h);
}

// The internal companion, found by its identifier: frame-rate limits per resolution, the exposure time
// kept per mode (the video one applies in video mode), the pipeline's mode byte, and the histogram request
// refused while stopped.
TEST_F(SimulatedZg410, InternalCompanionByItsIdentifier) {
    IInternal* internal = nullptr;
    // The handle is an interface pointer, so it can be asked for another interface by identifier.
    // The pointer is passed as void**, and the result is checked separately from the returned
    // code.
    ASSERT_EQ(h->QueryInterface(ZenvoycamIid::Internal, reinterpret_cast<void**>(&internal)), 0);
    ASSERT_NE(internal, nullptr);
    // The limit for the resolution in use, entry 1, which the fixture selected. The call with an
    // index asks about an entry without selecting it.
    EXPECT_EQ(internal->get_MaxFrameRate(), 75) << "1920 x 1080";
    EXPECT_EQ(internal->get_MaxFrameRateN(0), 47);
    EXPECT_EQ(internal->get_MaxFrameRateN(9), 47) << "entry 0 past the table";

    // The camera is in video mode, so the time for mode 0 becomes the exposure time in force,
    // while the 5000 for mode 1 is merely kept. The getter must show 20000 although 5000 was
    // written last.
    ASSERT_EQ(internal->put_ModeTime(0, 20000), 0);
    ASSERT_EQ(internal->put_ModeTime(1, 5000), 0);
    uint32_t time = 0;
    ASSERT_EQ(Zenvoycam_get_ExpoTime(h, &time), 0);
    EXPECT_EQ(time, 20000u);
    ASSERT_EQ(internal->get_ModeTime(1, &time), 0);
    EXPECT_EQ(time, 5000u);
    EXPECT_EQ(internal->get_ModeTime(0, nullptr), kPointer);

    uint8_t mode = 9;
    ASSERT_EQ(internal->put_PipelineMode(3), 0);
    ASSERT_EQ(internal->get_PipelineMode(&mode), 0);
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(internal->put_HistogramCallback([](const float**, void*) {}, nullptr, 1),
              static_cast<int32_t>(0x8000FFFF));
}

}  // namespace

TEST_F(SimulatedZg410, OutputFormatRawOutputAndByteOrder) {
    int32_t value = -9;
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_RGB, 3), kNotImpl);  // grey output of a colour camera
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_RGB, 6), kInvalidArg);
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_RGB, 2), 0);
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_RGB, 2), 1);
    EXPECT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_RGB, &value), 0);
    EXPECT_EQ(value, 2);
    // Back to the 24-bit format, because the frames pulled below are read at 3 bytes a pixel.
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_RGB, 0), 0);

    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_RAW, 1), 0);
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_RAW, 7), 1);  // clamped to 1
    // -5 is clamped to -1, as the getter shows, and differs from the stored 1, so the answer is 0.
    // The 7 before it was clamped to the value already stored and answered 1.
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_RAW, -5), 0);
    EXPECT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_RAW, &value), 0);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_RAW, 0), 0);

    EXPECT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_BYTEORDER, &value), 0);
    EXPECT_EQ(value, 1);                             // blue first
    ASSERT_EQ(Zenvoycam_put_Roi(h, 0, 0, 0, 0), 0);  // the whole scene, coloured shapes included
    Start();
    // Output format and raw output are fixed while the camera runs, whereas the byte order below
    // may be changed at that time.
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_RGB, 2), static_cast<int32_t>(0x8000FFFF));
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_RAW, 1), static_cast<int32_t>(0x8000FFFF));
    const PulledFrame blueFirst = Pull(2);
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_BYTEORDER, 0), 0);  // restarts the running camera
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_BYTEORDER, 0), 1);
    const PulledFrame redFirst = Pull(2);
    ASSERT_EQ(redFirst.width, blueFirst.width);
    // Mean absolute difference between channel a of the first frame and channel b of the second.
    const auto apart = [&](int a, int b) {
        // Both frames must have the same size, as asserted above, because one loop indexes both.
        // The bytes are widened to int before the subtraction, so a negative difference does not
        // wrap.
        double sum = 0;
        const size_t n = static_cast<size_t>(blueFirst.width) * blueFirst.height;
        for (size_t y = 0; y < static_cast<size_t>(blueFirst.height); ++y)
            for (size_t x = 0; x < static_cast<size_t>(blueFirst.width); ++x)
                sum += std::abs(blueFirst.pixels[blueFirst.Stride() * y + 3 * x + a] -
                                redFirst.pixels[redFirst.Stride() * y + 3 * x + b]);
        return sum / n;
    };
    // Channel 0 of the first order and channel 2 of the second are the same colour, so they must
    // differ less than half as much as equal positions do. The coloured shapes are needed for
    // this: in a grey scene every pairing would look alike.
    EXPECT_LT(apart(0, 2) * 2, apart(0, 0));
    EXPECT_LT(apart(2, 0) * 2, apart(2, 2));
}

TEST_F(SimulatedZg410, BlackLevelFollowsThePixelFormatsScale) {
    int32_t value = 0;
    ASSERT_GE(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_BITDEPTH, 0), 0);  // 8-bit samples
    // The value is in the scale of the current pixel format. The 10 set at 8 bits is 10 x 16 = 160
    // for the 12-bit sensor, so asking for 160 in the sensor's scale below is no change.
    EXPECT_GE(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_BLACKLEVEL, 10),
              0);  // stored; sent to the device at the start
    EXPECT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_BLACKLEVEL, &value), 0);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_BLACKLEVEL_SENSOR, 160),
              1);  // 10 in 8 bits is 160 in the sensor's 12
    EXPECT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_BLACKLEVEL_SENSOR, &value), 0);
    EXPECT_EQ(value, 160);
    EXPECT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_BLACKLEVEL_SENSOR, nullptr), kPointer);
    // 40 x 16 = 640 is too much on the sensor's scale, although 40 looks small at 8 bits. The
    // refusal leaves the 160 in place, which the read after the depth change confirms.
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_BLACKLEVEL, 40),
              kInvalidArg);  // 640 is past the 12-bit limit
    ASSERT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_BITDEPTH, 1), 0);
    // The level has not changed, just the scale it is read in: at 12 bits the option shows the
    // sensor's 160 itself.
    EXPECT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_BLACKLEVEL, &value), 0);
    EXPECT_EQ(value, 160);
    EXPECT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_BLACKLEVEL, nullptr), kPointer);
}

TEST_F(SimulatedZg410, FrameMemoryDepthLinearToneAndUnavailableRows) {
    int32_t value = 0;
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_DDR_DEPTH, 2), kInvalidArg);
    // On the stopped camera both changes of this option answer 1, so the getter between them is
    // what shows that the value was stored.
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_DDR_DEPTH, 1), 1);  // stored for the next start
    EXPECT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_DDR_DEPTH, &value), 0);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_DDR_DEPTH, 0), 1);

    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_LINEAR, 1), 0);
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_LINEAR, 1), 0);  // never S_FALSE
    EXPECT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_LINEAR, &value), 0);
    EXPECT_EQ(value, 1);

    // Features the ZG410 lacks: precise frame rate and bandwidth, zero offset, sequencer, timed trigger.
    for (uint32_t option : {ZENVOYCAM_OPTION_MAX_PRECISE_FRAMERATE, ZENVOYCAM_OPTION_PRECISE_FRAMERATE,
                            ZENVOYCAM_OPTION_BANDWIDTH, ZENVOYCAM_OPTION_MIN_PRECISE_FRAMERATE,
                            ZENVOYCAM_OPTION_SEQUENCER_ONOFF, ZENVOYCAM_OPTION_SEQUENCER_NUMBER,
                            ZENVOYCAM_OPTION_ZERO_OFFSET, ZENVOYCAM_OPTION_TIMED_TRIGGER_NUM}) {
        // A null output is enough here: the support test comes before the pointer check, so a
        // missing feature answers kNotImpl and not kPointer.
        EXPECT_EQ(Zenvoycam_get_Option(h, option, nullptr), kNotImpl) << option;
        EXPECT_EQ(Zenvoycam_put_Option(h, option, 1), kNotImpl) << option;
    }
    // The sequencer options are a family in which an index is added to the base code; an entry of
    // a family the model lacks is refused like a single option.
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_SEQUENCER_EXPOTIME + 1, 1000), kNotImpl);
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_TIMED_TRIGGER_LOW, 1), kNotImpl);
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_TIMED_TRIGGER_HIGH, 1), kNotImpl);
    EXPECT_EQ(Zenvoycam_put_Option(h, 0x08000000, 1), kInvalidArg);  // no such family
}

TEST_F(SimulatedZg410, MotorTableAndHardwareEvents) {
    int32_t value = -1;
    // 21 is refused for its size before the device is asked; 2 is a valid number, and only then
    // does the lack of motors decide the answer.
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_MOTOR_NUMBER, 21), kInvalidArg);
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_MOTOR_NUMBER, 2),
              kNotImpl);  // the device has no motors
    EXPECT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_MOTOR_NUMBER, &value), 0);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_MOTOR_POS, 5), kInvalidArg);  // past the empty table
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_MOTOR_POS, 703), kInvalidArg);

    // An event's own switch is the base code plus the event's number, while the base code alone is
    // the general enable flag. Number 0x4005 is not known to the device and is refused by setter
    // and getter alike.
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_EVENT_HARDWARE + 0x4003, 1), 0);
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_EVENT_HARDWARE + 0x4005, 1), kInvalidArg);
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_EVENT_HARDWARE, 1), 0);
    EXPECT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_EVENT_HARDWARE + 0x4003, nullptr), kPointer);
    // The device keeps each event's switch; the enable flag is the camera's own.
    EXPECT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_EVENT_HARDWARE + 0x4003, &value), 0);
    EXPECT_EQ(value, 1);
    // 0x4004 is a known event that was not switched on, so it reads 0 while its neighbour 0x4003
    // reads 1: the switches are kept separately.
    EXPECT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_EVENT_HARDWARE + 0x4004, &value), 0);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_EVENT_HARDWARE + 0x4005, &value), kInvalidArg);
    EXPECT_EQ(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_EVENT_HARDWARE, &value), 0);
    EXPECT_EQ(value, 1);
    Start();
    // The enable flag cannot be changed once the camera has started, not even to switch it off.
    EXPECT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_EVENT_HARDWARE, 0), static_cast<int32_t>(0x8000FFFF));
}

namespace {

// The largest and the smallest sample of one pulled raw 12-bit frame of the region, with or without
// zero padding.
std::pair<uint16_t, uint16_t> RawSampleRange(HZenvoycam h, int32_t zeroPadding, bool& allOnSixteenths) {
    // The caller must already have chosen raw output and the deeper format. The padding is set
    // while the camera is stopped, and the stream is started afterwards.
    EXPECT_GE(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_ZERO_PADDING, zeroPadding), 0);
    EXPECT_EQ(Zenvoycam_StartPullModeWithCallback(h, nullptr, nullptr), 0);
    // One 16-bit sample for each pixel of the fixture's region; raw frames have no colour triples,
    // so there is no factor of 3.
    std::vector<uint16_t> samples(640 * 480);
    ZenvoycamFrameInfoV4 info{};
    EXPECT_EQ(Zenvoycam_WaitImageV4(h, 5000, samples.data(), 0, 0, 0, &info), 0);
    // Leaves the camera stopped, so the next call can set the other padding and start again.
    EXPECT_EQ(Zenvoycam_Stop(h), 0);
    // A multiple of 16 has its four lowest bits clear, which is the mark of a 12-bit sample moved
    // up by four.
    allOnSixteenths = std::all_of(samples.begin(), samples.end(), [](uint16_t v) { return v % 16 == 0; });
    const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    return {*low, *high};
}

}  // namespace

// Zero padding widens delivered 12-bit raw samples to the full 16 bits: every sample moves up four bits.
TEST_F(SimulatedZg410, ZeroPaddingWidensRawSamplesToSixteenBits) {
    ASSERT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_BITDEPTH, 1), 0);
    ASSERT_EQ(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_RAW, 1), 0);
    bool sixteenths = false;
    // The comparison run: samples stay within 12 bits, and at least one is not a multiple of 16.
    // Without that, the check on the padded frame could pass by chance.
    const auto plain = RawSampleRange(h, 0, sixteenths);
    EXPECT_LE(plain.second, 4095);
    EXPECT_FALSE(sixteenths);
    const auto padded = RawSampleRange(h, 1, sixteenths);
    EXPECT_TRUE(sixteenths);
    // A 12-bit sample of 300 becomes 300 x 16 = 4800, so the brightest sample has to pass the old
    // limit of 4095.
    EXPECT_GT(padded.second, 4095);
}
