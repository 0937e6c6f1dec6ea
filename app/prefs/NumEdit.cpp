// NumEdit.cpp - CNumEdit's validation, decimals rule and typing; CNumSpinCtrl's stepping; the DPI.
#include "app/prefs/NumEdit.h"

#include <wx/dcscreen.h>
#include <wx/msgdlg.h>

#include <cfloat>
#include <cstdio>
#include <cstring>

namespace {

// Lets the user type a bounded real number or step it with arrows, and turns DIPs into pixels.
// Each typed character is tried on a copy of the text, which replaces the shown text only if the
// range check passes; otherwise the previous number is written back. The arrows hold no number of
// their own: they pass steps, ranges and values to the buddy edit and return to a middle position
// after each click. The count of shown decimals only grows, so stepping doesn't hide digits
// already shown.
int g_dpiX = 96;
int g_dpiY = 96;
bool g_dpiQueried = false;

constexpr int kNumSpinMiddle = 50;
constexpr int kNumSpinTop = 1000;

}  // namespace

void InitScreenDpi() {
    if (g_dpiQueried) return;
    // Set before the query, so the screen is asked at most once.
    g_dpiQueried = true;
    if (!wxTheApp) return;
    wxScreenDC screen;
    if (!screen.IsOk()) return;
    const wxSize ppi = screen.GetPPI();
    // A zero or negative answer keeps the default of 96 for that axis.
    if (ppi.x > 0) g_dpiX = ppi.x;
    if (ppi.y > 0) g_dpiY = ppi.y;
}

int DipsX(int n) {
    InitScreenDpi();
    // Adding 48, half of 96, rounds to the nearest pixel: 10 DIPs at 120 dpi give (1200 + 48) / 96
    // = 13. The 64-bit product can't overflow for an int n.
    return int((int64_t(n) * g_dpiX + 48) / 96);
}

int DipsY(int n) {
    InitScreenDpi();
    return int((int64_t(n) * g_dpiY + 48) / 96);
}

// The widest float range stands until SetRange is called, and the text starts empty, which
// Validate reports as kNotANumber.
CNumEdit::CNumEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxTextCtrl(parent, id, wxEmptyString, pos, size), min_(-FLT_MAX), max_(FLT_MAX) {
    Bind(wxEVT_CHAR, &CNumEdit::OnChar, this);
}

void CNumEdit::GetRange(float& min, float& max) const {
    min = min_;
    max = max_;
}

// Doesn't recheck the shown text; the new limits count from the next validation, step or
// SetNumber.
void CNumEdit::SetRange(float min, float max) {
    min_ = min;
    max_ = max;
}

// A lone sign gets its own result, so that OnChar can let the user begin a signed number.
int CNumEdit::ValidateText(const std::string& text) const {
    int result = kNotANumber;
    if (text == "+" || text == "-") {
        result = kLoneSign;
    } else {
        float value = 0;
        // Room for the one character "%1s" may store and its terminating zero. "12 " converts one
        // item and passes; "12a" converts two and fails; empty text converts none and fails.
        char rest[2];
        // One number, optionally followed by white space only.
        if (std::sscanf(text.c_str(), "%f%1s", &value, rest) == 1)
            result = value > max_ || value < min_ ? kOutOfRange : kValid;
    }
    // A lone sign brings up no message, as it is a normal step while typing.
    if (showErrors_ && (result == kOutOfRange || result == kNotANumber))
        wxMessageBox(
            result == kOutOfRange ? "Given value is out of range.\n" : "Characters must be a number.\n",
            wxMessageBoxCaptionStr, wxOK | wxICON_ERROR, GetParent());
    return result;
}

int CNumEdit::Validate() const {
    return ValidateText(GetValue().utf8_string());
}

float CNumEdit::GetNumber() const {
    // Text that isn't a valid number in range counts as the lower limit, so callers can't tell it
    // from a real minimum; Validate can.
    if (Validate() != kValid) return min_;
    return std::strtof(GetValue().utf8_string().c_str(), nullptr);
}

void CNumEdit::RaiseDecimals(float x) {
    char text[64];
    // "%G" keeps six significant digits and drops trailing zeros: 0.25 gives two decimals, 3 has
    // no point and raises nothing.
    std::snprintf(text, sizeof text, "%G", double(x));
    if (const char* point = std::strchr(text, '.')) {
        const size_t after = std::strlen(point + 1);
        // Only ever raised: once 0.25 has been shown, 3 appears as "3.00".
        if (after > decimals_) decimals_ = uint8_t(after);
    }
}

std::string CNumEdit::GetValueFormat(float x) {
    // Asking for the format changes the edit's state, as the raised decimals stay for later
    // numbers.
    RaiseDecimals(x);
    return "%." + std::to_string(decimals_) + "f";
}

