/* Firmware update from a C program on the simulated ZC620 or the firmware updater: a package with only a
   firmware image is written with the progress reports 10, 78, rising shares and 100; damaged, foreign and
   malformed requests are refused. Arguments: a firmware-only package for any model, and one for another
   model. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "driver/include/zenvoycam.h"

#include "CheckFromC.h"

#define kInvalidArg ((int32_t)0x80070057)
#define kPointer ((int32_t)0x80004003)

static uint32_t reports[4096];
static int reportCount = 0;

static void OnProgress(uint32_t percent, void* context) {
    CHECK(context == (void*)reports);
    if (reportCount < 4096) reports[reportCount++] = percent;
}

static void Widen(const char* text, char16_t* out, size_t capacity) {
    size_t n = 0;
    for (; text[n] && n + 1 < capacity; ++n)
        out[n] = (char16_t)(unsigned char)text[n];
    out[n] = 0;
}

/* A copy of `path` at `copy` with one payload byte changed. */
static void DamagedCopy(const char* path, const char* copy) {
    FILE* in = fopen(path, "rb");
    CHECK(in != NULL);
    if (in == NULL) return;
    static unsigned char bytes[1 << 20];
    const size_t n = fread(bytes, 1, sizeof bytes, in);
    fclose(in);
    CHECK(n > 2000);
    bytes[n - 100] ^= 0x40;
    FILE* out = fopen(copy, "wb");
    CHECK(out != NULL);
    if (out == NULL) return;
    fwrite(bytes, 1, n, out);
    fclose(out);
}

int main(int argc, char** argv) {
    CHECK(argc == 3);
    if (argc != 3) return 1;
    ZenvoycamDeviceV2 list[ZENVOYCAM_MAX];
    memset(list, 0, sizeof list);
    CHECK(Zenvoycam_EnumV2(list) == 1);
    const char16_t* id = list[0].id;
    char16_t package[1024], foreign[1024], damaged[1024];
    Widen(argv[1], package, 1024);
    Widen(argv[2], foreign, 1024);
    char damagedPath[1024];
    snprintf(damagedPath, sizeof damagedPath, "%s.damaged", argv[1]);
    DamagedCopy(argv[1], damagedPath);
    Widen(damagedPath, damaged, 1024);

    reportCount = 0;
    CHECK(Zenvoycam_Update(id, package, OnProgress, reports) == 0);
    CHECK(reportCount >= 4);
    if (reportCount >= 4) {
        CHECK(reports[0] == 10);
        CHECK(reports[1] == 78);
        CHECK(reports[reportCount - 1] == 100);
        for (int i = 1; i < reportCount; ++i)
            CHECK(reports[i] >= reports[i - 1]);
        CHECK(reports[reportCount - 2] > 78 && reports[reportCount - 2] <= 100);
    }

    /* Without a callback the update still runs to its end. */
    CHECK(Zenvoycam_Update(id, package, NULL, NULL) == 0);

    reportCount = 0;
    CHECK(Zenvoycam_Update(id, damaged, OnProgress, reports) == kInvalidArg);
    CHECK(Zenvoycam_Update(id, foreign, OnProgress, reports) == kInvalidArg);
    CHECK(reportCount == 0);
    CHECK(Zenvoycam_Update(NULL, package, NULL, NULL) == kPointer);
    CHECK(Zenvoycam_Update(id, NULL, NULL, NULL) == kPointer);
    const char16_t empty[1] = {0};
    CHECK(Zenvoycam_Update(empty, package, NULL, NULL) == kInvalidArg);

    /* One block through an open camera, and the refusals of its arguments. */
    HZenvoycam h = Zenvoycam_Open(id);
    CHECK(h != NULL);
    if (h != NULL) {
        unsigned char block[4096];
        memset(block, 0x5A, sizeof block);
        CHECK(DllWriteFlashBlock(h, 0, 255, block, 100, 0, 4096) == 0);
        CHECK(DllWriteFlashBlock(h, 0, 255, NULL, 100, 0, 4096) == kInvalidArg);
        CHECK(DllWriteFlashBlock(h, 0, 255, block, 0, 0, 4096) == kInvalidArg);
        CHECK(DllWriteFlashBlock(h, 0, 255, block, 4097, 0, 4096) == kInvalidArg);
        Zenvoycam_Close(h);
    }
    CHECK(DllWriteFlashBlock(NULL, 0, 255, reports, 4, 0, 4096) == kInvalidArg);

    if (failures != 0) fprintf(stderr, "%d failures\n", failures);
    return failures == 0 ? 0 : 1;
}
