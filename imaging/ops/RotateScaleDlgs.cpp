// RotateScaleDlgs.cpp - the free-angle rotation and image size dialogs.
#include "imaging/ops/RotateScaleDlgs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>

#include "imaging/ops/PddllKey.h"
#include "platform/lingo/LingoDialog.h"

namespace {

// Two modal dialogs collect the settings for a free-angle rotation and an image resize, and two
// readers return the choices stored by earlier runs. The caller passes a stored choice into a
// dialog's constructor, and the dialog keeps its results in public members that hold the user's
// input once it ends with wxID_OK. Each constructor builds the controls, hands the window to
// lingo_dialog, fills the lists and binds the handlers last. OK starts disabled and is enabled by
// the handlers. The size dialog also keeps its two edits in proportion, with flags that stop one
// edit's update from triggering the other's.
int ReadStoredChoice(const char* subkey, const char* value, int top) {
    const registry::RegKey* key = PddllKey();
    if (!key) return 0;
    auto sub = key->OpenSubKey(subkey);
    if (!sub) return 0;
    const std::optional<uint32_t> stored = sub->QueryDword(value);
    // Both checks end in the default 0: a missing value, and one with the top bit set, such as
    // 0xFFFFFFFF, which reads as -1. A number above the range is lowered instead, so a stored 7
    // with top 4 gives 4.
    if (!stored || int32_t(*stored) < 0) return 0;
    return std::min(int(*stored), top);
}

// Stores nothing, and reports nothing, when the settings key is unavailable or the subkey cannot
// be created; the dialogs close normally either way.
void WriteStoredChoice(const char* subkey, const char* value, int choice) {
    if (const registry::RegKey* key = PddllKey())
        if (auto sub = key->CreateSubKey(subkey)) sub->SetDword(value, uint32_t(choice));
}

wxString LingoText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

// A positive whole number of at most five digits, as the size edits take it; 0 otherwise.
int ParseSizeText(const wxString& text) {
    unsigned long value = 0;
    if (text.empty() || !text.ToULong(&value) || value > 99999) return 0;
    return int(value);
}

}  // namespace

// The top value 1 matches the two entries of the dialog's quality list, so the result can serve
// directly as its selection.
int ReadRotateQuality() {
    return ReadStoredChoice("Rotate", "Quality", 1);
}

int ReadScaleMethod() {
    return ReadStoredChoice("ImageScale", "Method", 4);
}

CRotateDlg::CRotateDlg(wxWindow* parent, int quality)
    : wxDialog(parent, 525, "Image Rotate"), m_quality(quality) {
    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Angle");
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, "Degree:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
             6);
    m_angleEdit = new wxTextCtrl(box->GetStaticBox(), 1547, "0");
    row->Add(m_angleEdit, 1);
    box->Add(row, 0, wxEXPAND | wxALL, 4);
    // wxRB_GROUP opens a new group here and the next radio button joins it, so choosing one
    // direction clears the other.
    auto* cw =
        new wxRadioButton(box->GetStaticBox(), 1171, "CW", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    auto* ccw = new wxRadioButton(box->GetStaticBox(), 1176, "CCW");
    box->Add(cw, 0, wxALL, 4);
    box->Add(ccw, 0, wxALL, 4);
    content->Add(box, 0, wxEXPAND | wxALL, 8);
    auto* qualityRow = new wxBoxSizer(wxHORIZONTAL);
    qualityRow->Add(new wxStaticText(this, wxID_ANY, "Quality"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    auto* qualityChoice = new wxChoice(this, 1051);
    qualityRow->Add(qualityChoice, 1);
    content->Add(qualityRow, 0, wxEXPAND | wxALL, 8);
    content->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(content);
    // The button exists only after CreateStdDialogButtonSizer has run, so it is looked up here and
    // not earlier.
    m_ok = dynamic_cast<wxButton*>(FindWindow(wxID_OK));

    lingo_dialog(this, "IDD_ROTATE");
    cw->SetValue(true);
    qualityChoice->Append(LingoText("ids_bilinear"));
    qualityChoice->Append(LingoText("ids_bicubic"));
    qualityChoice->SetSelection(std::clamp(m_quality, 0, 1));
    // The user has to touch the angle or a direction button before OK becomes available; changing
    // the quality alone updates m_quality but leaves OK disabled.
    if (m_ok) m_ok->Enable(false);
    cw->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        m_direction = 1;
        m_ok->Enable(true);
    });
    ccw->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        m_direction = -1;
        m_ok->Enable(true);
    });
    m_angleEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_ok->Enable(true); });
    qualityChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { m_quality = e.GetSelection(); });
    Bind(wxEVT_BUTTON, &CRotateDlg::OnOK, this, wxID_OK);
    CentreOnParent();
}

