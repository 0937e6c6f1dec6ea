/* The I/O lines from a C program that loads the library with dlopen: on the simulated camera with four
   lines every control code is checked against its range and the camera's features, reaches the device and,
   when kept, is stored in the camera's INI settings; the next open gives the device every stored setting
   back; its UART loops bytes back and refuses lengths one request cannot carry. The plain ZG410 has no
   I/O lines and refuses every code without a log line. */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "driver/include/zenvoycam.h"

#include "CheckFromC.h"

#define S_OK_ 0
#define NOTIMPL ((int32_t)0x80004001)
#define INVALIDARG ((int32_t)0x80070057)
#define POINTER ((int32_t)0x80004003)
#define LAST_CODE 72
#define IO_FEATURES_REGISTER 0xE600
#define IO_FEATURES_ALL 3
#define LOG_BYTES (1 << 20)
#define LARGE_UART_BYTES (64u << 20)
#define WRITE_SETTINGS_NOW (-1)
/* the camera's own log lines, not the API's trace of the call */
#define IO_LINE "]IoControl: "

typedef int32_t (*LogFileFn)(const char16_t*);
typedef int (*LogLevelFn)(int);
typedef uint32_t (*EnumFn)(ZenvoycamDeviceV2*);
typedef HZenvoycam (*OpenFn)(const char16_t*);
typedef void (*CloseFn)(HZenvoycam);
typedef int32_t (*IoFn)(HZenvoycam, uint32_t, uint32_t, int32_t, int32_t*);
typedef int32_t (*RangeFn)(HZenvoycam, uint32_t*, uint32_t*, uint32_t*);
typedef int32_t (*WritePtrFn)(HZenvoycam, const char*, int32_t, void*);
typedef int32_t (*UartFn)(HZenvoycam, uint8_t*, uint32_t);
typedef int32_t (*PutOptionFn)(HZenvoycam, uint32_t, int32_t);

static IoFn io;
static const uint32_t refusedUartLengths[] = {1u << 16, LARGE_UART_BYTES};
static const char* logPath;

static void Widen(const char* text, char16_t* out, size_t capacity) {
    size_t n = 0;
    for (; text[n] && n + 1 < capacity; ++n)
        out[n] = (char16_t)(unsigned char)text[n];
    out[n] = 0;
}

/* The camera's id followed by ";ini=" and the settings file's path. */
static void OpenText(const ZenvoycamDeviceV2* entry, const char* iniPath, char16_t* out, size_t capacity) {
    size_t n = 0;
    for (const char16_t* p = entry->id; *p && n + 1 < capacity; ++p)
        out[n++] = *p;
    char16_t suffix[512];
    char tail[512];
    snprintf(tail, sizeof tail, ";ini=%s", iniPath);
    Widen(tail, suffix, sizeof suffix / sizeof suffix[0]);
    for (const char16_t* p = suffix; *p && n + 1 < capacity; ++p)
        out[n++] = *p;
    out[n] = 0;
}

static char* ReadText(const char* path, long from) {
    static char text[LOG_BYTES];
    text[0] = 0;
    FILE* f = fopen(path, "rb");
    if (f == NULL) return text;
    fseek(f, from, SEEK_SET);
    const size_t n = fread(text, 1, sizeof text - 1, f);
    fclose(f);
    text[n] = 0;
    return text;
}

static long LogSize(void) {
    FILE* f = fopen(logPath, "rb");
    if (f == NULL) return 0;
    fseek(f, 0, SEEK_END);
    const long size = ftell(f);
    fclose(f);
    return size;
}

static int LoggedSince(long from, const char* needle) {
    return strstr(ReadText(logPath, from), needle) != NULL;
}

static int Count(const char* text, const char* needle) {
    int n = 0;
    for (const char* p = strstr(text, needle); p != NULL; p = strstr(p + 1, needle))
        ++n;
    return n;
}

/* Rewrites the line "key=..." of the INI file to "key=value". */
static void SetIniValue(const char* path, const char* key, const char* value) {
    char* text = ReadText(path, 0);
    static char out[LOG_BYTES + 256];
    size_t used = 0;
    int replaced = 0;
    for (char* line = strtok(text, "\n"); line != NULL; line = strtok(NULL, "\n")) {
        if (strncmp(line, key, strlen(key)) == 0 && line[strlen(key)] == '=') {
            used += (size_t)snprintf(out + used, sizeof out - used, "%s=%s\n", key, value);
            replaced = 1;
        } else {
            used += (size_t)snprintf(out + used, sizeof out - used, "%s\n", line);
        }
    }
    CHECK(replaced);
    FILE* f = fopen(path, "wb");
    CHECK(f != NULL);
    if (f == NULL) return;
    fwrite(out, 1, used, f);
    fclose(f);
}

static int32_t Read(HZenvoycam h, uint32_t line, uint32_t code) {
    int32_t value = -1;
    CHECK(io(h, line, code, 0, &value) == S_OK_);
    return value;
}

