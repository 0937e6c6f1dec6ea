/* Stills of another resolution than the preview's, as a C program sees them: a simulated ZG410 with still
   resolutions streams its smaller preview, is asked for one still and for three stills at the larger
   still resolution, delivers each at that size within a few seconds, and then streams its preview again.
   Rounds of two stills, each followed at once by a flush, land the flush's hold of the grab thread close
   to the release that ends the still grab. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "driver/include/zenvoycam.h"

#include "CheckFromC.h"

/* Rounds of stills followed by a flush. */
enum { kFlushRounds = 20 };

/* Waits up to 5 s for a still and checks its size. */
static void CheckStill(HZenvoycam h, unsigned char* picture, uint32_t width, uint32_t height) {
    ZenvoycamFrameInfoV4 info;
    memset(&info, 0, sizeof info);
    const int32_t hr = Zenvoycam_WaitImageV4(h, 5000, picture, 1, 24, 0, &info);
    CHECK(hr == 0);
    if (hr != 0) return;
    CHECK(info.width == width && info.height == height);
    CHECK((info.flag & 0x8000) != 0);
}

int main(void) {
    ZenvoycamDeviceV2 list[ZENVOYCAM_MAX];
    memset(list, 0, sizeof list);
    CHECK(Zenvoycam_EnumV2(list) == 1);
    const ZenvoycamModelV2* model = list[0].model;
    CHECK(model != NULL && model->still >= 2 && model->preview >= 2);
    if (model == NULL || model->still < 2) return 1;
    HZenvoycam h = Zenvoycam_Open(list[0].id);
    CHECK(h != NULL);
    if (h == NULL) return 1;
    const uint32_t stillW = model->res[0].width, stillH = model->res[0].height;
    CHECK(Zenvoycam_put_eSize(h, 1) == 0);
    int32_t width = 0, height = 0;
    CHECK(Zenvoycam_get_Size(h, &width, &height) == 0);
    CHECK((uint32_t)width < stillW && (uint32_t)height < stillH);
    unsigned char* picture = calloc(((size_t)stillW * 3 + 3) / 4 * 4 * stillH, 1);

    /* The program pulls stills only: in real-time mode each live frame replaces the one waiting, so the
       unpulled preview never holds every frame buffer and keeps a snap request from being served. */
    CHECK(Zenvoycam_put_RealTime(h, 1) == 0);
    CHECK(Zenvoycam_StartPullModeWithCallback(h, NULL, NULL) == 0);
    ZenvoycamFrameInfoV4 info;
    CHECK(Zenvoycam_WaitImageV4(h, 5000, picture, 0, 24, 0, &info) == 0);
    CHECK(info.width == (uint32_t)width);

    CHECK(Zenvoycam_Snap(h, 0) == 0);
    CheckStill(h, picture, stillW, stillH);
    CHECK(Zenvoycam_SnapN(h, 0, 3) == 0);
    for (int i = 0; i < 3; ++i)
        CheckStill(h, picture, stillW, stillH);

    /* The last still is delivered before the still grab releases the grab thread, so a flush right after it
       holds the grab thread while it is being released. */
    for (int round = 0; round < kFlushRounds && failures == 0; ++round) {
        CHECK(Zenvoycam_SnapN(h, 0, 2) == 0);
        CheckStill(h, picture, stillW, stillH);
        CheckStill(h, picture, stillW, stillH);
        Zenvoycam_Flush(h);
    }

    /* The preview streams at its own size again. */
    Zenvoycam_Flush(h);
    memset(&info, 0, sizeof info);
    CHECK(Zenvoycam_WaitImageV4(h, 5000, picture, 0, 24, 0, &info) == 0);
    CHECK(info.width == (uint32_t)width && info.height == (uint32_t)height);
    CHECK(Zenvoycam_Stop(h) == 0);
    Zenvoycam_Close(h);
    free(picture);
    if (failures != 0) fprintf(stderr, "%d failures\n", failures);
    return failures == 0 ? 0 : 1;
}
