/* A C program that leaves with a camera still streaming must still end: `started` returns from main with
   the camera started and a frame taken; `refused` has its event callback ask to close the camera (refused
   there), then returns from main the same way; `both` leaves with every plugged camera started; `trigger`
   leaves with a camera started in software trigger mode that waits for its first trigger. The test's
   time-out catches a process that never ends. Run with the simulator on. */
#include <stdatomic.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "driver/include/zenvoycam.h"

#include "CheckFromC.h"

#define WRONG_THREAD ((int32_t)0x8001010E)
#define TIMED_OUT ((int32_t)0x8001011F)

enum { kWaitMs = 5000, kSettleMs = 300, kPollMs = 10 };

struct Watch {
    HZenvoycam h;
    atomic_int closeAsked;
    atomic_int closeRefused;
};

static void OnEvent(uint32_t event, void* context) {
    struct Watch* watch = (struct Watch*)context;
    (void)event;
    if (watch->closeAsked) return;
    /* Close has no result; Stop tells whether calls that end the camera are refused here. */
    watch->closeRefused = Zenvoycam_Stop(watch->h) == WRONG_THREAD;
    Zenvoycam_Close(watch->h);
    watch->closeAsked = 1;
}

static void StartAndTakeOne(struct Watch* watch, const ZenvoycamDeviceV2* entry, int withClose, int trigger) {
    watch->h = Zenvoycam_Open(entry->id);
    CHECK(watch->h != NULL);
    if (watch->h == NULL) return;
    CHECK(Zenvoycam_put_eSize(watch->h, entry->model->preview - 1) == 0);
    if (trigger) CHECK(Zenvoycam_put_Option(watch->h, ZENVOYCAM_OPTION_TRIGGER, 1) == 0);
    if (withClose)
        CHECK(Zenvoycam_StartPullModeWithCallback(watch->h, OnEvent, watch) == 0);
    else
        CHECK(Zenvoycam_StartPullModeWithCallback(watch->h, NULL, NULL) == 0);
    ZenvoycamFrameInfoV4 info;
    if (trigger) {
        /* No trigger, no frame: the wait gives the camera's threads the time to settle in theirs. */
        CHECK(Zenvoycam_WaitImageV4(watch->h, kSettleMs, NULL, 0, 24, 0, &info) == TIMED_OUT);
        return;
    }
    CHECK(Zenvoycam_WaitImageV4(watch->h, kWaitMs, NULL, 0, 24, 0, &info) == 0);
}

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "started";
    ZenvoycamDeviceV2 list[ZENVOYCAM_MAX];
    memset(list, 0, sizeof list);
    const uint32_t count = Zenvoycam_EnumV2(list);
    CHECK(count >= 1);
    static struct Watch watches[ZENVOYCAM_MAX];
    const int refused = strcmp(mode, "refused") == 0;
    const uint32_t cameras = strcmp(mode, "both") == 0 ? count : 1;
    for (uint32_t k = 0; k < cameras && k < ZENVOYCAM_MAX; ++k)
        StartAndTakeOne(&watches[k], &list[k], refused, strcmp(mode, "trigger") == 0);
    if (refused) {
        for (int waited = 0; waited < kWaitMs / kPollMs && !watches[0].closeAsked; ++waited) {
            const struct timespec tick = {0, kPollMs * 1000 * 1000};
            nanosleep(&tick, NULL);
        }
        CHECK(watches[0].closeAsked && watches[0].closeRefused);
    }
    if (failures != 0) fprintf(stderr, "%d failures\n", failures);
    /* No Stop, no Close: the library ends the streams on its way out. */
    return failures == 0 ? 0 : 1;
}
