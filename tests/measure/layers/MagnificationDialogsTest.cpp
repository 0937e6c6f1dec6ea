// The magnification dialogs: the entry checks of the edit dialog, and delete, reorder, export and
// import of the table dialog on its working copy.
#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LayerTestSupport.h"
#include "measure/layers/LengthUnits.h"
#include "measure/layers/MagnificationDialogs.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"
#include "tests/support/GuiHarness.h"

namespace {

// Exercises the edit and table dialogs by filling their controls and calling their handlers from
// code, then reading the records back. A DialogAnswers object collects the messages shown and
// supplies the reply to yes/no questions, so the replies must be set before the handler runs. The
// edit dialog works on a table local to its test. The table dialog starts from the program's own
// table, which its test therefore saves, fills and puts back.
void SetMagnificationEntry(MagnificationEntries& table, int index, const std::u16string& name,
                           double resolution) {
    // Start from a blank record: the copy below writes no terminator, so the zeros that end a
    // shorter name come from here.
    table[size_t(index)] = MagnificationRecord{};
    std::copy(name.begin(), name.end(), table[size_t(index)].name);
    table[size_t(index)].resolution = resolution;
}

std::u16string MagnificationEntryName(const MagnificationEntries& table, int index) {
    // Reads up to the first zero unit, so a blank record gives an empty string.
    return std::u16string(table[size_t(index)].name);
}

}  // namespace

TEST(MagnificationNames, NumbersWithALowerCaseXGetAnUpperCaseOne) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    // Outer blanks go first, then the x is raised only behind a number: " 20x " becomes "20X",
    // while "ax" and a lone "x" stay as typed. "20" gets no X added, and blanks alone give an
    // empty name.
    for (Case c : {Case{" 20x ", "20X"}, Case{"2.5x", "2.5X"}, Case{"10X", "10X"}, Case{"x", "x"},
                   Case{"ax", "ax"}, Case{"20", "20"}, Case{"   ", ""}})
        EXPECT_EQ(NormaliseMagnificationName(c.typed), c.stored) << c.typed;
}

TEST_F(LayerFixture, MagnificationEditRefusesDuplicatesBadAndOutOfRangeResolutions) {
    DialogAnswers answers;
    MagnificationEntries table{};
    SetMagnificationEntry(table, 0, u"10x", 1e6);
    SetMagnificationEntry(table, 1, u"20X", 2e6);
    // The dialog edits entry 1, so entry 0 is the one a new name can clash with. It is stored as
    // "10x" and the first case types "10X", which shows that a difference in case does not avoid
    // the clash.
    CMagEditDlg dialog(frame, table, 1);
    // Rows of the choice run one behind LengthUnits(): selection 3 ends up as unit 4 in the last
    // check.
    dialog.unit->SetSelection(3);
    struct Case {
        const char* name;
        const char* resolution;
        const char* key;  // the message shown, none when taken
    };
    // The accepted case stands last because it is the one that changes the table. "12a" begins
    // with a number but does not end with one, 1e39 can be parsed but is too large, and the blanks
    // around " 5e6 " do no harm.
    for (Case c : {Case{"10X", "5e6", "ids_calibratedlgmagnificationexists"},
                   Case{"", "5e6", "ids_calibratedlgmagnification"}, Case{"40x", "12a", "ids_inputv"},
                   Case{"40x", "1e39", "ids_outofrange"}, Case{"40x", " 5e6 ", nullptr}}) {
        // Cleared for each case, so that the count of one below covers this case alone.
        answers.messages.clear();
        dialog.name->SetValue(c.name);
        dialog.resolution->SetValue(c.resolution);
        EXPECT_EQ(dialog.Accept(), c.key == nullptr) << c.name << " " << c.resolution;
        if (c.key) {
            ASSERT_EQ(answers.messages.size(), 1u);
            // Only the first 12 bytes are compared, which leaves the rest of the message free to
            // differ from the resource text.
            EXPECT_EQ(answers.messages[0].substr(0, 12), lingo_string_utf8(c.key).substr(0, 12));
        }
    }
    // The typed "40x" was normalised on its way in, and entry 1 of the caller's table was
    // overwritten in place.
    EXPECT_EQ(MagnificationEntryName(table, 1), u"40X");
    EXPECT_DOUBLE_EQ(table[1].resolution, 5e6);
    EXPECT_EQ(std::u16string(table[1].unit), LengthUnits()[4].abbreviation);
}

