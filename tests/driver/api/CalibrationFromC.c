/* Live calibration as a C program sees it on the simulated ZG410: "dark" runs a four-frame dark field on
   the capped scene and follows its status word; "flat" runs an eight-frame flat field on the evenly lit
   scene and measures how it evens out the lens fall-off. The scene comes from ZENVOYCAM_SIM_SCENE. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "CheckFromC.h"
#include "driver/include/zenvoycam.h"

enum { kWidth = 1920, kHeight = 1080, kPatch = 16, kSettleFrames = 8 };

static const int32_t kInvalidArg = (int32_t)0x80070057;
static const int32_t kUnexpected = (int32_t)0x8000FFFF;

static size_t CalStride(void) {
    return ((size_t)kWidth * 3 + 3) & ~(size_t)3;
}

static void PullOne(HZenvoycam h, unsigned char* pixels) {
    ZenvoycamFrameInfoV4 info;
    memset(&info, 0, sizeof info);
    CHECK(Zenvoycam_WaitImageV4(h, 5000, pixels, 0, 24, 0, &info) == 0);
    CHECK(info.width == kWidth && info.height == kHeight);
}

/* Mean of one colour sample over a kPatch square whose top-left pixel is (col, row). */
static double PatchMean(const unsigned char* pixels, int col, int row, int channel) {
    double sum = 0;
    for (int r = row; r < row + kPatch; ++r)
        for (int c = col; c < col + kPatch; ++c)
            sum += pixels[CalStride() * (size_t)r + 3 * (size_t)c + (size_t)channel];
    return sum / (kPatch * kPatch);
}

/* Corner over centre brightness of each colour, the lowest and highest of the three. */
static void CornerRatios(const unsigned char* pixels, double* lowest, double* highest) {
    *lowest = 1e9;
    *highest = 0;
    for (int channel = 0; channel < 3; ++channel) {
        const double centre = PatchMean(pixels, kWidth / 2 - kPatch / 2, kHeight / 2 - kPatch / 2, channel);
        const double corner = PatchMean(pixels, 4, 4, channel);
        const double ratio = centre > 0 ? corner / centre : 0;
        if (ratio < *lowest) *lowest = ratio;
        if (ratio > *highest) *highest = ratio;
    }
}

/* Status of calibration option `option` after frames are pulled until its state bits read `state`;
   every word seen while the capture runs must say `frames` to average and at most that many collected. */
static int32_t FollowCapture(HZenvoycam h, uint32_t option, int frames, int state, unsigned char* pixels) {
    int32_t status = -1;
    int lastCount = -1, bad = 0;
    for (int i = 0; i < 40; ++i) {
        CHECK(Zenvoycam_get_Option(h, option, &status) == 0);
        if ((status & 0xFF) == state) break;
        const int wanted = (status >> 16) & 0xFF, count = (status >> 8) & 0xFF;
        if (wanted != frames || count > frames || count < lastCount) ++bad;
        lastCount = count;
        PullOne(h, pixels);
    }
    CHECK(bad == 0);
    return status;
}

static HZenvoycam OpenStarted(void) {
    ZenvoycamDeviceV2 list[ZENVOYCAM_MAX];
    memset(list, 0, sizeof list);
    if (Zenvoycam_EnumV2(list) < 1) return NULL;
    HZenvoycam h = Zenvoycam_Open(list[0].id);
    if (h == NULL) return NULL;
    CHECK(Zenvoycam_put_eSize(h, 1) == 0);
    CHECK(Zenvoycam_put_AutoExpoEnable(h, 0) >= 0);
    CHECK(Zenvoycam_put_ExpoTime(h, 40000) == 0);
    CHECK(Zenvoycam_StartPullModeWithCallback(h, NULL, NULL) == 0);
    return h;
}

static void DarkOnCappedScene(HZenvoycam h, unsigned char* pixels) {
    int32_t status = -1;
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_DFC, 1) == kUnexpected);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_DFC, (int32_t)0xFF000000) == kInvalidArg);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_DFC, (int32_t)0xFF000004) == 0);
    CHECK(Zenvoycam_DfcOnce(h) == 0);
    CHECK(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_DFC, &status) == 0 && status == 0x040000);
    status = FollowCapture(h, ZENVOYCAM_OPTION_DFC, 4, 2, pixels);
    CHECK(status == 2);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_DFC, 1) == 0);
    CHECK(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_DFC, &status) == 0 && status == 1);
    /* The capped lens with its dark level taken away leaves black frames once the frames already in
       the pipeline are out. */
    long lit = 0;
    for (int i = 0; i < kSettleFrames; ++i) {
        PullOne(h, pixels);
        lit = 0;
        for (int r = 8; r < kHeight - 8; ++r)
            for (int c = 8; c < 3 * kWidth - 8; ++c)
                if (pixels[CalStride() * (size_t)r + (size_t)c] > 8) ++lit;
        if (lit < 64) break;
    }
    CHECK(lit < 64);
}

static void FlatOnEvenScene(HZenvoycam h, unsigned char* pixels) {
    int32_t status = -1;
    double lowest = 0, highest = 0;
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_FFC, 1) == kUnexpected);
    PullOne(h, pixels);
    PullOne(h, pixels);
    CornerRatios(pixels, &lowest, &highest);
    fprintf(stderr, "before: corner/centre %.3f .. %.3f\n", lowest, highest);
    CHECK(lowest > 0.5 && highest < 0.7);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_FFC, (int32_t)0xFF000008) == 0);
    CHECK(Zenvoycam_FfcOnce(h) == 0);
    status = FollowCapture(h, ZENVOYCAM_OPTION_FFC, 8, 2, pixels);
    CHECK(status == 2);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_FFC, 1) == 0);
    /* Frames already in the pipeline when the flat was switched on come out uncorrected; a loaded
       machine can hold several, so the correction must show within a few frames, not on the next. */
    for (int i = 0; i < kSettleFrames; ++i) {
        PullOne(h, pixels);
        CornerRatios(pixels, &lowest, &highest);
        if (lowest > 0.98 && highest < 1.02) break;
    }
    fprintf(stderr, "after: corner/centre %.3f .. %.3f\n", lowest, highest);
    CHECK(lowest > 0.98 && highest < 1.02);
}

int main(int argc, char** argv) {
    if (argc != 2 || (strcmp(argv[1], "dark") != 0 && strcmp(argv[1], "flat") != 0)) {
        fprintf(stderr, "usage: %s dark|flat\n", argv[0]);
        return 2;
    }
    HZenvoycam h = OpenStarted();
    CHECK(h != NULL);
    if (h == NULL) return 1;
    unsigned char* pixels = malloc(CalStride() * kHeight);
    if (strcmp(argv[1], "dark") == 0) {
        DarkOnCappedScene(h, pixels);
    } else {
        FlatOnEvenScene(h, pixels);
    }
    CHECK(Zenvoycam_Stop(h) == 0);
    Zenvoycam_Close(h);
    free(pixels);
    if (failures != 0) fprintf(stderr, "%d failures\n", failures);
    return failures == 0 ? 0 : 1;
}
