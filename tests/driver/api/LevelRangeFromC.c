/* The level range that a monochrome camera's image processor reports behind each frame, as a C program
   sees it on the simulator's test row: automatic mode, level-range events, and the range read back. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "driver/include/zenvoycam.h"

#include "CheckFromC.h"

enum { kLevelRangeMonoPid = 0x7F34, kEventLevelRange = 12 };

static volatile int levelEvents = 0;

static void OnEvent(uint32_t event, void* context) {
    (void)context;
    if (event == kEventLevelRange) ++levelEvents;
}

int main(void) {
    ZenvoycamDeviceV2 list[ZENVOYCAM_MAX];
    memset(list, 0, sizeof list);
    CHECK(Zenvoycam_EnumV2(list) == 1);
    uint16_t vid = 0, pid = 0;
    CHECK(DllParseToPidVid(list[0].id, &vid, &pid) >= 0 && pid == kLevelRangeMonoPid);
    HZenvoycam h = Zenvoycam_Open(list[0].id);
    CHECK(h != NULL);
    if (h == NULL) return 1;
    int32_t width = 0, height = 0;
    CHECK(Zenvoycam_get_Size(h, &width, &height) == 0);
    CHECK(width == 128 && height == 100);
    unsigned char* picture = malloc((((size_t)width * 24 + 31) / 32 * 4) * (size_t)height);

    CHECK(Zenvoycam_put_LevelRangeV2(h, 1, NULL, NULL, NULL) == 0);
    CHECK(Zenvoycam_StartPullModeWithCallback(h, OnEvent, NULL) == 0);
    for (int frames = 0; frames < 30 && levelEvents < 3; ++frames)
        Zenvoycam_WaitImageV4(h, 1000, picture, 0, 24, 0, NULL);
    CHECK(levelEvents >= 3);

    uint16_t mode = 9, low[4] = {0}, high[4] = {0};
    CHECK(Zenvoycam_get_LevelRangeV2(h, &mode, NULL, low, high) == 0);
    CHECK(mode == 1);
    /* The scene leaves dark and bright ends outside the range the device found; all channels share it. */
    CHECK(low[0] < high[0]);
    CHECK(low[0] > 0 || high[0] < 255);
    for (int c = 1; c < 4; ++c)
        CHECK(low[c] == low[0] && high[c] == high[0]);

    Zenvoycam_Close(h);
    free(picture);
    if (failures != 0) fprintf(stderr, "%d failures\n", failures);
    return failures == 0 ? 0 : 1;
}
