// EntryChecks.h - validated reading of dialog fields and the information messages they give.
#pragma once

// Reading numbers from the fields of the pane's dialogs. Each failure moves the focus to the field
// and tells the user once, by a lingo text in an information message box.

#include <wx/window.h>

#include <cstdint>
#include <string>

// Focuses `focus` (when given) and shows `text` in an information message box over `parent`.
void TellPaneInfo(wxWindow* parent, wxWindow* focus, const std::string& text);
// The same with the text of a lingo key.
void TellPaneInfoKey(wxWindow* parent, wxWindow* focus, const char* key);
// "ids_exptimeoutofrange" with both bounds as exposure-time texts.
void ShowExposureOutOfRange(wxWindow* parent, wxWindow* focus, uint32_t minimum, uint32_t maximum);

// Empty: 0, true. Else an unsigned number in `base`; anything after it "ids_inputv"; a value
// beyond 16 bits "ids_outofrange".
bool GetDlgItemUShortChecked(wxWindow* dialog, int id, uint16_t* out, int base = 10);
// Empty: 0, true, without range test. Else "ids_inputv" for no number, "ids_outofrange" outside
// [low, high].
bool GetDlgItemUIntChecked(wxWindow* dialog, int id, uint32_t* out, uint32_t low, uint32_t high);
// The maximum gain of the auto-exposure options (field 1041) in [100, high].
bool GetAeMaxGainChecked(wxWindow* dialog, uint16_t* out, uint16_t high);

// The text of a dialog's field by id, empty when there is none.
std::string DialogFieldText(wxWindow* dialog, int id);
