// The calibration dialog: a line's pixel length and its real length give pixels per metre, stored as
// a new magnification or as a nosepiece objective's calibration, and applied to the image.
#include "measure/layers/CalibrateDlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "commands/CommandNames.h"
#include "controls/SvgBitmap.h"
#include "measure/layers/LengthUnits.h"
#include "measure/layers/MagnificationDialogs.h"
#include "measure/objects/MeasureSettings.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"

namespace {

// Turns a measured pixel length and a typed real length into pixels per metre and hands the result
// on. SetMeasuredLine and the input handlers all lead to Evaluate, which checks the entries, fills
// the result field and switches OK and Apply. Apply passes that value to the host, while OK goes
// through Accept, which also stores it in the given position or as a new magnification. The host
// supplies settings, repaints and the image to calibrate, and it is told when the dialog is
// destroyed.
constexpr double kCalibrateFloatMax = 3.4028234663852886e38;
// With the maximum above, this bounds the results Evaluate accepts: they must lie strictly between
// the smallest normal and the largest finite 32-bit float, although the arithmetic runs in double.
constexpr double kCalibrateFloatMin = 1.1754943508222875e-38;

wxString CalibrateText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

// A trimmed text that is one number and nothing else.
bool CalibrateParse(const wxString& raw, double& value) {
    // Trim works in place, so a copy is trimmed at both ends and the caller's text stays as typed.
    const std::string text = wxString(raw).Trim().Trim(false).utf8_string();
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // Both tests are needed: the first refuses text where no digits were read, the second refuses
    // a tail. "12abc" fails here although value already holds 12, so callers must not use value
    // after false.
    return end != text.c_str() && *end == '\0';
}

}  // namespace

CCalibrateDlg::CCalibrateDlg(wxWindow* parent, CalibrationHost& host,
                             std::optional<CalibrationPosition> position)
    : wxDialog(parent, wxID_ANY, CalibrateText("ids_calibrate")),
      host_(&host),
      position_(std::move(position)) {
    // The stored style is forced into 0 to 1, so a damaged setting still selects one of the two
    // known end marks.
    endPointStyle_ = std::clamp(host_->ReadCalibrationSetting("EndPoint", kCalibrationEndNormal), 0, 1);
    auto* grid = new wxFlexGridSizer(2, 6, 6);
    grid->AddGrowableCol(1);
    auto label = [this, grid](const wxString& text) {
        grid->Add(new wxStaticText(this, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL);
    };
    label(CalibrateText("ids_beilv"));
    magnification = new wxComboBox(this, 1147, wxString());
    // For a nosepiece position the name is fixed: it is the box's one entry and cannot be edited.
    // Otherwise the presets are suggestions and another name may be typed.
    if (position_) {
        magnification->Append(wxString::FromUTF8(position_->name));
        magnification->SetSelection(0);
        magnification->Disable();
    } else {
        for (const char* preset : kMagnificationPresets)
            magnification->Append(preset);
    }
    grid->Add(magnification, 1, wxEXPAND);
    label("Actual Length");
    length = new wxTextCtrl(this, 1041, wxString());
    grid->Add(length, 1, wxEXPAND);
    label(CalibrateText("ids_unit"));
    unit = new wxChoice(this, 1143);
    FillCalibrationUnitChoice(*unit);
    grid->Add(unit, 1, wxEXPAND);
    label(CalibrateText("ids_calibratedlgpixels"));
    pixels = new wxTextCtrl(this, 1050, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    grid->Add(pixels, 1, wxEXPAND);
    label("Pixel/Meter");
    result = new wxTextCtrl(this, 1057, wxString(), wxDefaultPosition, wxSize(180, -1), wxTE_READONLY);
    grid->Add(result, 1, wxEXPAND);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    endPoint = new wxButton(this, 1092, "End Point");
    apply = new wxButton(this, 1063, "Apply");
    ok = new wxButton(this, wxID_OK, "OK");
    buttons->Add(endPoint, 0, wxRIGHT, 6);
    buttons->Add(apply, 0, wxRIGHT, 6);
    buttons->AddStretchSpacer();
    buttons->Add(ok, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The illustration of a line drawn along a stage micrometer (its H-style variant in Chinese),
    // above the entries so that the dialog grows in height only.
    const LingoLanguage* language = lingo_current();
    const bool hans = language && language->code && Utf16ToUtf8(language->code) == "hans";
    const wxSize pictureSize = FromDIP(wxSize(240, 120));
    const wxBitmap illustration = LoadSvgResourceBitmap(hans ? 479 : 378, pictureSize.x, pictureSize.y);
    if (illustration.IsOk()) {
        picture = new wxStaticBitmap(this, 1141, illustration);
        sizer->Add(picture, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxTOP, 8);
    }
    sizer->Add(grid, 1, wxALL | wxEXPAND, 8);
    sizer->Add(buttons, 0, wxALL | wxEXPAND, 8);
    SetSizerAndFit(sizer);

    // The unit: the current length unit, else the one chosen last (µm at first).
    int u = CurrentLengthUnit();
    // Unit numbers count from 1 here and in the setting, while the choice counts from 0. A stored
    // 4 therefore selects row 3, and the cap at the row count keeps a larger stored number from
    // selecting past the end.
    if (u < 1) u = host_->ReadCalibrationSetting("Man2DlgCombo", 4);
    if (u < 1) u = 4;
    u = std::min(u, int(unit->GetCount()));
    if (u >= 1) unit->SetSelection(u - 1);
    // Both start disabled because no line has been measured yet; a successful Evaluate enables
    // them.
    ok->Disable();
    apply->Disable();
    apply->Show(host_->CalibratesImage());

    // The handlers are bound after the controls are filled, so the initial selections above do not
    // run Evaluate.
    length->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnInputChanged(); });
    unit->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnInputChanged(); });
    magnification->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnInputChanged(); });
    magnification->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnInputChanged(); });
    endPoint->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowEndPointMenu(); });
    apply->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        const double r = Evaluate(nullptr, true);
        if (r > 0 && host_->CalibratesImage()) host_->ApplyCalibration(r);
    });
    // The handler does not skip the event, so the default OK handling of wxDialog stays out and
    // the dialog remains open when Accept returns false.
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (Accept()) CloseDialog();
    });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { CloseDialog(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { CloseDialog(); });
}

