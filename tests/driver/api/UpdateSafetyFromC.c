/* Firmware updates that must not leave a camera that no longer starts, from a C program on the simulated
   ZC620. Every hostile package (images too big for the camera's flash, a folder, a FIFO, a 2 GB sparse
   file, a damaged digest, another model) is refused before anything reaches the flash, and the camera
   streams afterwards. An update cut by unplugging the camera while it writes leaves the camera's boot
   loader on its port; the next update finishes there, and the camera streams again. Arguments: a good
   package, one for another model, one whose firmware and one whose sensor image outgrow the flash, a
   longer good package, and a folder for the files this program makes. */
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "driver/include/zenvoycam.h"

#include "CheckFromC.h"

enum { kWaitMs = 5000, kPlugWaitMs = 10000, kReplugAfterMs = 1500 };
/* Progress beyond the shares of the missing sensor and FPGA images: the firmware's flash is being erased. */
enum { kFirmwareStarted = 78 };
static const long long kSparseBytes = 2LL << 30;

static volatile uint32_t lastReport = 0;
static volatile int reportCount = 0;

static void OnProgress(uint32_t percent, void* context) {
    (void)context;
    lastReport = percent;
    ++reportCount;
}

static void Widen(const char* text, char16_t* out, size_t capacity) {
    size_t n = 0;
    for (; text[n] && n + 1 < capacity; ++n)
        out[n] = (char16_t)(unsigned char)text[n];
    out[n] = 0;
}

/* The id of the listed ZC620, or 0 when it is not listed. */
static int FindCamera(char16_t id[64]) {
    ZenvoycamDeviceV2 list[ZENVOYCAM_MAX];
    memset(list, 0, sizeof list);
    const uint32_t n = Zenvoycam_EnumV2(list);
    for (uint32_t k = 0; k < n && k < ZENVOYCAM_MAX; ++k) {
        uint16_t vid = 0, pid = 0;
        if (DllParseToPidVid(list[k].id, &vid, &pid) && pid == 0x1625) {
            memcpy(id, list[k].id, sizeof list[k].id);
            return 1;
        }
    }
    return 0;
}

/* The camera opens and delivers a frame at its smallest resolution. */
static int Streams(const char16_t* id) {
    HZenvoycam h = Zenvoycam_Open(id);
    if (h == NULL) return 0;
    const ZenvoycamModelV2* model = Zenvoycam_query_Model(h);
    int ok = model != NULL && Zenvoycam_put_eSize(h, model->preview - 1) == S_OK;
    int32_t width = 0, height = 0;
    ok = ok && Zenvoycam_get_Size(h, &width, &height) == S_OK;
    ok = ok && Zenvoycam_StartPullModeWithCallback(h, NULL, NULL) == S_OK;
    unsigned char* picture = ok ? malloc(((size_t)width * 24 + 31) / 32 * 4 * (size_t)height) : NULL;
    if (picture != NULL) {
        ZenvoycamFrameInfoV4 info;
        memset(&info, 0, sizeof info);
        ok = Zenvoycam_WaitImageV4(h, kWaitMs, picture, 0, 24, 0, &info) == S_OK;
        free(picture);
    }
    Zenvoycam_Stop(h);
    Zenvoycam_Close(h);
    return ok && picture != NULL;
}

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

static void RefusedAndStillStreaming(const char16_t* id, const char* package) {
    char16_t file[1024];
    Widen(package, file, 1024);
    reportCount = 0;
    const int32_t hr = Zenvoycam_Update(id, file, OnProgress, NULL);
    CHECK(hr == E_INVALIDARG);
    CHECK(reportCount == 0);
    const int streams = Streams(id);
    CHECK(streams);
    if (hr != E_INVALIDARG || reportCount != 0 || !streams)
        fprintf(stderr, "%s: 0x%08x, %d reports, streams %d\n", package, (unsigned)hr, reportCount, streams);
}

struct UpdateJob {
    const char16_t* id;
    char16_t file[1024];
    int32_t result;
};

static void* RunUpdate(void* argument) {
    struct UpdateJob* job = argument;
    job->result = Zenvoycam_Update(job->id, job->file, OnProgress, NULL);
    return NULL;
}

static void CutByUnplugThenMended(const char16_t* id, const char* package) {
    struct UpdateJob job = {id, {0}, 0};
    Widen(package, job.file, 1024);
    reportCount = 0;
    lastReport = 0;
    pthread_t thread;
    CHECK(pthread_create(&thread, NULL, RunUpdate, &job) == 0);
    for (int ms = 0; ms < kPlugWaitMs && lastReport <= kFirmwareStarted; ++ms)
        usleep(1000);
    CHECK(lastReport > kFirmwareStarted);
    CHECK(Zenvoycam_Enable(id, 0) == 1);
    usleep(kReplugAfterMs * 1000);
    CHECK(Zenvoycam_Enable(id, 1) == 1);
    pthread_join(thread, NULL);
    CHECK(job.result < 0);

    /* The camera's own id still reaches it, through the boot loader on its port. */
    char16_t listed[64];
    CHECK(!FindCamera(listed));
    CHECK(Zenvoycam_Update(id, job.file, NULL, NULL) == S_OK);
    CHECK(FindCamera(listed));
    CHECK(Streams(id));
}

int main(int argc, char** argv) {
    CHECK(argc == 7);
    if (argc != 7) return 1;
    char16_t id[64];
    CHECK(FindCamera(id));
    if (failures != 0) return 1;
    const char* folder = argv[6];
    char damaged[1024], directory[1024], fifo[1024], sparse[1024];
    snprintf(damaged, sizeof damaged, "%s/safety_damaged.pkg", folder);
    snprintf(directory, sizeof directory, "%s/safety_folder.pkg", folder);
    snprintf(fifo, sizeof fifo, "%s/safety_fifo.pkg", folder);
    snprintf(sparse, sizeof sparse, "%s/safety_sparse.pkg", folder);
    DamagedCopy(argv[1], damaged);
    mkdir(directory, 0755);
    unlink(fifo);
    CHECK(mkfifo(fifo, 0644) == 0);
    const int fd = open(sparse, O_CREAT | O_TRUNC | O_WRONLY, 0644);
    CHECK(fd >= 0 && ftruncate(fd, kSparseBytes) == 0);
    if (fd >= 0) close(fd);

    const char* hostile[] = {argv[3], argv[4], directory, fifo, sparse, damaged, argv[2]};
    for (size_t i = 0; i < sizeof hostile / sizeof hostile[0]; ++i)
        RefusedAndStillStreaming(id, hostile[i]);
    unlink(sparse);
    unlink(fifo);

    CutByUnplugThenMended(id, argv[5]);
    if (failures != 0) fprintf(stderr, "%d failures\n", failures);
    return failures == 0 ? 0 : 1;
}
