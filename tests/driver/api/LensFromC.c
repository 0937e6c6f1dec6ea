/* The lens controller from a C program on the simulated ZG410 with a lens: the lens record read by its
   byte offsets, the autofocus state words in their order (mode in force, search result, aperture table
   built), the aperture and focus targets the manual mode holds, and a one-shot search that ends on the
   sharp position. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "driver/include/zenvoycam.h"

#include "CheckFromC.h"

#define NOTIMPL ((int32_t)0x80004001)
#define POINTER ((int32_t)0x80004003)
#define INVALIDARG ((int32_t)0x80070057)
#define UNEXPECTED ((int32_t)0x8000FFFF)
#define LENS_MOUNT_FLAG 0x800000u
#define LENS_RECORD_BYTES 48
#define WAIT_SECONDS 10
/* the simulated lens: focal length, travel, sharpest position, and the aperture table's fifth code */
#define SIM_FOCAL 35
#define SIM_TRAVEL 1500
#define SIM_SHARP_AT 930
#define SIM_SHARP_SLACK 10
#define APERTURE_ENTRIES 17
#define FIFTH_APERTURE_CODE 40
#define FOCUS_TARGET 600
/* autofocus modes and results */
#define MODE_INIT 0
#define MODE_MANUAL 1
#define MODE_ONCE 2
#define MODE_ABOVE_LAST 5
#define RESULT_FOCUSED 1
#define RESULT_SEARCHING 8

typedef struct {
    int32_t mode;
    int32_t result;
    uint8_t apertureReady;
} AfState;

static void Pause(void) {
    const struct timespec step = {0, 5 * 1000 * 1000};
    nanosleep(&step, NULL);
}

