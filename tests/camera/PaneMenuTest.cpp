// PaneMenuTest.cpp - the texts of the pane menu's temperature log and EEPROM address.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "camera/PaneMenu.h"

// Formats one fixed instant under TZ=UTC, so the expected text is the same on every machine. TZ
// belongs to the whole process and is put back at the end for later tests.
TEST(PaneMenuTexts, TemperatureLogLineIsLocalTimeAndDegrees) {
    const char* old = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    setenv("TZ", "UTC", 1);
    tzset();
    std::tm when{};
    // Years count from 1900 and months from 0, so 125 and 2 give 202503.
    when.tm_year = 125;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 14;
    when.tm_min = 7;
    when.tm_sec = 9;
    const int64_t seconds = timegm(&when);
    // Temperatures come in tenths of a degree: 215 is 21.5.
    EXPECT_EQ(TemperatureLogLine(seconds, 215), "\"20250305T14:07:09\", 21.5\r\n");
    EXPECT_EQ(TemperatureLogLine(seconds, -105), "\"20250305T14:07:09\", -10.5\r\n");
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(PaneMenuTexts, EepromAddressesAreHexOrDecimal) {
    const struct {
        const char* text;
        bool valid;
        uint32_t address;
    } cases[] = {{"0x10", true, 16}, {" 0X1f ", true, 31}, {"16", true, 16},   {"", true, 0},
                 {"12a", false, 0},  {"0x", true, 0},      {"0x1g", false, 0}, {"0x100000000", false, 0}};
    for (const auto& c : cases) {
        // No case expects 99, so a success that leaves the address unwritten fails.
        uint32_t address = 99;
        EXPECT_EQ(ParseEepromAddress(c.text, &address), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(address, c.address) << c.text;
        }
    }
    EXPECT_EQ(EepromAddressText(16), "0x00000010");
}
