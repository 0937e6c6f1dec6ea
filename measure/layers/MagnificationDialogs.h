// MagnificationDialogs.h - the magnification table's name rules, its edit dialogs and adding a
// calibrated entry.
#pragma once

#include <wx/dialog.h>

#include <functional>
#include <string>

#include "measure/layers/MagnificationTable.h"

class wxComboBox;
class wxChoice;
class wxListCtrl;
class wxTextCtrl;

// The magnification combos' preset names.
inline constexpr const char* kMagnificationPresets[] = {"4X", "10X", "20X", "40X", "100X"};

// The combo's selected item (else its text), trimmed; a number followed by a lower-case "x" gets an
// upper-case "X" ("20x" becomes "20X").
std::string GetMagnificationName(const wxComboBox& combo);
std::string NormaliseMagnificationName(const std::string& text);
// An entry in use of the table has this name, compared without regard to case; `skip` is ignored.
bool MagnificationNameExists(const MagnificationEntries& table, const std::u16string& name, int skip = -1);

// Stores a calibration as a new entry after the last one, makes it current, writes the ".magn" file
// and tells the program; false (nothing changed) when the table is full.
bool AddCalibratedMagnification(const std::u16string& name, double pixelsPerMetre,
                                const std::u16string& unit);

// Called after the table or its current entry changed through these dialogs (`calibrated` when a
// calibration added the entry): the program refills its magnification combo.
std::function<void(bool calibrated)>& MagnificationChangedHook();

// Fills a unit choice with the length units in use from index 1 on, "name (abbreviation)".
void FillCalibrationUnitChoice(wxChoice& choice);

// One entry of a working table: name, resolution and unit.
class CMagEditDlg : public wxDialog {
  public:
    CMagEditDlg(wxWindow* parent, MagnificationEntries& table, int index);
    // OK's checks; false keeps the dialog open with the focus on the faulty control.
    bool Accept();

    wxComboBox* name = nullptr;
    wxTextCtrl* resolution = nullptr;
    wxChoice* unit = nullptr;

  private:
    MagnificationEntries& table_;
    int index_;
};

// The whole table: edit, delete, reorder, clear, export and import, on a copy that OK keeps.
class CMagDlg : public wxDialog {
  public:
    explicit CMagDlg(wxWindow* parent);
    void FillList();
    void UpdateButtons();
    void EditSelected();
    void DeleteSelected();
    void MoveSelected(int step);
    void ClearAll();
    void ExportTo(const std::string& path) const;
    // Replaces the working table by the file's (the Import button asks first when it has entries).
    void ImportFrom(const std::string& path);
    int Selected() const;

    MagnificationEntries working;
    wxListCtrl* list = nullptr;
};

// Options > Magnification...: runs the dialog; OK keeps the table, writes the file and tells the
// program.
void RunMagnificationDialog(wxWindow* parent);
