/* SensorOptionsFromC.c - what the camera pane's sensor groups write, from a C program on the simulated ZC620
   streaming at 2064 x 1386: the bit depth with the device's two-byte samples, the black level in the scale
   of the samples, the conversion gain, the dynamic defect thresholds and the sharpening word. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "driver/include/zenvoycam.h"

#include "CheckFromC.h"

#define INVALIDARG ((int32_t)0x80070057)

enum { kZc620Pid = 0x1625, kSmallestResolution = 2, kTwoBytesASample = 0x0200, kRaw8 = 0, kRaw16 = 4 };
enum { kDefectDefaults = 0x005A005A, kSharpenDefaults = 0x20000 };

static int32_t Get(HZenvoycam h, uint32_t option) {
    int32_t value = -1;
    return Zenvoycam_get_Option(h, option, &value) >= 0 ? value : -1;
}

/* The simulated camera's register as the driver reads it back. */
static int32_t DeviceRegister(HZenvoycam h, int32_t address) {
    int32_t word = 0;
    return DllReadPtr(h, "fpga", address, &word) >= 0 ? (word & 0xFFFF) : -1;
}

int main(void) {
    ZenvoycamDeviceV2 list[ZENVOYCAM_MAX];
    memset(list, 0, sizeof list);
    CHECK(Zenvoycam_EnumV2(list) == 1);
    uint16_t vid = 0, pid = 0;
    CHECK(DllParseToPidVid(list[0].id, &vid, &pid) >= 0 && pid == kZc620Pid);
    HZenvoycam h = Zenvoycam_Open(list[0].id);
    CHECK(h != NULL);
    if (h == NULL) return 1;
    CHECK(Zenvoycam_put_eSize(h, kSmallestResolution) == 0);
    int32_t width = 0, height = 0;
    CHECK(Zenvoycam_get_Size(h, &width, &height) == 0);
    CHECK(width == 2064 && height == 1386);
    unsigned char* picture = malloc((((size_t)width * 24 + 31) / 32 * 4) * (size_t)height);
    CHECK(Zenvoycam_StartPullModeWithCallback(h, NULL, NULL) == 0);
    CHECK(Zenvoycam_WaitImageV4(h, 5000, picture, 0, 24, 0, NULL) == 0);

    /* 8 bits and 16 bits: the pixel format follows, and the device sends two bytes a sample at 16. */
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_BITDEPTH, 0) >= 0);
    CHECK(Get(h, ZENVOYCAM_OPTION_PIXEL_FORMAT) == kRaw8);
    CHECK(DeviceRegister(h, kTwoBytesASample) == 0);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_BITDEPTH, 1) >= 0);
    CHECK(Get(h, ZENVOYCAM_OPTION_BITDEPTH) == 1);
    CHECK(Get(h, ZENVOYCAM_OPTION_PIXEL_FORMAT) == kRaw16);
    CHECK(DeviceRegister(h, kTwoBytesASample) == 1);
    CHECK(Zenvoycam_WaitImageV4(h, 5000, picture, 0, 24, 0, NULL) == 0);

    /* At 16 bits the black level is the sensor's own. */
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_BLACKLEVEL, 1000) >= 0);
    CHECK(Get(h, ZENVOYCAM_OPTION_BLACKLEVEL) == 1000);
    CHECK(Get(h, ZENVOYCAM_OPTION_BLACKLEVEL_SENSOR) == 1000);

    /* Low and high conversion gain; the ZC620 has no third. */
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_CG, 0) >= 0);
    CHECK(Get(h, ZENVOYCAM_OPTION_CG) == 0);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_CG, 1) >= 0);
    CHECK(Get(h, ZENVOYCAM_OPTION_CG) == 1);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_CG, 2) == INVALIDARG);
    CHECK(Get(h, ZENVOYCAM_OPTION_CG) == 1);

    /* Dynamic defect: 0.90 in both halves, then off; a threshold above 1.00 is refused. */
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_DYNAMIC_DEFECT, kDefectDefaults) >= 0);
    CHECK(Get(h, ZENVOYCAM_OPTION_DYNAMIC_DEFECT) == 5898330);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_DYNAMIC_DEFECT, 101 << 16) == INVALIDARG);
    CHECK(Get(h, ZENVOYCAM_OPTION_DYNAMIC_DEFECT) == 5898330);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_DYNAMIC_DEFECT, 0) >= 0);
    CHECK(Get(h, ZENVOYCAM_OPTION_DYNAMIC_DEFECT) == 0);

    /* Sharpening: strength 100, radius 5, threshold 10 in one word, then the defaults. */
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_SHARPENING, (10 << 24) | (5 << 16) | 100) >= 0);
    CHECK(Get(h, ZENVOYCAM_OPTION_SHARPENING) == ((10 << 24) | (5 << 16) | 100));
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_SHARPENING, kSharpenDefaults) >= 0);
    CHECK(Get(h, ZENVOYCAM_OPTION_SHARPENING) == kSharpenDefaults);
    CHECK(Zenvoycam_WaitImageV4(h, 5000, picture, 0, 24, 0, NULL) == 0);

    Zenvoycam_Stop(h);
    Zenvoycam_Close(h);
    free(picture);
    if (failures != 0) fprintf(stderr, "%d failures\n", failures);
    return failures == 0 ? 0 : 1;
}
