/* The black balance kept per pixel format, as a C program sees it: the simulated ZG410 is opened with an INI
   settings file and started; a balance set under RAW8 and another under RAW12 come back as the format
   switches away from RAW12, and each is found again when the camera is opened anew in that format. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "driver/include/zenvoycam.h"

#include "CheckFromC.h"

#define DEEP 1
#define EIGHT_BIT 0
#define RAW8 0
#define RAW12 2

static const uint16_t kEightBitBalance[3] = {5, 6, 7};
static const uint16_t kDeepBalance[3] = {300, 310, 320};
/* RAW8's balance carried to the 12-bit pipeline: four bits up. */
static const uint16_t kCarriedBalance[3] = {80, 96, 112};

static void OnEvent(uint32_t event, void* context) {
    (void)event;
    (void)context;
}

static void OpenText(const char* iniPath, char16_t* out, size_t capacity) {
    ZenvoycamDeviceV2 list[ZENVOYCAM_MAX];
    memset(list, 0, sizeof list);
    CHECK(Zenvoycam_EnumV2(list) == 1);
    size_t n = 0;
    for (const char16_t* p = list[0].id; *p && n + 1 < capacity; ++p)
        out[n++] = *p;
    const char* suffix = ";ini=";
    for (const char* p = suffix; *p && n + 1 < capacity; ++p)
        out[n++] = (char16_t)*p;
    for (const char* p = iniPath; *p && n + 1 < capacity; ++p)
        out[n++] = (char16_t)(unsigned char)*p;
    out[n] = 0;
}

static int BalanceIs(HZenvoycam h, const uint16_t expected[3]) {
    uint16_t values[3] = {0, 0, 0};
    if (Zenvoycam_get_BlackBalance(h, values) != 0) return 0;
    if (memcmp(values, expected, sizeof values) == 0) return 1;
    fprintf(stderr, "black balance %u, %u, %u\n", values[0], values[1], values[2]);
    return 0;
}

static int FormatIs(HZenvoycam h, int32_t expected) {
    int32_t format = -1;
    return Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_PIXEL_FORMAT, &format) == 0 && format == expected;
}

/* RAW8 and RAW12 each get their own balance; the camera is left in RAW12. A switch from RAW12 finds RAW8's
   balance again; a switch from RAW8 carries its balance, scaled, into RAW12. */
static void SetBothAndClose(const char16_t* openText) {
    HZenvoycam h = Zenvoycam_Open(openText);
    CHECK(h != NULL);
    if (h == NULL) return;
    CHECK(Zenvoycam_StartPullModeWithCallback(h, OnEvent, NULL) == 0);
    CHECK(FormatIs(h, RAW8));
    CHECK(Zenvoycam_put_BlackBalance(h, kEightBitBalance) == 0);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_BITDEPTH, DEEP) == 0);
    CHECK(FormatIs(h, RAW12));
    CHECK(BalanceIs(h, kCarriedBalance));
    CHECK(Zenvoycam_put_BlackBalance(h, kDeepBalance) == 0);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_BITDEPTH, EIGHT_BIT) == 0);
    CHECK(BalanceIs(h, kEightBitBalance));
    /* leaving RAW8 always carries its balance over */
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_BITDEPTH, DEEP) == 0);
    CHECK(BalanceIs(h, kCarriedBalance));
    CHECK(Zenvoycam_put_BlackBalance(h, kDeepBalance) == 0);
    CHECK(Zenvoycam_Stop(h) == 0);
    Zenvoycam_Close(h);
}

/* Opened in RAW12, the camera has RAW12's balance; switched to RAW8, RAW8's. */
static void ReopenInEachFormat(const char16_t* openText) {
    HZenvoycam h = Zenvoycam_Open(openText);
    CHECK(h != NULL);
    if (h == NULL) return;
    CHECK(FormatIs(h, RAW12));
    CHECK(BalanceIs(h, kDeepBalance));
    CHECK(Zenvoycam_StartPullModeWithCallback(h, OnEvent, NULL) == 0);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_BITDEPTH, EIGHT_BIT) == 0);
    CHECK(BalanceIs(h, kEightBitBalance));
    CHECK(Zenvoycam_Stop(h) == 0);
    Zenvoycam_Close(h);

    h = Zenvoycam_Open(openText);
    CHECK(h != NULL);
    if (h == NULL) return;
    CHECK(FormatIs(h, RAW8));
    CHECK(BalanceIs(h, kEightBitBalance));
    Zenvoycam_Close(h);
}

int main(int argc, char** argv) {
    CHECK(argc == 2);
    if (argc != 2) return 1;
    remove(argv[1]);
    char16_t openText[1024];
    OpenText(argv[1], openText, sizeof openText / sizeof openText[0]);
    SetBothAndClose(openText);
    ReopenInEachFormat(openText);
    if (failures != 0) fprintf(stderr, "%d failures\n", failures);
    return failures == 0 ? 0 : 1;
}