static double Seconds(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

static int16_t Word16(const uint8_t* record, size_t offset) {
    int16_t value;
    memcpy(&value, record + offset, sizeof value);
    return value;
}

static AfState State(HZenvoycam h) {
    AfState state = {-1, -1, 0xFF};
    CHECK(Zenvoycam_get_AFState(h, &state) == 0);
    return state;
}

static void OnFrame(const void* data, const void* header, int32_t still, void* context) {
    (void)data;
    (void)header;
    (void)still;
    (void)context;
}

/* Polls the lens record until `done` holds or the time is up. */
typedef int (*Done)(HZenvoycam h, const uint8_t* record);

static int WaitLens(HZenvoycam h, uint8_t* record, Done done) {
    const double until = Seconds() + WAIT_SECONDS;
    do {
        CHECK(Zenvoycam_get_LensInfo(h, record) == 0);
        if (done(h, record)) return 1;
        Pause();
    } while (Seconds() < until);
    return 0;
}

static int Initialised(HZenvoycam h, const uint8_t* record) {
    (void)record;
    const AfState state = State(h);
    return state.mode == MODE_MANUAL && state.apertureReady == 1;
}

/* The target is asked for again until reached: the manual mode takes the motor's position as its target
   when it starts, which may be just after the lens reported manual mode. */
static int AtFocusTarget(HZenvoycam h, const uint8_t* record) {
    if (Word16(record, 12) == FOCUS_TARGET) return 1;
    CHECK(Zenvoycam_put_AFFMPos(h, FOCUS_TARGET) == 0);
    return 0;
}

static int ApertureHeld(HZenvoycam h, const uint8_t* record) {
    (void)h;
    return record[20] == FIFTH_APERTURE_CODE;
}

static int SearchEnded(HZenvoycam h, const uint8_t* record) {
    (void)record;
    const AfState state = State(h);
    return state.mode == MODE_MANUAL && state.result != RESULT_SEARCHING && state.result != 0;
}

/* The listed camera with a lens mount, or the one without. */
static HZenvoycam OpenCamera(int withLens) {
    ZenvoycamDeviceV2 list[ZENVOYCAM_MAX];
    memset(list, 0, sizeof list);
    const uint32_t count = Zenvoycam_EnumV2(list);
    for (uint32_t i = 0; i < count && i < ZENVOYCAM_MAX; ++i)
        if (list[i].model && ((list[i].model->flag & LENS_MOUNT_FLAG) != 0) == withLens)
            return Zenvoycam_Open(list[i].id);
    return NULL;
}

int main(void) {
    uint8_t record[LENS_RECORD_BYTES];
    AfState state;
    CHECK(Zenvoycam_get_LensInfo(NULL, record) == INVALIDARG);
    CHECK(Zenvoycam_get_AFState(NULL, &state) == INVALIDARG);

    HZenvoycam plain = OpenCamera(0);
    CHECK(plain != NULL);
    if (plain) {
        CHECK(Zenvoycam_get_LensInfo(plain, record) == NOTIMPL);
        CHECK(Zenvoycam_get_AFState(plain, &state) == NOTIMPL);
        CHECK(Zenvoycam_put_AFAperture(plain, 1) == NOTIMPL);
        Zenvoycam_Close(plain);
    }

    HZenvoycam h = OpenCamera(1);
    CHECK(h != NULL);
    if (h == NULL) return 1;
    CHECK(Zenvoycam_get_LensInfo(h, NULL) == POINTER);
    CHECK(Zenvoycam_get_AFState(h, NULL) == POINTER);
    CHECK(Zenvoycam_put_AFMode(h, MODE_INIT, 0, 0, 0) == UNEXPECTED);
    CHECK(Zenvoycam_put_AFFMPos(h, FOCUS_TARGET) == UNEXPECTED);
    /* Small frames come fast, and the search waits for a fresh one after every move. */
    CHECK(Zenvoycam_put_eSize(h, 1) == 0);
    CHECK(Zenvoycam_put_Roi(h, 0, 0, 256, 128) >= 0);
    CHECK(Zenvoycam_StartPushMode(h, OnFrame, NULL) == 0);
    CHECK(Zenvoycam_put_AFMode(h, MODE_ABOVE_LAST, 0, 0, 0) == INVALIDARG);

    /* Initialising wakes and calibrates the lens, then the controller holds it in manual mode. */
    CHECK(Zenvoycam_put_AFMode(h, MODE_INIT, 0, 0, 0) == 0);
    CHECK(WaitLens(h, record, Initialised));
    int32_t steps = 0;
    const char* const* labels = NULL;
    const char* name = (const char*)1;
    uint16_t focal = 0;
    memcpy(&steps, record + 28, sizeof steps);
    memcpy(&labels, record + 32, sizeof labels);
    memcpy(&name, record + 40, sizeof name);
    memcpy(&focal, record + 6, sizeof focal);
    CHECK(steps == APERTURE_ENTRIES);
    CHECK(labels != NULL && strcmp(labels[0], "2.5") == 0 && strcmp(labels[APERTURE_ENTRIES - 1], "16") == 0);
    CHECK(name == NULL); /* the simulated lens is not in the lens table */
    CHECK(focal == SIM_FOCAL);
    CHECK(record[3] == 0); /* an autofocus lens */
    CHECK(Word16(record, 10) == SIM_TRAVEL && Word16(record, 14) == 0);
    CHECK(record[23] == 0);

    /* Manual mode drives the motor to the focus asked for and steps the aperture to the fifth entry. */
    CHECK(WaitLens(h, record, AtFocusTarget));
    CHECK(Zenvoycam_put_AFAperture(h, 4) == 0);
    CHECK(WaitLens(h, record, ApertureHeld));
    CHECK(record[23] == 4);

    /* A one-shot search: the first word is its mode while it runs, then manual with the result. */
    CHECK(Zenvoycam_put_AFMode(h, MODE_ONCE, 0, 0, 0) == 0);
    CHECK(State(h).mode == MODE_ONCE);
    CHECK(WaitLens(h, record, SearchEnded));
    state = State(h);
    CHECK(state.result == RESULT_FOCUSED);
    const int16_t at = Word16(record, 12);
    CHECK(at > SIM_SHARP_AT - SIM_SHARP_SLACK && at < SIM_SHARP_AT + SIM_SHARP_SLACK);

    CHECK(Zenvoycam_Stop(h) == 0);
    Zenvoycam_Close(h);
    if (failures) fprintf(stderr, "%d failures\n", failures);
    return failures ? 1 : 0;
}