TEST_F(LayerFixture, MagnificationTableDialogDeletesMovesExportsAndImports) {
    DialogAnswers answers;
    const MagnificationEntries saved = MagnificationTable();
    MagnificationTable().fill(MagnificationRecord{});
    SetMagnificationEntry(MagnificationTable(), 0, u"4X", 1);
    SetMagnificationEntry(MagnificationTable(), 1, u"10X", 2);
    SetMagnificationEntry(MagnificationTable(), 2, u"40X", 3);
    {
        // Build the dialog after filling the table: its list already holds the three rows when the
        // constructor returns.
        CMagDlg dialog(frame);
        ASSERT_EQ(dialog.list->GetItemCount(), 3);
        auto select = [&](long row) {
            dialog.list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            // Called by hand, so the button checks do not depend on a selection event being
            // delivered.
            dialog.UpdateButtons();
        };
        // Up is greyed on the first row, Down on the last.
        select(0);
        EXPECT_FALSE(dialog.FindWindow(1097)->IsEnabled());
        EXPECT_TRUE(dialog.FindWindow(1111)->IsEnabled());
        // Deleting a middle row moves the later entries up; "No" keeps it.
        dialog.list->SetItemState(0, 0, wxLIST_STATE_SELECTED);
        select(1);
        // DeleteSelected asks during the call, so the answer has to be in place beforehand.
        answers.yesNoAnswer = wxID_NO;
        dialog.DeleteSelected();
        EXPECT_EQ(dialog.list->GetItemCount(), 3);
        answers.yesNoAnswer = wxID_YES;
        dialog.DeleteSelected();
        EXPECT_EQ(dialog.list->GetItemCount(), 2);
        // From 4X, 10X, 40X the middle one goes: 40X moves from slot 2 to slot 1, and slot 2 is
        // blanked instead of keeping a second 40X.
        EXPECT_EQ(MagnificationEntryName(dialog.working, 1), u"40X");
        EXPECT_EQ(dialog.working[2].name[0], u'\0');
        select(1);
        // An offset of -1 swaps the row with the one above it, so 4X, 40X turns into 40X, 4X.
        dialog.MoveSelected(-1);
        EXPECT_EQ(MagnificationEntryName(dialog.working, 0), u"40X");
        EXPECT_EQ(MagnificationEntryName(dialog.working, 1), u"4X");

        // The process id keeps test runs that share the temporary folder from writing the same
        // file.
        const std::string path =
            (std::filesystem::temp_directory_path() / ("magdlg" + std::to_string(getpid()) + ".magn"))
                .string();
        dialog.ExportTo(path);
        // Empties the working copy after the export, so the two rows found after the import can
        // only have come from the file.
        dialog.ClearAll();
        EXPECT_EQ(dialog.list->GetItemCount(), 0);
        EXPECT_FALSE(dialog.FindWindow(1092)->IsEnabled());
        dialog.ImportFrom(path);
        EXPECT_EQ(dialog.list->GetItemCount(), 2);
        EXPECT_EQ(MagnificationEntryName(dialog.working, 0), u"40X");
        // A damaged file leaves the working table empty.
        std::filesystem::resize_file(path, 100);
        dialog.ImportFrom(path);
        EXPECT_EQ(dialog.list->GetItemCount(), 0);
        std::filesystem::remove(path);
        // Nothing reaches the program's table without OK.
        EXPECT_EQ(MagnificationEntryName(MagnificationTable(), 1), u"10X");
    }
    // Put back for the tests that run later in the same process.
    MagnificationTable() = saved;
}
