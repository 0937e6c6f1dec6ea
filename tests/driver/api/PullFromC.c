/* Pull mode as a C program sees it: only the public header, only the library. Run with the simulator on
   and one ZG410 and one ZC620 plugged. Each camera is opened from the list, started in pull mode with an
   event callback at its smallest preview resolution, gives ten frames with their information, and is
   closed. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "driver/include/zenvoycam.h"

#include "CheckFromC.h"

static volatile int imageEvents = 0;

static void OnEvent(uint32_t event, void* context) {
    if (event == ZENVOYCAM_EVENT_IMAGE && context == &imageEvents) ++imageEvents;
}

static void PullTen(const ZenvoycamDeviceV2* entry) {
    HZenvoycam h = Zenvoycam_Open(entry->id);
    CHECK(h != NULL);
    if (h == NULL) return;
    const ZenvoycamModelV2* model = entry->model;
    const uint32_t smallest = model->preview - 1;
    CHECK(Zenvoycam_put_eSize(h, smallest) == 0);
    int32_t width = 0, height = 0;
    CHECK(Zenvoycam_get_Size(h, &width, &height) == 0);
    CHECK((uint32_t)width == model->res[smallest].width && (uint32_t)height == model->res[smallest].height);

    imageEvents = 0;
    CHECK(Zenvoycam_StartPullModeWithCallback(h, OnEvent, (void*)&imageEvents) == 0);
    const size_t stride = ((size_t)width * 24 + 31) / 32 * 4;
    unsigned char* picture = malloc(stride * (size_t)height);
    uint32_t lastSeq = 0;
    uint64_t lastStamp = 0;
    const int zc620 = model->name[0] == 'Z' && model->name[1] == 'C' && model->name[2] == '6';
    for (int i = 0; i < 10; ++i) {
        ZenvoycamFrameInfoV4 info;
        memset(&info, 0xAB, sizeof info);
        const int32_t hr = Zenvoycam_WaitImageV4(h, 5000, picture, 0, 24, 0, &info);
        CHECK(hr == 0);
        if (hr != 0) break;
        CHECK(info.width == (uint32_t)width && info.height == (uint32_t)height);
        /* The ZG410 marks its sequence number and time stamp valid; the ZC620 fills them without the marks.
         */
        CHECK((info.flag & 0x3) == (zc620 ? 0 : 0x3));
        CHECK((info.flag & 0x8000) == 0);
        if (i > 0) CHECK(info.seq > lastSeq && info.timestamp > lastStamp);
        lastSeq = info.seq;
        lastStamp = info.timestamp;
        CHECK(info.reserved[0] == 0 && info.reserved3[9] == 0);
    }
    /* Image events reach the callback on the camera's own thread, a little after the frame can be pulled. */
    for (int k = 0; k < 200 && imageEvents < 10; ++k)
        usleep(5000);
    CHECK(imageEvents >= 10);
    CHECK(Zenvoycam_Stop(h) == 0);
    Zenvoycam_Close(h);
    free(picture);
}

int main(void) {
    ZenvoycamDeviceV2 list[ZENVOYCAM_MAX];
    memset(list, 0, sizeof list);
    const uint32_t count = Zenvoycam_EnumV2(list);
    CHECK(count == 2);
    int seen = 0;
    for (uint32_t k = 0; k < count && k < ZENVOYCAM_MAX; ++k) {
        CHECK(list[k].model != NULL);
        if (list[k].model == NULL) continue;
        PullTen(&list[k]);
        ++seen;
    }
    CHECK(seen == 2);
    if (failures != 0) fprintf(stderr, "%d failures\n", failures);
    return failures == 0 ? 0 : 1;
}
