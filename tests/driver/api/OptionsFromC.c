/* Every option code of the sensor modes, the device's own controls and the trigger threshold, from a C
   program that loads the library with dlopen: on the simulated ZG410 and ZC620 each code round-trips a
   value in its range or is refused as the camera lacks the feature; a value out of range is refused and
   leaves the getter unchanged; a code no row knows is refused as an argument. */
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "driver/include/zenvoycam.h"

#include "CheckFromC.h"

#define S_OK_ 0
#define S_FALSE_ 1
#define NOTIMPL ((int32_t)0x80004001)
#define INVALIDARG ((int32_t)0x80070057)
#define POINTER ((int32_t)0x80004003)
#define UNEXPECTED ((int32_t)0x8000FFFF)
#define NO_BAD_VALUE ((int32_t)0x7FFFFFFF)
#define UNKNOWN_OPTION 9999u
#define MODELS 2

typedef HZenvoycam (*OpenFn)(uint32_t);
typedef void (*CloseFn)(HZenvoycam);
typedef int32_t (*PutFn)(HZenvoycam, uint32_t, int32_t);
typedef int32_t (*GetFn)(HZenvoycam, uint32_t, int32_t*);

static PutFn put;
static GetFn get;

/* One code: a value in its range, what put and get answer on the ZG410 and the ZC620, whether get then
   reads the value back, and a value outside the range. */
typedef struct {
    uint32_t code;
    int32_t value;
    int32_t putResult[MODELS];
    int32_t getResult[MODELS];
    int roundTrip;
    int32_t bad;
} OptionRow;

