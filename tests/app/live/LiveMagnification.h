// LiveMagnification.h - chooses a magnification of a test's own in the main window's toolbar.
#pragma once

#include <wx/combobox.h>

#include <algorithm>
#include <string>

#include "app/FrameMessage.h"
#include "app/MainFrame.h"
#include "app/chrome/ToolbarControls.h"
#include "measure/layers/MagnificationTable.h"

// Makes `name` of `pixelsPerMetre` the table's only magnification and chooses it in the toolbar, as the
// user does; false when the toolbar has no magnification list.
inline bool ChooseLiveTestMagnification(CMainFrame* frame, const std::u16string& name,
                                        double pixelsPerMetre) {
    MagnificationTable() = {};
    std::copy(name.begin(), name.end(), MagnificationTable()[0].name);
    MagnificationTable()[0].resolution = pixelsPerMetre;
    CurrentMagnificationIndex() = -1;
    SendFrameMessage(frame, 1138, 1, 0);
    wxComboBox* combo = frame->toolbarControls().MagnificationCombo();
    if (!combo || combo->GetCount() == 0) return false;
    combo->SetSelection(0);
    wxCommandEvent chosen(wxEVT_COMBOBOX, combo->GetId());
    chosen.SetEventObject(combo);
    chosen.SetInt(0);
    combo->GetEventHandler()->ProcessEvent(chosen);
    return true;
}

// The magnification table as it was before a test chose one.
inline void ForgetLiveTestMagnifications() {
    MagnificationTable() = {};
    CurrentMagnificationIndex() = -1;
}
