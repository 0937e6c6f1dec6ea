// CountManualAddDlg.cpp - the dialog that makes a manual counting category.
#include "count/CountManualAddDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "controls/ColorControls.h"
#include "count/CountListEditing.h"
#include "count/CountManualShapeList.h"
#include "platform/lingo/LingoDialog.h"
#include "platform/lingo/Utf.h"

namespace {

// Shows a form for a new category's name, colour, size and shape, then turns the controls into a
// CountManualCategory without marks. The constructor preselects the size and shape held in the
// host's profile, and TakeCategory writes the chosen ones back, so the next dialog starts from
// them. The host is kept as a plain pointer and must outlive the dialog's use.
constexpr int kDefaultMarkerSize = 3;
constexpr int kSmallestMarkerSize = 1;
constexpr int kLargestMarkerSize = 7;
constexpr int kLastMarkerShape = 6;
// Ordered by level: entry 0 is level 1, so the default level 3 shows "ids_small". The number of
// entries has to match the largest size.
constexpr const char* kMarkerSizeKeys[] = {"ids_smallest", "ids_smaller", "ids_small",  "ids_medium",
                                           "ids_large",    "ids_larger",  "ids_largest"};
// The position in this list is the shape code stored in the category, so reordering the names
// would change what a choice means.
constexpr const char* kMarkerShapeNames[] = {"Square",    "Circle",    "Triangle0", "Triangle1",
                                             "Triangle2", "Triangle3", "Diamond"};

}  // namespace

CCountManualAddDlg::CCountManualAddDlg(wxWindow* parent, ManualCountHost* host, uint32_t proposed)
    : wxDialog(parent, wxID_ANY, "Add"), host_(host) {
    name_ = new wxTextCtrl(this, kNameId);
    colour_ = new CColorButton(this, kColourId, long(proposed));
    colour_->SetPalette(CountCategoryPalette());
    size_ = new wxChoice(this, kSizeId);
    for (const char* key : kMarkerSizeKeys)
        size_->Append(wxString::FromUTF8(lingo_string_utf8(key)));
    wxArrayString shapes;
    for (const char* name : kMarkerShapeNames)
        shapes.Add(name);
    shape_ = new CComboBoxCountManualShape(this, kShapeId, shapes);
    // A missing entry gives level 3. Stored values are clamped before narrowing to int, so 9
    // becomes 7 and the selection below stays within the list.
    const int size = int(std::clamp<int64_t>(host_->ReadManualProfile("size").value_or(kDefaultMarkerSize),
                                             kSmallestMarkerSize, kLargestMarkerSize));
    const int shape =
        int(std::clamp<int64_t>(host_->ReadManualProfile("shape").value_or(0), 0, kLastMarkerShape));
    size_->SetSelection(size - kSmallestMarkerSize);
    shape_->SetSelection(shape);

    auto* fields = new wxFlexGridSizer(2, FromDIP(4), FromDIP(8));
    fields->AddGrowableCol(1);
    const std::pair<const char*, wxWindow*> rows[] = {
        {"Type:", name_}, {"Color:", colour_}, {"Size:", size_}, {"Shape:", shape_}};
    for (const auto& [label, control] : rows) {
        fields->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        fields->Add(control, 1, wxEXPAND);
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(fields, 1, wxEXPAND | wxALL, FromDIP(8));
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(8));
    SetSizerAndFit(sizer);
    lingo_dialog(this, "IDD_COUNT_MANUAL_ADD");
}

// Reads the live controls, so it must run before the dialog is destroyed. It also stores the size
// and shape, so calling it after a cancel would record choices the user gave up.
CountManualCategory CCountManualAddDlg::TakeCategory() {
    CountManualCategory category;
    wxString name = name_->GetValue();
    // Trimmed at both ends; a name of blanks alone becomes empty, which ManualCategoryName shows
    // as the localised "no name".
    category.name = Utf8ToUtf16(name.Trim(true).Trim(false).utf8_string());
    // The automatic entry stands for the proposed colour.
    category.colour = uint32_t(colour_->GetEffectiveColorRef());
    // Undoes the offset applied in the constructor: list position 2 is level 3 again.
    category.size = uint8_t(size_->GetSelection() + kSmallestMarkerSize);
    category.shape = uint8_t(shape_->GetSelection());
    host_->WriteManualProfile("size", category.size);
    host_->WriteManualProfile("shape", category.shape);
    return category;
}
