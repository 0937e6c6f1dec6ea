// The sequencer page's step list: the cells the chosen type leaves unused are grey.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/settings.h>

#include "camera/trigger/SequenceStepList.h"
#include "camera/trigger/TriggerGroup.h"
#include "camera/trigger/TriggerSheet.h"
#include "platform/lingo/Lingo.h"
#include "tests/TestPaths.h"
#include "tests/app/WxTestApp.h"

// Builds the sequencer page over a three-step session, sends it a choice event for each sequencer
// mode and compares the text colour of the nine cells with the system grey. The page gets its
// steps from the shared session and not from its constructor, so the session is filled before the
// page is made. It is reset at the end because it outlives the test.
TEST(SequenceStepCells, TheChosenTypeGreysTheCellsItLeavesUnused) {
    ASSERT_TRUE(StartWxForTests()) << "needs an X display";
    ASSERT_TRUE(lingo_init(SourcePath("resources/lingo"), "en"));
    TriggerSession& session = AppTriggerSession();
    session = TriggerSession{};
    session.sequencerSupported = true;
    session.sequencerSet.steps = {{0, 0, 0}, {30000, 0, 500}, {0, 0, 0}};
    auto* frame = new wxFrame(nullptr, wxID_ANY, "steps", wxPoint(20, 20), wxSize(520, 400));
    auto* page = new CSequencePage(frame, nullptr, u"", nullptr, {});
    frame->Show();
    auto* list = dynamic_cast<CSequenceStepList*>(page->FindWindow(kSequenceList));
    auto* type = dynamic_cast<wxChoice*>(page->FindWindow(kSequenceType));
    ASSERT_TRUE(list && type);
    ASSERT_EQ(list->RowCount(), 3);
    // Without gain the columns are the row number, the exposure and the delay.
    EXPECT_EQ(list->Cell(0, 1), wxString::FromUTF8(lingo_string_utf8("ids_current")));
    // The first column counts from 1, so row 1 shows "2".
    EXPECT_EQ(list->Cell(1, 0), "2");
    EXPECT_FALSE(list->Cell(1, 1).empty());
    EXPECT_FALSE(list->Cell(1, 2).empty());
    const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);

    struct Case {
        int mode;
        bool grey[3][3];  // [row][column]
    };
    // The row number is never grey. Plan mode greys only the exposure of row 0; hardware mode
    // greys that cell and the whole delay column.
    const Case cases[] = {
        {kSequencerDisabled, {{false, true, true}, {false, true, true}, {false, true, true}}},
        {kSequencerPlan, {{false, true, false}, {false, false, false}, {false, false, false}}},
        {kSequencerHardware, {{false, true, true}, {false, false, true}, {false, false, true}}},
    };
    for (const Case& c : cases) {
        type->SetSelection(c.mode);
        // SetSelection emits no event in wxWidgets, so the test sends the choice event itself to
        // make the page recolour its cells.
        wxCommandEvent chosen(wxEVT_CHOICE, kSequenceType);
        chosen.SetEventObject(type);
        chosen.SetInt(c.mode);
        type->GetEventHandler()->ProcessEvent(chosen);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                EXPECT_EQ(list->GetCellTextColour(row, column) == grey, c.grey[row][column])
                    << "mode " << c.mode << " row " << row << " column " << column;
    }
    frame->Destroy();
    session = TriggerSession{};
}
