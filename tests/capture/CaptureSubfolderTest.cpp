// Sub-folders of captured files by style and target, file-name checks and type texts.
#include <gtest/gtest.h>

#include "capture/CaptureSubfolder.h"

namespace {

// Turns style numbers, a target and one fixed date into capture folders and compares them with a
// table of expected paths. The second test covers the helpers beside it, which refuse characters
// that cannot stand in a file name and map type texts to format ids.
std::tm SubfolderTestDate() {
    std::tm date{};
    // std::tm counts years from 1900 and months from 0, so 126, 11 and 3 mean 3 December 2026, the
    // 20261203 in the expected folders.
    date.tm_year = 126;
    date.tm_mon = 11;
    date.tm_mday = 3;
    return date;
}

TEST(CaptureSubfolder, AstronomyStylesPutTargetAndDateInTheirOrder) {
    const std::tm date = SubfolderTestDate();
    const struct {
        int style;
        const char* target;
        const char* folder;
    } cases[] = {
        {0, "M42", "/cap"},
        {1, "M42", "/cap/M42"},
        {1, "NA", "/cap"},
        {2, "M42", "/cap/20261203"},
        {3, "M42", "/cap/2026/12/03"},
        {4, "M42", "/cap/M42/20261203"},
        {4, "NA", "/cap/20261203"},  // no target: only the date folder
        {5, "M42", "/cap/M42/2026/12/03"},
        {6, "M42", "/cap/20261203/M42"},
        {7, "NA", "/cap/2026/12/03"},
        // A target that is not one plain folder name adds no folder.
        {1, "..", "/cap"},
        {6, ".", "/cap/20261203"},
        {4, "a/b", "/cap/20261203"},
        {9, "M42", "/cap"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppendAstronomySubfolder("/cap", c.style, c.target, date), c.folder)
            << c.style << " " << c.target;
    EXPECT_EQ(AppendDateSubfolder("/cap", 0, date), "/cap");
    EXPECT_EQ(AppendDateSubfolder("/cap", 1, date), "/cap/20261203");
    // The base folder already ends in a slash here, and the result must not gain a second one.
    EXPECT_EQ(AppendDateSubfolder("/cap/", 2, date), "/cap/2026/12/03");
}

TEST(CaptureSubfolder, NamePartsAndTypeTexts) {
    EXPECT_TRUE(IsValidFileNamePart("Moon_01"));
    for (const char* bad : {"a?", "<", "b>", "c:d", "\"", "e/f", "g\\h", "i|j", "*"})
        EXPECT_FALSE(IsValidFileNamePart(bad)) << bad;
    EXPECT_EQ(CaptureFormatIdOf("fits", true), 65);
    EXPECT_EQ(CaptureFormatIdOf(".FIT", true), 65);
    EXPECT_EQ(CaptureFormatIdOf("RAW", false), 66);
    EXPECT_EQ(CaptureFormatIdOf("raw", false), 66);
    EXPECT_EQ(CaptureFormatIdOf("", false), 0);
    EXPECT_EQ(CaptureFormatIdOf("nothing", false), 0);
    // The id itself is left open: it must differ from 0, the answer for unknown text, and match
    // what the short upper-case text gives.
    const int tif = CaptureFormatIdOf("tif (TIFF)", false);
    EXPECT_NE(tif, 0);
    EXPECT_EQ(CaptureFormatIdOf("TIF", false), tif);
}

}  // namespace