static const OptionRow kRows[] = {
    {ZENVOYCAM_OPTION_FOCUSPOS, 100, {NOTIMPL, NOTIMPL}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    /* reload needs a trigger mode; the ZC620 has none */
    {ZENVOYCAM_OPTION_RELOAD, 1, {UNEXPECTED, NOTIMPL}, {S_OK_, NOTIMPL}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_LOW_NOISE, 1, {NOTIMPL, NOTIMPL}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    /* kept for the next start; neither camera reads it back */
    {ZENVOYCAM_OPTION_GLOBAL_RESET, 1, {S_FALSE_, S_FALSE_}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    /* stopped: nothing to flush */
    {ZENVOYCAM_OPTION_FLUSH, 3, {S_OK_, S_OK_}, {INVALIDARG, INVALIDARG}, 0, 4},
    {ZENVOYCAM_OPTION_LIGHTSOURCE_MAX, 1, {NOTIMPL, NOTIMPL}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_LIGHTSOURCE, 1, {NOTIMPL, NOTIMPL}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_HEARTBEAT, 1000, {S_OK_, S_OK_}, {S_OK_, S_OK_}, 1, 50},
    {ZENVOYCAM_OPTION_PACKET_COUNT, 0, {NOTIMPL, NOTIMPL}, {S_OK_, S_OK_}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_EXPOSURE_PRE_DELAY, 10, {NOTIMPL, NOTIMPL}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_EXPOSURE_POST_DELAY, 10, {NOTIMPL, NOTIMPL}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_LINE_PRE_DELAY, 10, {NOTIMPL, NOTIMPL}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_LINE_POST_DELAY, 10, {NOTIMPL, NOTIMPL}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_HIGH_FULLWELL, 1, {NOTIMPL, NOTIMPL}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_HDR_KB, 0x00020010, {NOTIMPL, NOTIMPL}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_HDR_THRESHOLD, 100, {NOTIMPL, NOTIMPL}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_OVERCLOCK_MAX, 0, {NOTIMPL, NOTIMPL}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_OVERCLOCK, 1, {NOTIMPL, NOTIMPL}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_RESET_SENSOR, 0, {NOTIMPL, NOTIMPL}, {INVALIDARG, INVALIDARG}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_ISP, 1, {NOTIMPL, NOTIMPL}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_LOW_POWERCONSUMPTION, 1, {NOTIMPL, NOTIMPL}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_READOUT, 1, {NOTIMPL, NOTIMPL}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    /* only the ZC620 has the tail light */
    {ZENVOYCAM_OPTION_TAILLIGHT, 0, {NOTIMPL, S_OK_}, {NOTIMPL, S_OK_}, 1, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_CDS, 1, {NOTIMPL, NOTIMPL}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_RESET_SEQ_TIMESTAMP, 0, {NOTIMPL, NOTIMPL}, {INVALIDARG, INVALIDARG}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_TRIGGER_CANCEL_MODE, 1, {NOTIMPL, NOTIMPL}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_MECHANICAL_SHUTTER, 1, {NOTIMPL, NOTIMPL}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_BITRANGE, 1, {NOTIMPL, NOTIMPL}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_MODE_SEQ_TIMESTAMP, 1, {NOTIMPL, NOTIMPL}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_AUTOEXP_THLD_TRIGGER, 10, {S_OK_, S_OK_}, {S_OK_, S_OK_}, 1, 65},
    /* no lanes listed: the current lane 0 is already set, any other is refused */
    {ZENVOYCAM_OPTION_LANE, 0, {S_FALSE_, S_FALSE_}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_VOLTAGE_BIAS, 1, {NOTIMPL, NOTIMPL}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_VOLTAGE_BIAS_RANGE, 0, {NOTIMPL, NOTIMPL}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_SCAN_DIRECTION, 1, {NOTIMPL, NOTIMPL}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_BLACK_LEVEL_AUTO_ADJUST, 1, {NOTIMPL, NOTIMPL}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_USER_SET, 1, {NOTIMPL, NOTIMPL}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_ANTI_BLOOMING, 1, {NOTIMPL, NOTIMPL}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_ANTI_BLOOMING_MAX, 0, {INVALIDARG, INVALIDARG}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_CDS_MAX, 0, {INVALIDARG, INVALIDARG}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_DIGITAL_GAIN, 1, {NOTIMPL, NOTIMPL}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_FPNC_HW, 1, {NOTIMPL, NOTIMPL}, {NOTIMPL, NOTIMPL}, 0, NO_BAD_VALUE},
    {ZENVOYCAM_OPTION_HDR_GAIN, 0x00010001, {NOTIMPL, NOTIMPL}, {INVALIDARG, INVALIDARG}, 0, NO_BAD_VALUE},
    {UNKNOWN_OPTION, 0, {INVALIDARG, INVALIDARG}, {INVALIDARG, INVALIDARG}, 0, NO_BAD_VALUE},
};

/* Rows that ask the device only after the pointer check, so a null output answers E_POINTER there. */
static int AsksDeviceAfterPointer(uint32_t code) {
    return code == ZENVOYCAM_OPTION_EXPOSURE_PRE_DELAY || code == ZENVOYCAM_OPTION_EXPOSURE_POST_DELAY ||
           code == ZENVOYCAM_OPTION_LINE_PRE_DELAY || code == ZENVOYCAM_OPTION_LINE_POST_DELAY ||
           code == ZENVOYCAM_OPTION_SCAN_DIRECTION || code == ZENVOYCAM_OPTION_DIGITAL_GAIN;
}

static void CheckRow(HZenvoycam h, int model, const OptionRow* row) {
    const int32_t putResult = put(h, row->code, row->value);
    int32_t read = -1;
    const int32_t getResult = get(h, row->code, &read);
    if (putResult != row->putResult[model] || getResult != row->getResult[model])
        fprintf(stderr, "model %d, option %u: put 0x%08x, get 0x%08x\n", model, row->code,
                (unsigned)putResult, (unsigned)getResult);
    CHECK(putResult == row->putResult[model]);
    CHECK(getResult == row->getResult[model]);
    if (row->roundTrip && getResult == S_OK_) CHECK(read == row->value);
    /* the support test: a null output answers E_NOTIMPL exactly when the camera lacks the option */
    if (row->getResult[model] == NOTIMPL)
        CHECK(get(h, row->code, NULL) == (AsksDeviceAfterPointer(row->code) ? POINTER : NOTIMPL));
    if (row->bad == NO_BAD_VALUE) return;
    CHECK(put(h, row->code, row->bad) == INVALIDARG);
    int32_t after = -1;
    CHECK(get(h, row->code, &after) == getResult);
    if (getResult == S_OK_) CHECK(after == read);
}

/* The line length is the device's: the same value changes nothing, another needs a started camera. */
static void CheckLineLength(HZenvoycam h) {
    int32_t length = 0;
    CHECK(get(h, ZENVOYCAM_OPTION_LINE_LENGTH, &length) == S_OK_ && length > 0);
    CHECK(put(h, ZENVOYCAM_OPTION_LINE_LENGTH, length) == S_FALSE_);
    CHECK(put(h, ZENVOYCAM_OPTION_LINE_LENGTH, length + 1) == UNEXPECTED);
    int32_t after = 0;
    CHECK(get(h, ZENVOYCAM_OPTION_LINE_LENGTH, &after) == S_OK_ && after == length);
}

int main(void) {
    void* library = dlopen(ZENVOYCAM_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    CHECK(library != NULL);
    if (library == NULL) return 1;
    OpenFn open = (OpenFn)dlsym(library, "Zenvoycam_OpenByIndex");
    CloseFn close = (CloseFn)dlsym(library, "Zenvoycam_Close");
    put = (PutFn)dlsym(library, "Zenvoycam_put_Option");
    get = (GetFn)dlsym(library, "Zenvoycam_get_Option");
    CHECK(open && close && put && get);
    if (!open || !close || !put || !get) return 1;
    for (int model = 0; model < MODELS; ++model) {
        HZenvoycam h = open((uint32_t)model);
        CHECK(h != NULL);
        if (h == NULL) continue;
        for (size_t k = 0; k < sizeof kRows / sizeof kRows[0]; ++k)
            CheckRow(h, model, &kRows[k]);
        CheckLineLength(h);
        CHECK(get(h, UNKNOWN_OPTION, NULL) == POINTER);
        close(h);
    }
    dlclose(library);
    if (failures != 0) fprintf(stderr, "%d failures\n", failures);
    return failures == 0 ? 0 : 1;
}
