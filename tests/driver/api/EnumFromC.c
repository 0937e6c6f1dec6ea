/* The enumeration and open exports as a C program sees them: only the public header, only the library.
   Run with the simulator on and two ZG410 (listed as "Zenvoy_ZC410") and one ZC620 plugged; argv[1] is the
   log file to use. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "driver/include/zenvoycam.h"

#include "CheckFromC.h"

/* The ASCII text of a UTF-16 field, for comparisons. */
static void Narrow(const char16_t* text, char* out, size_t size) {
    size_t i = 0;
    for (; text[i] != 0 && i + 1 < size; ++i)
        out[i] = (char)text[i];
    out[i] = 0;
}

static size_t Length16(const char16_t* text) {
    size_t n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

static int FileContains(const char* path, const char* needle) {
    FILE* f = fopen(path, "rb");
    if (f == NULL) return 0;
    static char buffer[1 << 16];
    size_t n = fread(buffer, 1, sizeof buffer - 1, f);
    fclose(f);
    buffer[n] = 0;
    return strstr(buffer, needle) != NULL;
}

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    char16_t path[512];
    size_t i = 0;
    for (; argv[1][i] != 0 && i + 1 < 512; ++i)
        path[i] = (char16_t)argv[1][i];
    path[i] = 0;
    CHECK(Zenvoycam_log_File(path) == 0);
    Zenvoycam_log_Level(2);

    char text[128];
    Narrow(Zenvoycam_Version(), text, sizeof text);
    CHECK(strcmp(text, "59.30004.20251116") == 0);
    CHECK(strcmp(DllPrefix(), "Zenvoycam") == 0);

    CHECK(Zenvoycam_EnumV2(NULL) == 3);
    ZenvoycamDeviceV2 list[ZENVOYCAM_MAX];
    memset(list, 0, sizeof list);
    const uint32_t count = Zenvoycam_EnumV2(list);
    CHECK(count == 3);
    int zg410 = 0, zc620 = 0;
    for (uint32_t k = 0; k < count && k < ZENVOYCAM_MAX; ++k) {
        Narrow(list[k].displayname, text, sizeof text);
        CHECK(list[k].model != NULL);
        CHECK(Length16(list[k].id) > 0);
        if (strcmp(text, "Zenvoy_ZC410 #1") == 0) zg410 |= 1;
        if (strcmp(text, "Zenvoy_ZC410 #2") == 0) zg410 |= 2;
        if (strncmp(text, "ZC620", 5) == 0) {
            ++zc620;
            CHECK(strchr(text, '#') == NULL);
        }
    }
    CHECK(zg410 == 3);
    CHECK(zc620 == 1);
    CHECK(DllEnumV2(NULL) == count);
    CHECK(DllEnumCamera(NULL) == count);

    CHECK(Zenvoycam_get_Model(0x0547, 0x14C8) != NULL);
    CHECK(Zenvoycam_get_Model(0, 0x14C8) == NULL);
    CHECK(Zenvoycam_get_Model(0x04B4, 0x14C8) == NULL);

    CHECK(Zenvoycam_OpenByIndex(count) == NULL);
    CHECK(FileContains(argv[1], "out of range"));
    CHECK(Zenvoycam_Open(u"sn:no-such-serial") == NULL);

    if (failures != 0) fprintf(stderr, "%d failures\n", failures);
    return failures == 0 ? 0 : 1;
}
