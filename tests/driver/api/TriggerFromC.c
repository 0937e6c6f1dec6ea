/* Software trigger as a C program sees it: a simulated ZG410 started in video mode is switched to trigger
   mode while running, gives no frame until triggered, exactly one frame per trigger, and streams again once
   switched back. The trigger option's refusals are checked on the way. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "driver/include/zenvoycam.h"

#include "CheckFromC.h"

static const int32_t kNotImpl = (int32_t)0x80004001;
static const int32_t kInvalidArg = (int32_t)0x80070057;
static const int32_t kUnexpected = (int32_t)0x8000FFFF;

/* Frames of a camera in trigger mode that arrive within `waitMs` of each other, up to 10. */
static int FramesWithin(HZenvoycam h, uint32_t waitMs, unsigned char* picture) {
    int frames = 0;
    while (frames < 10 && Zenvoycam_WaitImageV4(h, waitMs, picture, 0, 24, 0, NULL) == 0)
        ++frames;
    return frames;
}

int main(void) {
    ZenvoycamDeviceV2 list[ZENVOYCAM_MAX];
    memset(list, 0, sizeof list);
    CHECK(Zenvoycam_EnumV2(list) == 1);
    HZenvoycam h = Zenvoycam_Open(list[0].id);
    CHECK(h != NULL);
    if (h == NULL) return 1;
    const uint32_t smallest = list[0].model->preview - 1;
    CHECK(Zenvoycam_put_eSize(h, smallest) == 0);
    int32_t width = 0, height = 0;
    CHECK(Zenvoycam_get_Size(h, &width, &height) == 0);
    unsigned char* picture = malloc((((size_t)width * 24 + 31) / 32 * 4) * (size_t)height);

    int32_t mode = -1;
    CHECK(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_TRIGGER, &mode) == 0 && mode == 0);
    CHECK(Zenvoycam_StartPullModeWithCallback(h, NULL, NULL) == 0);
    CHECK(Zenvoycam_WaitImageV4(h, 5000, picture, 0, 24, 0, NULL) == 0);
    CHECK(Zenvoycam_Trigger(h, 1) == kUnexpected); /* video mode has no software trigger */

    /* External trigger (no such input on this model), the mixed mode, unknown modes. */
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_TRIGGER, 2) == kNotImpl);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_TRIGGER, 3) == kNotImpl);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_TRIGGER, 4) == kInvalidArg);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_TRIGGER, 5) == kInvalidArg);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_TRIGGER, -1) == kInvalidArg);

    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_TRIGGER, 1) == 0);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_TRIGGER, 1) == 1);
    CHECK(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_TRIGGER, &mode) == 0 && mode == 1);
    int32_t dropped = -1;
    CHECK(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_FRAMERATE_DROPPED, &dropped) == 0 && dropped == 0);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_FRAMERATE_DROPPED, 0) == kInvalidArg);

    CHECK(FramesWithin(h, 400, picture) == 0);
    CHECK(Zenvoycam_Trigger(h, 2) == kInvalidArg); /* the model triggers one frame at a time */
    for (int round = 0; round < 2; ++round) {
        CHECK(Zenvoycam_Trigger(h, 1) == 0);
        ZenvoycamFrameInfoV4 info;
        memset(&info, 0, sizeof info);
        CHECK(Zenvoycam_WaitImageV4(h, 5000, picture, 0, 24, 0, &info) == 0);
        CHECK(info.width == (uint32_t)width && info.height == (uint32_t)height);
        CHECK(FramesWithin(h, 400, picture) == 0);
    }

    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_TRIGGER, 0) == 0);
    CHECK(Zenvoycam_WaitImageV4(h, 5000, picture, 0, 24, 0, NULL) == 0);
    CHECK(Zenvoycam_Stop(h) == 0);

    /* Chosen before the start, the mode holds from the first frame. */
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_TRIGGER, 1) == 0);
    CHECK(Zenvoycam_StartPullModeWithCallback(h, NULL, NULL) == 0);
    CHECK(FramesWithin(h, 400, picture) == 0);
    CHECK(Zenvoycam_Trigger(h, 1) == 0);
    CHECK(Zenvoycam_WaitImageV4(h, 5000, picture, 0, 24, 0, NULL) == 0);
    CHECK(FramesWithin(h, 400, picture) == 0);
    CHECK(Zenvoycam_Stop(h) == 0);
    Zenvoycam_Close(h);
    free(picture);
    if (failures != 0) fprintf(stderr, "%d failures\n", failures);
    return failures == 0 ? 0 : 1;
}
