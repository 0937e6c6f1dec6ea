/* The final frame operations as a C program sees them, on the simulated ZG410 with the scene's noise off:
   mirroring, rotation by the rotate option while running, the negative, and the demosaic option. Only the
   public header, only the library. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "CheckFromC.h"
#include "driver/include/zenvoycam.h"

enum { kRoiW = 320, kRoiH = 240 };

typedef struct Frame {
    int width;
    int height;
    unsigned char* pixels;
} Frame;

static size_t Stride(int width) {
    return ((size_t)width * 3 + 3) & ~(size_t)3;
}

static const unsigned char* Pixel(const Frame* f, int row, int col) {
    return f->pixels + Stride(f->width) * (size_t)row + 3 * (size_t)col;
}

/* The third frame after the queue was dropped, so that a changed setting has reached it. */
static Frame PullSized(HZenvoycam h, int width, int height) {
    Frame f = {0, 0, malloc(4 * (size_t)width * (size_t)height)};
    Zenvoycam_Flush(h);
    for (int i = 0; i < 3; ++i) {
        ZenvoycamFrameInfoV4 info;
        memset(&info, 0, sizeof info);
        const int32_t hr = Zenvoycam_WaitImageV4(h, 5000, f.pixels, 0, 24, 0, &info);
        CHECK(hr == 0);
        f.width = (int)info.width;
        f.height = (int)info.height;
    }
    return f;
}

static Frame Pull(HZenvoycam h) {
    return PullSized(h, kRoiW, kRoiH);
}

/* Counts the pixels of `a` that differ from `b` at the position `map` gives. */
typedef void (*MapFn)(const Frame* b, int row, int col, int* srcRow, int* srcCol);

static long Mismatches(const Frame* a, const Frame* b, MapFn map) {
    long bad = 0;
    for (int r = 0; r < a->height; ++r)
        for (int c = 0; c < a->width; ++c) {
            int sr = r, sc = c;
            if (map) map(b, r, c, &sr, &sc);
            if (memcmp(Pixel(a, r, c), Pixel(b, sr, sc), 3) != 0) ++bad;
        }
    return bad;
}

static void Mirrored(const Frame* b, int row, int col, int* sr, int* sc) {
    *sr = row;
    *sc = b->width - 1 - col;
}

/* A quarter turn clockwise as the top-down frame is shown: the left column becomes the top row. */
static void Turned90(const Frame* b, int row, int col, int* sr, int* sc) {
    *sr = b->height - 1 - col;
    *sc = row;
}

/* A quarter turn counter-clockwise: the right column becomes the top row. */
static void Turned270(const Frame* b, int row, int col, int* sr, int* sc) {
    *sr = col;
    *sc = b->width - 1 - row;
}

static HZenvoycam OpenFirst(void) {
    ZenvoycamDeviceV2 list[ZENVOYCAM_MAX];
    memset(list, 0, sizeof list);
    if (Zenvoycam_EnumV2(list) < 1) return NULL;
    return Zenvoycam_Open(list[0].id);
}

