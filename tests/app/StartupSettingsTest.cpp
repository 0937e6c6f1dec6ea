// StartupSettingsTest.cpp - start-up settings clamped at the read, file naming and machine switches.
#include "app/StartupSettings.h"

#include <gtest/gtest.h>

#include "app/MachineSwitches.h"
#include "app/Profile.h"

namespace {

// Stores settings in a MemoryProfile, lets the start-up readers read them and checks what comes
// out: numbers brought into range, sequence mode and file naming reduced to allowed choices, and
// machine switches worked out from stored codes. The table tests take a fresh profile for each
// case, so that nothing carries over. This function is handed to the naming reader to say which
// extensions can be written; it ignores its second argument.
bool WritesTifAndPng(const std::string& ext, bool) {
    return ext == "tif" || ext == "png" || ext == "jpg";
}

}  // namespace

TEST(StartupSettings, ValuesAreClampedToTheirRangesAtTheRead) {
    MemoryProfile p;
    p.WriteInt("Settings", "FrontEnd", 1);
    p.WriteInt("Settings", "BackEnd", 5000);
    p.WriteInt("Settings", "imageInterp", -7);
    p.WriteInt("CameraSidebar", "button", 9);
    p.WriteInt("Record", "LimitFrame", 0);
    p.WriteInt("Autoastro", "AutoastroTimes", 0);
    p.WriteInt("Autoastro", "AutoastroInteval", 100000);
    p.WriteInt("Db", "Decimal", 9);
    p.WriteInt("Record", "Format", 6);
    const GeneralSettings general = ReadGeneralSettings(p, false, 1);
    EXPECT_EQ(general.frontEnd, 2);
    EXPECT_EQ(general.backEnd, 1024);
    EXPECT_EQ(general.imageInterp, -1);
    EXPECT_EQ(general.cameraSidebarButton, 2);
    EXPECT_FALSE(general.rgbGain);
    CaptureSettings capture;
    ReadAstronomyCaptureSettings(p, capture);
    EXPECT_EQ(capture.limitFrame, 1);
    // The numbered style survives start-up.
    EXPECT_EQ(capture.recordFormat, 6);
    EXPECT_EQ(capture.autoAstroCount, 1);
    EXPECT_EQ(capture.autoAstroInterval, 86400);
    // The stored 9 decimals are cut to 6, and the format is built from that.
    EXPECT_EQ(ReadMicroscopeRecordSettings(p).measureFormat, "%.6f");
    // An empty profile gives 1, so the 2 above does come from the stored 9.
    EXPECT_EQ(ReadGeneralSettings(MemoryProfile{}, false, 1).cameraSidebarButton, 1);
}

TEST(StartupSettings, SequenceModeOneNeedsTheNewTriggerSequence) {
    // The columns are the switch, the stored mode and the expected mode. Mode 1 drops to 0 while
    // the switch is off, mode 2 does not depend on it being on, and 7 is cut to 2.
    for (const auto& [seqNew, stored, expected] : {std::tuple{0, 1, 0}, {0, 2, 2}, {1, 1, 1}, {0, 7, 2}}) {
        MemoryProfile p;
        p.WriteInt("Settings", "TriggerSeqNew", seqNew);
        p.WriteInt("Auto", "seqmode", stored);
        EXPECT_EQ(ReadTriggerSettings(p).seqMode, expected) << seqNew << " " << stored;
    }
}

TEST(StartupSettings, FileNamingCutsAndFallsBack) {
    // A name is cut before its bracketed description, trimmed and put in lower case: "  TIF
    // (Tagged)" becomes "tif". An extension that can't be written falls back to tif, or to png for
    // astronomy. An unusable raw format such as "tif" becomes dng, while astronomy ends with no
    // raw format, even for a stored "dng".
    const struct {
        const char* ext;
        const char* raw;
        bool astronomy;
        const char* wantExt;
        const char* wantRaw;
    } cases[] = {
        {"tif (TIFF)", "raw (RAW)", false, "tif", "raw"},
        {"  TIF (Tagged)", "  ", false, "tif", "dng"},
        {"xyz", "tif", false, "tif", "dng"},
        {"xyz", "", true, "png", ""},
        {"jpg", "dng", true, "jpg", ""},
    };
    for (const auto& test : cases) {
        MemoryProfile p;
        p.WriteString("titleext", "ext", test.ext);
        p.WriteString("titleext", "raw", test.raw);
        // Holds the nine printable characters that Windows forbids in file names; they are
        // dropped, not replaced, which leaves the eight letters.
        p.WriteString("titleext", "title", "a<b>:c\"d/e\\f|g?h*");
        const FileNamingSettings s = ReadFileNamingSettings(p, test.astronomy, &WritesTifAndPng);
        EXPECT_EQ(s.ext, test.wantExt) << test.ext;
        EXPECT_EQ(s.raw, test.wantRaw) << test.raw;
        EXPECT_EQ(s.title, "abcdefgh");
    }
}

TEST(MachineSwitches, LogLevelTriggerRetryAndHiddenCodes) {
    MemoryProfile p;
    EXPECT_EQ(ReadAppLogLevel(p), 0);
    p.SetMachineDword("AppLogLevel", 7);
    EXPECT_EQ(ReadAppLogLevel(p), 2);
    // The level counts only when stored as a number; as text it is taken as unset and gives 0,
    // whereas the 7 above was cut to 2.
    MemoryProfile text;
    text.SetMachineString("AppLogLevel", "2");
    EXPECT_EQ(ReadAppLogLevel(text), 0);

    // An unset retry counts as on. The hidden code turns developer mode on and trigger retry off,
    // even with a stored 1; another code, such as 1, changes neither.
    const struct {
        std::optional<uint32_t> retry;
        std::optional<uint32_t> magic;
        bool developer;
        bool triggerRetry;
    } cases[] = {
        {std::nullopt, std::nullopt, false, true},
        {1, std::nullopt, false, true},
        {0, std::nullopt, false, false},
        {1, kHiddenModeCode, true, false},
        {1, 1, false, true},
    };
    for (const auto& test : cases) {
        MemoryProfile m;
        if (test.retry) m.SetMachineDword("TriggerRetry", *test.retry);
        if (test.magic) m.SetMachineDword("Magic", *test.magic);
        MachineSwitches switches;
        ReadModeSwitches(m, switches);
        EXPECT_EQ(switches.developerMode, test.developer);
        EXPECT_EQ(switches.triggerRetry, test.triggerRetry);
    }
}