CCalibrateDlg::~CCalibrateDlg() {
    // After DetachHost the pointer is null and the departed view is not called.
    if (host_) host_->CalibrationDialogGone();
}

// Closing a modeless dialog has to destroy it, as hiding alone would leave it allocated. Destroy
// defers the deletion of a top-level window, so another close event can still arrive; closing_
// makes that one do nothing.
void CCalibrateDlg::CloseDialog() {
    if (closing_) return;
    closing_ = true;
    Hide();
    Destroy();
}

// Stores the new length before asking for the repaint, because FormatResultText builds the line's
// label from pixelLength_. ChangeValue raises no text event, so Evaluate is called explicitly.
void CCalibrateDlg::SetMeasuredLine(double x1, double y1, double x2, double y2) {
    line_[0] = x1;
    line_[1] = y1;
    line_[2] = x2;
    line_[3] = y2;
    pixelLength_ = std::hypot(x1 - x2, y1 - y2);
    pixels->ChangeValue(wxString::Format("%.3f", pixelLength_));
    host_->RepaintCalibration();
    Evaluate(nullptr, false);
}

void CCalibrateDlg::OnInputChanged() {
    host_->RepaintCalibration();
    Evaluate(nullptr, false);
}

// Checks unit, length and result in that order and stops at the first failure, leaving unitOut
// untouched. With moveFocus the offending field gets the focus; calls made while the user types
// pass false so that the caret stays put.
double CCalibrateDlg::Evaluate(std::u16string* unitOut, bool moveFocus) {
    auto fail = [this, moveFocus](wxWindow* focus, const char* key) {
        result->ChangeValue(key ? CalibrateText(key) : wxString());
        ok->Disable();
        apply->Disable();
        if (moveFocus && focus) focus->SetFocus();
        return -1.0;
    };
    const int chosen = unit->GetSelection();
    if (chosen == wxNOT_FOUND) return fail(unit, nullptr);
    // The unit is remembered as soon as it is chosen, even if the length proves unusable below.
    host_->WriteCalibrationSetting("Man2DlgCombo", chosen + 1);
    double actual = 0;
    if (!CalibrateParse(length->GetValue(), actual)) return fail(length, nullptr);
    if (actual < 0) return fail(length, "ids_calibratedlgtoosmall");
    if (actual == 0) return fail(length, "ids_calibratedlgtoobig");
    double r = pixelLength_ / actual;
    // Catches what the parser lets through: "inf" gives 0 and "nan" gives NaN, neither of which is
    // normal. A line of zero length ends here too.
    if (!std::isnormal(r) || r <= 0) return fail(length, "ids_calibratedlgtoobig");
    const LengthUnit& chosenUnit = LengthUnits()[size_t(chosen + 1)];
    // Turns pixels per unit into pixels per metre. 500 pixels over 100 units is 5 per unit; with a
    // scale of 1000000 units per metre that makes 5000000.
    r *= chosenUnit.scale;
    if (!(r < kCalibrateFloatMax)) return fail(length, "ids_calibratedlgtoobig");
    if (!(r > kCalibrateFloatMin)) return fail(length, "ids_calibratedlgtoosmall");
    // Rounding affects the display only; the caller receives the full double.
    result->ChangeValue(wxString::Format("%.*f", std::clamp(GetMeasureSettings().decimals, 0, 6), r));
    // OK needs a name to store the result under, whereas Apply only passes the number to the
    // image.
    ok->Enable(!GetMagnificationName(*magnification).empty());
    apply->Enable();
    if (unitOut) *unitOut = chosenUnit.abbreviation;
    return r;
}