/* Range, line and pointer checks, each refusal with its log line; what is kept lands in the INI file. */
static void CheckControls(HZenvoycam h, RangeFn range, WritePtrFn writePtr) {
    long mark = LogSize();
    /* a camera-wide code goes to line 0 and is stored under line 0's key */
    CHECK(io(h, 2, 18, 5, NULL) == S_OK_);
    CHECK(Read(h, 0, 17) == 5);
    CHECK(LoggedSince(mark, "IoControl: line = 0, type = 18(BURSTCOUNTER), out = 5"));
    /* the trigger delay also answers on line 4; nothing else does */
    CHECK(io(h, 4, 16, 100, NULL) == S_OK_);
    CHECK(io(h, 4, 14, 1, NULL) == INVALIDARG);
    CHECK(LoggedSince(mark, "IoControl: bad, line = 4"));
    CHECK(io(h, 0, 12, 20001, NULL) == INVALIDARG);
    CHECK(LoggedSince(mark,
                      "IoControl: out of range, line = 0, type = 12(DEBOUNCERTIME), out = 20001, "
                      "range = [0, 20000]"));
    /* compared unsigned: -1 is far above the range, never wrapped into it */
    CHECK(io(h, 0, 12, -1, NULL) == INVALIDARG);
    CHECK(io(h, 0, 18, 0, NULL) == INVALIDARG);
    CHECK(Read(h, 0, 17) == 5);
    CHECK(io(h, 0, 3, 0, NULL) == POINTER);
    uint32_t maxExposure = 0;
    CHECK(range(h, NULL, &maxExposure, NULL) == S_OK_);
    CHECK(maxExposure < 5000000);
    {
        char line[256];
        snprintf(line, sizeof line,
                 "IoControl: max exposure time, line = 0, type = 16(TRIGGERDELAY), out = %d > %d",
                 (int)maxExposure + 1, (int)maxExposure);
        CHECK(io(h, 0, 16, (int32_t)maxExposure + 1, NULL) == INVALIDARG);
        CHECK(LoggedSince(mark, line));
        CHECK(io(h, 0, 38, (int32_t)maxExposure + 1, NULL) == INVALIDARG);
    }
    /* the trigger source and the counters are never kept; a code without a row passes unchecked */
    CHECK(io(h, 1, 14, 2, NULL) == S_OK_);
    CHECK(Read(h, 1, 13) == 2);
    CHECK(io(h, 0, 60, 123, NULL) == S_OK_);
    CHECK(LoggedSince(mark, "IoControl: line = 0, type = 60(), out = 123"));
    CHECK(Read(h, 0, 67) == 0);
    CHECK(LoggedSince(mark, "IoControl: external trigger number, line = 0, val = 0"));
    /* directions: line 0 input, line 1 output, the GPIO lines both */
    CHECK(Read(h, 0, 1) == 1);
    CHECK(Read(h, 1, 1) == 2);
    CHECK(Read(h, 2, 1) == 3);
    CHECK(Read(h, 3, 1) == 3);
    /* the UART and the exposure-active output only while the device offers them */
    CHECK(io(h, 0, 42, 1, NULL) == S_OK_);
    CHECK(io(h, 0, 48, 1, NULL) == S_OK_);
    uint16_t words[2] = {IO_FEATURES_REGISTER, 0};
    CHECK(writePtr(h, "fpga", 0, words) == S_OK_);
    mark = LogSize();
    for (uint32_t code = 41; code <= 54; ++code)
        CHECK(io(h, 0, code, 0, (int32_t[1]){0}) == NOTIMPL);
    CHECK(!LoggedSince(mark, IO_LINE));
    words[1] = IO_FEATURES_ALL;
    CHECK(writePtr(h, "fpga", 0, words) == S_OK_);
}

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    logPath = argv[1];
    const char* iniPath = argv[2];
    remove(logPath);
    remove(iniPath);
    void* library = dlopen(ZENVOYCAM_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    CHECK(library != NULL);
    if (library == NULL) return 1;
    LogFileFn logFile = (LogFileFn)dlsym(library, "Zenvoycam_log_File");
    LogLevelFn logLevel = (LogLevelFn)dlsym(library, "Zenvoycam_log_Level");
    EnumFn enumerate = (EnumFn)dlsym(library, "Zenvoycam_EnumV2");
    OpenFn open = (OpenFn)dlsym(library, "Zenvoycam_Open");
    CloseFn close = (CloseFn)dlsym(library, "Zenvoycam_Close");
    RangeFn range = (RangeFn)dlsym(library, "Zenvoycam_get_ExpTimeRange");
    WritePtrFn writePtr = (WritePtrFn)dlsym(library, "DllWritePtr");
    io = (IoFn)dlsym(library, "Zenvoycam_IoControl");
    PutOptionFn putOption = (PutOptionFn)dlsym(library, "Zenvoycam_put_Option");
    UartFn writeUart = (UartFn)dlsym(library, "Zenvoycam_write_UART");
    UartFn readUart = (UartFn)dlsym(library, "Zenvoycam_read_UART");
    CHECK(logFile && logLevel && enumerate && open && close && range && writePtr && io && putOption &&
          writeUart && readUart);
    if (!logFile || !logLevel || !enumerate || !open || !close || !range || !writePtr || !io || !putOption ||
        !writeUart || !readUart)
        return 1;
    char16_t wide[512];
    Widen(logPath, wide, sizeof wide / sizeof wide[0]);
    CHECK(logFile(wide) == 0);
    logLevel(2);

    ZenvoycamDeviceV2 list[ZENVOYCAM_MAX];
    memset(list, 0, sizeof list);
    const uint32_t count = enumerate(list);
    const ZenvoycamDeviceV2* lines = NULL;
    const ZenvoycamDeviceV2* plain = NULL;
    for (uint32_t k = 0; k < count && k < ZENVOYCAM_MAX; ++k) {
        if (list[k].model == NULL) continue;
        if (list[k].model->ioctrol == 4) lines = &list[k];
        if (list[k].model->ioctrol == 0) plain = &list[k];
    }
    CHECK(lines != NULL && plain != NULL);
    if (lines == NULL || plain == NULL) return 1;

    HZenvoycam h = open(plain->id);
    CHECK(h != NULL);
    if (h != NULL) {
        const long mark = LogSize();
        for (uint32_t code = 0; code <= LAST_CODE; ++code) {
            int32_t out = 0;
            CHECK(io(h, 0, code, 1, &out) == NOTIMPL);
        }
        CHECK(!LoggedSince(mark, IO_LINE));
        close(h);
    }

    char16_t text[1024];
    OpenText(lines, iniPath, text, sizeof text / sizeof text[0]);
    h = open(text);
    CHECK(h != NULL);
    if (h == NULL) return 1;
    CheckControls(h, range, writePtr);
    /* the UART loops its bytes back */
    uint8_t sent[2] = {0x34, 0x12};
    CHECK(writeUart(h, sent, 2) >= 0);
    uint8_t received[2] = {0, 0};
    CHECK(readUart(h, received, 2) == 2);
    CHECK(received[0] == 0x34 && received[1] == 0x12);
    /* lengths one request cannot state are refused whole, never cut to what its 16 bits keep */
    uint8_t* large = calloc(LARGE_UART_BYTES, 1);
    CHECK(large != NULL);
    if (large != NULL) {
        for (size_t k = 0; k < sizeof refusedUartLengths / sizeof refusedUartLengths[0]; ++k) {
            CHECK(writeUart(h, large, refusedUartLengths[k]) == INVALIDARG);
            CHECK(readUart(h, large, refusedUartLengths[k]) == INVALIDARG);
        }
        free(large);
    }
    CHECK(readUart(h, received, 2) == 0);
    CHECK(io(h, 2, 12, 500, NULL) == S_OK_);
    CHECK(io(h, 1, 12, 100, NULL) == S_OK_);
    CHECK(io(h, 0, 18, 7, NULL) == S_OK_);
    CHECK(putOption(h, ZENVOYCAM_OPTION_DUMP_CFG, WRITE_SETTINGS_NOW) == S_OK_);
    close(h);

    const char* ini = ReadText(iniPath, 0);
    CHECK(strstr(ini, "Io0x18=7") != NULL);
    CHECK(strstr(ini, "Io2x12=500") != NULL);
    CHECK(strstr(ini, "Io4x16=100") != NULL);
    CHECK(strstr(ini, "x14=") == NULL);
    CHECK(strstr(ini, "Io0x60") == NULL);
    /* a value beyond its row, written into the file by hand */
    SetIniValue(iniPath, "Io1x12", "30000");

    /* the device forgot its settings at close; the next open gives them back */
    const long reopened = LogSize();
    h = open(text);
    CHECK(h != NULL);
    if (h == NULL) return 1;
    CHECK(Read(h, 0, 13) == 5);
    CHECK(Read(h, 0, 17) == 7);
    CHECK(Read(h, 2, 11) == 500);
    CHECK(Read(h, 1, 11) == 20000);
    CHECK(Read(h, 3, 21) == 1);
    const char* replay = ReadText(logPath, reopened);
    const char* burst = strstr(replay, "IoControl: line = 0, type = 18(BURSTCOUNTER), out = 7");
    const char* debouncer = strstr(replay, "IoControl: line = 2, type = 12(DEBOUNCERTIME), out = 500");
    CHECK(burst != NULL && debouncer != NULL && burst < debouncer);
    CHECK(strstr(replay, "IoControl: line = 1, type = 12(DEBOUNCERTIME), out = 20000") != NULL);
    /* camera-wide rows on line 0's pass only */
    CHECK(Count(replay, "type = 18(BURSTCOUNTER)") == 1);
    CHECK(Count(replay, "type = 12(DEBOUNCERTIME)") == 4);
    close(h);
    if (failures) fprintf(stderr, "%d failures\n", failures);
    return failures ? 1 : 0;
}
