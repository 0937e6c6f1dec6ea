// The RAW options dialog's model: moving header fields, the byte counts each field takes, and
// what OK stores.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/listctrl.h>

#include "FileTestSupport.h"
#include "files/FileTexts.h"
#include "files/RawOptions.h"
#include "tests/support/GuiHarness.h"

namespace {

TEST(RawOptionsModelTest, FieldsMoveWithinTheSixRowsAndTakeOnlyTheirByteCounts) {
    MemorySettings settings;
    // Not in defaults mode, with 8-bit samples and the default order: Width, Height, Bayer,
    // Bitdepth, ExpoTime, ExpoGain.
    RawOptionsModel model(settings, false, 8, RawHeaderOptions{});
    EXPECT_FALSE(model.CanMoveUp(0));
    EXPECT_FALSE(model.CanMoveDown(5));
    EXPECT_FALSE(model.CanMoveUp(RawOptionsModel::kTotalRow));
    model.MoveDown(4);  // ExpoTime below ExpoGain
    EXPECT_EQ(model.Options().layout[5].kind, kRawExpoTime);
    EXPECT_EQ(model.RowLabel(4), FileText("ids_gain"));
    // Exchanges rows 0 and 1, so Height is now first and Width second. The byte counts set further
    // down refer to this order.
    model.MoveUp(1);
    EXPECT_EQ(model.Options().layout[0].kind, kRawHeight);

    // One byte only for the bit depth; the Bayer pattern and exposure only as four bytes.
    for (int row = 0; row < 6; ++row) {
        // The permitted sizes belong to the kind of field and not to the row, so the kind is
        // looked up after the moves.
        const uint8_t kind = model.Options().layout[size_t(row)].kind;
        EXPECT_EQ(model.AllowsBytes(row, 1), kind == kRawBitDepth) << int(kind);
        EXPECT_EQ(model.AllowsBytes(row, 2), kind != kRawBayer && kind != kRawExpoTime) << int(kind);
        EXPECT_TRUE(model.AllowsBytes(row, 4));
        EXPECT_TRUE(model.AllowsBytes(row, 0));
    }
    EXPECT_FALSE(model.AllowsBytes(RawOptionsModel::kTotalRow, 4));

    // A count of 0 leaves the field out of the header and is shown as a word instead of a number.
    EXPECT_EQ(model.RowBytes(0), FileText("ids_dis"));
    // Row 0 is Height and takes 4, Width in row 1 refuses 1, and Bitdepth in row 3 takes 1, which
    // gives the total of 5.
    model.SetBytes(0, 4);
    model.SetBytes(1, 1);  // Width takes no single byte: unchanged
    model.SetBytes(3, 1);  // Bitdepth
    EXPECT_EQ(model.RowBytes(0), "4");
    EXPECT_EQ(model.RowBytes(1), FileText("ids_dis"));
    EXPECT_EQ(model.RowBytes(RawOptionsModel::kTotalRow), "5");
    // Brings back the order as well as the zero byte counts.
    model.ResetLayout();
    EXPECT_EQ(model.RowBytes(RawOptionsModel::kTotalRow), "0");
    EXPECT_EQ(model.Options().layout[0].kind, kRawWidth);
}

TEST(RawOptionsModelTest, OkStoresTheDefaultsOnlyInDefaultsModeOrWhenAsked) {
    MemorySettings settings;
    RawOptionsModel plain(settings, false, 8, RawHeaderOptions{});
    plain.SetBytes(0, 2);
    // The arguments are byte order, stretch and whether to store. With 8-bit samples the stretch
    // argument 0 is ignored and the earlier 1 remains.
    plain.Accept(1, 0, false);
    EXPECT_EQ(plain.Options().byteOrder, 1);
    EXPECT_EQ(plain.Options().stretch, 1);  // 8-bit samples keep the padding they had
    EXPECT_FALSE(plain.StoredDefaults());
    EXPECT_TRUE(settings.ints.empty());
    EXPECT_TRUE(settings.binaries.empty());

    // With 12-bit samples the stretch choice is taken over, so 0 is stored here, unlike in the
    // 8-bit case above.
    RawOptionsModel asked(settings, false, 12, RawHeaderOptions{});
    asked.SetBytes(3, 1);
    // The byte count travels with its field: Bitdepth goes to row 4 and is found there with its
    // one byte after reading back.
    asked.MoveDown(3);
    asked.Accept(1, 0, true);
    EXPECT_TRUE(asked.StoredDefaults());
    EXPECT_EQ(settings.GetInt("Settings", "RawByteOrder", -1), 1);
    EXPECT_EQ(settings.GetInt("Settings", "RawStretch", -1), 0);
    const std::vector<RawHeaderEntry> stored = LoadRawPresets(settings.binaries[{"Settings", "traw"}]);
    ASSERT_EQ(stored.size(), 6u);
    EXPECT_EQ(stored[4].kind, kRawBitDepth);
    EXPECT_EQ(stored[4].bytes, 1);

    // The preferences page's defaults mode stores on every OK; 8 bits leave RawStretch alone.
    RawOptionsModel defaults(settings, true, 8, asked.Options());
    defaults.Accept(0, 1, false);
    EXPECT_EQ(settings.GetInt("Settings", "RawByteOrder", -1), 0);
    EXPECT_EQ(settings.GetInt("Settings", "RawStretch", -1), 0);
}

TEST(RawOptionsDialogTest, DownOnRowFourMovesTheFieldToTheLastRowAndGreysDown) {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    // Another test in the same process may have started the toolkit already, and it must not be
    // started twice. The arguments are static so that they outlive this test.
    if (!wxTheApp) {
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv));
    }
    MemorySettings settings;
    RawOptionsModel model(settings, false, 12, RawHeaderOptions{});
    std::string lastRow;
    bool downEnabled = true;
    // RunRawOptionsDialog blocks until the dialog closes, so the user's actions are queued first
    // and run inside its event loop.
    wxTheApp->CallAfter([&] {
        auto* list = dynamic_cast<wxListCtrl*>(wxWindow::FindWindowById(1136));
        auto* down = dynamic_cast<wxButton*>(wxWindow::FindWindowById(1101));
        ASSERT_TRUE(list && down);
        wxDialog* dialog = dynamic_cast<wxDialog*>(wxGetTopLevelParent(list));
        // Pending layout and paint events are worked off first, so the row rectangle read next is
        // the final one.
        GuiSettle();
        wxRect row;
        list->GetItemRect(4, row);
        // The item rectangle is relative to the list, so it is turned into screen coordinates; ten
        // pixels in and half a row down lands inside the row.
        ClickAt(list->ClientToScreen(row.GetPosition() + wxPoint(10, row.height / 2)));
        ClickControl(down);
        // Read before OK is clicked, since the controls go away with the dialog.
        lastRow = list->GetItemText(5).utf8_string();
        downEnabled = down->IsEnabled();
        auto* ok = dynamic_cast<wxButton*>(dialog->FindWindow(wxID_OK));
        ClickControl(ok);
        // If the click on OK did not close the dialog, Cancel ends it, so the test fails instead
        // of hanging.
        if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
    });
    ASSERT_TRUE(RunRawOptionsDialog(nullptr, model));
    EXPECT_EQ(lastRow, FileText("ids_expti"));
    // The selection follows the moved field to row 5, and from the last row there is no way down.
    EXPECT_FALSE(downEnabled);
    EXPECT_EQ(model.Options().layout[5].kind, kRawExpoTime);
    EXPECT_FALSE(model.StoredDefaults());
}

}  // namespace