bool CRotateDlg::IsOkEnabled() const {
    return m_ok && m_ok->IsEnabled();
}

// The text is trimmed and read with the C locale's decimal point, so " 12.5 " gives 12.5 under any
// user locale. The finite check turns away text that parses as infinity or NaN. The sign of the
// angle is left as typed and the direction stays apart in m_direction.
void CRotateDlg::OnOK(wxCommandEvent&) {
    double angle = 0;
    const bool number =
        m_angleEdit->GetValue().Strip(wxString::both).ToCDouble(&angle) && std::isfinite(angle);
    // Stored before the number is judged, so the quality is kept even when the angle is rejected
    // and the dialog stays open.
    WriteStoredChoice("Rotate", "Quality", m_quality);
    if (!number) {
        wxMessageBox(LingoText("ids_enternumber"), wxMessageBoxCaptionStr, wxOK | wxICON_WARNING, this);
        m_angleEdit->SetFocus();
        return;
    }
    m_angle = float(angle);
    EndModal(wxID_OK);
}

// m_ratio is height over width of the picture as it was opened and does not change afterwards: 640
// x 480 gives 0.75. A width of 0 would divide by zero, so the ratio is then 1.
CScaleDlg::CScaleDlg(wxWindow* parent, int width, int height, int method)
    : wxDialog(parent, 482, "Image Size"),
      m_width(width),
      m_height(height),
      m_initialWidth(width),
      m_initialHeight(height),
      m_method(method),
      m_ratio(width > 0 ? double(height) / double(width) : 1.0) {
    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
    m_widthEdit = new wxTextCtrl(this, 1006);
    m_heightEdit = new wxTextCtrl(this, 1545);
    grid->Add(new wxStaticText(this, wxID_ANY, "Width"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_widthEdit, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "Height"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_heightEdit, 1, wxEXPAND);
    content->Add(grid, 0, wxEXPAND | wxALL, 8);
    m_constrainBox = new wxCheckBox(this, 1546, "Constrain Proportions");
    content->Add(m_constrainBox, 0, wxALL, 8);
    auto* methodRow = new wxBoxSizer(wxHORIZONTAL);
    methodRow->Add(new wxStaticText(this, wxID_ANY, "Scale method"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_methodChoice = new wxChoice(this, 1153);
    methodRow->Add(m_methodChoice, 1);
    content->Add(methodRow, 0, wxEXPAND | wxALL, 8);
    auto* reset = new wxButton(this, 1019, "Reset");
    content->Add(reset, 0, wxALL, 8);
    content->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(content);
    m_ok = dynamic_cast<wxButton*>(FindWindow(wxID_OK));

    lingo_dialog(this, "IDD_SCALE");
    // The position in this list is the method number that is stored and returned, so the entries
    // must keep the order 0 to 4.
    m_methodChoice->Append(LingoText("ids_auto") + " (" + LingoText("ids_default") + ")");
    for (const char* key : {"ids_bilinear", "ids_bicubic", "ids_interparea", "ids_interplanczos"})
        m_methodChoice->Append(LingoText(key));
    m_methodChoice->SetSelection(std::clamp(m_method, 0, 4));
    // Five characters match the largest number ParseSizeText accepts, 99999.
    m_widthEdit->SetMaxLength(5);
    m_heightEdit->SetMaxLength(5);
    WriteEdit(m_widthEdit, m_width);
    WriteEdit(m_heightEdit, m_height);
    m_constrainBox->SetValue(m_constrain != 0);
    m_initialised = true;
    if (m_ok) m_ok->Enable(false);

    m_widthEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnWidthChanged(); });
    m_heightEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnHeightChanged(); });
    m_constrainBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnConstrainClicked(); });
    reset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReset(); });
    m_methodChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { m_method = e.GetSelection(); });
    Bind(wxEVT_BUTTON, &CScaleDlg::OnOK, this, wxID_OK);
    CentreOnParent();
}

