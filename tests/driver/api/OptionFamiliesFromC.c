/* The sub-indexed option families and the device's unnamed read-only values, from a C program, on every
   simulated camera: a camera with hardware events reads its enable flag and each event's switch back, one
   without refuses the family as missing; the sequencer and timed-trigger families are missing on every
   camera; the motor family reads only inside its table; option 119 is the ZC620's line time, the line
   length x 1000 / 72; 121, 129, 130, 131 and 134 are missing, 57, 76 and 77 are answered by the device. */
#include <stdio.h>
#include <string.h>

#include "driver/include/zenvoycam.h"

#include "CheckFromC.h"

#define S_OK_ 0
#define NOTIMPL ((int32_t)0x80004001)
#define INVALIDARG ((int32_t)0x80070057)
#define POINTER ((int32_t)0x80004003)
#define MODEL_FLAG_EVENT 0x40000000000ull
#define EVENT_EXPOSURE_START 0x4000u
#define EVENT_TRIGGER_INPUT 0x4004u
#define EVENT_NOT_A_TYPE 0x4005u
#define ZC620_NAME u"ZC620"
#define LINE_TIME_NUMERATOR 1000u
#define LINE_TIME_DENOMINATOR 72u
#define MAX_DEVICES 128

static int IsZc620(const ZenvoycamDeviceV2* d) {
    const char16_t* name = d->model->name;
    size_t n = 0;
    for (; ZC620_NAME[n]; ++n)
        if (name[n] != ZC620_NAME[n]) return 0;
    return name[n] == 0;
}

static void CheckHardwareEvents(HZenvoycam h, int hasEvents) {
    int32_t value = -1;
    if (!hasEvents) {
        CHECK(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_EVENT_HARDWARE, NULL) == NOTIMPL);
        CHECK(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_EVENT_HARDWARE + EVENT_EXPOSURE_START, &value) ==
              NOTIMPL);
        return;
    }
    CHECK(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_EVENT_HARDWARE, NULL) == POINTER);
    CHECK(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_EVENT_HARDWARE, &value) == S_OK_);
    CHECK(value == 0 || value == 1);
    for (int32_t on = 1; on >= 0; --on) {
        CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_EVENT_HARDWARE, on) == S_OK_);
        CHECK(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_EVENT_HARDWARE, &value) == S_OK_ && value == on);
    }
    /* each event type's switch is the device's */
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_EVENT_HARDWARE + EVENT_TRIGGER_INPUT, 1) == S_OK_);
    CHECK(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_EVENT_HARDWARE + EVENT_TRIGGER_INPUT, &value) == S_OK_);
    CHECK(value == 1);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_EVENT_HARDWARE + EVENT_TRIGGER_INPUT, 0) == S_OK_);
    CHECK(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_EVENT_HARDWARE + EVENT_TRIGGER_INPUT, &value) == S_OK_);
    CHECK(value == 0);
    CHECK(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_EVENT_HARDWARE + EVENT_NOT_A_TYPE, &value) == INVALIDARG);
}

static void CheckTableFamilies(HZenvoycam h) {
    int32_t value = -1;
    const uint32_t missing[] = {ZENVOYCAM_OPTION_SEQUENCER_EXPOTIME, ZENVOYCAM_OPTION_SEQUENCER_EXPOGAIN + 1,
                                ZENVOYCAM_OPTION_TIMED_TRIGGER_LOW, ZENVOYCAM_OPTION_TIMED_TRIGGER_HIGH + 2};
    for (size_t k = 0; k < sizeof missing / sizeof missing[0]; ++k) {
        CHECK(Zenvoycam_get_Option(h, missing[k], NULL) == NOTIMPL);
        CHECK(Zenvoycam_get_Option(h, missing[k], &value) == NOTIMPL);
    }
    /* no gate, but the motor table is empty */
    CHECK(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_MOTOR_POS, NULL) == POINTER);
    CHECK(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_MOTOR_POS, &value) == INVALIDARG);
}

static void CheckDeviceValues(HZenvoycam h, int zc620) {
    int32_t value = -1, length = 0;
    CHECK(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_LINE_LENGTH, &length) == S_OK_ && length > 0);
    if (zc620) {
        CHECK(Zenvoycam_get_Option(h, 119, NULL) == POINTER);
        CHECK(Zenvoycam_get_Option(h, 119, &value) == S_OK_);
        CHECK((uint32_t)value == (uint32_t)length * LINE_TIME_NUMERATOR / LINE_TIME_DENOMINATOR);
    } else {
        CHECK(Zenvoycam_get_Option(h, 119, &value) == NOTIMPL);
    }
    const uint32_t missing[] = {121, 129, 130, 131, 134};
    for (size_t k = 0; k < sizeof missing / sizeof missing[0]; ++k) {
        CHECK(Zenvoycam_get_Option(h, missing[k], NULL) == NOTIMPL);
        CHECK(Zenvoycam_get_Option(h, missing[k], &value) == NOTIMPL);
    }
    const uint32_t asked[] = {57, 76, 77};
    for (size_t k = 0; k < sizeof asked / sizeof asked[0]; ++k) {
        CHECK(Zenvoycam_get_Option(h, asked[k], NULL) == POINTER);
        CHECK(Zenvoycam_get_Option(h, asked[k], &value) == NOTIMPL);
        CHECK(Zenvoycam_put_Option(h, asked[k], 0) == NOTIMPL);
    }
    /* read-only: 119 and 129 to 131 are refused as missing, 121 and 134 as arguments */
    CHECK(Zenvoycam_put_Option(h, 119, 1) == NOTIMPL);
    CHECK(Zenvoycam_put_Option(h, 130, 1) == NOTIMPL);
    CHECK(Zenvoycam_put_Option(h, 121, 1) == INVALIDARG);
    CHECK(Zenvoycam_put_Option(h, 134, 1) == INVALIDARG);
}

int main(void) {
    static ZenvoycamDeviceV2 devices[MAX_DEVICES];
    const uint32_t count = Zenvoycam_EnumV2(devices);
    int withEvents = 0, zc620s = 0;
    CHECK(count > 2);
    for (uint32_t i = 0; i < count && i < MAX_DEVICES; ++i) {
        HZenvoycam h = Zenvoycam_Open(devices[i].id);
        CHECK(h != NULL);
        if (h == NULL) continue;
        const int hasEvents = (devices[i].model->flag & MODEL_FLAG_EVENT) != 0;
        const int zc620 = IsZc620(&devices[i]);
        withEvents += hasEvents;
        zc620s += zc620;
        CheckHardwareEvents(h, hasEvents);
        CheckTableFamilies(h);
        CheckDeviceValues(h, zc620);
        Zenvoycam_Close(h);
    }
    CHECK(withEvents > 0);
    CHECK(zc620s == 1);
    if (failures != 0) fprintf(stderr, "%d failures\n", failures);
    return failures == 0 ? 0 : 1;
}
