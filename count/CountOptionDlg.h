// CountOptionDlg.h - the counting options dialog of one category: its fill and label colours and its
// area and perimeter limits; OK keeps colours and switches as the start of later categories.
#pragma once

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <cstdint>
#include <memory>

#include "count/CountOptions.h"
#include "count/CountPagePresetMenu.h"
#include "count/CountPagePresets.h"

class CColorButton;
class CountViewHost;

class CCountOptionDlg : public wxDialog {
  public:
    static constexpr int kColourId = 1082;
    static constexpr int kLabelColourId = 1078;
    static constexpr int kAreaId = 1066;
    static constexpr int kMinAreaId = 1039;
    static constexpr int kMaxAreaId = 1041;
    static constexpr int kPerimeterId = 1076;
    static constexpr int kMinPerimeterId = 1044;
    static constexpr int kMaxPerimeterId = 1048;
    static constexpr int kPresetId = 1542;
    // The automatic entries of the two colour buttons: red fill, green labels.
    static constexpr long kAutomaticFill = 0x0000FF;
    static constexpr long kAutomaticLabel = 0x00FF00;

    // Modal; the view names the pixel unit and keeps the profile.
    CCountOptionDlg(wxWindow* parent, CountViewHost* view, uint32_t colour, const CountOptions& options);

    // After OK: the category colour and the options as accepted.
    uint32_t Colour() const { return colour_; }
    const CountOptions& Options() const { return options_; }
    // Save, Management and every stored options preset.
    std::unique_ptr<wxMenu> BuildPresetMenu() const;

  private:
    void OnPresetButton();
    void UpdateControls();
    // The controls into the colour and options; false (with the message, the bad edit focused) when a
    // limit is no number.
    bool ReadControls();
    void Changed();
    void OnOK(wxCommandEvent&);

    CountViewHost* view_;
    uint32_t colour_;
    CountOptions options_;
    CColorButton* fill_;
    CColorButton* label_;
    wxCheckBox* area_;
    wxTextCtrl* minArea_;
    wxTextCtrl* maxArea_;
    wxCheckBox* perimeter_;
    wxTextCtrl* minPerimeter_;
    wxTextCtrl* maxPerimeter_;
    wxWindow* ok_;
    CountPagePresetMenu<CountOptionsSave> presets_;
};

// Runs the dialog modally over `parent`, the view's tool windows kept open meanwhile; after OK the
// colour and options are the accepted ones and the result is true.
bool RunCountOptionDlg(wxWindow* parent, CountViewHost* view, uint32_t& colour, CountOptions& options);