// ChangeValue sends no text event, and m_updating makes the change handlers return at once if one
// runs meanwhile. Otherwise rounding would overwrite the user's typing: at 100 x 33, a typed
// height of 10 gives width 30, which would turn the height into 9.
void CScaleDlg::WriteEdit(wxTextCtrl* edit, int value) {
    m_updating = true;
    edit->ChangeValue(wxString::Format("%u", unsigned(value)));
    m_updating = false;
}

// Compares the members and not the text, so typing the opening size again disables OK.
void CScaleDlg::UpdateOk() {
    if (m_ok) m_ok->Enable(m_width != m_initialWidth || m_height != m_initialHeight);
}

// Text that is not a number leaves both sizes at their last values. With proportions held, the
// height is cut down to a whole number: at ratio 0.75 a width of 101 gives 75. A tiny width can
// give height 0, which OnOK refuses.
void CScaleDlg::OnWidthChanged() {
    if (!m_initialised || m_updating) return;
    unsigned long value = 0;
    if (m_widthEdit->GetValue().ToULong(&value)) {
        m_width = int(value);
        if (m_constrain) {
            m_height = int(std::trunc(m_width * m_ratio));
            WriteEdit(m_heightEdit, m_height);
        }
    }
    UpdateOk();
}

void CScaleDlg::OnHeightChanged() {
    if (!m_initialised || m_updating) return;
    unsigned long value = 0;
    if (m_heightEdit->GetValue().ToULong(&value)) {
        m_height = int(value);
        // A picture opened with height 0 has ratio 0, and the test keeps it out of the division.
        if (m_constrain && m_ratio > 0) {
            m_width = int(std::trunc(m_height / m_ratio));
            WriteEdit(m_widthEdit, m_width);
        }
    }
    UpdateOk();
}

// Switching the constraint on keeps the width and derives the height from it. OK is enabled even
// if the result equals the opening size.
void CScaleDlg::OnConstrainClicked() {
    if (!m_initialised) return;
    m_constrain = m_constrainBox->GetValue() ? 1 : 0;
    if (!m_constrain) return;
    m_height = int(std::trunc(m_width * m_ratio));
    WriteEdit(m_heightEdit, m_height);
    if (m_ok) m_ok->Enable(true);
}

// Restores the two sizes only; the constraint and the method stay as the user set them.
void CScaleDlg::OnReset() {
    m_width = m_initialWidth;
    m_height = m_initialHeight;
    WriteEdit(m_widthEdit, m_width);
    WriteEdit(m_heightEdit, m_height);
    if (m_ok) m_ok->Enable(false);
}

bool CScaleDlg::IsOkEnabled() const {
    return m_ok && m_ok->IsEnabled();
}

// Both edits are checked before either member is set, height first, and the first one outside 1 to
// 65534 gets the focus. The sizes are read again from the text because an edit may hold something
// the change handlers could not parse. The method is stored only once both sizes pass.
void CScaleDlg::OnOK(wxCommandEvent&) {
    for (wxTextCtrl* edit : {m_heightEdit, m_widthEdit}) {
        const int value = ParseSizeText(edit->GetValue());
        if (value == 0 || value >= 65535) {
            edit->SetFocus();
            wxMessageBox(LingoText("ids_pdinvalidheight"), wxMessageBoxCaptionStr, wxOK | wxICON_WARNING,
                         this);
            return;
        }
    }
    m_height = ParseSizeText(m_heightEdit->GetValue());
    m_width = ParseSizeText(m_widthEdit->GetValue());
    WriteStoredChoice("ImageScale", "Method", m_method);
    EndModal(wxID_OK);
}
