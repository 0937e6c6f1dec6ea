/* Stop and Close called from the event callback of a camera that is being started, as a C program calls
   them: events raised during Start reach the callback on a thread of the camera, never on the thread
   inside Start; the driver refuses Stop and Close there with RPC_E_WRONG_THREAD, Start returns a defined
   result and the handle stops and closes cleanly afterwards. Run with the simulator on and one ZG410
   plugged. */
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "driver/include/zenvoycam.h"

#include "CheckFromC.h"

#define WRONG_THREAD ((int32_t)0x8001010E)

struct StartWatch {
    HZenvoycam h;
    pthread_t starter;
    atomic_int starting;
    atomic_int duringStart;
    atomic_int refused;
    atomic_int accepted;
};

static void OnEvent(uint32_t event, void* context) {
    struct StartWatch* watch = (struct StartWatch*)context;
    (void)event;
    if (watch->starting && pthread_equal(pthread_self(), watch->starter)) ++watch->duringStart;
    const int32_t hr = Zenvoycam_Stop(watch->h);
    if (hr == WRONG_THREAD)
        ++watch->refused;
    else
        ++watch->accepted;
    /* Refused as well: the handle must still be usable once the callback returns. */
    Zenvoycam_Close(watch->h);
}

static void OnFrame(const void* data, const ZenvoycamFrameInfoV3* info, int32_t still, void* context) {
    (void)data, (void)info, (void)still, (void)context;
}

int main(void) {
    ZenvoycamDeviceV2 list[ZENVOYCAM_MAX];
    memset(list, 0, sizeof list);
    CHECK(Zenvoycam_EnumV2(list) == 1);
    for (int round = 0; round < 2; ++round) {
        struct StartWatch watch;
        memset(&watch, 0, sizeof watch);
        watch.h = Zenvoycam_Open(list[0].id);
        CHECK(watch.h != NULL);
        if (watch.h == NULL) break;
        watch.starter = pthread_self();
        watch.starting = 1;
        const int32_t hr = round == 0 ? Zenvoycam_StartPullModeWithCallback(watch.h, OnEvent, &watch)
                                      : Zenvoycam_StartPushModeV4(watch.h, OnFrame, NULL, OnEvent, &watch);
        watch.starting = 0;
        CHECK(hr == 0);
        /* The camera still answers. */
        int32_t width = 0, height = 0;
        CHECK(Zenvoycam_get_Size(watch.h, &width, &height) == 0 && width > 0 && height > 0);
        /* The callback runs on the camera's own thread: wait for it, at most 5 s. */
        for (int waited = 0; waited < 500 && watch.refused == 0 && watch.accepted == 0; ++waited) {
            const struct timespec tick = {0, 10 * 1000 * 1000};
            nanosleep(&tick, NULL);
        }
        CHECK(watch.duringStart == 0);
        CHECK(watch.refused > 0 && watch.accepted == 0);
        CHECK(Zenvoycam_Stop(watch.h) == 0);
        Zenvoycam_Close(watch.h);
    }
    if (failures != 0) fprintf(stderr, "%d failures\n", failures);
    return failures == 0 ? 0 : 1;
}