bool CNumEdit::SetNumber(float x) {
    // Out of range leaves both text and decimals as they were.
    if (x > max_ || x < min_) return false;
    const std::string format = GetValueFormat(x);
    // ChangeValue sends no text event, unlike SetValue, so handlers of wxEVT_TEXT don't hear of
    // numbers set by code.
    ChangeValue(wxString::Format(wxString(format), double(x)));
    return true;
}

void CNumEdit::Step(int n) {
    const float value = GetNumber() + float(n) * step_;
    // Clamped first, because SetNumber would refuse a value past a limit: 9.5 plus a step of 1
    // with a maximum of 10 shows 10.
    SetNumber(value > max_ ? max_ : std::max(min_, value));
}

void CNumEdit::OnChar(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    // Returning without Skip swallows the space.
    if (key == ' ') return;
    // Navigation and editing keys are not characters of the number.
    if (key < ' ' || key == WXK_DELETE || key >= WXK_START) {
        // Skip hands the key on to the text control's own handling.
        event.Skip();
        return;
    }
    // Read before the text changes, as this is the number restored if the key is refused.
    const float before = GetNumber();
    long from = 0;
    long to = 0;
    GetSelection(&from, &to);
    wxString text = GetValue();
    // The character takes the place of the selection; with nothing selected, from equals to and it
    // is inserted at the caret.
    text.replace(size_t(from), size_t(to - from), wxString(wxUniChar(event.GetUnicodeKey())));
    const int result = ValidateText(text.utf8_string());
    if (result == kValid || result == kLoneSign) {
        ChangeValue(text);
        // ChangeValue replaces the whole text, so the caret is put back just after the new
        // character.
        SetInsertionPoint(from + 1);
        // The text stays as typed, while the decimals follow its value: "2.50" raises them to 1,
        // not 2.
        if (result == kValid) RaiseDecimals(std::strtof(text.utf8_string().c_str(), nullptr));
        return;
    }
    SetNumber(before);
    // After the toolkit has finished with this key, so that the selection holds.
    CallAfter([this] {
        SelectAll();
        ShowPosition(GetLastPosition());
    });
}

CNumSpinCtrl::CNumSpinCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxSpinButton(parent, id, pos, size, wxSP_VERTICAL | wxSP_ARROW_KEYS) {
    // One click moves the position a single step from 50, well inside 0..1000, before OnSpin
    // brings it back.
    wxSpinButton::SetRange(0, kNumSpinTop);
    wxSpinButton::SetValue(kNumSpinMiddle);
    Bind(wxEVT_SPIN_UP, [this](wxSpinEvent& e) { OnSpin(e, 1); });
    Bind(wxEVT_SPIN_DOWN, [this](wxSpinEvent& e) { OnSpin(e, -1); });
}

void CNumSpinCtrl::OnSpin(wxSpinEvent& event, int direction) {
    // A missing buddy, or one that isn't a CNumEdit, makes the cast null and the click has no
    // effect on any number.
    if (auto* edit = dynamic_cast<CNumEdit*>(buddy_)) edit->Step(direction);
    // Back to the middle, so that the arrows never stop at an end.
    event.SetPosition(kNumSpinMiddle);
    // Set again once the current event is done, when the toolkit has stored its own position.
    CallAfter([this] { wxSpinButton::SetValue(kNumSpinMiddle); });
}

void CNumSpinCtrl::SetStep(float step) {
    if (auto* edit = dynamic_cast<CNumEdit*>(buddy_)) edit->SetStep(step);
}

float CNumSpinCtrl::GetStep() const {
    auto* edit = dynamic_cast<CNumEdit*>(buddy_);
    return edit ? edit->GetStep() : 0.0f;
}

void CNumSpinCtrl::SetBuddy(wxWindow* edit) {
    buddy_ = edit;
    // Shows 0 at once, unless the edit's range excludes 0; then its text stays as it is.
    if (auto* number = dynamic_cast<CNumEdit*>(edit)) number->SetNumber(0);
}

void CNumSpinCtrl::GetRange(float& min, float& max) const {
    // Both limits read 0 without a number edit as buddy.
    min = max = 0;
    if (auto* edit = dynamic_cast<CNumEdit*>(buddy_)) edit->GetRange(min, max);
}

void CNumSpinCtrl::SetRange(float min, float max) {
    // The base class is named on purpose: a plain SetRange with two ints would pick this class's
    // override, which calls this method again without end.
    wxSpinButton::SetRange(0, kNumSpinTop);
    if (auto* edit = dynamic_cast<CNumEdit*>(buddy_)) edit->SetRange(min, max);
}

float CNumSpinCtrl::GetNumber() const {
    auto* edit = dynamic_cast<CNumEdit*>(buddy_);
    return edit ? edit->GetNumber() : 0.0f;
}

void CNumSpinCtrl::SetNumber(float x) {
    // Only the arrows are centred here; the number itself goes to the buddy, which ignores it when
    // out of range.
    wxSpinButton::SetValue(kNumSpinMiddle);
    if (auto* edit = dynamic_cast<CNumEdit*>(buddy_)) edit->SetNumber(x);
}
