// The live status bar's magnification pane: the current magnification's calibration in the current unit,
// per metre for the pixel unit, and "Pixel: N/A" without a calibrated current magnification.
#include <gtest/gtest.h>

#include <string>

#include "app/live/LiveStatusTexts.h"
#include "measure/layers/LengthUnits.h"
#include "measure/layers/MagnificationTable.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"

// Drives the pane's text through the process-wide magnification table, current index and length
// unit, which it saves first and puts back at the end. The steps build on one another: no current
// entry, then an uncalibrated one, then the same entry calibrated and read in two units.
TEST(LiveMagnificationPane, ShowsTheCurrentMagnificationInTheCurrentUnit) {
    ASSERT_TRUE(lingo_init(std::string(RESOURCE_FOLDER) + "/lingo", "en"));
    InitBuiltInLengthUnits();
    const int savedIndex = CurrentMagnificationIndex();
    const MagnificationEntries savedTable = MagnificationTable();
    const int savedUnit = CurrentLengthUnit();
    MagnificationTable() = {};
    MagnificationRecord& entry = MagnificationTable()[0];
    const std::u16string name = u"10x";
    // Copies no terminator; the table cleared above leaves zeros after the name.
    name.copy(entry.name, name.size());
    const std::string px = Utf16ToUtf8(LengthUnits()[0].abbreviation);

    CurrentMagnificationIndex() = -1;
    EXPECT_EQ(LiveMagnificationPaneText(2), "Pixel: N/A");
    CurrentMagnificationIndex() = 0;
    EXPECT_EQ(LiveMagnificationPaneText(2), "Pixel: N/A") << "an uncalibrated entry";
    // `entry` refers into the table, so the pane sees this at once: 2.5e6 pixels per metre is
    // 2.500 per millionth of a metre.
    entry.resolution = 2.5e6;
    SetCurrentLengthUnit(4);
    ASSERT_EQ(CurrentLengthUnit(), 4);
    EXPECT_EQ(LiveMagnificationPaneText(3),
              "10x: 2.500 " + px + "/" + Utf16ToUtf8(LengthUnits()[4].abbreviation));
    SetCurrentLengthUnit(0);
    // The argument is still 3, yet the pixel unit shows two decimals.
    EXPECT_EQ(LiveMagnificationPaneText(3), "10x: 2500000.00 " + px + "/m");

    SetCurrentLengthUnit(savedUnit);
    MagnificationTable() = savedTable;
    CurrentMagnificationIndex() = savedIndex;
}
