/* The public header as a strict C99 caller sees it: the result codes and option codes it defines, checked
   against what the driver answers on the simulated ZG410, and a few frames pulled. Built with -std=c99
   -pedantic and every warning an error. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "driver/include/zenvoycam.h"

#include "tests/driver/api/CheckFromC.h"

/* The values callers compiled against earlier headers hold. */
static void CheckCodeValues(void) {
    CHECK(S_OK == 0 && S_FALSE == 1);
    /* The casts compare bit patterns, so the check holds whether or not the code is a negative
       signed number. */
    CHECK((uint32_t)E_INVALIDARG == 0x80070057u && (uint32_t)E_POINTER == 0x80004003u);
    CHECK((uint32_t)E_NOTIMPL == 0x80004001u && (uint32_t)E_PENDING == 0x8000000Au);
    CHECK((uint32_t)E_UNEXPECTED == 0x8000FFFFu && (uint32_t)E_FAIL == 0x80004005u);
    CHECK((uint32_t)ZENVOYCAM_E_DEVICE_FAILURE == 0x8007001Fu);
    CHECK(ZENVOYCAM_OPTION_BLACKLEVEL_SENSOR == 0x80000015u);
    CHECK(ZENVOYCAM_OPTION_TIMED_TRIGGER_HIGH == 0x40000000 && ZENVOYCAM_OPTION_CDS_MAX == 0x8D);
    /* Callers allocate these structures themselves, so a changed size would break programs already
       built against the header. */
    CHECK(sizeof(ZenvoycamFrameInfoV4) == 112 && sizeof(ZenvoycamDeviceV2) == 264);
}

static void CheckAnswers(HZenvoycam h) {
    uint32_t index = 0;
    CHECK(Zenvoycam_get_eSize(h, NULL) == E_POINTER);
    CHECK(Zenvoycam_get_eSize(NULL, &index) == E_INVALIDARG);
    /* The first call changes the value and the second finds it already set, so S_OK turns into
       S_FALSE; the two lines depend on this order. */
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_NOFRAME_TIMEOUT, 500) == S_OK);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_NOFRAME_TIMEOUT, 500) == S_FALSE);
    CHECK(Zenvoycam_put_Option(h, 3, 0) == E_INVALIDARG);
    CHECK(Zenvoycam_put_XY(h, 0, 0) == E_NOTIMPL);
    CHECK(Zenvoycam_put_Roi(h, 1, 0, 8, 8) == E_INVALIDARG);
    /* Starting below zero lets the last check notice a call that reports success but stores
       nothing. */
    int32_t level = -1;
    CHECK(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_BLACKLEVEL_SENSOR, &level) == S_OK);
    CHECK(level >= 0);
}

static void PullFrames(HZenvoycam h) {
    int32_t width = 0, height = 0;
    CHECK(Zenvoycam_get_Size(h, &width, &height) == S_OK);
    CHECK(Zenvoycam_StartPullModeWithCallback(h, NULL, NULL) == S_OK);
    /* Rows are padded to whole 4-byte units: a width of 10 gives 240 bits, (240 + 31) / 32 = 8
       units, 32 bytes instead of 30. */
    const size_t stride = ((size_t)width * 24 + 31) / 32 * 4;
    unsigned char* picture = malloc(stride * (size_t)height);
    CHECK(picture != NULL);
    int i;
    /* The null test keeps frames from being pulled into a buffer that was not allocated, while the
       stop and the free below still run. */
    for (i = 0; picture != NULL && i < 3; ++i) {
        ZenvoycamFrameInfoV4 info;
        memset(&info, 0, sizeof info);
        CHECK(Zenvoycam_WaitImageV4(h, 5000, picture, 0, 24, 0, &info) == S_OK);
        CHECK(info.width == (uint32_t)width && info.height == (uint32_t)height);
    }
    CHECK(Zenvoycam_Stop(h) == S_OK);
    free(picture);
}

int main(void) {
    CheckCodeValues();
    ZenvoycamDeviceV2 list[ZENVOYCAM_MAX];
    memset(list, 0, sizeof list);
    CHECK(Zenvoycam_EnumV2(list) == 1);
    HZenvoycam h = Zenvoycam_Open(list[0].id);
    CHECK(h != NULL);
    if (h != NULL) {
        /* The size is chosen before PullFrames asks for width and height, so its buffer fits the
           frames that follow. */
        CHECK(Zenvoycam_put_eSize(h, list[0].model->preview - 1) == S_OK);
        CheckAnswers(h);
        PullFrames(h);
        Zenvoycam_Close(h);
    }
    if (failures != 0) fprintf(stderr, "%d failures\n", failures);
    /* The exit status carries the result to whatever runs the program: 0 only when no check
       failed. */
    return failures == 0 ? 0 : 1;
}
