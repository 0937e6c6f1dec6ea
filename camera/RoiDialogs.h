// RoiDialogs.h - the ROI entry dialog, the ROI preset name dialog and the ROI preset manager.
#pragma once

#include <wx/dialog.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "camera/RoiPresets.h"
#include "view/NameDlg.h"

class wxListCtrl;
class wxListEvent;
class wxSpinButton;
class wxTextCtrl;

enum RoiDialogId : int {
    kRoiXOffsetEdit = 1039,
    kRoiYOffsetEdit = 1041,
    kRoiWidthEdit = 1050,
    kRoiHeightEdit = 1057,
    kRoiXOffsetSpin = 1149,
    kRoiYOffsetSpin = 1167,
    kRoiWidthSpin = 1448,
    kRoiHeightSpin = 1353,
    kRoimanList = 1136,
    kRoimanRemove = 1343,
    kRoimanRename = 1340,
    kRoimanImport = 1334,
    kRoimanExport = 1329,
};

// The values of the ROI entry dialog in displayed video pixels.
struct RoiEntryValues {
    uint32_t xOffset = 0, yOffset = 0, width = 0, height = 0;
};

// Checks the four typed fields (x offset, y offset, width, height) against the limits. On failure
// `failedField` is the index of the field to focus (0..3) and the message is returned; an empty message
// means the values are good.
std::string CheckRoiEntry(const std::array<std::string, 4>& texts, uint32_t maxWidth, uint32_t maxHeight,
                          RoiEntryValues* values, int* failedField);

// The "ROI" dialog: offsets and size of the ROI selection, all even, at least 32 x 32, inside the limits.
class CRoiDlg : public wxDialog {
  public:
    CRoiDlg(wxWindow* parent, const RoiEntryValues& initial, uint32_t maxWidth, uint32_t maxHeight);
    // The accepted values (after OK).
    const RoiEntryValues& Values() const { return values_; }

  private:
    void OnOk(wxCommandEvent& event);

    std::array<wxTextCtrl*, 4> edits_{};
    uint32_t maxWidth_, maxHeight_;
    RoiEntryValues values_;
};

// The name of a ROI preset: at most 63 characters; none another preset has, except its own old name.
class CRoiPresetNameDlg : public CNameDlg {
  public:
    CRoiPresetNameDlg(wxWindow* parent, std::vector<std::u16string> names, const std::u16string& oldName);
    std::u16string PresetName() const;

  protected:
    bool AcceptName() override;

  private:
    std::vector<std::u16string> names_;
    std::u16string oldName_;
};

// Where Import and Export ask for a ".roi" file; the empty path cancels. Replaceable for tests.
using RoiPresetFileChooser = std::function<std::string(wxWindow* parent, bool save)>;
void SetRoiPresetFileChooser(RoiPresetFileChooser chooser);

// The "Management" dialog of ROI presets: default flag, remove, rename, import and export on a copy of the
// list, which the caller takes after OK.
class CRoimanDlg : public wxDialog {
  public:
    CRoimanDlg(wxWindow* parent, const RoiPresetScope& scope, RoiPresetList presets);
    const RoiPresetList& Presets() const { return presets_; }
    wxListCtrl* List() const { return list_; }
    // The screen rectangle of a row's default check box, for a click.
    wxRect CheckBoxScreenRect(int row) const;

  private:
    void FillRows();
    void ShowRow(int row);
    void UpdateButtons();
    int SelectedRow() const;
    void OnListClick(wxMouseEvent& event);
    void OnRemove(wxCommandEvent&);
    void OnRename(wxCommandEvent&);
    void OnImport(wxCommandEvent&);
    void OnExport(wxCommandEvent&);

    RoiPresetScope scope_;
    RoiPresetList presets_;
    wxListCtrl* list_;
};
