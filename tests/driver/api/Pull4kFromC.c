/* Full-resolution pull from a C program: the simulated ZG410 at 3840 x 2160, 24-bit RGB, band workers on,
   pulled for the seconds given (default 1.5). Every frame must come whole with a sequence number above the
   last one; the program prints frames per second, processor time per frame and the sequence gaps. With
   "--no-gaps" a gap fails the run. */
#define _POSIX_C_SOURCE 199309L

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "driver/include/zenvoycam.h"

static double PullClockSeconds(clockid_t clock) {
    struct timespec t;
    clock_gettime(clock, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static void PullAnnounced(uint32_t event, void* context) {
    (void)event;
    (void)context;
}

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? atof(argv[1]) : 1.5;
    const int noGaps = argc > 2 && strcmp(argv[2], "--no-gaps") == 0;
    ZenvoycamDeviceV2 list[ZENVOYCAM_MAX];
    memset(list, 0, sizeof list);
    if (Zenvoycam_EnumV2(list) < 1) {
        fprintf(stderr, "no simulated camera\n");
        return 1;
    }
    HZenvoycam h = Zenvoycam_Open(list[0].id);
    if (h == NULL) {
        fprintf(stderr, "open failed\n");
        return 1;
    }
    int failures = 0;
    const int32_t sized = Zenvoycam_put_eSize(h, 0);
    const int32_t threaded = Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_MULTITHREAD, 1);
    const int32_t started = Zenvoycam_StartPullModeWithCallback(h, PullAnnounced, NULL);
    if (sized < 0 || threaded < 0 || started < 0) {
        fprintf(stderr, "start failed: 0x%08x 0x%08x 0x%08x\n", (unsigned)sized, (unsigned)threaded,
                (unsigned)started);
        Zenvoycam_Close(h);
        return 1;
    }
    const size_t stride = (size_t)3840 * 3;
    unsigned char* picture = malloc(stride * 2160);
    ZenvoycamFrameInfoV4 info;
    memset(&info, 0, sizeof info);
    /* The first frame carries the start-up; it is not counted. */
    int32_t hr = Zenvoycam_WaitImageV4(h, 10000, picture, 0, 24, 0, &info);
    if (hr != 0) ++failures;
    uint32_t last = info.seq;
    uint32_t frames = 0, gaps = 0;
    const double wallStart = PullClockSeconds(CLOCK_MONOTONIC);
    const double cpuStart = PullClockSeconds(CLOCK_PROCESS_CPUTIME_ID);
    while (hr == 0 && PullClockSeconds(CLOCK_MONOTONIC) - wallStart < seconds) {
        hr = Zenvoycam_WaitImageV4(h, 10000, picture, 0, 24, 0, &info);
        if (hr != 0) {
            fprintf(stderr, "pull failed: 0x%08x\n", (unsigned)hr);
            ++failures;
            break;
        }
        if (info.width != 3840 || info.height != 2160) {
            fprintf(stderr, "frame of %u x %u\n", info.width, info.height);
            ++failures;
        }
        if (info.seq <= last) {
            fprintf(stderr, "sequence %u after %u\n", info.seq, last);
            ++failures;
        }
        gaps += info.seq - last - 1;
        last = info.seq;
        ++frames;
    }
    const double wall = PullClockSeconds(CLOCK_MONOTONIC) - wallStart;
    const double cpu = PullClockSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    if (Zenvoycam_Stop(h) != 0) ++failures;
    Zenvoycam_Close(h);
    free(picture);
    printf(
        "pulled %u frames of 3840 x 2160 rgb24 in %.2f s: %.1f fps, %.2f ms processor time a frame, %u "
        "gaps\n",
        frames, wall, frames / wall, frames ? cpu * 1e3 / frames : 0.0, gaps);
    if (frames == 0) ++failures;
    if (noGaps && gaps != 0) ++failures;
    if (failures != 0) fprintf(stderr, "%d failures\n", failures);
    return failures == 0 ? 0 : 1;
}
