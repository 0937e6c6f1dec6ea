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
extern "C" {
#endif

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
