/* Regions of interest that do not sit on the sensor's window steps, as a C program sees them: get_Roi reports
   the region asked for, and every size the driver reports (get_Roi, get_FinalSize) is the size of the frames
   it delivers, so frames pulled into a buffer of exactly that size, processed or raw, stay inside it (the
   sanitizer build catches one byte beyond). Run with the simulator on and one ZG410 and one ZC620
   plugged. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "driver/include/zenvoycam.h"

#include "CheckFromC.h"

enum { kPulls = 2, kWaitMs = 5000, kZg410 = 3840, kZc620 = 6224 };

struct RoiCase {
    uint32_t camera; /* the width of the camera's largest resolution */
    uint32_t resolution;
    uint32_t x, y, width, height;
    uint32_t bin; /* software binning factor */
};

static const struct RoiCase kCases[] = {
    {kZg410, 0, 100, 50, 320, 240, 1}, /* window steps of 16 columns and 4 rows */
    {kZg410, 0, 100, 50, 64, 64, 1},   /* below the sensor's smallest window */
    {kZg410, 1, 100, 50, 320, 240, 1}, /* a resolution that reads no window */
    {kZc620, 2, 100, 50, 64, 64, 1},
    {kZc620, 2, 100, 50, 320, 240, 1},
    {kZc620, 2, 100, 0, 320, 240, 1},
    {kZc620, 0, 1556, 1042, 640, 480, 1},
    /* A region at the bottom of the picture reaches the device's last row, which is not on a window step
       at this resolution. */
    {kZc620, 2, 1744, 1146, 320, 240, 1},
    {kZg410, 0, 100, 50, 320, 240, 3}, /* binned in software */
    {kZc620, 2, 100, 50, 320, 240, 3},
};

static const ZenvoycamDeviceV2* Find(const ZenvoycamDeviceV2* list, uint32_t count, uint32_t camera) {
    for (uint32_t k = 0; k < count; ++k)
        if (list[k].model != NULL && list[k].model->res[0].width == camera) return &list[k];
    return NULL;
}

static size_t PaddedStride(int32_t width, int32_t bits) {
    return ((size_t)width * (size_t)bits + 31) / 32 * 4;
}

/* Pulls a few frames into buffers of exactly the reported size; raw frames when `raw` is set. */
static void PullReported(HZenvoycam h, const struct RoiCase* c, int raw) {
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_RAW, raw) >= 0);
    CHECK(Zenvoycam_StartPullModeWithCallback(h, NULL, NULL) == 0);
    int32_t width = 0, height = 0;
    CHECK(Zenvoycam_get_FinalSize(h, &width, &height) == 0);
    uint32_t rx = 0, ry = 0, rw = 0, rh = 0;
    CHECK(Zenvoycam_get_Roi(h, &rx, &ry, &rw, &rh) == 0);
    /* Binned sizes are rounded down to even. */
    CHECK(rw / c->bin / 2 * 2 == (uint32_t)width && rh / c->bin / 2 * 2 == (uint32_t)height);
    CHECK(rx == c->x && ry == c->y && rw == c->width && rh == c->height);
    uint32_t fourcc = 0, rawBits = 0;
    CHECK(Zenvoycam_get_RawFormat(h, &fourcc, &rawBits) == 0);
    const size_t bytes = raw ? (size_t)width * (size_t)height * (rawBits > 8 ? 2 : 1)
                             : PaddedStride(width, 24) * (size_t)height;
    for (int i = 0; i < kPulls; ++i) {
        unsigned char* picture = malloc(bytes);
        ZenvoycamFrameInfoV4 info;
        memset(&info, 0, sizeof info);
        const int32_t hr = Zenvoycam_WaitImageV4(h, kWaitMs, picture, 0, raw ? 0 : 24, 0, &info);
        CHECK(hr == 0);
        if (hr == 0) CHECK(info.width == (uint32_t)width && info.height == (uint32_t)height);
        if (hr == 0 && (info.width != (uint32_t)width || info.height != (uint32_t)height))
            fprintf(stderr, "%u res %u (%u, %u, %u, %u) raw %d: reported %d x %d, frame %u x %u\n", c->camera,
                    c->resolution, c->x, c->y, c->width, c->height, raw, width, height, info.width,
                    info.height);
        free(picture);
    }
    CHECK(Zenvoycam_Stop(h) == 0);
}

int main(void) {
    ZenvoycamDeviceV2 list[ZENVOYCAM_MAX];
    memset(list, 0, sizeof list);
    const uint32_t count = Zenvoycam_EnumV2(list);
    CHECK(count == 2);
    for (size_t i = 0; i < sizeof kCases / sizeof kCases[0]; ++i) {
        const struct RoiCase* c = &kCases[i];
        const ZenvoycamDeviceV2* entry = Find(list, count, c->camera);
        CHECK(entry != NULL);
        if (entry == NULL) continue;
        HZenvoycam h = Zenvoycam_Open(entry->id);
        CHECK(h != NULL);
        if (h == NULL) continue;
        CHECK(Zenvoycam_put_eSize(h, c->resolution) == 0);
        CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_BINNING, (int32_t)c->bin) >= 0);
        /* A region kept from an earlier run would make the next call a repeat. */
        CHECK(Zenvoycam_put_Roi(h, 0, 0, 0, 0) >= 0);
        CHECK(Zenvoycam_put_Roi(h, c->x, c->y, c->width, c->height) == 0);
        /* Asking again for the same region changes nothing. */
        CHECK(Zenvoycam_put_Roi(h, c->x, c->y, c->width, c->height) == 1);
        PullReported(h, c, 0);
        PullReported(h, c, 1);
        Zenvoycam_Close(h);
    }
    if (failures != 0) fprintf(stderr, "%d failures\n", failures);
    return failures == 0 ? 0 : 1;
}