int main(void) {
    HZenvoycam h = OpenFirst();
    CHECK(h != NULL);
    if (h == NULL) return 1;
    CHECK(Zenvoycam_put_eSize(h, 1) == 0);
    CHECK(Zenvoycam_put_AutoExpoEnable(h, 0) >= 0);
    CHECK(Zenvoycam_put_Roi(h, 800, 400, kRoiW, kRoiH) == 0);
    CHECK(Zenvoycam_StartPullModeWithCallback(h, NULL, NULL) == 0);

    Frame plain = Pull(h);
    Frame again = Pull(h);
    CHECK(plain.width == kRoiW && plain.height == kRoiH);
    CHECK(Mismatches(&again, &plain, NULL) == 0);

    /* Mirror. */
    CHECK(Zenvoycam_put_HFlip(h, 1) == 0);
    Frame mirrored = Pull(h);
    CHECK(Mismatches(&mirrored, &plain, Mirrored) == 0);
    CHECK(Mismatches(&mirrored, &plain, NULL) > 0);
    CHECK(Zenvoycam_put_HFlip(h, 0) == 0);

    /* Rotation while running: the final size swaps; 90, then 270, then 0 restores the frame. */
    int32_t fw = 0, fh = 0, degrees = -1;
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_ROTATE, 90) == 0);
    CHECK(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_ROTATE, &degrees) == 0 && degrees == 90);
    CHECK(Zenvoycam_get_FinalSize(h, &fw, &fh) == 0 && fw == kRoiH && fh == kRoiW);
    Frame turned = Pull(h);
    CHECK(turned.width == kRoiH && turned.height == kRoiW);
    CHECK(Mismatches(&turned, &plain, Turned90) == 0);
    /* The scene's top-left corner now shows at the top right. */
    CHECK(memcmp(Pixel(&turned, 0, turned.width - 1), Pixel(&plain, 0, 0), 3) == 0);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_ROTATE, 270) == 0);
    Frame back = Pull(h);
    CHECK(back.width == kRoiH && back.height == kRoiW);
    CHECK(Mismatches(&back, &plain, Turned270) == 0);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_ROTATE, 0) == 0);
    CHECK(Zenvoycam_get_FinalSize(h, &fw, &fh) == 0 && fw == kRoiW && fh == kRoiH);
    Frame restored = Pull(h);
    CHECK(restored.width == kRoiW && Mismatches(&restored, &plain, NULL) == 0);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_ROTATE, 45) == (int32_t)0x80070057);

    /* Negative: every sample becomes 255 - v. */
    CHECK(Zenvoycam_put_Negative(h, 1) == 0);
    Frame negative = Pull(h);
    long wrong = 0;
    for (size_t i = 0; i < Stride(kRoiW) * kRoiH; ++i)
        if (negative.pixels[i] != 255 - plain.pixels[i] && (i % Stride(kRoiW)) < 3 * (size_t)kRoiW) ++wrong;
    CHECK(wrong == 0);
    CHECK(Zenvoycam_put_Negative(h, 0) == 0);

    /* Demosaic method 2 (edge-directed) for live video alone: the frames change, and return with method 0. */
    int32_t method = -1;
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_DEMOSAIC_VIDEO, 2) == 0);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_DEMOSAIC_VIDEO, 2) == 1);
    CHECK(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_DEMOSAIC_VIDEO, &method) == 0 && method == 2);
    CHECK(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_DEMOSAIC_STILL, &method) == 0 && method == 0);
    Frame edge = Pull(h);
    CHECK(Mismatches(&edge, &plain, NULL) > 0);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_DEMOSAIC_VIDEO, 0) == 0);
    Frame bilinear = Pull(h);
    CHECK(Mismatches(&bilinear, &plain, NULL) == 0);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_DEMOSAIC_VIDEO, 5) == (int32_t)0x80070057);

    /* Stored defects: the factory block was loaded at open; with the correction switched off the picture
       changes next to the simulator's six defective pixels and nowhere else. */
    CHECK(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_DEFECT_PIXEL, &method) == 0 && method == 1);
    CHECK(Zenvoycam_Stop(h) == 0);
    CHECK(Zenvoycam_put_Roi(h, 0, 0, 0, 0) == 0);
    CHECK(Zenvoycam_StartPullModeWithCallback(h, NULL, NULL) == 0);
    Frame repaired = PullSized(h, 1920, 1080);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_DEFECT_PIXEL, 0) == 0);
    Frame raw = PullSized(h, 1920, 1080);
    static const int kDefectXY[6][2] = {{249, 226},  {710, 669},  {1113, 118},
                                        {1363, 896}, {1651, 507}, {96, 1015}};
    long changed = 0, far = 0;
    for (int r = 0; r < raw.height; ++r)
        for (int c = 0; c < raw.width; ++c)
            if (memcmp(Pixel(&repaired, r, c), Pixel(&raw, r, c), 3) != 0) {
                ++changed;
                const int row = r; /* this camera delivers its rows top-down */
                int near = 0;
                for (int k = 0; k < 6; ++k)
                    if (abs(row - kDefectXY[k][1]) <= 3 && abs(c - kDefectXY[k][0]) <= 3) near = 1;
                /* The scene's moving mark crosses rows 850 to 897 (and their neighbours) from frame to frame.
                 */
                if (!near && (row < 846 || row > 901)) ++far;
            }
    CHECK(changed > 0);
    CHECK(far == 0);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_DEFECT_PIXEL, 1) == 0);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_DYNAMIC_DEFECT, 101 << 16) == (int32_t)0x80070057);
    /* The software switch also answers to 4102; no simulated camera repairs defects itself (4101). */
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_DEFECT_SW, 0) == 0);
    CHECK(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_DEFECT_PIXEL, &method) == 0 && method == 0);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_DEFECT_SW, 1) == 0);
    CHECK(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_DEFECT_PIXEL, &method) == 0 && method == 1);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_DEFECT_HW, 1) == (int32_t)0x80004001);

    /* Dark field: four frames averaged, the collected count in bits 8-15 while the capture runs. */
    int32_t status = -1;
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_FFC, 1) == (int32_t)0x8000FFFF);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_DFC, (int32_t)0xFF000000) == (int32_t)0x80070057);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_DFC, (int32_t)0xFF000004) == 0);
    CHECK(Zenvoycam_DfcOnce(h) == 0);
    int bad = 0;
    for (int i = 0; i < 40; ++i) {
        CHECK(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_DFC, &status) == 0);
        if ((status & 0xFF) == 2) break;
        const int frames = (status >> 16) & 0xFF, count = (status >> 8) & 0xFF;
        if (frames != 4 || count > 4 || (status & 0xFF) != 0) ++bad;
        Frame next = PullSized(h, 1920, 1080);
        free(next.pixels);
    }
    CHECK(bad == 0);
    CHECK(status == 2);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_DFC, 1) == 0);
    CHECK(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_DFC, &status) == 0 && status == 1);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_DFC, -1) == 0);
    CHECK(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_DFC, &status) == 0 && status == 0);

    /* Flat field from one frame, exported at 1920 x 1080 (25 bytes of head, a 32-bit gain per pixel), then
       imported twice into a fresh camera; a dark-field import of it is refused. */
    CHECK(Zenvoycam_FfcExport(h, u"final_stage.ffc") == (int32_t)0x8000FFFF);
    CHECK(Zenvoycam_FfcOnce(h) == 0);
    for (int i = 0; i < 40; ++i) {
        CHECK(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_FFC, &status) == 0);
        if ((status & 0xFF) == 2) break;
        Frame next = PullSized(h, 1920, 1080);
        free(next.pixels);
    }
    CHECK(status == 2);
    CHECK(Zenvoycam_FfcExport(h, u"final_stage.ffc") == 0);
    FILE* exported = fopen("final_stage.ffc", "rb");
    CHECK(exported != NULL);
    if (exported != NULL) {
        fseek(exported, 0, SEEK_END);
        CHECK(ftell(exported) == 8294425L);
        fclose(exported);
    }
    CHECK(Zenvoycam_Stop(h) == 0);
    Zenvoycam_Close(h);

    h = OpenFirst();
    CHECK(h != NULL);
    if (h == NULL) return 1;
    CHECK(Zenvoycam_put_eSize(h, 1) == 0);
    CHECK(Zenvoycam_StartPullModeWithCallback(h, NULL, NULL) == 0);
    CHECK(Zenvoycam_FfcImport(h, u"final_stage.ffc") == 0);
    CHECK(Zenvoycam_FfcImport(h, u"final_stage.ffc") == 1);
    CHECK(Zenvoycam_DfcImport(h, u"final_stage.ffc") == (int32_t)0x80070057);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_FFC, 1) == 0);
    CHECK(Zenvoycam_Stop(h) == 0);
    Zenvoycam_Close(h);
    free(plain.pixels);
    free(again.pixels);
    free(mirrored.pixels);
    free(turned.pixels);
    free(back.pixels);
    free(restored.pixels);
    free(negative.pixels);
    free(edge.pixels);
    free(bilinear.pixels);
    free(repaired.pixels);
    free(raw.pixels);
    if (failures != 0) fprintf(stderr, "%d failures\n", failures);
    return failures == 0 ? 0 : 1;
}
