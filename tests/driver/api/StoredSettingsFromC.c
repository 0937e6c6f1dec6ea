/* Settings that persist across opens, as a C program sees them: the simulated ZC620 is opened with an INI
   settings file, changed, started, stopped and closed; a second open reads every value back; values
   written into the file by hand are clamped to what the camera allows. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "driver/include/zenvoycam.h"

#include "CheckFromC.h"

/* Takes one INI file through three opens of the same camera: ChangeAndClose sets values and
   closes, CheckReadBack expects them from a fresh open, and CheckClamped opens after SetIniValue
   has edited two keys. The three share nothing but the open text and the file behind it, so the
   calls must stay in this order. Each open closes its handle before the next one begins. */
static void OnEvent(uint32_t event, void* context) {
    (void)event;
    (void)context;
}

/* The camera's id followed by ";ini=" and the settings file's path, as the open call takes it. */
static void OpenText(const ZenvoycamDeviceV2* entry, const char* iniPath, char16_t* out, size_t capacity) {
    /* Every loop stops one unit short of `capacity`, so the terminator always fits; a text that is
       too long is cut without notice. With 1024 units at most 1023 are copied. */
    size_t n = 0;
    for (const char16_t* p = entry->id; *p && n + 1 < capacity; ++p)
        out[n++] = *p;
    const char* suffix = ";ini=";
    for (const char* p = suffix; *p && n + 1 < capacity; ++p)
        out[n++] = (char16_t)*p;
    /* Each byte becomes one unit, with no UTF-8 decoding. The step through unsigned char keeps a
       byte such as 0xC3 at 0x00C3 where plain char is signed. */
    for (const char* p = iniPath; *p && n + 1 < capacity; ++p)
        out[n++] = (char16_t)(unsigned char)*p;
    out[n] = 0;
}

/* Rewrites the line "key=..." of the INI file to "key=value". */
static void SetIniValue(const char* path, const char* key, const char* value) {
    FILE* f = fopen(path, "rb");
    CHECK(f != NULL);
    if (f == NULL) return;
    char text[65536];
    const size_t length = fread(text, 1, sizeof text - 1, f);
    fclose(f);
    text[length] = 0;
    char out[65536 + 256];
    size_t used = 0;
    int replaced = 0;
    /* strtok skips empty lines, so blank lines vanish from the rewritten file. */
    for (char* line = strtok(text, "\n"); line != NULL; line = strtok(NULL, "\n")) {
        const size_t keyLength = strlen(key);
        /* The test for '=' straight after the key keeps a longer key that merely begins with it
           from matching. Sections are not looked at: every line with this key is replaced. */
        if (strncmp(line, key, keyLength) == 0 && line[keyLength] == '=') {
            used += (size_t)snprintf(out + used, sizeof out - used, "%s=%s\n", key, value);
            replaced = 1;
        } else {
            used += (size_t)snprintf(out + used, sizeof out - used, "%s\n", line);
        }
    }
    CHECK(replaced);
    f = fopen(path, "wb");
    CHECK(f != NULL);
    if (f == NULL) return;
    fwrite(out, 1, used, f);
    fclose(f);
}

static const ZenvoycamDeviceV2* FindZc620(const ZenvoycamDeviceV2* list, uint32_t count) {
    /* The model pointer is tested before its name is read, and the name comparison stops at the
       first mismatch, so a shorter name is not read past its end. */
    for (uint32_t k = 0; k < count && k < ZENVOYCAM_MAX; ++k)
        if (list[k].model != NULL && list[k].model->name[0] == 'Z' && list[k].model->name[1] == 'C' &&
            list[k].model->name[2] == '6')
            return &list[k];
    return NULL;
}

static void ChangeAndClose(const char16_t* openText) {
    HZenvoycam h = Zenvoycam_Open(openText);
    CHECK(h != NULL);
    if (h == NULL) return;
    /* The settings are changed while the camera streams. Their values are repeated in
       CheckReadBack and must be changed in both places. */
    CHECK(Zenvoycam_StartPullModeWithCallback(h, OnEvent, NULL) == 0);
    /* Auto exposure goes off first, so that it cannot move the time and gain set next. */
    CHECK(Zenvoycam_put_AutoExpoEnable(h, 0) >= 0);
    CHECK(Zenvoycam_put_ExpoTime(h, 33000) >= 0);
    CHECK(Zenvoycam_put_ExpoAGain(h, 250) >= 0);
    CHECK(Zenvoycam_put_Hue(h, 20) >= 0);
    CHECK(Zenvoycam_put_Roi(h, 16, 32, 320, 240) >= 0);
    CHECK(Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_TECTARGET, -100) >= 0);
    CHECK(Zenvoycam_Stop(h) == 0);
    Zenvoycam_Close(h);
}

static void CheckReadBack(const char16_t* openText) {
    HZenvoycam h = Zenvoycam_Open(openText);
    CHECK(h != NULL);
    if (h == NULL) return;
    /* The starting values all differ from the expected ones, so a getter that succeeds without
       writing its result is caught. */
    int32_t ae = -1, hue = 0, target = 0;
    uint32_t time = 0, x = 0, y = 0, width = 0, height = 0;
    uint16_t gain = 0;
    CHECK(Zenvoycam_get_AutoExpoEnable(h, &ae) == 0 && ae == 0);
    CHECK(Zenvoycam_get_ExpoTime(h, &time) == 0 && time == 33000);
    CHECK(Zenvoycam_get_ExpoAGain(h, &gain) == 0 && gain == 250);
    CHECK(Zenvoycam_get_Hue(h, &hue) == 0 && hue == 20);
    CHECK(Zenvoycam_get_Roi(h, &x, &y, &width, &height) == 0);
    CHECK(x == 16 && y == 32 && width == 320 && height == 240);
    CHECK(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_TECTARGET, &target) == 0 && target == -100);
    Zenvoycam_Close(h);
}

static void CheckClamped(const char16_t* openText) {
    HZenvoycam h = Zenvoycam_Open(openText);
    CHECK(h != NULL);
    if (h == NULL) return;
    int32_t binning = 0, target = 0;
    /* The 200 written into the file comes back as 0x81 (129), and the target of -900 as -500. */
    CHECK(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_BINNING, &binning) == 0 && binning == 0x81);
    CHECK(Zenvoycam_get_Option(h, ZENVOYCAM_OPTION_TECTARGET, &target) == 0 && target == -500);
    Zenvoycam_Close(h);
}

int main(int argc, char** argv) {
    CHECK(argc == 2);
    if (argc != 2) return 1;
    const char* iniPath = argv[1];
    /* A file left by an earlier run would supply old settings; the result is ignored because there
       may be none. */
    remove(iniPath);
    ZenvoycamDeviceV2 list[ZENVOYCAM_MAX];
    memset(list, 0, sizeof list);
    /* The enumeration fills `list` before the search starts. `entry` points into `list`. */
    const ZenvoycamDeviceV2* entry = FindZc620(list, Zenvoycam_EnumV2(list));
    CHECK(entry != NULL);
    if (entry == NULL) return 1;
    char16_t openText[1024];
    OpenText(entry, iniPath, openText, sizeof openText / sizeof openText[0]);

    ChangeAndClose(openText);
    CheckReadBack(openText);

    SetIniValue(iniPath, "Binning", "200");
    SetIniValue(iniPath, "TECTarget", "-900");
    CheckClamped(openText);

    if (failures != 0) fprintf(stderr, "%d failures\n", failures);
    return failures == 0 ? 0 : 1;
}
