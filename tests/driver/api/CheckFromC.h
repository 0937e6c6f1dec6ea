/* CheckFromC.h - the failure counter and CHECK of the C test programs (one translation unit each). */
#ifndef CHECK_FROM_C_H
#define CHECK_FROM_C_H

#include <stdio.h>

static int failures = 0;

#define CHECK(cond)                                                    \
    do {                                                               \
        if (!(cond)) {                                                 \
            fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #cond); \
            ++failures;                                                \
        }                                                              \
    } while (0)

#endif