std::string CCalibrateDlg::FormatResultText() const {
    const int chosen = unit->GetSelection();
    if (chosen == wxNOT_FOUND) return {};
    double actual = 0;
    // A failed parse can leave a partial number behind, so it is reset and the label shows 0.000.
    if (!CalibrateParse(length->GetValue(), actual)) actual = 0;
    char text[256];
    std::snprintf(text, sizeof text, "%.3f %s, %.3f %s", pixelLength_,
                  lingo_string_utf8("ids_calibratedlgpixels").c_str(), actual,
                  Utf16ToUtf8(LengthUnits()[size_t(chosen + 1)].abbreviation).c_str());
    return text;
}

// With a position, the result goes to its store callback and no name is checked. Without one, the
// name must be valid and new before the length is evaluated and the table entry added. The image
// is calibrated last, so a refused entry leaves it unchanged.
bool CCalibrateDlg::Accept() {
    auto error = [this](const wxString& message) {
        magnification->SetFocus();
        // The message box runs its own event loop, in which the view could close this dialog; the
        // flag holds it off until the box is gone.
        host_->KeepCalibrationDialog(true);
        wxMessageDialog(this, message, GetTitle(), wxOK | wxICON_ERROR).ShowModal();
        host_->KeepCalibrationDialog(false);
        return false;
    };
    if (position_) {
        std::u16string unitText;
        lastResult_ = Evaluate(&unitText, true);
        if (lastResult_ <= 0) return false;
        if (position_->store) position_->store(lastResult_, unitText);
        if (host_->CalibratesImage()) host_->ApplyCalibration(lastResult_);
        return true;
    }
    const std::string name = GetMagnificationName(*magnification);
    const std::u16string wide = Utf8ToUtf16(name);
    // The limit counts UTF-16 units, so a character outside the basic plane uses two of the 31.
    if (wide.empty() || wide.size() > 31) return error(CalibrateText("ids_calibratedlgmagnification"));
    if (MagnificationNameExists(MagnificationTable(), wide)) {
        char message[512];
        std::snprintf(message, sizeof message,
                      lingo_string_utf8("ids_calibratedlgmagnificationexists").c_str(), name.c_str());
        return error(wxString::FromUTF8(message));
    }
    std::u16string unitText;
    lastResult_ = Evaluate(&unitText, true);
    if (lastResult_ <= 0) return false;
    // A full table keeps the dialog open and says so, rather than dropping the calibration unseen.
    if (!AddCalibratedMagnification(wide, lastResult_, unitText))
        return error(CalibrateText("ids_magtablefull"));
    if (host_->CalibratesImage()) host_->ApplyCalibration(lastResult_);
    return true;
}

void CCalibrateDlg::ChooseEndPointStyle(int style) {
    endPointStyle_ = style == kCalibrationEndHStyle ? kCalibrationEndHStyle : kCalibrationEndNormal;
    host_->RepaintCalibration();
    host_->WriteCalibrationSetting("EndPoint", endPointStyle_);
}

void CCalibrateDlg::ShowEndPointMenu() {
    wxMenu menu;
    menu.AppendCheckItem(kCmdCalibrateEndNormal, "&Normal");
    menu.AppendCheckItem(kCmdCalibrateEndHStyle, "&H Style");
    menu.Check(kCmdCalibrateEndNormal, endPointStyle_ == kCalibrationEndNormal);
    menu.Check(kCmdCalibrateEndHStyle, endPointStyle_ == kCalibrationEndHStyle);
    // Opens the menu at the button's lower left edge. Dismissing it returns neither command, which
    // leaves the style alone.
    const int chosen = endPoint->GetPopupMenuSelectionFromUser(menu, 0, endPoint->GetSize().y);
    if (chosen == kCmdCalibrateEndNormal || chosen == kCmdCalibrateEndHStyle)
        ChooseEndPointStyle(chosen == kCmdCalibrateEndHStyle ? kCalibrationEndHStyle : kCalibrationEndNormal);
}
