// ScopeViewGridPresets.cpp - the Preset items of the view's Grids menu: Save... and the presets.
#include <wx/window.h>

#include "commands/CommandNames.h"
#include "view/GridPresetDialogs.h"
#include "view/ScopeView.h"
#include "view/ViewEnvironment.h"

namespace {

// Saves the current grid lines as a named preset and puts a chosen preset back as the view's
// lines. The two converters translate between the view's GridLineRecord and the preset's GridLine,
// so every line passes through them in either direction. Menu ids map to list positions by their
// distance from kCmdFirstGridPreset.
GridLine GridLineOfRecord(const GridLineRecord& record) {
    return {record.flags, record.position, record.spacing};
}

GridLineRecord GridRecordOfLine(const GridLine& line) {
    // The braces zero the filler bytes too, which SaveManualGridLines would otherwise write out
    // undefined.
    GridLineRecord record{};
    record.flags = uint8_t(line.flags);
    record.position = line.value;
    record.spacing = line.spacing;
    return record;
}

}  // namespace

// The count is capped because the menu has command ids for just kGridPresetMenuLimit presets.
bool CScopeView::CanSaveGridPreset() const {
    return (m_gridMode == GridManual || m_gridMode == GridDivide) && !m_gridLines.empty() &&
           GridPresetList().size() < size_t(kGridPresetMenuLimit);
}

void CScopeView::SaveGridPreset() {
    if (!CanSaveGridPreset()) return;
    CGridPresetNameDlg dialog(this, GridPresetList());
    if (dialog.ShowModal() != wxID_OK) return;
    GridPreset preset{dialog.PresetName(), {}};
    for (const GridLineRecord& record : m_gridLines)
        preset.lines.push_back(GridLineOfRecord(record));
    GridPresetList().push_back(std::move(preset));
    SaveGridPresets();
    // Called after the list has changed and been saved; the callback may be unset.
    if (GetViewEnvironment().gridPresetsChanged) GetViewEnvironment().gridPresetsChanged();
}

void CScopeView::ApplyGridPreset(size_t index) {
    const std::vector<GridPreset>& presets = GridPresetList();
    // The id range can be longer than the list.
    if (index >= presets.size()) return;
    const std::vector<GridLine>& lines = presets[index].lines;
    // The first line decides the mode for the whole preset; an empty preset gives manual mode with
    // no lines.
    const bool divided = !lines.empty() && (lines.front().flags & kGridRecordDivide);
    m_gridLines.clear();
    for (const GridLine& line : lines)
        m_gridLines.push_back(GridRecordOfLine(line));
    SetGridMode(divided ? GridDivide : GridManual);
}

void CScopeView::BindGridPresetCommands() {
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { SaveGridPreset(); }, kCmdSaveGridPreset);
    m_updateUi.Add([this](wxUpdateUIEvent& e) { e.Enable(CanSaveGridPreset()); }, kCmdSaveGridPreset);
    // The range includes its last id, hence the minus one: a limit of 10 would cover the first id
    // and the nine after it.
    const int last = kCmdFirstGridPreset + kGridPresetMenuLimit - 1;
    Bind(
        wxEVT_MENU, [this](wxCommandEvent& e) { ApplyGridPreset(size_t(e.GetId() - kCmdFirstGridPreset)); },
        kCmdFirstGridPreset, last);
    m_updateUi.Add(
        [this](wxUpdateUIEvent& e) {
            e.Enable(HasSource() && size_t(e.GetId() - kCmdFirstGridPreset) < GridPresetList().size());
        },
        kCmdFirstGridPreset, last);
}
