/* The rows a region of interest streams, as a C program sees them: for each row order (upside down on and
   off) and vertical flip, the frames of a region hold the rows of the whole frame that the region names,
   so that a region drawn on the delivered picture is the region streamed. Rows are told apart by their
   mean level: the simulated scene changes from top to bottom. Run with the simulator on, its noise off
   and one ZG410 camera plugged. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "driver/include/zenvoycam.h"

#include "CheckFromC.h"

enum { kWaitMs = 5000, kBits = 24, kSamples = 3, kFramesToSettle = 2 };

struct Region {
    int32_t x, y, width, height;
};
/* Regions away from the middle row, so that a region mirrored top to bottom lands on other rows, and,
   mirrored or not, clear of the scene's moving mark: one on the sensor's window steps (16 columns, 4 rows),
   one off them, which the sensor reads wider and the driver cuts down. */
static const struct Region kRegions[] = {{1024, 512, 1024, 512}, {1030, 518, 1000, 500}};
/* Rows at a region's edge are demosaiced from fewer neighbours. */
enum { kEdgeRows = 4 };
/* Most a row's mean level may differ between the whole frame and the region's frame. */
static const double kRowTolerance = 2.0;

static size_t Stride(int32_t width) {
    return ((size_t)width * kBits + 31) / 32 * 4;
}

/* Pulls the frame after a few settling ones and fills means[row] with the mean level of columns
   [from, from + count) of each of its rows. */
static int PullRowMeans(HZenvoycam h, int32_t from, int32_t count, double* means, int32_t* height) {
    int32_t width = 0;
    if (Zenvoycam_StartPullModeWithCallback(h, NULL, NULL) != 0) return 0;
    Zenvoycam_get_FinalSize(h, &width, height);
    const size_t stride = Stride(width);
    unsigned char* picture = malloc(stride * (size_t)*height);
    int ok = picture != NULL;
    for (int i = 0; ok && i < kFramesToSettle; ++i) {
        ZenvoycamFrameInfoV4 info;
        memset(&info, 0, sizeof info);
        ok = Zenvoycam_WaitImageV4(h, kWaitMs, picture, 0, kBits, 0, &info) == 0 &&
             info.height == (uint32_t)*height && info.width == (uint32_t)width;
    }
    for (int32_t y = 0; ok && y < *height; ++y) {
        const unsigned char* row = picture + stride * (size_t)y + (size_t)from * kSamples;
        double sum = 0;
        for (int32_t k = 0; k < count * kSamples; ++k)
            sum += row[k];
        means[y] = sum / (count * kSamples);
    }
    free(picture);
    Zenvoycam_Stop(h);
    return ok;
}

static void CheckRegionRows(HZenvoycam h, const struct Region* roi, int upsideDown, int vflip,
                            int32_t fullHeight) {
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_UPSIDE_DOWN, upsideDown) >= 0);
    CHECK(Zenvoycam_put_VFlip(h, vflip) >= 0);
    double* whole = calloc((size_t)fullHeight, sizeof(double));
    double* region = calloc((size_t)roi->height, sizeof(double));
    int32_t height = 0;
    CHECK(Zenvoycam_put_Roi(h, 0, 0, 0, 0) >= 0);
    CHECK(PullRowMeans(h, roi->x, roi->width, whole, &height));
    CHECK(height == fullHeight);
    CHECK(Zenvoycam_put_Roi(h, (uint32_t)roi->x, (uint32_t)roi->y, (uint32_t)roi->width,
                            (uint32_t)roi->height) == 0);
    uint32_t rx = 0, ry = 0, rw = 0, rh = 0;
    CHECK(Zenvoycam_get_Roi(h, &rx, &ry, &rw, &rh) == 0);
    CHECK(rx == (uint32_t)roi->x && ry == (uint32_t)roi->y && rw == (uint32_t)roi->width &&
          rh == (uint32_t)roi->height);
    CHECK(PullRowMeans(h, 0, roi->width, region, &height));
    CHECK(height == roi->height);
    /* A vertical flip turns the picture after the region is read: the region's rows come last to first. */
    const int32_t first = vflip ? fullHeight - roi->y - roi->height : roi->y;
    int misplaced = 0;
    for (int32_t j = kEdgeRows; j < roi->height - kEdgeRows; ++j) {
        const double d = region[j] - whole[first + j];
        if (d > kRowTolerance || d < -kRowTolerance) ++misplaced;
    }
    if (misplaced != 0)
        fprintf(stderr,
                "region at %d, %d, upside down %d, vertical flip %d: %d rows differ (first row %.1f, whole "
                "frame %.1f)\n",
                roi->x, roi->y, upsideDown, vflip, misplaced, region[kEdgeRows], whole[first + kEdgeRows]);
    CHECK(misplaced == 0);
    free(whole);
    free(region);
}

int main(void) {
    ZenvoycamDeviceV2 list[ZENVOYCAM_MAX];
    memset(list, 0, sizeof list);
    CHECK(Zenvoycam_EnumV2(list) == 1);
    HZenvoycam h = Zenvoycam_Open(list[0].id);
    CHECK(h != NULL);
    if (h == NULL) return 1;
    CHECK(Zenvoycam_put_eSize(h, 0) >= 0);
    CHECK(Zenvoycam_put_AutoExpoEnable(h, 0) >= 0);
    const int32_t fullHeight = (int32_t)list[0].model->res[0].height;
    for (size_t r = 0; r < sizeof kRegions / sizeof kRegions[0]; ++r)
        for (int upsideDown = 1; upsideDown >= 0; --upsideDown)
            for (int vflip = 0; vflip <= 1; ++vflip)
                CheckRegionRows(h, &kRegions[r], upsideDown, vflip, fullHeight);
    Zenvoycam_Close(h);
    if (failures != 0) fprintf(stderr, "%d failures\n", failures);
    return failures == 0 ? 0 : 1;
}
