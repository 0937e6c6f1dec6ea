#pragma once

/* The C interface of the Zenvoycam camera driver library (libzenvoycam.so). Results are
   HRESULT-style codes: 0 done, negative values failures. Wide texts are UTF-16. */

#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#if defined(ZENVOYCAM_BUILDING_LIBRARY)
#define ZENVOYCAM_API __attribute__((visibility("default")))
#else
#define ZENVOYCAM_API
#endif

#ifdef __cplusplus
class ICam;
extern "C" {
#else
typedef struct ICam ICam;
#endif

/* A camera handle: valid from the open call until the camera is closed. */
typedef ICam* HZenvoycam;

typedef struct ZenvoycamResolution {
    uint32_t width;
    uint32_t height;
} ZenvoycamResolution;

/* The public part of a model record; the library owns it for its whole life. */
typedef struct ZenvoycamModelV2 {
    const char16_t* name;
    uint64_t flag;
    uint32_t maxspeed;
    uint32_t preview; /* number of preview resolutions */
    uint32_t still;   /* number of still resolutions */
    uint32_t maxfanspeed;
    uint32_t ioctrol; /* number of I/O lines */
    float xpixsz;     /* pixel size, micrometres */
    float ypixsz;
    ZenvoycamResolution res[16];
} ZenvoycamModelV2;

/* One listed device. Names that occur more than once in a list end with " #1", " #2" ... */
typedef struct ZenvoycamDeviceV2 {
    char16_t displayname[64];
    char16_t id[64]; /* what the open call takes */
    const ZenvoycamModelV2* model;
} ZenvoycamDeviceV2;

/* Callers pass arrays of this many records; enumeration writes at most that many. */
#define ZENVOYCAM_MAX 128

/* Lists the connected devices into `list` (may be null); returns how many there are. */
ZENVOYCAM_API uint32_t Zenvoycam_EnumV2(ZenvoycamDeviceV2* list);
ZENVOYCAM_API uint32_t DllEnumV2(ZenvoycamDeviceV2* list);
/* The same without accessories (light sources, focusers, filter wheels). */
ZENVOYCAM_API uint32_t DllEnumCamera(ZenvoycamDeviceV2* list);

/* Opens a camera: null or "" the first listed device; "@" / "$" the first with default arguments
   "wb=rgb" / "wb=rgb;ae=false"; otherwise an optional marker, a device id, and ";" arguments.
   Null when no device matches. */
ZENVOYCAM_API HZenvoycam Zenvoycam_Open(const char16_t* id);
ZENVOYCAM_API HZenvoycam DllOpen(const char16_t* id);
/* Opens the device at that index of the list; null (and a log line) when out of range. */
ZENVOYCAM_API HZenvoycam Zenvoycam_OpenByIndex(uint32_t index);

/* The model record of a USB vendor and product id, or null. */
ZENVOYCAM_API const ZenvoycamModelV2* Zenvoycam_get_Model(uint16_t vid, uint16_t pid);

/* "Zenvoycam": the prefix of the camera exports. */
ZENVOYCAM_API const char* DllPrefix(void);

/* The process-wide flag word: flags = set | (flags & ~clear). Returns 0. */
ZENVOYCAM_API int32_t DllputPrivateFlag(uint32_t set, uint32_t clear);
ZENVOYCAM_API uint32_t DllgetPrivateFlag(void);

/* Opens (creates or truncates) the log file; fails when a log file is already open. */
ZENVOYCAM_API int32_t Zenvoycam_log_File(const char16_t* path);
/* 0 none, 1 error, 2 debug, 3 or 4 verbose; 1 when already at that level, else 0. */
ZENVOYCAM_API int Zenvoycam_log_Level(int level);

/* The library version text. */
ZENVOYCAM_API const char16_t* Zenvoycam_Version(void);

/* The application name that names the registry key of later cameras' settings; null or empty clears it. */
ZENVOYCAM_API void DllAppName(const char* name);

#ifdef __cplusplus
}
#endif
