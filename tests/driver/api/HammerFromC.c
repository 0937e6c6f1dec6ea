/* Four threads of a C program share one handle and mix Start, Stop and region changes on it for 300 rounds
   each, while the camera's event callback asks for a region change of its own: every call returns one of
   its defined results (the callback's is refused as a call from the camera's thread), nothing aborts, and
   the handle streams, stops and closes cleanly at the end. Run with the simulator on and one ZG410 plugged.
 */
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <string.h>

#include "driver/include/zenvoycam.h"

#include "CheckFromC.h"

#define WRONG_THREAD ((int32_t)0x8001010E)
#define UNEXPECTED ((int32_t)0x8000FFFF)
#define BUSY ((int32_t)0x800700AA)

enum { kThreads = 4, kRounds = 300, kSmallest = 1, kWaitMs = 5000 };

struct Shared {
    HZenvoycam h;
    atomic_int badResults;
    atomic_int callbackCalls;
    atomic_int callbackNotRefused;
};

static void OnEvent(uint32_t event, void* context) {
    struct Shared* shared = (struct Shared*)context;
    (void)event;
    ++shared->callbackCalls;
    if (Zenvoycam_put_Roi(shared->h, 16, 16, 320, 240) != WRONG_THREAD) ++shared->callbackNotRefused;
}

static int Defined(int32_t hr) {
    return hr == 0 || hr == 1 || hr == UNEXPECTED || hr == BUSY;
}

static void* Hammer(void* argument) {
    struct Shared* shared = (struct Shared*)argument;
    static atomic_int next = 0;
    const int self = next++;
    for (int round = 0; round < kRounds; ++round) {
        int32_t hr = 0;
        switch ((self + round) % 3) {
            case 0:
                hr = Zenvoycam_StartPullModeWithCallback(shared->h, OnEvent, shared);
                break;
            case 1:
                hr = Zenvoycam_Stop(shared->h);
                break;
            default:
                hr = round % 2 ? Zenvoycam_put_Roi(shared->h, 100, 50, 320, 240)
                               : Zenvoycam_put_Roi(shared->h, 0, 0, 0, 0);
                break;
        }
        if (!Defined(hr)) {
            fprintf(stderr, "thread %d round %d: 0x%08x\n", self, round, (unsigned)hr);
            ++shared->badResults;
        }
    }
    return NULL;
}

int main(void) {
    ZenvoycamDeviceV2 list[ZENVOYCAM_MAX];
    memset(list, 0, sizeof list);
    CHECK(Zenvoycam_EnumV2(list) == 1);
    struct Shared shared;
    memset(&shared, 0, sizeof shared);
    shared.h = Zenvoycam_Open(list[0].id);
    CHECK(shared.h != NULL);
    if (shared.h == NULL) return 1;
    CHECK(Zenvoycam_put_eSize(shared.h, kSmallest) == 0);
    pthread_t threads[kThreads];
    for (int i = 0; i < kThreads; ++i)
        CHECK(pthread_create(&threads[i], NULL, Hammer, &shared) == 0);
    for (int i = 0; i < kThreads; ++i)
        pthread_join(threads[i], NULL);
    CHECK(shared.badResults == 0);
    CHECK(shared.callbackNotRefused == 0);
    CHECK(Zenvoycam_Stop(shared.h) == 0);
    /* The camera streams again afterwards, at the size it reports. */
    CHECK(Zenvoycam_put_Roi(shared.h, 0, 0, 0, 0) >= 0);
    CHECK(Zenvoycam_StartPullModeWithCallback(shared.h, NULL, NULL) == 0);
    int32_t width = 0, height = 0;
    CHECK(Zenvoycam_get_FinalSize(shared.h, &width, &height) == 0);
    ZenvoycamFrameInfoV4 info;
    memset(&info, 0, sizeof info);
    CHECK(Zenvoycam_WaitImageV4(shared.h, kWaitMs, NULL, 0, 24, 0, &info) == 0);
    CHECK(info.width == (uint32_t)width && info.height == (uint32_t)height);
    CHECK(Zenvoycam_Stop(shared.h) == 0);
    Zenvoycam_Close(shared.h);
    if (failures != 0) fprintf(stderr, "%d failures\n", failures);
    return failures == 0 ? 0 : 1;
}
